#include "engine/runner/headless_driver.h"

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/application.h"
#include "engine/platform/log.h"
#include "engine/render/png_codec.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

bool readNumbers(std::istringstream& in, std::vector<double>& out, size_t required, size_t optional) {
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value)) return false;
    out.push_back(value);
  }
  return out.size() >= required && out.size() <= required + optional;
}

std::optional<HeadlessDriver::Command> parseLine(const std::string& line, std::string& why) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  std::vector<double> n;
  auto touchId = [&](size_t index) { return n.size() > index ? static_cast<int>(n[index]) : 0; };
  if (verb == "wait") {
    if (readNumbers(in, n, 1, 0) && n[0] >= 0) return HeadlessDriver::Wait{n[0]};
    why = "wait takes one number of seconds, 0 or more";
  } else if (verb == "down" || verb == "move" || verb == "up") {
    if (readNumbers(in, n, 2, 1)) {
      const Vec2 at{static_cast<float>(n[0]), static_cast<float>(n[1])};
      if (verb == "down") return HeadlessDriver::TouchDown{at, touchId(2)};
      if (verb == "move") return HeadlessDriver::TouchMove{at, touchId(2)};
      return HeadlessDriver::TouchUp{at, touchId(2)};
    }
    why = verb + " takes X Y in screen pixels and an optional touch id";
  } else if (verb == "drag") {
    if (readNumbers(in, n, 5, 0) && n[4] >= 0)
      return HeadlessDriver::Drag{{static_cast<float>(n[0]), static_cast<float>(n[1])},
                                  {static_cast<float>(n[2]), static_cast<float>(n[3])},
                                  n[4]};
    why = "drag takes X1 Y1 X2 Y2 SECONDS";
  } else if (verb == "key") {
    std::string name, extra;
    in >> name >> extra;
    if (extra.empty() && name == "back") return HeadlessDriver::PressKey{Key::Back};
    if (extra.empty() && name == "menu") return HeadlessDriver::PressKey{Key::Menu};
    why = "key takes 'back' or 'menu'";
  } else if (verb == "screenshot") {
    std::string file, extra;
    in >> file >> extra;
    // A plain file name: screenshots stay inside the output directory.
    static const std::regex plainName("[A-Za-z0-9_-][A-Za-z0-9_.-]*\\.png");
    if (extra.empty() && std::regex_match(file, plainName)) return HeadlessDriver::Screenshot{file};
    why = "screenshot takes one file name ending in .png, without directories";
  } else if (verb == "background" || verb == "foreground") {
    std::string extra;
    in >> extra;
    if (extra.empty() && verb == "background") return HeadlessDriver::Background{};
    if (extra.empty()) return HeadlessDriver::Foreground{};
    why = verb + " takes nothing";
  } else {
    why = "unknown command '" + verb + "'";
  }
  return std::nullopt;
}

}  // namespace

std::optional<HeadlessDriver::Script> HeadlessDriver::parse(const std::string& text, std::string& error) {
  Script script;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string why;
    auto command = parseLine(line, why);
    if (!command) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    script.commands.push_back(*command);
  }
  return script;
}

HeadlessDriver::HeadlessDriver(int pixelWidth, int pixelHeight) : width_(pixelWidth), height_(pixelHeight) {}

HeadlessDriver::~HeadlessDriver() { Director::instance().end(); }

bool HeadlessDriver::launch(Application& application) {
  application_ = &application;
  Audio::instance().setSilent(true);
  application.initContextAttributes();
  View* view = View::createInMemory("Tenarai", width_, height_);
  if (!view) return false;
  Director::instance().setView(view);
  return application.applicationDidFinishLaunching();
}

void HeadlessDriver::wait(double seconds) {
  const long frames = std::lround(seconds / Director::instance().frameInterval());
  for (long i = 0; i < frames; ++i) Director::instance().step();
}

void HeadlessDriver::touchDown(Vec2 pixel, int id) { Director::instance().touchBegan(id, pixel); }
void HeadlessDriver::touchMove(Vec2 pixel, int id) { Director::instance().touchMoved(id, pixel); }
void HeadlessDriver::touchUp(Vec2 pixel, int id) { Director::instance().touchEnded(id, pixel); }

void HeadlessDriver::drag(Vec2 from, Vec2 to, double seconds, int id) {
  touchDown(from, id);
  const long frames = std::max(1L, std::lround(seconds / Director::instance().frameInterval()));
  for (long i = 1; i <= frames; ++i) {
    Director::instance().step();
    touchMove(from + (to - from) * (static_cast<float>(i) / frames), id);
  }
  touchUp(to, id);
}

void HeadlessDriver::pressKey(Key key) { Director::instance().keyReleased(key); }

void HeadlessDriver::enterBackground() {
  if (application_) application_->applicationDidEnterBackground();
}

void HeadlessDriver::enterForeground() {
  if (application_) application_->applicationWillEnterForeground();
}

Image HeadlessDriver::screenshot() {
  Director& director = Director::instance();
  if (!director.renderer()) return {};
  if (director.frameCount() == 0) director.drawScene();
  return director.renderer()->readPixels();
}

bool HeadlessDriver::saveScreenshot(const std::string& path) {
  const std::vector<std::uint8_t> png = encodePng(screenshot());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (png.empty() || !out) {
    log("cannot write screenshot %s", path.c_str());
    return false;
  }
  return true;
}

bool HeadlessDriver::run(const Script& script, const std::string& outputDirectory) {
  bool ok = true;
  for (const Command& command : script.commands) {
    std::visit(
        [&](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, Wait>) wait(c.seconds);
          if constexpr (std::is_same_v<T, TouchDown>) touchDown(c.pixel, c.id);
          if constexpr (std::is_same_v<T, TouchMove>) touchMove(c.pixel, c.id);
          if constexpr (std::is_same_v<T, TouchUp>) touchUp(c.pixel, c.id);
          if constexpr (std::is_same_v<T, Drag>) drag(c.from, c.to, c.seconds);
          if constexpr (std::is_same_v<T, PressKey>) pressKey(c.key);
          if constexpr (std::is_same_v<T, Background>) enterBackground();
          if constexpr (std::is_same_v<T, Foreground>) enterForeground();
          if constexpr (std::is_same_v<T, Screenshot>)
            ok = saveScreenshot(outputDirectory + "/" + c.file) && ok;
        },
        command);
  }
  return ok;
}

}  // namespace engine
