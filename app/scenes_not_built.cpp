#include "app/scenes.h"

// Screens not built yet open an empty scene. Each screen's folder removes its
// own line here when it defines the real one.

engine::Scene* createPracticeScene() { return engine::Scene::create(); }
