#pragma once

#include <string>

#include "app/screen_fit.h"
#include "engine/core/node.h"
#include "engine/sprite/sprite.h"

// A picture painted for the full 2:3 design screen, centred on the visible
// rectangle and grown to cover it, but never so far that its drawing leaves
// the screen: `drawing` gives the shares of the picture's width and height,
// about its centre, that must stay in sight (the picture shrinks for them on
// squat screens). Where the picture then falls short of an edge, mirrored
// copies continue its paper there, so no band is left black. Returns the
// picture itself.
engine::Sprite* addFullScreenPicture(engine::Node& parent, const std::string& file, engine::Size drawing,
                                     const ScreenFit& screen, int zOrder);
