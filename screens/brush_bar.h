#pragma once

#include "engine/base/geometry.h"
#include "engine/core/node.h"

// A bar `length` × `height` design points, drawn as one stroke of a broad
// brush in `colour`: the brush's head and dry tail keep their shape and the
// even middle stretches between them; a bar shorter than head and tail
// together squeezes both. A length of 0 draws nothing. The node's content size
// is the bar's, anchored at its lower left corner.
engine::Node* makeBrushBar(float length, float height, engine::Color3 colour);
