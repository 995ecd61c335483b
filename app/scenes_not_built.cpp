#include "app/scenes.h"

// Screens not built yet open an empty scene. Each screen's folder removes its
// own line here when it defines the real one.

engine::Scene* createSplashScene() { return engine::Scene::create(); }

engine::Scene* createTitleScene() { return engine::Scene::create(); }

engine::Scene* createMenuScene() { return engine::Scene::create(); }

engine::Scene* createSettingsScene() { return engine::Scene::create(); }

