#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Timers in frame-loop time. Every timer belongs to a node and only advances
// while that node is running, so a scene's timers start when it enters and a
// headless run is exact: time is the sum of fixed frame intervals.
class Scheduler {
 public:
  using Callback = std::function<void(float)>;

  void scheduleOnce(Node* target, Callback callback, double delay, const std::string& key);
  void scheduleRepeating(Node* target, Callback callback, double interval, const std::string& key);
  void scheduleUpdate(Node* target);
  void unschedule(Node* target, const std::string& key);
  void unscheduleUpdate(Node* target);
  void unscheduleAll(Node* target);
  bool isScheduled(const Node* target, const std::string& key) const;

  // Advances every timer by dt seconds: per-frame updates first, then timers in
  // the order they were scheduled.
  void tick(double dt);
  double time() const { return time_; }
  void clear();

  // Whether a running node asks for every frame.
  bool hasRunningUpdates() const;
  // Seconds until the next call-back of a running node is due; infinity when none is.
  double secondsToNextCallback() const;

 private:
  struct Timer {
    Node* target;
    std::string key;
    Callback callback;
    double interval;
    bool repeat;
    bool isUpdate;
    double elapsed = 0;
    bool cancelled = false;
  };
  void add(std::shared_ptr<Timer> timer);
  void cancelWhere(const std::function<bool(const Timer&)>& match);

  std::vector<std::shared_ptr<Timer>> timers_;
  double time_ = 0;
};

}  // namespace engine
