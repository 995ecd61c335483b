/*
 * Checks how pictures reach the disk: PNG encoding, replacing a file in one step, the queue of
 * pending writes, and logging from several threads. Generated gradients are encoded, written and
 * decoded again, so a wrong byte shows up as unequal pixels. The queue tests hold a write back
 * with a promise or a reservation, check that others wait for it, then let it go. The queue and
 * the image cache are shared singletons, so each test waits for its writes, and the pictures its
 * producers refer to must live until then.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <thread>

#include "engine/platform/log.h"
#include "engine/render/image.h"
#include "engine/render/image_cache.h"
#include "engine/render/pending_writes.h"
#include "engine/render/png_codec.h"
#include "tests/engine_widgets/test_support.h"

namespace {

using engine::Image;
using engine::PendingWrites;

// Makes a picture that differs by column, row and salt, with varied alpha. Values wrap at 256:
// with salt 5, pixel (36, 20) has red 36 * 7 + 5 = 257, stored as 1, green 60, blue 5 and alpha
// 56.
Image gradient(int width, int height, std::uint8_t salt) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = static_cast<std::uint8_t>(x * 7 + salt), p[1] = static_cast<std::uint8_t>(y * 3);
      p[2] = salt, p[3] = static_cast<std::uint8_t>((x + y) & 0xff);
    }
  return image;
}

// A missing file and an empty file both come back as no bytes.
std::vector<std::uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngCodecTest, EncodesEveryPixelAndCanWriteRowsUpsideDown) {
  const Image original = gradient(37, 21, 5);
  const Image upright = engine::decodeImageData(engine::encodePng(original));
  ASSERT_EQ(upright.width, 37);
  ASSERT_EQ(upright.height, 21);
  EXPECT_EQ(upright.pixels, original.pixels);

  Image flipped = engine::decodeImageData(engine::encodePng(original, true));
  ASSERT_EQ(flipped.height, 21);
  // The first row of the flipped picture must be the last row of the original. The end pointer is
  // row 20 plus 37 pixels of 4 bytes, which avoids asking at() for row 21, past the picture.
  EXPECT_EQ(std::vector<std::uint8_t>(flipped.at(0, 0), flipped.at(0, 1)),
            std::vector<std::uint8_t>(original.at(0, 20), original.at(0, 21 - 1) + 37 * 4));
  flipped.flipVertically();
  EXPECT_EQ(flipped.pixels, original.pixels);

  // A picture without pixels encodes to no bytes at all.
  EXPECT_TRUE(engine::encodePng(Image()).empty());
}

TEST(AtomicWriteTest, ReplacesTheFileAndLeavesNoTemporaryBehind) {
  testsupport::TempDir dir("atomic_write");
  const std::string path = dir.file("picture.png");
  dir.write("picture.png", "old contents");
  ASSERT_TRUE(engine::writeFileAtomically(path, {'n', 'e', 'w'}));
  EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
  // Counts directory entries: a leftover temporary file would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  testsupport::LogCapture log;
  // The parent directory does not exist, so the write must return false and log exactly one line.
  EXPECT_FALSE(engine::writeFileAtomically(dir.file("no/such/dir/x.png"), {'x'}));
  EXPECT_EQ(log.lines.size(), 1u);
}

// A reader polling the file while it is rewritten again and again must only
// ever find one whole picture or another, never a mix or a cut-off file.
TEST(PendingWritesTest, AWriteInProgressIsNeverSeenTorn) {
  testsupport::TempDir dir("torn_write");
  const std::string path = dir.file("paper.png");
  constexpr int kVersions = 12;
  // Filled completely before the reader and the producers take references to its elements, since
  // growing the vector could move them.
  std::vector<Image> versions;
  for (int i = 0; i < kVersions; ++i)
    versions.push_back(gradient(400, 300, static_cast<std::uint8_t>(i * 20)));

  std::atomic<bool> writing{true};
  std::atomic<int> reads{0}, torn{0};
  std::thread reader([&] {
    while (writing) {
      // Until the first version is in place there is nothing to judge, so such rounds are not
      // counted as reads.
      if (!std::filesystem::exists(path)) continue;
      // An empty file is as torn as a cut-off one: the name exists, the picture does not.
      const std::vector<std::uint8_t> bytes = readAll(path);
      ++reads;
      const Image seen = engine::decodeImageData(bytes);
      bool whole = false;
      // The reader cannot know which version is current, so a match with any of the twelve counts
      // as whole.
      for (const Image& v : versions) whole = whole || seen.pixels == v.pixels;
      if (!whole) ++torn;
    }
  });
  for (const Image& v : versions) {
    PendingWrites::instance().submit(path, [&v] { return engine::encodePng(v); });
  }
  // The order matters: finish the writes, then stop the reader, then join it, so polling covers
  // the whole series of rewrites.
  PendingWrites::instance().waitForAll();
  writing = false;
  reader.join();

  // Without at least one read, zero torn pictures would prove nothing.
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(torn.load(), 0);
  // Writes to one path must take effect in the order submitted, so the last version is what
  // remains.
  EXPECT_EQ(engine::decodeImageData(readAll(path)).pixels, versions.back().pixels);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(PendingWritesTest, LoadingAPictureWaitsForItsPendingWrite) {
  testsupport::TempDir dir("pending_load");
  const std::string path = dir.file("attempt.png");
  std::promise<void> release;
  // A shared future can be copied into the producer, which then blocks until the test sets the
  // promise. That keeps the write pending for as long as the test needs.
  std::shared_future<void> released = release.get_future().share();
  const Image picture = gradient(8, 4, 99);
  PendingWrites::instance().submit(path, [released, &picture] {
    released.wait();
    return engine::encodePng(picture);
  });
  // The "/./" spelling names the same file, so the lookup must not depend on how the path is
  // written.
  EXPECT_TRUE(PendingWrites::instance().isPending(dir.path().string() + "/./attempt.png"));

  // The load runs on its own thread because it should block; this thread has to stay free to
  // release the write.
  auto load = std::async(std::launch::async, [&] { return engine::ImageCache::instance().load(path); });
  EXPECT_EQ(load.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  release.set_value();
  engine::Texture* texture = load.get();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->image().pixels, picture.pixels);
  EXPECT_FALSE(PendingWrites::instance().isPending(path));
  engine::ImageCache::instance().drop(path);
  engine::ReleasePool::drain();  // no frame runs here to free what the load handed to the pool
}

// A reserved write is pending until its owner captures it; another thread
// waiting for the path waits for that capture, and a capture with nothing to
// write releases the path without a file.
TEST(PendingWritesTest, AReservedWriteIsPendingUntilItsOwnerCapturesIt) {
  testsupport::TempDir dir("reserved");
  const std::string written = dir.file("written.png"), empty = dir.file("empty.png");
  PendingWrites& writes = PendingWrites::instance();
  const Image picture = gradient(6, 6, 3);
  // A reservation has two stages: the outer function runs at capture and returns a producer, and
  // the producer later makes the bytes.
  const int reservation = writes.reserve(written, [&picture]() -> PendingWrites::Producer {
    return [&picture] { return engine::encodePng(picture); };
  });
  auto waiter = std::async(std::launch::async, [&] { PendingWrites::waitFor(written); });
  EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
      << "another thread found the file complete before it was captured";
  writes.capture(reservation);
  waiter.get();
  EXPECT_EQ(engine::decodeImageFile(written).pixels, picture.pixels);

  // The returned producer is empty, which means there is nothing to write.
  writes.reserve(empty, [] { return PendingWrites::Producer(); });
  EXPECT_TRUE(writes.isPending(empty));
  // Nobody calls capture here: waiting on the thread that made the reservation has to run the
  // capture itself, or it would never return.
  PendingWrites::waitFor(empty);
  EXPECT_FALSE(writes.isPending(empty));
  EXPECT_FALSE(std::filesystem::exists(empty));
}

// The file writer logs from its own thread while the game logs from the main
// one; the sink is handed one whole line at a time.
TEST(LogTest, LinesFromManyThreadsReachTheSinkOneAtATime) {
  constexpr int kThreads = 6, kLines = 300;
  std::vector<std::string> lines;
  // The vector has no lock of its own, so this sink relies on the logger calling it for one line
  // at a time.
  engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) engine::log("thread %d line %d", t, i);
    });
  for (auto& thread : threads) thread.join();
  // The sink refers to a local vector, so it is removed before that vector goes away.
  engine::setLogSink({});
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
  // Each thread and line number pair occurs once, so 6 * 300 = 1800 lines must give 1800 different
  // keys.
  std::map<std::string, int> seen;
  for (const std::string& line : lines) ++seen[line];
  EXPECT_EQ(seen.size(), lines.size()) << "a line was lost or doubled";
}

}  // namespace
