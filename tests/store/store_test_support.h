#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace store_test {

// A fresh directory per test, removed afterwards.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Log lines written while it lives.
class CapturedLog {
 public:
  CapturedLog();
  ~CapturedLog();
  const std::vector<std::string>& lines() const { return lines_; }
  int count(const std::string& fragment) const;

 private:
  std::vector<std::string> lines_;
};

// SQLite's own verdict on the file ("ok" when sound).
std::string integrityCheck(const std::string& path);

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace store_test
