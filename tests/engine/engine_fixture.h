#pragma once

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/render/image_cache.h"

// A director drawing in memory on a screen of the given size, with the
// 320 x 480 design area fitted without borders.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { useScreen(640, 960); }
  void TearDown() override {
    director().end();
    engine::ImageCache::instance().clear();
    engine::ImageCache::instance().setUnheldBudget(engine::ImageCache::kDefaultUnheldBudget);
    director().setView(nullptr);
  }

  void useScreen(int width, int height) {
    director().end();
    engine::ImageCache::instance().clear();
    engine::View* view = engine::View::createInMemory("test", width, height);
    ASSERT_NE(view, nullptr);
    view->setDesignResolution({320, 480}, engine::ResolutionPolicy::NoBorder);
    director().setView(view);
    director().setContentScaleFactor(2.0f / (view->visibleSize().width / 320));
    director().setFrameInterval(1.0 / 60);
  }

  // Runs a scene holding a fresh layer and returns the layer.
  engine::Layer* runLayer() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    return layer;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) director().step();
  }

  static engine::Director& director() { return engine::Director::instance(); }
};
