#pragma once

#include <memory>

#include "engine/platform/application.h"

// The application object the engine drives. It keeps no game state: scenes
// ask the engine for the screen and keep their records in the store.
class GameApp : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void initContextAttributes() override;
};

// Adds the folders the game's pictures, fonts, sounds and particle
// descriptions are found in to the engine's search paths.
void addGameSearchPaths();

// Called once by the host before the engine launches the game: makes the
// application object. A second call replaces (and deletes) the first.
void nativeApplicationInit();
GameApp* gameApp();
