#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "app/records.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/render/image.h"
#include "engine/render/png_codec.h"
#include "engine/store/key_value_store.h"

// A frame-sized attempt picture with a ring of ink, as the judgement stores it.
inline std::string paperPicture(int pixels) {
  engine::Image image(pixels, pixels);
  for (int y = 0; y < pixels; ++y)
    for (int x = 0; x < pixels; ++x) {
      std::uint8_t* p = image.at(x, y);
      const int dx = x - pixels / 2, dy = y - pixels / 2, r2 = dx * dx + dy * dy;
      const bool ink = r2 > pixels * pixels / 16 && r2 < pixels * pixels / 9;
      p[0] = p[1] = p[2] = ink ? 20 : 255;
      p[3] = ink ? 255 : 0;
    }
  const auto png = engine::encodePng(image, true);
  return std::string(png.begin(), png.end());
}

// `attempts` attempts of a player at a character, with their scores and pictures (and `touches` as
// each one's stored touches, when given), in the records of the store open on `directory`.
inline void storeAttempts(const std::filesystem::path& directory, int player, int character, int attempts,
                          const std::string& touches = {}) {
  const std::string picture = paperPicture(520);
  engine::StoreBatch batch;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    SaveData::saveInt(save_keys::attemptScore(player, character, attempt), 40 + attempt % 61);
    if (!touches.empty()) SaveData::saveString(save_keys::strokes(player, character, attempt), touches);
    std::ofstream(directory / attemptPictureName(player, character, attempt), std::ios::binary) << picture;
  }
  SaveData::saveInt(save_keys::attemptCount(player, character), attempts);
}
