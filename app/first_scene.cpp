#include "app/first_scene.h"

// The splash screen is not built yet; until then the game opens on an empty scene.
engine::Scene* createFirstScene() { return engine::Scene::create(); }
