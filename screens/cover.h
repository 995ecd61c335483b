#pragma once

#include "engine/core/node.h"

// The splash: the launch picture for five seconds, then the title.
class Cover : public engine::Layer {
 public:
  static engine::Scene* createScene();
  static Cover* create() { return engine::create<Cover>(); }
  bool init() override;

  void goStage();
};
