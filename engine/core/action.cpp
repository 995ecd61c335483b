/*
 * Runs timed changes on nodes. The manager steps the entries whose node is running, the step turns
 * elapsed time into a fraction from 0 to 1, and the update applies that fraction to the target. A
 * sequence drives its own actions through the same start and update calls, without separate
 * entries for them. Starting must come before the first step, because it resets the clock and
 * records the values to change from.
 */
#include "engine/core/action.h"

#include <algorithm>
#include <memory>

#include "engine/core/node.h"

namespace engine {

void Action::start(Node* target) {
  target_ = target;
  elapsed_ = 0;
}

void Action::step(double dt) {
  elapsed_ += dt;
  // A zero duration is complete on the first step; 0.6 s into a 0.5 s action is capped at 1.
  update(duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1.0f);
}

bool MoveTo::init(float seconds, Vec2 destination) {
  duration_ = seconds;
  to_ = destination;
  return true;
}

void MoveTo::start(Node* target) {
  Action::start(target);
  // Read here and not in init, so that a move inside a sequence departs from where the previous
  // action left the node.
  from_ = target->position();
}

void MoveTo::update(float fraction) {
  if (target_) target_->setPosition(from_ + (to_ - from_) * fraction);
}

bool RotateTo::init(float seconds, float degrees) {
  duration_ = seconds;
  to_ = degrees;
  return true;
}

void RotateTo::start(Node* target) {
  Action::start(target);
  from_ = target->rotation();
}

void RotateTo::update(float fraction) {
  if (target_) target_->setRotation(from_ + (to_ - from_) * fraction);
}

bool Delay::init(float seconds) {
  duration_ = seconds;
  return true;
}

bool CallBack::init(std::function<void()> function) {
  function_ = std::move(function);
  return true;
}

void CallBack::update(float fraction) {
  if (fraction >= 1 && !called_) {
    called_ = true;
    function_();
  }
}

bool Sequence::init(const std::vector<Action*>& actions) {
  for (Action* action : actions) {
    if (!action) return false;
    actions_.emplace_back(action);
    duration_ += action->duration();
  }
  return true;
}

void Sequence::start(Node* target) {
  Action::start(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::update(float) {
  // Hand the elapsed time to the actions in turn; an action that finishes passes
  // what is left of the frame to the next one.
  double before = 0;
  for (size_t i = 0; i < current_; ++i) before += actions_[i]->duration();
  while (current_ < actions_.size() && target_) {
    Action* action = actions_[current_].get();
    if (!currentStarted_) {
      action->start(target_);
      currentStarted_ = true;
    }
    // With a 0.5 s delay before a 1 s move, 0.6 s elapsed finishes the delay and starts the move
    // at local 0.1, fraction 0.1.
    const double local = elapsed_ - before;
    const double length = action->duration();
    action->update(length > 0 ? static_cast<float>(std::clamp(local / length, 0.0, 1.0)) : 1.0f);
    // The tolerance keeps rounding in the summed durations from holding a finished action for
    // another frame.
    if (local + 1e-7 < length) return;
    before += length;
    ++current_;
    currentStarted_ = false;
  }
}

void Sequence::stop() {
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  Action::stop();
}

void ActionManager::add(Action* action, Node* target) {
  entries_.push_back(std::make_shared<Entry>(Entry{Ptr<Action>(action), target}));
  action->start(target);
}

void ActionManager::removeAll(Node* target) {
  std::erase_if(entries_, [&](const std::shared_ptr<Entry>& entry) {
    if (entry->target != target) return false;
    entry->removed = true;
    entry->action->stop();
    return true;
  });
}

int ActionManager::count(const Node* target) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const auto& entry) { return entry->target == target; }));
}

void ActionManager::tick(double dt) {
  // Stepping may add or remove entries, so the loop walks a copy; additions wait for the next
  // tick, and removed ones are recognised by their flag.
  auto snapshot = entries_;
  for (const auto& entry : snapshot) {
    if (entry->removed || !entry->target->isRunning()) continue;
    Ptr<Node> keepAlive(entry->target);
    entry->action->step(dt);
    if (!entry->removed && entry->action->isDone()) {
      entry->removed = true;
      std::erase(entries_, entry);
    }
  }
}

bool ActionManager::hasRunning() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const auto& e) { return !e->removed && e->target->isRunning(); });
}

void ActionManager::clear() {
  // A tick in progress still holds these entries in its snapshot; the flag makes it skip them.
  for (auto& entry : entries_) entry->removed = true;
  entries_.clear();
}

}  // namespace engine
