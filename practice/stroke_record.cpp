/*
 * Packs the timed points of an attempt into a short text and unpacks them again. encode writes the
 * stroke count, then the size of each stroke, then three varints a point: the change in x, in y
 * and in time since the point before. toBase64 turns those bytes into text behind the version
 * letter. decode runs the same steps backwards and checks counts against the bytes left before
 * reserving memory for them, so both sides must change together whenever the layout does.
 */
#include "practice/stroke_record.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr char kVersion = 'a';
constexpr float kSteps = 2;  // stored steps a grid unit
// With two steps a unit the stored range is -3840 to 4800, so the largest jump is 8640 steps, or
// 17280 once zigzagged.
constexpr std::int32_t kLowest = static_cast<std::int32_t>(-stroke_record::kCoordinateLimit * kSteps);
constexpr std::int32_t kHighest = static_cast<std::int32_t>((480 + stroke_record::kCoordinateLimit) * kSteps);
// Every value fits in three varint bytes: deltas of positions below 2^15 once
// zigzagged, of times below 2^20, counts below 2^14.
constexpr int kMaxVarintBytes = 3;
// One byte each for the changes in x, y and time.
constexpr std::size_t kMinPointBytes = 3;
// Two counts' worth of bytes, then for each point a possible stroke size and its three changes: 6
// + 4000 · 12 = 48006 bytes.
constexpr std::size_t kMaxBytes =
    2 * kMaxVarintBytes + stroke_record::kMaxPoints * (kMaxVarintBytes + 3 * kMaxVarintBytes);
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Maps a character to its six bits; -1 marks one outside the alphabet.
constexpr std::array<std::int8_t, 256> kSextets = [] {
  std::array<std::int8_t, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}();

// Writes seven bits at a time, lowest first, with the high bit set on each byte but the last: 300
// becomes 0xAC, 0x02.
void putVarint(std::vector<std::uint8_t>& out, std::uint32_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

// Folds the sign into the lowest bit so that small moves either way stay short: 0, -1, 1, -2
// become 0, 1, 2, 3.
std::uint32_t zigzag(std::int32_t value) {
  return (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
}
std::int32_t unzigzag(std::uint32_t value) {
  return static_cast<std::int32_t>(value >> 1) ^ -static_cast<std::int32_t>(value & 1);
}

std::string toBase64(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  text.reserve(1 + (bytes.size() * 4 + 2) / 3);
  text.push_back(kVersion);
  std::uint32_t bits = 0;
  int held = 0;
  for (std::uint8_t byte : bytes) {
    // Bits already written drift up and out of the word; the mask on reading ignores them, so they
    // need no clearing.
    bits = (bits << 8) | byte;
    held += 8;
    while (held >= 6) {
      held -= 6;
      text.push_back(kAlphabet[(bits >> held) & 63]);
    }
  }
  // One or two bytes left over leave 2 or 4 bits, filled up with zeros on the right; no padding
  // character is added.
  if (held > 0) text.push_back(kAlphabet[(bits << (6 - held)) & 63]);
  return text;
}

std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
  // A single character beyond a group of four carries six bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int held = 0;
  for (char c : text) {
    const int sextet = kSextets[static_cast<unsigned char>(c)];
    if (sextet < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(sextet);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> held));
    }
  }
  // The bits left over are the encoder's zero padding.
  if ((bits & ((1u << held) - 1)) != 0) return std::nullopt;
  return bytes;
}

// Walks through the bytes by reference, so the vector must outlive the reader. A varint that runs
// past the end, or still continues after its third byte, gives nothing.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  std::size_t left() const { return bytes_.size() - at_; }
  std::optional<std::uint32_t> varint() {
    std::uint32_t value = 0;
    for (int k = 0; k < kMaxVarintBytes; ++k) {
      if (at_ == bytes_.size()) return std::nullopt;
      const std::uint8_t byte = bytes_[at_++];
      value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * k);
      if ((byte & 0x80) == 0) return value;
    }
    return std::nullopt;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_ = 0;
};

std::int32_t quantised(float value) {
  return static_cast<std::int32_t>(std::lround(
      std::clamp(value, -stroke_record::kCoordinateLimit, 480 + stroke_record::kCoordinateLimit) * kSteps));
}

}  // namespace

