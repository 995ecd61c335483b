/*
 * Keeps one list of timers, each tied to a node and a key, and fires those that come due as frame
 * time is added. Scheduling goes through add, which leaves at most one timer for a node and key.
 * Cancelling erases a timer and also flags it, because tick walks a copy of the list in which it
 * is still present. Nodes are held by bare pointer, so their timers must be cancelled before they
 * are destroyed.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/node.h"

namespace engine {

namespace {
// Sums of 1/60 do not land exactly on whole seconds; a timer due within this
// margin fires in the frame that reaches it.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// A replacement goes to the end of the list, so it loses the old timer's place in the firing
// order. If added during a tick, it first advances in the next one.
void Scheduler::add(std::shared_ptr<Timer> timer) {
  cancelWhere([&](const Timer& t) { return t.target == timer->target && t.key == timer->key; });
  timers_.push_back(std::move(timer));
}

void Scheduler::scheduleOnce(Node* target, Callback callback, double delay, const std::string& key) {
  add(std::make_shared<Timer>(Timer{target, key, std::move(callback), delay, false, false}));
}

void Scheduler::scheduleRepeating(Node* target, Callback callback, double interval, const std::string& key) {
  add(std::make_shared<Timer>(Timer{target, key, std::move(callback), interval, true, false}));
}

void Scheduler::scheduleUpdate(Node* target) {
  // The control character keeps this key apart from ordinary names. The interval of 0 is not used,
  // as tick handles updates before it looks at intervals.
  add(std::make_shared<Timer>(Timer{target, "\x01update", {}, 0, true, true}));
}

void Scheduler::cancelWhere(const std::function<bool(const Timer&)>& match) {
  std::erase_if(timers_, [&](const std::shared_ptr<Timer>& timer) {
    if (!match(*timer)) return false;
    timer->cancelled = true;
    return true;
  });
}

void Scheduler::unschedule(Node* target, const std::string& key) {
  cancelWhere([&](const Timer& t) { return t.target == target && t.key == key; });
}

void Scheduler::unscheduleUpdate(Node* target) { unschedule(target, "\x01update"); }

void Scheduler::unscheduleAll(Node* target) {
  cancelWhere([&](const Timer& t) { return t.target == target; });
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [&](const auto& t) { return t->target == target && t->key == key; });
}

void Scheduler::tick(double dt) {
  time_ += dt;
  // Call-backs may schedule and cancel timers, so walk a snapshot.
  auto snapshot = timers_;
  std::stable_partition(snapshot.begin(), snapshot.end(), [](const auto& t) { return t->isUpdate; });
  for (const auto& timer : snapshot) {
    // Tested at each timer's turn, since an earlier call-back may have cancelled it or stopped its
    // node. The flag comes first because the node of a cancelled timer may be gone.
    if (timer->cancelled || !timer->target->isRunning()) continue;
    // The target must outlive its own call-back even if the call-back removes it.
    Ptr<Node> keepAlive(timer->target);
    if (timer->isUpdate) {
      timer->target->update(static_cast<float>(dt));
      continue;
    }
    timer->elapsed += dt;
    if (timer->elapsed + kTimeEpsilon < timer->interval) continue;
    const float sinceLast = static_cast<float>(timer->elapsed);
    if (timer->repeat) {
      // Carrying the rest over keeps the average rate: an interval of 0.1 with frames of 0.04
      // fires at 0.12, keeps 0.02 and fires again at 0.20. A timer fires at most once per tick, so
      // a long gap is worked off over the following ticks.
      timer->elapsed -= timer->interval;
    } else {
      // Removed before the call, so that the call-back can schedule the same key anew without
      // losing it.
      unschedule(timer->target, timer->key);
    }
    timer->callback(sinceLast);
  }
}

bool Scheduler::hasRunningUpdates() const {
  return std::any_of(timers_.begin(), timers_.end(),
                     [](const auto& t) { return t->isUpdate && t->target->isRunning(); });
}

// An overdue timer gives 0, not a negative time. Timers of nodes that are not running stand still
// and are skipped.
double Scheduler::secondsToNextCallback() const {
  double soonest = std::numeric_limits<double>::infinity();
  for (const auto& t : timers_)
    if (!t->isUpdate && t->target->isRunning())
      soonest = std::min(soonest, std::max(0.0, t->interval - t->elapsed));
  return soonest;
}

void Scheduler::clear() {
  // The flags also stop a tick in progress if one of its call-backs clears the scheduler.
  for (auto& timer : timers_) timer->cancelled = true;
  timers_.clear();
  time_ = 0;
}

}  // namespace engine
