/*
 * Deletes objects when their reference count reaches zero, either at once through release() or
 * later through a process-wide pool. Each pool entry stands for one release made by drain().
 */
#include "engine/base/ref.h"

#include <vector>

namespace engine {

namespace {
std::vector<Ref*>& pool() {
  static std::vector<Ref*> objects;
  return objects;
}
}  // namespace

void Ref::release() {
  if (--references_ == 0) delete this;
}

Ref* Ref::autorelease() {
  ReleasePool::add(this);
  return this;
}

void ReleasePool::add(Ref* object) { pool().push_back(object); }

void ReleasePool::drain() {
  // Releasing may free objects whose destructors autorelease others.
  while (!pool().empty()) {
    std::vector<Ref*> objects;
    // Swapping first lets objects added during the loop go into the emptied pool without
    // disturbing this iteration.
    objects.swap(pool());
    for (Ref* object : objects) object->release();
  }
}

int ReleasePool::pendingCount() { return static_cast<int>(pool().size()); }

}  // namespace engine
