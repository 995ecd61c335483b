#pragma once

#include <string>

#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/ui/menu.h"

// Told when the player answers yes.
class ModalLayerDelegate {
 public:
  virtual void result() {}
};

// A yes/no question over the running screen. While it is shown nothing under
// it takes a touch; yes tells the delegate and closes, no and close only close.
class ModalLayer : public engine::Layer {
 public:
  static ModalLayer* create() { return engine::create<ModalLayer>(); }
  bool init() override;

  // Must be set before the dialog is shown.
  void setDelegate(ModalLayerDelegate* receiver) { delegate = receiver; }
  void open(const std::string& message);

  void menuCloseCallback(engine::MenuItem* sender);
  void resultDelegate(engine::MenuItem* sender);

 private:
  float dialogScale = 0;
  ModalLayerDelegate* delegate = nullptr;
  engine::Ptr<engine::TouchListener> blocker;
};
