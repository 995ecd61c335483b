#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/render/image.h"
#include "engine/render/png_codec.h"

// Committed reference pictures. The engine's own drawings are compared pixel
// for pixel; the game's screens are reduced first and compared with one
// tolerance, so that a change of renderer needs only a regeneration.
// TENARAI_UPDATE_REFERENCES=1 rewrites each reference before it is compared;
// TENARAI_SCREENSHOT_DIR=DIR keeps the full-size frames of the game's screens
// in DIR, to be looked at.

namespace reference_detail {

inline void writePng(const engine::Image& image, const std::string& path) {
  const auto png = engine::encodePng(image);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The reference at `path`, rewritten from `image` first when asked; empty
// (with a failure) when missing or of another size.
inline engine::Image referenceFor(const engine::Image& image, const std::string& path) {
  if (std::getenv("TENARAI_UPDATE_REFERENCES")) writePng(image, path);
  engine::Image reference = engine::decodeImageFile(path);
  if (reference.empty()) {
    ADD_FAILURE() << "missing reference " << path;
  } else if (reference.width != image.width || reference.height != image.height) {
    ADD_FAILURE() << path << " is " << reference.width << "x" << reference.height << ", the frame "
                  << image.width << "x" << image.height;
    reference = {};
  }
  return reference;
}

}  // namespace reference_detail

// Compares a frame with a committed reference picture, pixel for pixel.
inline void expectMatchesReference(const engine::Image& image, const std::string& path) {
  const engine::Image reference = reference_detail::referenceFor(image, path);
  if (reference.empty()) return;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) differing += image.pixels[i] != reference.pixels[i];
  EXPECT_EQ(differing, 0u) << path << " differs from its reference";
}

// Each `factor` × `factor` block of the frame averaged, rounded, into one pixel.
inline engine::Image averaged(const engine::Image& image, int factor) {
  engine::Image small(image.width / factor, image.height / factor);
  const int block = factor * factor;
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < factor; ++dy)
          for (int dx = 0; dx < factor; ++dx) sum += image.at(x * factor + dx, y * factor + dy)[c];
        small.at(x, y)[c] = static_cast<std::uint8_t>((sum + block / 2) / block);
      }
  return small;
}

// One level of the sixteen a reduced picture keeps in each channel: the
// paper's grain would otherwise make each committed file large.
constexpr int kReferenceLevel = 17;

// A frame averaged by `factor` and kept in sixteen levels a channel: small
// enough to commit, and blind to the last bit of a renderer's rounding.
inline engine::Image reduced(const engine::Image& image, int factor) {
  engine::Image small = averaged(image, factor);
  for (std::uint8_t& value : small.pixels)
    value = static_cast<std::uint8_t>((value + kReferenceLevel / 2) / kReferenceLevel * kReferenceLevel);
  return small;
}

// The factor that brings a frame to about 160 pixels wide, whatever the screen.
inline int referenceFactor(const engine::Image& frame) { return std::max(1, frame.width / 160); }

// The one tolerance of reduced pictures: on average within 3 of 255 in each
// channel, and at most 0.5 % of the pixels off by more than one level in some channel.
inline void expectCloseToReference(const engine::Image& image, const std::string& path) {
  const engine::Image reference = reference_detail::referenceFor(image, path);
  if (reference.empty()) return;
  long long total = 0;
  std::size_t far = 0;
  const std::size_t pixels = image.pixels.size() / 4;
  for (std::size_t p = 0; p < pixels; ++p) {
    int worst = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      const int difference = std::abs(int{image.pixels[p * 4 + c]} - int{reference.pixels[p * 4 + c]});
      total += difference;
      worst = std::max(worst, difference);
    }
    far += worst > kReferenceLevel;
  }
  EXPECT_LE(static_cast<double>(total) / static_cast<double>(image.pixels.size()), 3.0)
      << path << " differs from its reference on average";
  EXPECT_LE(far, pixels / 200) << path << " differs from its reference in " << far << " pixels";
}

// A full-size frame of the game's screens, reduced to about 160 pixels wide,
// against its reference; kept whole in TENARAI_SCREENSHOT_DIR when that is set.
inline void expectLooksLikeReference(const engine::Image& frame, const std::string& path) {
  if (const char* directory = std::getenv("TENARAI_SCREENSHOT_DIR"))
    reference_detail::writePng(frame, std::string(directory) + "/" + path.substr(path.rfind('/') + 1));
  expectCloseToReference(reduced(frame, referenceFactor(frame)), path);
}