std::size_t pointCount(const TimedStrokes& strokes) {
  std::size_t count = 0;
  for (const TimedStroke& stroke : strokes) count += stroke.size();
  return count;
}

namespace stroke_record {

std::size_t maxTextLength() { return 1 + (kMaxBytes * 4 + 2) / 3; }

std::string encode(const TimedStrokes& strokes) {
  const std::size_t points = pointCount(strokes);
  if (points == 0 || points > kMaxPoints) return {};
  std::vector<std::uint8_t> bytes;
  putVarint(bytes, static_cast<std::uint32_t>(strokes.size()));
  for (const TimedStroke& stroke : strokes) putVarint(bytes, static_cast<std::uint32_t>(stroke.size()));
  // These run on across strokes: the first point of a stroke is stored relative to the last of the
  // one before, as decode expects.
  std::int32_t x = 0, y = 0, ms = 0;
  for (const TimedStroke& stroke : strokes) {
    if (stroke.empty()) return {};
    for (const TimedPoint& point : stroke) {
      if (!std::isfinite(point.x) || !std::isfinite(point.y)) return {};
      const std::int32_t qx = quantised(point.x), qy = quantised(point.y);
      // A time earlier than the previous one is raised to it, so the difference is not negative
      // and needs no zigzag.
      const std::int32_t t = std::clamp(point.ms, ms, kMaxMilliseconds);
      putVarint(bytes, zigzag(qx - x));
      putVarint(bytes, zigzag(qy - y));
      putVarint(bytes, static_cast<std::uint32_t>(t - ms));
      // Keeping the rounded values, not the raw ones, stops rounding errors from adding up along
      // the strokes.
      x = qx, y = qy, ms = t;
    }
  }
  return toBase64(bytes);
}

std::string textOfBytes(const std::vector<std::uint8_t>& bytes) { return toBase64(bytes); }

std::optional<TimedStrokes> decode(std::string_view text) {
  if (text.empty() || text.size() > maxTextLength() || text.front() != kVersion) return std::nullopt;
  const std::optional<std::vector<std::uint8_t>> bytes = fromBase64(text.substr(1));
  if (!bytes) return std::nullopt;
  Reader in(*bytes);
  const std::optional<std::uint32_t> strokeCount = in.varint();
  // Each stroke takes at least its count and one point.
  if (!strokeCount || *strokeCount == 0 || *strokeCount > kMaxPoints ||
      *strokeCount * (1 + kMinPointBytes) > in.left())
    return std::nullopt;
  std::vector<std::uint32_t> sizes;
  sizes.reserve(*strokeCount);
  std::size_t total = 0;
  for (std::uint32_t k = 0; k < *strokeCount; ++k) {
    const std::optional<std::uint32_t> size = in.varint();
    // The total never exceeds kMaxPoints here, so the subtraction cannot wrap below zero.
    if (!size || *size == 0 || *size > kMaxPoints - total) return std::nullopt;
    total += *size;
    sizes.push_back(*size);
  }
  if (total * kMinPointBytes > in.left()) return std::nullopt;
  TimedStrokes strokes;
  strokes.reserve(sizes.size());
  std::int64_t x = 0, y = 0, ms = 0;
  for (std::uint32_t size : sizes) {
    TimedStroke& stroke = strokes.emplace_back();
    stroke.reserve(size);
    for (std::uint32_t k = 0; k < size; ++k) {
      // The three are initialised from left to right, matching the order in which encode writes
      // them.
      const std::optional<std::uint32_t> dx = in.varint(), dy = in.varint(), dt = in.varint();
      if (!dx || !dy || !dt) return std::nullopt;
      x += unzigzag(*dx);
      y += unzigzag(*dy);
      ms += *dt;
      if (x < kLowest || x > kHighest || y < kLowest || y > kHighest || ms > kMaxMilliseconds)
        return std::nullopt;
      stroke.push_back(
          {static_cast<float>(x) / kSteps, static_cast<float>(y) / kSteps, static_cast<std::int32_t>(ms)});
    }
  }
  // Bytes after the last point mean the counts do not describe this text.
  if (in.left() != 0) return std::nullopt;
  return strokes;
}

}  // namespace stroke_record
