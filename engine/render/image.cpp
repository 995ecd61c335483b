/*
 * Reads a whole picture file into memory and hands the bytes to decodePng, which also serves bytes
 * already in memory. A failure to open, read or decode ends as an empty Image.
 */
#include "engine/render/image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/render/png_codec.h"

namespace engine {

void Image::flipVertically() {
  const size_t row = static_cast<size_t>(width) * 4;
  // Swapping stops at the middle: with height 5, rows 0 and 4, then 1 and 3 change places, and row
  // 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                     pixels.begin() + (height - 1 - y) * row);
}

Image decodeImageFile(const std::string& path) {
  // Checked on the opened file: a directory, a device or an endless pipe is
  // refused before a byte is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  struct stat info {};
  std::vector<std::uint8_t> bytes;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<std::size_t>(info.st_size) <= kMaxPictureFileBytes;
  if (ok) bytes.resize(static_cast<std::size_t>(info.st_size));
  for (std::size_t got = 0; ok && got < bytes.size();) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 means the file became shorter after fstat; without counting it as failure the
    // loop would never end.
    ok = n > 0;
    got += ok ? static_cast<std::size_t>(n) : 0;
  }
  ::close(fd);
  return ok ? decodePng(bytes.data(), bytes.size()) : Image();
}

Image decodeImageData(const std::vector<std::uint8_t>& data) { return decodePng(data.data(), data.size()); }

}  // namespace engine
