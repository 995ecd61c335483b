#include "app/first_scene.h"

#include "app/scenes.h"

engine::Scene* createFirstScene() { return createSplashScene(); }
