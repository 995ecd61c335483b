#pragma once

#include <functional>

#include "engine/base/geometry.h"
#include "engine/ui/menu.h"

// The title's two record-book buttons, one per player, each a numbered seal
// in the colour of that player's button with a caption under it, in a row to the right of
// `beside` (the settings icon's position) so that they follow it. A tap
// reports the stored player number (1 or −130).
inline constexpr int kFirstPlayerBookTag = 301;
inline constexpr int kSecondPlayerBookTag = 302;
engine::Menu* makeRecordBookButtons(engine::Vec2 beside, float fixRate, std::function<void(int player)> open);
