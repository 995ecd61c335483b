#include "app/game_app.h"

#include "app/first_scene.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"

namespace {

std::unique_ptr<GameApp>& owningPointer() {
  static std::unique_ptr<GameApp> app;
  return app;
}

constexpr float kDesignWidth = 320;
constexpr float kDesignHeight = 480;
// The game is upright: a frame wider than a 3:4 tablet shows it in an area of
// that shape, the paper going on beside it.
constexpr float kWidestShape = 3.0f / 4.0f;
constexpr const char* kPaper = "back1.png";

}  // namespace

void nativeApplicationInit() { owningPointer() = std::make_unique<GameApp>(); }

// Null until nativeApplicationInit has run. The object stays owned here, and a pointer kept from
// before a second init dangles.
GameApp* gameApp() { return owningPointer().get(); }

void GameApp::initContextAttributes() { setContextAttributes({8, 8, 8, 8, 24, 8}); }

void addGameSearchPaths() {
  for (const char* path : {"images", "fonts", "sound", "data"}) engine::Files::instance().addSearchPath(path);
}

bool GameApp::applicationDidFinishLaunching() {
  engine::Director& director = engine::Director::instance();
  if (!director.view()) director.setView(engine::View::createInMemory("Tenarai", 640, 960));
  engine::View* view = director.view();
  if (!view) return false;

  director.setDisplayStats(false);
  director.setFrameInterval(1.0 / 60);

  view->setWidestShape(kWidestShape);
  view->setDesignResolution({kDesignWidth, kDesignHeight}, engine::ResolutionPolicy::NoBorder);
  director.setSurround(kPaper);
  // Pictures are drawn for the full 320-point width at two pixels per point;
  // on narrower visible widths they grow so that 640 pixels still span the screen.
  director.setContentScaleFactor(2.0f / (view->visibleSize().width / kDesignWidth));

  addGameSearchPaths();

  director.runWithScene(createFirstScene());
  return true;
}

void GameApp::applicationDidEnterBackground() { engine::Director::instance().stopAnimation(); }

void GameApp::applicationWillEnterForeground() { engine::Director::instance().startAnimation(); }
