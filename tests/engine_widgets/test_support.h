/*
 * Gives tests a temporary directory, a catcher for log lines and the bytes of a silent sound file.
 * The first two work through their constructor and destructor, so they have to live as long as the
 * test needs them.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace testsupport {

// A fresh directory under /tmp, removed with the object.
class TempDir {
 public:
  explicit TempDir(const std::string& label) {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test runs apart, and the counter keeps objects within one run
    // apart.
    path_ = std::filesystem::temp_directory_path() /
            (label + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& contents) const {
    // Lets a name contain directories, as in "data/sparks.plist".
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << contents;
  }

 private:
  std::filesystem::path path_;
};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    // There is one sink for the whole engine and it holds `this`, so the destructor has to take it
    // away. A second capture would replace the first.
    engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { engine::setLogSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;
};

// A mono 16-bit PCM WAV file of `frames` silent frames.
inline std::string silentWav(int frames, int rate = 22050) {
  // Appends the low byte first: 22050 in four bytes becomes 22 56 00 00 in hexadecimal.
  auto le = [](std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
  std::string wav = "RIFF";
  // The size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data header,
  // plus the samples.
  le(wav, 36 + dataBytes, 4);
  wav += "WAVEfmt ";
  le(wav, 16, 4);
  le(wav, 1, 2);
  le(wav, 1, 2);
  le(wav, static_cast<std::uint32_t>(rate), 4);
  le(wav, static_cast<std::uint32_t>(rate) * 2, 4);
  le(wav, 2, 2);
  le(wav, 16, 2);
  wav += "data";
  le(wav, dataBytes, 4);
  wav.append(dataBytes, '\0');
  return wav;
}

}  // namespace testsupport
