/*
 * Lays out one player's whole record book once, when the page is made. init gathers the figures
 * from the key-value store into book_, and the make methods then fill the page from the top down,
 * only reading book_. makeGrid also fixes the measures in grid_, which cellCentre needs, so
 * cellCentre gives real positions only after it has begun. openCharacter and back share leaving_:
 * whichever comes first replaces the scene, and later calls do nothing.
 */
#include "screens/record_book_page.h"

#include <algorithm>
#include <string>

#include "app/character_numbers.h"
#include "app/records.h"
#include "app/scenes.h"
#include "engine/core/director.h"
#include "engine/sprite/sprite.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/menu.h"

namespace {

// The ten rows of a kana table stand as columns on the page: r steps from right to left, v from
// top to bottom.
constexpr int kRows = 10, kVowels = 5;
// The menu's blocks from the top: hiragana, katakana, then the kanji.
constexpr int kBlockGroups[] = {0, 2, 1};
// Index for index with kBlockGroups: the second block is group 2, numbers 101 to 150, and the
// third is group 1, numbers 51 to 100.
constexpr const char* kBlockHeadings[] = {"menu_hiragana", "menu_katakana", "menu_kanji"};
constexpr engine::Color3 kBarColour{178, 34, 34};
constexpr engine::Color3 kRuleColour{170, 160, 150};

// Numbers run from 1, five to a row and fifty to a group: r 2, v 3, g 1 gives 3 + 1 + 10 + 50 =
// 64. cellCentre undoes this sum, so the two must change together.
int characterNumber(int r, int v, int g) { return v + 1 + 5 * r + 50 * g; }

// Which of a grade's three stamps a cell shows: the same on every visit.
int stampVariant(int character) { return character % 3 + 1; }

engine::Sprite* solid(engine::Size size, engine::Color3 colour) {
  engine::Sprite* block = engine::Sprite::create();
  block->setTextureRect({0, 0, size.width, size.height});
  block->setColor(colour);
  return block;
}

}  // namespace

engine::Scene* createRecordBookScene(int player) {
  return RecordBookPage::createScene(player, RecordCalendar::local());
}

// When the page cannot be made the scene comes back empty, not null.
engine::Scene* RecordBookPage::createScene(int player, const RecordCalendar& calendar) {
  engine::Scene* scene = engine::Scene::create();
  if (RecordBookPage* page = create(player, calendar)) scene->addChild(page);
  return scene;
}

bool RecordBookPage::init(int player, const RecordCalendar& calendar) {
  if (!RecordsFrame::init(player)) return false;
  book_ = RecordBook::build(engine::KeyValueStore::shared(), this->player(), calendar);
  makeFrame(
      recordsText("records_title", {{"player", recordsText(playerOrdinal() == 2 ? "player2" : "player1")}}));
  const float s = fit().fixRate;
  const float top = contentTop();
  makeHeader(top);
  makeRecentDays(top - 42 * s);
  // The header takes 42 points and the recent days 50; the grid gets the rest, down to just above
  // the content's bottom.
  makeGrid(top - 92 * s, contentBottom() + 2 * s);
  return true;
}

void RecordBookPage::makeHeader(float top) {
  const float s = fit().fixRate, W = fit().visibleSize.width, Ox = fit().visibleOrigin.x;
  const struct {
    std::string figure;
    const char* caption;
  } figures[] = {
      {std::to_string(book_.charactersTried) + "/" + std::to_string(RecordBook::kCharacters),
       "records_tried"},
      {std::to_string(book_.hanamaru), "records_hanamaru"},
      {std::to_string(book_.attempts), "records_attempts"},
      {std::to_string(book_.daysPractised), "records_days"},
  };
  for (int i = 0; i < 4; ++i) {
    // The centres of four equal columns: 1/8, 3/8, 5/8 and 7/8 of the width.
    const float x = Ox + W * (static_cast<float>(i) + 0.5f) / 4;
    addLabel(figures[i].figure, 17 * s, {x, top - 15 * s}, {0.5f, 0.5f});
    addLabel(recordsText(figures[i].caption), 8 * s, {x, top - 32 * s}, {0.5f, 0.5f}, kFaint);
  }
}

void RecordBookPage::makeRecentDays(float top) {
  const float s = fit().fixRate, W = fit().visibleSize.width, Ox = fit().visibleOrigin.x;
  const float left = Ox + 14 * s, right = Ox + W - 14 * s;
  const float baseline = top - 38 * s, tallest = 22 * s;
  addLabel(recordsText("records_recent"), 8 * s, {left, top - 4 * s}, {0, 0.5f}, kFaint);
  addLabel(recordsText("records_today"), 6.5f * s, {right, baseline - 5 * s}, {1, 0.5f}, kFaint);

  engine::Sprite* rule = solid({right - left, 0.8f * s}, kRuleColour);
  rule->setAnchorPoint({0, 0.5f});
  rule->setPosition(left, baseline);
  addChild(rule, 3);

  // The busiest day sets the scale: if it has 8 attempts, a day with 2 gets a bar of 22 * 2 / 8 =
  // 5.5 points. The floor of 1 keeps the divisor above zero.
  const int most = std::max(1, *std::max_element(book_.recentDays.begin(), book_.recentDays.end()));
  const float slot = (right - left) / RecordBook::kRecentDays;
  for (int day = 0; day < RecordBook::kRecentDays; ++day) {
    const int count = book_.recentDays[static_cast<std::size_t>(day)];
    // A day without attempts draws nothing but keeps its slot, so the last day still ends at the
    // right edge, by the caption for today.
    if (count == 0) continue;
    const float x = left + slot * (static_cast<float>(day) + 0.5f);
    // At least 1.5 points high, so that a single attempt beside a very busy day can still be seen.
    const float height = std::max(1.5f * s, tallest * static_cast<float>(count) / static_cast<float>(most));
    engine::Sprite* bar = solid({slot * 0.6f, height}, kBarColour);
    bar->setAnchorPoint({0.5f, 0});
    bar->setPosition(x, baseline);
    addChild(bar, 3);
    addLabel(std::to_string(count), 5.5f * s, {x, baseline + height + 3 * s}, {0.5f, 0.5f}, kFaint);
  }
}

