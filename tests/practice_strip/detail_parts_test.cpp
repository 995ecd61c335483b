/*
 * Checks the practice panel inside a running engine, with touches sent through the director rather
 * than handlers called by hand, apart from the trash call. Each test starts with runPanel, which
 * builds the panel, puts it in a scene and sets the pointers that items reads. The results are
 * then read from the recorder, the recorded audio, the save store or the nodes' own positions.
 */
#include "practice/detail_parts.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/silent_backend.h"
#include "engine/core/director.h"
#include "tests/practice_strip/strip_fixture.h"

namespace {

// Logs each delegate call as a short word in call order, so one vector comparison checks which
// calls came, how often and in what sequence.
struct Recorder : DetailPartsDelegate {
  void retry() override { calls.push_back("retry"); }
  void nextMoji() override { calls.push_back("next"); }
  void prevMoji() override { calls.push_back("prev"); }
  void trashMoji() override { calls.push_back("trash"); }
  void clearCanvas() override { calls.push_back("clear"); }
  std::vector<std::string> calls;
};

class DetailPartsTest : public StripTest {
 protected:
  // May be called again within a test: each call overwrites parts_ and scene_, so items fetched
  // earlier belong to the previous panel. A screen must be chosen before the call, because the
  // page geometry is read here.
  DetailParts* runPanel() {
    parts_ = DetailParts::create(PracticeSession::fromStore(), PageGeometry::current());
    parts_->setDelegate(&recorder_);
    parts_->makeInterface();
    scene_ = engine::Scene::create();
    scene_->addChild(parts_);
    director().runWithScene(scene_);
    frames(1);
    return parts_;
  }
  // The items of the panel's menus, in the order they were added: back, retry, previous, next.
  std::vector<engine::MenuItem*> items() const {
    std::vector<engine::MenuItem*> found;
    // Takes the first child of each menu directly under the panel and skips other nodes, so every
    // such menu must hold at least one item.
    for (engine::Node* child : parts_->children())
      if (auto* menu = dynamic_cast<engine::Menu*>(child))
        found.push_back(dynamic_cast<engine::MenuItem*>(menu->children().front()));
    // Sorts by the z-order of the menus, not of the items. Menus of equal z-order keep their place
    // in children(), and the tests rely on the resulting indexes 0 to 3.
    std::stable_sort(found.begin(), found.end(), [](engine::MenuItem* a, engine::MenuItem* b) {
      return a->parent()->localZOrder() < b->parent()->localZOrder();
    });
    return found;
  }
  // An item's position is relative to its menu, so it is turned into world coordinates and then
  // into screen pixels for the director. Both touches share one id and one point, which makes a
  // press and release on the spot.
  void tap(engine::MenuItem* item) {
    const engine::Vec2 at = item->parent()->convertToWorldSpace(item->position());
    director().touchBegan(1, pixel(at));
    director().touchEnded(1, pixel(at));
  }
  static const std::vector<engine::AudioCall>& audio() { return engine::Audio::instance().recordedCalls(); }

  Recorder recorder_;
  DetailParts* parts_ = nullptr;
  engine::Scene* scene_ = nullptr;
};

using Kind = engine::AudioCall::Kind;

TEST_F(DetailPartsTest, StartsItsMusicOnceAndPreloadsThePracticeEffects) {
  runPanel();
  std::vector<std::pair<Kind, std::string>> calls;
  for (const engine::AudioCall& call : audio()) calls.emplace_back(call.kind, call.name);
  // The whole list is compared in order, so a second music start or an extra preload fails the
  // test too.
  const std::vector<std::pair<Kind, std::string>> expected = {
      {Kind::PlayMusic, "detailBgm.mp3"},     {Kind::PreloadEffect, "click.mp3"},
      {Kind::PreloadEffect, "move.mp3"},      {Kind::PreloadEffect, "page.mp3"},
      {Kind::PreloadEffect, "stamp.mp3"},     {Kind::PreloadEffect, "evaluate1.mp3"},
      {Kind::PreloadEffect, "evaluate2.mp3"}, {Kind::PreloadEffect, "evaluate3.mp3"},
      {Kind::PreloadEffect, "evaluate4.mp3"},
  };
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(audio().front().loop);
}

TEST_F(DetailPartsTest, EachButtonReachesTheDelegateEvenWhileHeld) {
  runPanel();
  const std::vector<engine::MenuItem*> buttons = items();
  ASSERT_EQ(buttons.size(), 4u);
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "free");
    recorder_.calls.clear();
    parts_->holding(held);
    tap(buttons[1]);
    tap(buttons[2]);
    tap(buttons[3]);
    EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"retry", "prev", "next"}));
  }
  recorder_.calls.clear();
  // The loop leaves the panel held, so this also shows trash getting through in that state. It is
  // called directly because none of the four buttons sends it.
  parts_->trashMojiDelegate(nullptr);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"trash"});
}

