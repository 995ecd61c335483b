#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Node;

// One finger, in design coordinates.
struct Touch {
  int id = 0;
  Vec2 location;
  Vec2 previousLocation;
  Vec2 startLocation;
};

// Receives touches one by one. A touch reaches `onMoved`, `onEnded` and
// `onCancelled` only if `onBegan` claimed it by returning true. A swallowing
// listener that claims a touch hides it from the listeners below it.
class TouchListener : public Ref {
 public:
  static TouchListener* create() { return engine::create<TouchListener>(); }
  bool init() { return true; }

  std::function<bool(const Touch&)> onBegan;
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;
  bool swallowsTouches = false;
  bool enabled = true;
};

enum class Key { Back, Menu, Other };

class KeyListener : public Ref {
 public:
  static KeyListener* create() { return engine::create<KeyListener>(); }
  bool init() { return true; }

  std::function<void(Key)> onKeyPressed;
  std::function<void(Key)> onKeyReleased;
};

// Delivers input to listeners registered at a node's scene-graph priority: the
// node drawn last is asked first. Only listeners of visible nodes in the running
// scene are asked. A touch that begins on an id still open cancels the open one first.
class EventDispatcher {
 public:
  void addTouchListener(TouchListener* listener, Node* node);
  void addKeyListener(KeyListener* listener, Node* node);
  void removeListener(Ref* listener);
  void removeListenersFor(const Node* node);
  void clear();

  void touchBegan(int id, Vec2 location);
  void touchMoved(int id, Vec2 location);
  void touchEnded(int id, Vec2 location);
  void touchCancelled(int id, Vec2 location);
  void cancelAllTouches();
  void keyPressed(Key key);
  void keyReleased(Key key);

 private:
  struct Entry {
    Ptr<Ref> listener;
    Node* node;
    bool removed = false;
  };
  using Entries = std::vector<std::shared_ptr<Entry>>;
  Entries byPriority(const Entries& entries) const;
  void finishTouch(int id, Vec2 location, bool cancelled);
  void deliverKey(Key key, std::function<void(Key)> KeyListener::*handler);

  Entries touchListeners_;
  Entries keyListeners_;
  std::map<int, Touch> touches_;
  std::map<int, Entries> claims_;
};

}  // namespace engine
