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

// Called once by the host before the engine launches the game: makes the
// application object. A second call replaces (and deletes) the first.
void nativeApplicationInit();
GameApp* gameApp();