TEST_F(DetailPartsTest, BackIsIgnoredWhileHeldAndOtherwiseLeavesForTheMenu) {
  runPanel();
  engine::MenuItem* back = items().front();
  // Drops the music start and preloads made by opening the panel, so the checks below see just
  // what the taps cause.
  engine::Audio::instance().clearRecordedCalls();

  parts_->holding(true);
  tap(back);
  frames(60);
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_TRUE(audio().empty());
  EXPECT_EQ(SaveData::loadInt(save_keys::leftByBack()), 0);
  EXPECT_EQ(director().runningScene(), scene_);

  parts_->holding(false);
  // No frame runs between this tap and the transition check, so the clearing, the saved mark and
  // all three audio calls must happen while the touch is handled.
  tap(back);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"clear"});
  EXPECT_EQ(SaveData::loadInt(save_keys::leftByBack()), 1);
  // The menu is made at once and starts its own music.
  ASSERT_EQ(audio().size(), 3u);
  EXPECT_EQ(audio()[0].kind, Kind::StopMusic);
  EXPECT_TRUE(audio()[0].releaseData);
  EXPECT_EQ(audio()[1].kind, Kind::PlayEffect);
  EXPECT_EQ(audio()[1].name, "click.mp3");
  EXPECT_EQ(audio()[2].kind, Kind::PlayMusic);
  EXPECT_EQ(audio()[2].name, "menuBgm.mp3");
  EXPECT_TRUE(director().isTransitioning());
  frames(40);
  EXPECT_NE(director().runningScene(), scene_);
}

TEST_F(DetailPartsTest, ControlsStandByTheVisibleEdges) {
  struct Screen {
    int width, height;
  };
  for (const Screen screen : {Screen{640, 960}, Screen{1080, 1920}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height);
    useScreen(screen.width, screen.height);
    runPanel();
    const ScreenFit f = fit();
    const float s = f.fixRate, left = f.visibleOrigin.x, top = f.visibleOrigin.y + f.visibleSize.height;
    const std::vector<engine::MenuItem*> buttons = items();
    ASSERT_EQ(buttons.size(), 4u);
    // The back button's offset of 290 shrinks or grows with the fit rate, while the retry button
    // keeps a fixed 40 points from the left edge.
    EXPECT_NEAR(buttons[0]->position().x, left + 290 * s, 1e-3);
    EXPECT_NEAR(buttons[1]->position().x, left + 40, 1e-3);
    // The back button and the banner stay on screen, under its top edge.
    const engine::Rect backBox = buttons[0]->boundingBox();
    EXPECT_LE(backBox.maxY(), top + 1e-3);
    EXPECT_GT(backBox.minY(), top - 40);
    EXPECT_LE(backBox.maxX(), left + f.visibleSize.width + 1e-3);
    // The side buttons stand whole beside the paper, inside the screen.
    const engine::Size frame = engine::Sprite::create("frame.png")->contentSize();
    const float paperLeft = f.visibleCenter.x - frame.width / 2,
                paperRight = f.visibleCenter.x + frame.width / 2;
    EXPECT_GE(buttons[2]->boundingBox().minX(), left);
    EXPECT_LE(buttons[2]->boundingBox().maxX(), paperLeft);
    EXPECT_GE(buttons[3]->boundingBox().minX(), paperRight);
    EXPECT_LE(buttons[3]->boundingBox().maxX(), left + f.visibleSize.width);
    // The character picture stands in the middle of the band between banner
    // and paper, whole inside it.
    parts_->showCharacter("character/ca1.png");
    engine::Sprite* title = parts_->getTitleImg();
    // The paper's centre lies 20/480 of the visible height above the screen's centre: 20 points at
    // a height of 480, 24 at 576. Half the frame's height more gives its top edge.
    const float paperTop = f.visibleCenter.y + f.visibleSize.height * 20 / 480 + frame.height / 2;
    const float bannerBottom = top - engine::Sprite::create("back2.png")->contentSize().height;
    const engine::Rect box = title->boundingBox();
    EXPECT_NEAR(box.minY() + box.size.height / 2, (paperTop + bannerBottom) / 2, 1e-3);
    EXPECT_GE(box.minY(), paperTop);
    EXPECT_LE(box.maxY(), bannerBottom);
    EXPECT_GT(parts_->getTimeLbl()->position().y, paperTop);
    EXPECT_LT(parts_->getTimeLbl()->position().y, bannerBottom);
    EXPECT_EQ(parts_->getTimeLbl()->color(), (engine::Color3{173, 146, 115}));
  }
  EXPECT_NEAR(items()[0]->position().x, 290, 1e-3);  // the last screen shows the full 320-point width
}

}  // namespace