void RecordBookPage::makeGrid(float top, float bottom) {
  const float s = fit().fixRate, W = fit().visibleSize.width, Ox = fit().visibleOrigin.x;
  grid_.top = top;
  grid_.headingHeight = 11 * s;
  // Three headings and fifteen rows must fit between top and bottom. With s 1 and 483 points of
  // height a row gets (483 - 33) / 15 = 30; from 558 points upwards it stays at 35.
  grid_.rowHeight = std::min(35 * s, (top - bottom - 3 * grid_.headingHeight) / (3 * kVowels));
  // Ten columns 30 points apart reach from 135 right of the middle to 135 left of it, so the grid
  // is centred and 300 points wide.
  grid_.firstColumnX = Ox + W / 2 + 135 * s;
  const float rowHeight = grid_.rowHeight;
  const float characterSide = std::min(rowHeight * 0.86f, 26 * s);

  engine::Menu* cells = engine::Menu::create();
  cells->setPosition(0, 0);
  addChild(cells, 5, kGridMenuTag);
  for (int block = 0; block < 3; ++block) {
    const float blockTop = top - static_cast<float>(block) * (grid_.headingHeight + kVowels * rowHeight);
    addLabel(recordsText(kBlockHeadings[block]), 8 * s,
             {Ox + W / 2 - 150 * s, blockTop - grid_.headingHeight / 2}, {0, 0.5f}, kInk);
    const int g = kBlockGroups[block];
    for (int r = 0; r < kRows; ++r) {
      for (int v = 0; v < kVowels; ++v) {
        const int n = characterNumber(r, v, g);
        const RecordBook::Cell* cell = book_.cell(n);
        // A number the book has no cell for leaves its place blank, with neither picture nor tap.
        if (!cell) continue;
        const engine::Vec2 centre = cellCentre(n);
        engine::Sprite* picture = engine::Sprite::create("character/ca" + std::to_string(n) + ".png");
        // The test keeps a picture of zero width from dividing by zero; it is then left unscaled.
        if (picture->contentSize().width > 0) picture->setScale(characterSide / picture->contentSize().width);
        picture->setPosition(centre.x - 3 * s, centre.y);
        // Never written: the character alone, faint, so the written ones stand out.
        if (cell->attempts == 0) picture->setOpacity(110);
        addChild(picture, 3);

        // Grade 0 has no stamp.
        if (const int grade = cell->bestGrade(); grade > 0) {
          engine::Sprite* stamp = engine::Sprite::create("stamp/stamp" + std::to_string(grade) + "_" +
                                                         std::to_string(stampVariant(n)) + ".png");
          if (stamp->contentSize().width > 0)
            stamp->setScale(characterSide * 0.62f / stamp->contentSize().width);
          stamp->setPosition(centre.x + 8 * s, centre.y + rowHeight * 0.2f);
          addChild(stamp, 4);
        }
        if (cell->attempts > 0)
          addLabel(std::to_string(cell->attempts), 6 * s, {centre.x + 14 * s, centre.y - rowHeight * 0.3f},
                   {1, 0.5f}, kInk, 4);

        // The item has no picture of its own and only takes taps over the cell. Untried characters
        // get one too, so their pages can be opened.
        auto* tap = engine::MenuItemImage::create("", "", [this, n](engine::MenuItem*) { openCharacter(n); });
        tap->setContentSize({30 * s, rowHeight});
        tap->setPosition(centre);
        cells->addChild(tap);
      }
    }
  }
}

// For 64 this finds g 1, r 2, v 3 and so the third block, two columns left of the first and four
// rows down. The block choice is kBlockGroups read backwards, and blockTop must stay the same sum
// as in makeGrid, or pictures and headings drift apart.
engine::Vec2 RecordBookPage::cellCentre(int character) const {
  const int g = (character - 1) / 50, r = (character - 1) % 50 / 5, v = (character - 1) % 5;
  const int block = g == 0 ? 0 : g == 2 ? 1 : 2;
  const float s = fit().fixRate;
  const float blockTop =
      grid_.top - static_cast<float>(block) * (grid_.headingHeight + kVowels * grid_.rowHeight);
  return {grid_.firstColumnX - 30 * s * static_cast<float>(r),
          blockTop - grid_.headingHeight - grid_.rowHeight * (static_cast<float>(v) + 0.5f)};
}

void RecordBookPage::openCharacter(int character) {
  if (leaving_ || !isCharacterNumber(character)) return;
  // Set before the scene is replaced and not reset here: coming back builds a new page.
  leaving_ = true;
  engine::Director::instance().replaceScene(createRecordPageScene(player(), character), kSceneFadeSeconds);
}

void RecordBookPage::back() {
  if (leaving_) return;
  leaving_ = true;
  engine::Director::instance().replaceScene(createTitleScene(), kSceneFadeSeconds);
}
