#pragma once

namespace engine {

// How a drawn pixel meets the one below: over it by its alpha, or added to it.
enum class Blend { Alpha, Additive };

}  // namespace engine
