#pragma once

#include <vector>

#include "engine/base/ref.h"
#include "engine/render/texture.h"
#include "practice/model_strokes.h"
#include "practice/page_geometry.h"

// The number discs of a character's guide picture, cut out round, so that the
// model and the start marker show each stroke's number exactly as the guide
// does. One texture a stroke, in writing order; none when the guide picture
// cannot be read.
struct GuideDiscs {
  std::vector<engine::Ptr<engine::Texture>> textures;
  // The scale at which a disc is as large on the page as on the guide.
  float scale = 1;
};

GuideDiscs guideDiscsOf(int character, const ModelStrokes& model, const PageGeometry& geometry);
