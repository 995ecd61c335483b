/*
 * Checks the life of counted objects by watching a live-instance counter in Probe: create() leaves
 * a reference with the release pool, drain() gives it up, and retain() or a Ptr keeps the object
 * beyond that.
 */
#include "engine/base/ref.h"

#include <gtest/gtest.h>

namespace {

struct Probe : engine::Ref {
  static inline int alive = 0;
  Probe() { ++alive; }
  ~Probe() override { --alive; }
  bool init(bool succeed) { return succeed; }
};

TEST(Ref, CreateHandsObjectToPoolAndDrainFreesUnretained) {
  Probe* kept = engine::create<Probe>(true);
  Probe* dropped = engine::create<Probe>(true);
  ASSERT_NE(kept, nullptr);
  kept->retain();
  EXPECT_EQ(Probe::alive, 2);
  engine::ReleasePool::drain();
  EXPECT_EQ(Probe::alive, 1);
  EXPECT_EQ(kept->referenceCount(), 1);
  kept->release();
  EXPECT_EQ(Probe::alive, 0);
  (void)dropped;
}

TEST(Ref, FailedInitReturnsNullAndFreesObject) {
  EXPECT_EQ(engine::create<Probe>(false), nullptr);
  EXPECT_EQ(Probe::alive, 0);
  // The object is already gone, so an entry left in the pool would be released a second time.
  EXPECT_EQ(engine::ReleasePool::pendingCount(), 0);
}

TEST(Ref, PtrRetainsForItsLifetime) {
  engine::Ptr<Probe> held = engine::create<Probe>(true);
  engine::ReleasePool::drain();
  EXPECT_EQ(Probe::alive, 1);
  held = nullptr;
  EXPECT_EQ(Probe::alive, 0);
}

}  // namespace
