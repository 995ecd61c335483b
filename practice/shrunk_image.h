#pragma once

#include "engine/render/image.h"

// A smaller copy of a picture, each pixel the average of the area it covers.
// Colours are weighted by alpha, so that ink on a transparent background keeps
// its colour at the edges. A size not smaller than the picture's returns it as is.
engine::Image shrunkImage(const engine::Image& picture, int width, int height);
