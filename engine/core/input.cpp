/*
 * Routes touches and keys to listeners attached to nodes, the last drawn first. touchBegan asks
 * the listeners in turn and records in claims_ those that accept; touchMoved and finishTouch then
 * go to these alone, without sorting again. Handlers may add or remove listeners, so delivery
 * loops run over copies of the shared entries, and the removed flag in an entry tells a running
 * loop to skip it.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/director.h"
#include "engine/core/node.h"

namespace engine {

namespace {

// Must walk the tree in the order of Node::visit, or touches would go first to a node that is
// covered. A root with children at z -1 and 0 is numbered 1, between them at 0 and 2; a hidden
// node leaves out its whole subtree.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& order, int& next) {
  if (!node->isVisible()) return;
  const auto& children = node->children();
  size_t i = 0;
  for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
    numberInDrawOrder(children[i], order, next);
  order[node] = next++;
  for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

}  // namespace

void EventDispatcher::addTouchListener(TouchListener* listener, Node* node) {
  touchListeners_.push_back(std::make_shared<Entry>(Entry{Ptr<Ref>(listener), node}));
}

void EventDispatcher::addKeyListener(KeyListener* listener, Node* node) {
  keyListeners_.push_back(std::make_shared<Entry>(Entry{Ptr<Ref>(listener), node}));
}

void EventDispatcher::removeListener(Ref* listener) {
  for (Entries* entries : {&touchListeners_, &keyListeners_}) {
    // The assignment flags the entry for loops that hold a copy, and its value of true gets the
    // entry erased.
    std::erase_if(*entries,
                  [&](const auto& e) { return e->listener.get() == listener && (e->removed = true); });
  }
}

void EventDispatcher::removeListenersFor(const Node* node) {
  for (Entries* entries : {&touchListeners_, &keyListeners_}) {
    std::erase_if(*entries, [&](const auto& e) { return e->node == node && (e->removed = true); });
  }
}

void EventDispatcher::clear() {
  for (Entries* entries : {&touchListeners_, &keyListeners_}) {
    for (auto& e : *entries) e->removed = true;
    entries->clear();
  }
  touches_.clear();
  claims_.clear();
}

EventDispatcher::Entries EventDispatcher::byPriority(const Entries& entries) const {
  std::unordered_map<const Node*, int> order;
  int next = 0;
  if (Scene* scene = Director::instance().runningScene()) numberInDrawOrder(scene, order, next);
  Entries result;
  // Nodes that are hidden or outside the running scene have no number and drop out here.
  for (const auto& e : entries)
    if (order.contains(e->node) && e->node->isRunning()) result.push_back(e);
  // Higher numbers come first; listeners on the same node keep the order they were added in.
  std::stable_sort(result.begin(), result.end(),
                   [&](const auto& a, const auto& b) { return order[a->node] > order[b->node]; });
  return result;
}

void EventDispatcher::touchBegan(int id, Vec2 location) {
  // A lost lift must not leave the first touch's claimers waiting for ever.
  if (auto open = touches_.find(id); open != touches_.end()) touchCancelled(id, open->second.location);
  Touch& touch = touches_[id] = Touch{id, location, location, location};
  Entries& claimed = claims_[id];
  claimed.clear();
  for (const auto& entry : byPriority(touchListeners_)) {
    if (entry->removed) continue;
    auto* listener = static_cast<TouchListener*>(entry->listener.get());
    if (!listener->enabled || !listener->onBegan) continue;
    Ptr<Ref> keepAlive = entry->listener;
    if (!listener->onBegan(touch)) continue;
    claimed.push_back(entry);
    if (listener->swallowsTouches) break;
  }
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
  auto found = touches_.find(id);
  if (found == touches_.end()) return;
  Touch& touch = found->second;
  touch.previousLocation = touch.location;
  touch.location = location;
  // Copied because a handler may end this touch, which erases the map entry.
  const Touch snapshot = touch;
  for (const auto& entry : Entries(claims_[id])) {
    auto* listener = static_cast<TouchListener*>(entry->listener.get());
    // enabled is tested when a touch begins and not here, so a listener disabled midway still gets
    // the moves and the end.
    if (entry->removed || !listener->onMoved) continue;
    Ptr<Ref> keepAlive = entry->listener;
    listener->onMoved(snapshot);
  }
}

void EventDispatcher::finishTouch(int id, Vec2 location, bool cancelled) {
  auto found = touches_.find(id);
  if (found == touches_.end()) return;
  Touch touch = found->second;
  touch.previousLocation = touch.location;
  touch.location = location;
  // Closed before the handlers run, so one that cancels the same id again finds nothing, and one
  // that begins it opens a new touch.
  touches_.erase(found);
  const Entries claimed = std::move(claims_[id]);
  claims_.erase(id);
  for (const auto& entry : claimed) {
    auto* listener = static_cast<TouchListener*>(entry->listener.get());
    const auto& handler = cancelled ? listener->onCancelled : listener->onEnded;
    if (entry->removed || !handler) continue;
    Ptr<Ref> keepAlive = entry->listener;
    handler(touch);
  }
}

void EventDispatcher::touchEnded(int id, Vec2 location) { finishTouch(id, location, false); }
void EventDispatcher::touchCancelled(int id, Vec2 location) { finishTouch(id, location, true); }

void EventDispatcher::cancelAllTouches() {
  std::vector<std::pair<int, Vec2>> open;
  // touchCancelled erases from touches_, so ids and locations are collected first.
  for (const auto& [id, touch] : touches_) open.emplace_back(id, touch.location);
  for (const auto& [id, location] : open) touchCancelled(id, location);
}

void EventDispatcher::deliverKey(Key key, std::function<void(Key)> KeyListener::*handler) {
  // Keys are not claimed: each listener with this handler set gets the key unless an earlier one
  // removed it.
  for (const auto& entry : byPriority(keyListeners_)) {
    auto* listener = static_cast<KeyListener*>(entry->listener.get());
    if (entry->removed || !(listener->*handler)) continue;
    Ptr<Ref> keepAlive = entry->listener;
    (listener->*handler)(key);
  }
}

void EventDispatcher::keyPressed(Key key) { deliverKey(key, &KeyListener::onKeyPressed); }
void EventDispatcher::keyReleased(Key key) { deliverKey(key, &KeyListener::onKeyReleased); }

}  // namespace engine
