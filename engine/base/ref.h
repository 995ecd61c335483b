#pragma once

#include <utility>

namespace engine {

// Intrusive reference count. A new object starts with one reference; `create`
// hands that reference to the release pool, so an object nobody retains by the
// end of the frame is freed. Parents retain their children.
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref() = default;

  void retain() { ++references_; }
  void release();
  Ref* autorelease();
  int referenceCount() const { return references_; }

 protected:
  Ref() = default;

 private:
  int references_ = 1;
};

// Objects handed over by `autorelease`; released once per frame by the director.
class ReleasePool {
 public:
  static void add(Ref* object);
  static void drain();
  static int pendingCount();
};

// Two-phase creation: allocate, `init(args...)`, autorelease. Null when init fails.
template <class T, class... Args>
T* create(Args&&... args) {
  T* object = new T();
  if (!object->init(std::forward<Args>(args)...)) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

// Retaining pointer for fields that must keep an object alive.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(T* object) : object_(object) {
    if (object_) object_->retain();
  }
  Ptr(const Ptr& other) : Ptr(other.object_) {}
  Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ~Ptr() {
    if (object_) object_->release();
  }
  Ptr& operator=(Ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

}  // namespace engine
