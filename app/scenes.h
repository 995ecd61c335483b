#pragma once

#include <functional>

#include "engine/core/node.h"

// The game's screens, each made by the folder that owns it. A screen leads to
// the next through these, so no screen needs another screen's header.
engine::Scene* createSplashScene();    // screens/cover.cpp
engine::Scene* createTitleScene();     // screens/start.cpp
engine::Scene* createMenuScene();      // screens/menu_page.cpp
engine::Scene* createSettingsScene();  // screens/setting.cpp
engine::Scene* createPracticeScene();  // practice/detail.cpp
// The practice page showing a stored attempt, as a tap on its thumbnail would;
// its back leads to the screen `leaveTo` makes.
engine::Scene* createPracticeSceneShowing(int attempt,
                                          std::function<engine::Scene*()> leaveTo);  // practice/detail.cpp
// One player's record book (1 or -130), and one character's page of it.
engine::Scene* createRecordBookScene(int player);                 // screens/record_book_page.cpp
engine::Scene* createRecordPageScene(int player, int character);  // screens/record_character_page.cpp

// How long one screen fades into the next.
inline constexpr float kSceneFadeSeconds = 0.5f;
