#pragma once

#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/render/texture.h"

namespace engine {

// Shows pictures one after the other on a sprite, a fixed time each; played
// once, it stays on the last picture.
class Animate : public Action {
 public:
  static Animate* create(const std::vector<std::string>& files, float secondsPerFrame) {
    return engine::create<Animate>(files, secondsPerFrame);
  }
  bool init(const std::vector<std::string>& files, float secondsPerFrame);
  void start(Node* target) override;
  void update(float fraction) override;

 private:
  std::vector<Ptr<Texture>> frames_;
  int shown_ = -1;
};

}  // namespace engine
