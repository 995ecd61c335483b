// The practice page on every screen shape from 9:21 to 3:4 (and a landscape
// window): once an attempt is judged, the model, the count, the score, the
// paper, the strip and every button stand apart and on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/screen_fit.h"
#include "engine/render/image_cache.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/menu.h"
#include "practice/archive_layer.h"
#include "tests/practice/practice_fixture.h"

namespace {

using practice_test::PracticeTest;

constexpr int kHiraganaA = 1;

struct Screen {
  int width, height;
};
constexpr Screen kScreens[] = {{640, 960},   {1080, 1920}, {1536, 2048},
                               {1000, 1000}, {1280, 800},  {1080, 2400}};

engine::Rect worldBox(const engine::Node* node) {
  const engine::Size size = node->contentSize();
  const engine::Vec2 a = node->convertToWorldSpace({0, 0});
  const engine::Vec2 b = node->convertToWorldSpace({size.width, size.height});
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

// Apart by more than a rounding error.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
  constexpr float slack = 0.01f;
  return a.minX() < b.maxX() - slack && b.minX() < a.maxX() - slack && a.minY() < b.maxY() - slack &&
         b.minY() < a.maxY() - slack;
}

bool inside(const engine::Rect& outer, const engine::Rect& inner) {
  constexpr float slack = 0.01f;
  return outer.minX() <= inner.minX() + slack && outer.minY() <= inner.minY() + slack &&
         outer.maxX() >= inner.maxX() - slack && outer.maxY() >= inner.maxY() - slack;
}

engine::Rect unite(const engine::Rect& a, const engine::Rect& b) {
  if (a.size.width <= 0) return b;
  const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
  return {{x0, y0}, {std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0}};
}

std::string describe(const engine::Rect& r) {
  return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ")-(" + std::to_string(r.maxX()) +
         ", " + std::to_string(r.maxY()) + ")";
}

struct Part {
  std::string name;
  engine::Rect box;
};

class PageLayoutTest : public PracticeTest {
 protected:
  // The parts of the judged page as drawn, in screen points.
  std::vector<Part> parts() const {
    std::vector<Part> found;
    DetailParts* panel = detail()->parts();
    found.push_back({"model", worldBox(panel->getTitleImg())});
    found.push_back({"caption", textBox(panel->captionLabel())});
    found.push_back({"counter", textBox(panel->getTimeLbl())});
    // The digits of the score overlap as written numbers do: one part.
    engine::Rect score;
    for (int tag : {Detail::kHundredsTag, Detail::kTensTag, Detail::kOnesTag})
      if (const engine::Node* digit = detail()->childByTag(tag)) score = unite(score, worldBox(digit));
    if (score.size.width > 0) found.push_back({"score", score});
    const PageGeometry& geometry = detail()->geometry();
    const engine::Vec2 paper = detail()->convertToWorldSpace(geometry.paperCentre());
    const float scale = worldBox(detail()->canvas()).size.width / geometry.frameSize.width;
    const engine::Size frame{geometry.frameSize.width * scale, geometry.frameSize.height * scale};
    found.push_back({"paper", {{paper.x - frame.width / 2, paper.y - frame.height / 2}, frame}});
    found.push_back({"strip", worldBox(detail()->archiveView())});
    collectButtons(detail(), found);
    return found;
  }
  // A label's text as drawn, not its node's box, which can be wider.
  static engine::Rect textBox(const engine::Label* label) { return worldBox(label); }
  static void collectButtons(const engine::Node* node, std::vector<Part>& found) {
    for (const engine::Node* child : node->children()) {
      if (!child->isVisible()) continue;
      if (const auto* item = dynamic_cast<const engine::MenuItem*>(child)) {
        // An item of no size (nothing drawn, nothing to tap) takes no room.
        if (item->contentSize().width <= 0) continue;
        found.push_back({"button " + std::to_string(found.size()), worldBox(item)});
        continue;
      }
      collectButtons(child, found);
    }
  }
};

TEST_F(PageLayoutTest, NothingCoversAnythingElseOnAnyScreenShape) {
  for (const Screen& screen : kScreens) {
    const std::string where = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    SCOPED_TRACE(where);
    // Pictures keep the content scale they were loaded at: a new screen loads them again.
    engine::ImageCache::instance().clear();
    open(screen.width, screen.height, kHiraganaA);
    untilWriting();
    writeAlongCentreLines();
    untilJudged();
    advance(1);
    const ScreenFit fit = ScreenFit::current();
    const engine::Rect visible{fit.visibleOrigin, fit.visibleSize};
    const std::vector<Part> page = parts();
    ASSERT_GE(page.size(), 9u);
    EXPECT_NE(std::find_if(page.begin(), page.end(), [](const Part& p) { return p.name == "score"; }),
              page.end());
    // Each thumbnail's marks (its stamp, its score) stay inside its frame.
    int thumbnails = 0;
    for (const engine::Node* child : detail()->archiveView()->container()->children()) {
      const auto* thumbnail = dynamic_cast<const ArchiveLayer*>(child);
      if (!thumbnail) continue;
      ++thumbnails;
      // The frame is made first, the marks last, above the paper's ink.
      ASSERT_FALSE(thumbnail->children().empty());
      const engine::Rect frame = worldBox(thumbnail->children().front());
      const int marks = thumbnail->children().back()->localZOrder();
      for (const engine::Node* part : thumbnail->children()) {
        if (part->localZOrder() != marks) continue;
        EXPECT_TRUE(inside(frame, worldBox(part))) << "thumbnail mark " << describe(worldBox(part));
      }
    }
    EXPECT_GE(thumbnails, 1);
    for (std::size_t i = 0; i < page.size(); ++i) {
      EXPECT_TRUE(inside(visible, page[i].box)) << page[i].name << " " << describe(page[i].box);
      EXPECT_GT(page[i].box.size.width, 0) << page[i].name;
      for (std::size_t j = i + 1; j < page.size(); ++j)
        EXPECT_FALSE(overlap(page[i].box, page[j].box))
            << page[i].name << " " << describe(page[i].box) << " and " << page[j].name << " "
            << describe(page[j].box);
    }
  }
}

}  // namespace
