#pragma once

#include "engine/core/node.h"

// The game's screens, each made by the folder that owns it. A screen leads to
// the next through these, so no screen needs another screen's header.
engine::Scene* createSplashScene();    // screens/cover.cpp
engine::Scene* createTitleScene();     // screens/start.cpp
engine::Scene* createMenuScene();      // screens/menu_page.cpp
engine::Scene* createSettingsScene();  // screens/setting.cpp
engine::Scene* createPracticeScene();  // practice/detail.cpp

// How long one screen fades into the next.
inline constexpr float kSceneFadeSeconds = 0.5f;
