#pragma once

namespace engine {

// Sizes of the drawing surface's buffers, in bits.
struct ContextAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// The game's application object, driven by a runner (a desktop window, the
// headless driver, or a device host). At most one exists at a time.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* instance();

  // Called once when the drawing surface exists; false aborts the run.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  // Called before the drawing surface is made; the default keeps the defaults.
  virtual void initContextAttributes() {}

  static void setContextAttributes(const ContextAttributes& attributes);
  static ContextAttributes contextAttributes();
};

}  // namespace engine
