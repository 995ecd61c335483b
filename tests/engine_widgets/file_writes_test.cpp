/*
 * Checks how pictures and log lines leave the program: PNG encoding, replacing a file in one step,
 * writes queued under their path, writes refused by a full disk, and logging from many threads.
 * The queue tests submit a producer of bytes, wait for the path and read the file back to compare.
 * PendingWrites is one instance for the whole process, so the full-disk tests end by settling it
 * with finishAtExit, or held writes would reach the next test.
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
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/image.h"
#include "engine/render/image_cache.h"
#include "engine/render/pending_writes.h"
#include "engine/render/png_codec.h"
#include "tests/engine_widgets/test_support.h"
#include "tests/support/disk_with_room.h"

namespace {

using engine::Image;
using engine::PendingWrites;

// The salt fills the blue channel, so two pictures of one size with different salts differ in
// every pixel. Red wraps: with salt 5, x = 36 gives 36 * 7 + 5 = 257, stored as 1. The corner has
// alpha 0, so losing the colour of clear pixels would show too.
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

std::vector<std::uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using testsupport::DiskWithRoomFor;

// The lambda keeps its own copy of the bytes, so it can run after the parameter is gone. Returning
// means the attempt is over, not that it worked: on a full disk the path stops being pending and
// no file exists.
void submitBytes(const std::string& path, std::vector<std::uint8_t> bytes) {
  PendingWrites::instance().submit(path, [bytes] { return bytes; });
  PendingWrites::waitFor(path);
}

std::vector<std::uint8_t> filled(std::size_t size, std::uint8_t value) {
  return std::vector<std::uint8_t>(size, value);
}

// The retry follows the successful write on the writer's own time: waited for
// by its outcome, with room for a loaded machine.
bool writtenWithin(const std::string& path, unsigned completedBefore, std::chrono::seconds limit) {
  // completedBefore has to be read before the write is submitted; read later it might already
  // include the retry, and the loop would run to its limit.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (PendingWrites::instance().completedWrites(path) == completedBefore) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(PngCodecTest, EncodesEveryPixelAndCanWriteRowsUpsideDown) {
  const Image original = gradient(37, 21, 5);
  const Image upright = engine::decodeImageData(engine::encodePng(original));
  ASSERT_EQ(upright.width, 37);
  ASSERT_EQ(upright.height, 21);
  EXPECT_EQ(upright.pixels, original.pixels);

  Image flipped = engine::decodeImageData(engine::encodePng(original, true));
  ASSERT_EQ(flipped.height, 21);
  // One row is 37 * 4 = 148 bytes. The end of the last row is reached by adding to its start,
  // because at(0, 21) would name a row past the picture.
  EXPECT_EQ(std::vector<std::uint8_t>(flipped.at(0, 0), flipped.at(0, 1)),
            std::vector<std::uint8_t>(original.at(0, 20), original.at(0, 21 - 1) + 37 * 4));
  flipped.flipVertically();
  EXPECT_EQ(flipped.pixels, original.pixels);

  EXPECT_TRUE(engine::encodePng(Image()).empty());
}

TEST(AtomicWriteTest, ReplacesTheFileAndLeavesNoTemporaryBehind) {
  testsupport::TempDir dir("atomic_write");
  const std::string path = dir.file("picture.png");
  dir.write("picture.png", "old contents");
  ASSERT_TRUE(engine::writeFileAtomically(path, {'n', 'e', 'w'}));
  EXPECT_EQ(readAll(path), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  testsupport::LogCapture log;
  EXPECT_FALSE(engine::writeFileAtomically(dir.file("no/such/dir/x.png"), {'x'}));
  EXPECT_EQ(log.lines.size(), 1u);
}

// A reader polling the file while it is rewritten again and again must only
// ever find one whole picture or another, never a mix or a cut-off file.
TEST(PendingWritesTest, AWriteInProgressIsNeverSeenTorn) {
  testsupport::TempDir dir("torn_write");
  const std::string path = dir.file("paper.png");
  constexpr int kVersions = 12;
  std::vector<Image> versions;
  // Salts run from 0 to 11 * 20 = 220 and fit a byte, so the twelve pictures all differ.
  for (int i = 0; i < kVersions; ++i)
    versions.push_back(gradient(400, 300, static_cast<std::uint8_t>(i * 20)));

  std::atomic<bool> writing{true};
  std::atomic<int> reads{0}, torn{0};
  std::thread reader([&] {
    while (writing) {
      if (!std::filesystem::exists(path)) continue;
      // An empty file is as torn as a cut-off one: the name exists, the picture does not.
      const std::vector<std::uint8_t> bytes = readAll(path);
      ++reads;
      const Image seen = engine::decodeImageData(bytes);
      bool whole = false;
      for (const Image& v : versions) whole = whole || seen.pixels == v.pixels;
      if (!whole) ++torn;
    }
  });
  for (const Image& v : versions) {
    // The producer holds a reference and may run later on the writer's thread, so versions must
    // stay alive and unchanged until waitForAll returns.
    PendingWrites::instance().submit(path, [&v] { return engine::encodePng(v); });
  }
  PendingWrites::instance().waitForAll();
  writing = false;
  reader.join();

  // Without a single read, the check for torn files would pass having seen nothing.
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(engine::decodeImageData(readAll(path)).pixels, versions.back().pixels);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(PendingWritesTest, LoadingAPictureWaitsForItsPendingWrite) {
  testsupport::TempDir dir("pending_load");
  const std::string path = dir.file("attempt.png");
  // The promise holds the writer inside the producer, so the path stays pending as long as the
  // test wants. It must be set before load.get(), otherwise the load waits for the writer and the
  // writer for this thread.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  const Image picture = gradient(8, 4, 99);
  PendingWrites::instance().submit(path, [released, &picture] {
    released.wait();
    return engine::encodePng(picture);
  });
  // The extra /./ shows that a lookup goes by the file meant, not by the string submitted.
  EXPECT_TRUE(PendingWrites::instance().isPending(dir.path().string() + "/./attempt.png"));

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
  // The outer function runs at capture and returns the producer; the producer then makes the
  // file's bytes. Both refer to picture, which must outlive the write.
  const int reservation = writes.reserve(written, [&picture]() -> PendingWrites::Producer {
    return [&picture] { return engine::encodePng(picture); };
  });
  auto waiter = std::async(std::launch::async, [&] { PendingWrites::waitFor(written); });
  EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
      << "another thread found the file complete before it was captured";
  // Has to come before waiter.get(), which would otherwise block: the waiter is not the thread
  // that made the reservation, so its wait does not make the capture.
  writes.capture(reservation);
  waiter.get();
  EXPECT_EQ(engine::decodeImageFile(written).pixels, picture.pixels);

  writes.reserve(empty, [] { return PendingWrites::Producer(); });
  EXPECT_TRUE(writes.isPending(empty));
  // No capture() is called here: this thread made the reservation, so its own wait performs the
  // capture, gets an empty Producer and releases the path.
  PendingWrites::waitFor(empty);
  EXPECT_FALSE(writes.isPending(empty));
  EXPECT_FALSE(std::filesystem::exists(empty));
}

// The file writer logs from its own thread while the game logs from the main
// one; the sink is handed one whole line at a time.
TEST(UnwrittenFilesTest, AWriteWithoutRoomIsWrittenOnceALaterWriteSucceeds) {
  testsupport::TempDir dir("unwritten_retry");
  const std::string held = dir.file("paper1_1_1.png"), newer = dir.file("paper1_1_2.png");
  const std::string forgotten = dir.file("paper1_1_3.png"), superseded = dir.file("paper1_1_4.png");
  const unsigned before = PendingWrites::instance().completedWrites(held);
  {
    // Room for 100 bytes refuses the three writes of 4000. The limit ends with this block, after
    // which held writes can land.
    DiskWithRoomFor full(100);
    submitBytes(held, filled(4000, 1));
    submitBytes(forgotten, filled(4000, 2));
    submitBytes(superseded, filled(4000, 3));
    EXPECT_FALSE(std::filesystem::exists(held));
    EXPECT_FALSE(PendingWrites::instance().isPending(held)) << "the records waiting for it would never land";
  }
  // Has to precede the two submits below, since a success sets off the retry of what is still
  // held.
  PendingWrites::instance().forget(forgotten);
  submitBytes(superseded, filled(50, 4));
  submitBytes(newer, filled(50, 5));
  ASSERT_TRUE(writtenWithin(held, before, std::chrono::seconds(60)));
  EXPECT_EQ(readAll(held), filled(4000, 1));
  // Besides showing that nothing was lost, this settles what was still held, so the checks below
  // see the final state of the disk.
  EXPECT_TRUE(PendingWrites::instance().finishAtExit().empty());
  EXPECT_FALSE(std::filesystem::exists(forgotten)) << "a forgotten write came back";
  EXPECT_EQ(readAll(superseded), filled(50, 4)) << "an older held write overwrote a newer one";
}

// At exit the held writes get one more try; those still without room, and
// those let go to bound the memory held, are named in one line.
TEST(UnwrittenFilesTest, AtExitTheWritesThatCouldNotBeSavedAreNamedInOneLine) {
  // Two more writes than can be held, so the first two are let go and stay lost even with room at
  // exit.
  constexpr int kWrites = static_cast<int>(engine::UnwrittenFiles::kHeld) + 2;
  for (const bool roomAtExit : {false, true}) {
    SCOPED_TRACE(roomAtExit ? "room at exit" : "still full at exit");
    testsupport::TempDir dir("unwritten_exit");
    const auto name = [&](int i) { return dir.file("paper2_5_" + std::to_string(i) + ".png"); };
    testsupport::LogCapture log;
    std::vector<std::string> lost;
    {
      DiskWithRoomFor full(100);
      for (int i = 1; i <= kWrites; ++i) submitBytes(name(i), filled(1000, static_cast<std::uint8_t>(i)));
      // The full-disk case must finish inside this block and the other case after it, because the
      // limit goes away with full.
      if (!roomAtExit) lost = PendingWrites::instance().finishAtExit();
    }
    if (roomAtExit) lost = PendingWrites::instance().finishAtExit();
    const std::size_t expectedLost = roomAtExit ? 2 : kWrites;
    EXPECT_EQ(lost.size(), expectedLost);
    std::vector<std::string> lines;
    for (const std::string& line : log.lines)
      if (line.find("could not be written and") != std::string::npos) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::to_string(expectedLost) + " files"), std::string::npos) << lines[0];
    for (int i = 1; i <= kWrites; ++i) {
      const bool written = roomAtExit && i > 2;
      EXPECT_EQ(std::filesystem::exists(name(i)), written) << name(i);
      EXPECT_EQ(lines[0].find(name(i)) != std::string::npos, !written) << name(i) << " in " << lines[0];
    }
    // Named once: what was lost is not tried or named again.
    EXPECT_TRUE(PendingWrites::instance().finishAtExit().empty());
  }
}

TEST(LogTest, LinesFromManyThreadsReachTheSinkOneAtATime) {
  constexpr int kThreads = 6, kLines = 300;
  std::vector<std::string> lines;
  // The sink appends to a plain vector without a lock, so it relies on log() making one call at a
  // time.
  engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) engine::log("thread %d line %d", t, i);
    });
  for (auto& thread : threads) thread.join();
  // The sink refers to lines, so it is taken out while lines still exists and after the threads
  // have joined.
  engine::setLogSink({});
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
  // Thread and line number make each text unique: 6 * 300 = 1800 of them. One line lost and
  // another doubled would keep the total but leave fewer keys here.
  std::map<std::string, int> seen;
  for (const std::string& line : lines) ++seen[line];
  EXPECT_EQ(seen.size(), lines.size()) << "a line was lost or doubled";
}

}  // namespace
