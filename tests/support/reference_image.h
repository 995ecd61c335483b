#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/render/image.h"
#include "engine/render/png_codec.h"

// Compares a frame with a committed reference picture, pixel for pixel.
// With TENARAI_UPDATE_REFERENCES=1 in the environment the reference is rewritten first.
inline void expectMatchesReference(const engine::Image& image, const std::string& path) {
  if (std::getenv("TENARAI_UPDATE_REFERENCES")) {
    const auto png = engine::encodePng(image);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const engine::Image reference = engine::decodeImageFile(path);
  ASSERT_FALSE(reference.empty()) << "missing reference " << path;
  ASSERT_EQ(reference.width, image.width);
  ASSERT_EQ(reference.height, image.height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) differing += image.pixels[i] != reference.pixels[i];
  EXPECT_EQ(differing, 0u) << path << " differs from its reference";
}
