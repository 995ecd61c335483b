#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/render/image.h"
#include "engine/render/png_codec.h"

// A frame shrunk by `factor` on each side, each pixel the average of its block:
// small enough to commit, and blind to the last bit of a renderer's rounding.
inline engine::Image reduced(const engine::Image& image, int factor) {
  engine::Image small(image.width / factor, image.height / factor);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < factor; ++dy)
          for (int dx = 0; dx < factor; ++dx) sum += image.at(x * factor + dx, y * factor + dy)[c];
        const int average = sum / (factor * factor);
        // Sixteen levels a channel: a committed picture compresses to a fraction.
        small.at(x, y)[c] = static_cast<std::uint8_t>((average + 8) / 17 * 17);
      }
  return small;
}

// Compares a reduced frame with its committed reference: a pixel differs when
// a channel is off by more than `channelTolerance`, and at most
// `differingShare` of the pixels may. TENARAI_UPDATE_REFERENCES=1 rewrites the
// reference first.
inline void expectCloseToReference(const engine::Image& image, const std::string& path,
                                   int channelTolerance = 24, double differingShare = 0.005) {
  if (std::getenv("TENARAI_UPDATE_REFERENCES")) {
    const auto png = engine::encodePng(image);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const engine::Image reference = engine::decodeImageFile(path);
  ASSERT_FALSE(reference.empty()) << "missing reference " << path;
  ASSERT_EQ(reference.width, image.width) << path;
  ASSERT_EQ(reference.height, image.height) << path;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    int worst = 0;
    for (std::size_t c = 0; c < 4; ++c)
      worst = std::max(worst, std::abs(int{image.pixels[i + c]} - int{reference.pixels[i + c]}));
    differing += worst > channelTolerance;
  }
  const std::size_t allowed =
      static_cast<std::size_t>(differingShare * static_cast<double>(image.pixels.size() / 4));
  EXPECT_LE(differing, allowed) << path << " differs from its reference in " << differing << " pixels";
}
