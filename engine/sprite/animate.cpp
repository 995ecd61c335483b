#include "engine/sprite/animate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/image_cache.h"
#include "engine/sprite/sprite.h"

namespace engine {

bool Animate::init(const std::vector<std::string>& files, float secondsPerFrame) {
  for (const auto& file : files) frames_.emplace_back(ImageCache::instance().load(file));
  duration_ = secondsPerFrame * static_cast<double>(files.size());
  return !frames_.empty();
}

void Animate::start(Node* target) {
  Action::start(target);
  shown_ = -1;
  update(0);
}

void Animate::update(float fraction) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  if (!sprite) return;
  const int count = static_cast<int>(frames_.size());
  // Frame k is shown from k/count of the time on; the last one from then to the end.
  const int frame = std::min(count - 1, static_cast<int>(std::floor(fraction * count + 1e-6)));
  if (frame == shown_) return;
  shown_ = frame;
  if (frames_[frame]) sprite->setTexture(frames_[frame].get());
}

}  // namespace engine
