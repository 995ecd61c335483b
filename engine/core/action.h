/*
 * Describes changes to a node as objects with a duration and an elapsed time, which a manager
 * holds paired with the nodes they act on. Subclasses fill in the virtual hooks, while stepping
 * and the test for the end are the same for all of them. A manager entry holds a counted reference
 * to its action but a bare pointer to its node, so it does not keep the node alive.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Node;

// Something that changes a node over time. Time runs from 0 to `duration`
// seconds; `update(t)` receives the fraction 0..1 reached.
class Action : public Ref {
 public:
  virtual void start(Node* target);
  virtual void update(float fraction) = 0;
  // Forgets the target, so target() is null from here on. An override has to call this too, or the
  // bare pointer stays behind.
  virtual void stop() { target_ = nullptr; }

  void step(double dt);
  // The margin absorbs rounding: sixty steps of 1/60 may add up to slightly less than 1 and must
  // still end a one-second action. A duration of 0 makes this true before the first step.
  bool isDone() const { return elapsed_ >= duration_ - 1e-7; }
  double duration() const { return duration_; }
  Node* target() const { return target_; }

 protected:
  double duration_ = 0;
  double elapsed_ = 0;
  Node* target_ = nullptr;
};

class MoveTo : public Action {
 public:
  static MoveTo* create(float seconds, Vec2 destination) {
    return engine::create<MoveTo>(seconds, destination);
  }
  bool init(float seconds, Vec2 destination);
  void start(Node* target) override;
  void update(float fraction) override;

 private:
  Vec2 from_, to_;
};

class RotateTo : public Action {
 public:
  static RotateTo* create(float seconds, float degrees) { return engine::create<RotateTo>(seconds, degrees); }
  bool init(float seconds, float degrees);
  void start(Node* target) override;
  void update(float fraction) override;

 private:
  float from_ = 0, to_ = 0;
};

class Delay : public Action {
 public:
  static Delay* create(float seconds) { return engine::create<Delay>(seconds); }
  bool init(float seconds);
  // Empty because waiting changes nothing on the node; only the duration counts.
  void update(float) override {}
};

class CallBack : public Action {
 public:
  static CallBack* create(std::function<void()> function) {
    return engine::create<CallBack>(std::move(function));
  }
  bool init(std::function<void()> function);
  void update(float fraction) override;

 private:
  std::function<void()> function_;
  bool called_ = false;
};

// Runs its actions one after the other.
class Sequence : public Action {
 public:
  // The list and the vector made from it carry bare pointers; the counted references are those in
  // actions_.
  static Sequence* create(std::initializer_list<Action*> actions) {
    return engine::create<Sequence>(std::vector<Action*>(actions));
  }
  bool init(const std::vector<Action*>& actions);
  void start(Node* target) override;
  void update(float fraction) override;
  void stop() override;

 private:
  std::vector<Ptr<Action>> actions_;
  size_t current_ = 0;
  bool currentStarted_ = false;
};

// Steps every running action; owned by the director.
class ActionManager {
 public:
  void add(Action* action, Node* target);
  void removeAll(Node* target);
  int count(const Node* target) const;
  // Whether an action of a running node is under way.
  bool hasRunning() const;
  void tick(double dt);
  void clear();

 private:
  struct Entry {
    Ptr<Action> action;
    Node* target;
    bool removed = false;
  };
  // Shared ownership lets an entry outlive its erasure from this list, for whoever still holds a
  // copy of the pointer.
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
