/*
 * Drives the record book, the character's page and the screens around them as a user would, with
 * taps, the Back key and drawn frames. Each test launches a screen size, fills the store with a
 * month of practice and shows a page, then steps the director until scene changes, ink or saving
 * are done before it looks at the result. Checks cover the way between the screens, the picture
 * saved to a folder, and the look of both pages against reference images.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/records.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"
#include "chardata/app_data.h"
#include "engine/render/png_codec.h"
#include "practice/detail.h"
#include "records/character_record.h"
#include "screens/record_book_button.h"
#include "screens/record_book_page.h"
#include "screens/record_character_page.h"
#include "screens/start.h"
#include "tests/records/records_fixture.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/reference_image.h"

namespace {

using records_test::kManyTimes;
using records_test::kNow;

class RecordScreensTest : public ScreenTest {
 protected:
  // The launch comes first, because the practice is written into the store and directory in force
  // at that moment.
  void open(int width, int height) {
    launch(width, height);
    records_test::storeMonthOfPractice();
  }
  // Frames of 1/60 s, each drawn.
  void advance(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product that lands just under 36 for 0.6 s
    // still gives 36 steps.
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) director().step();
  }
  // The fixed calendar keeps the book's days from depending on the day the test runs.
  RecordBookPage* showBook(int player = kFirstPlayer) {
    return show<RecordBookPage>(RecordBookPage::createScene(player, RecordCalendar::utc(kNow)));
  }
  // The page of the character written most, with the pictures of the attempts it shows.
  RecordCharacterPage* showPage() {
    // Built first to learn which attempts the page will show, since their pictures must be on disk
    // before the page reads them. The wobble shrinks as practice goes on: 39 for attempt 1, 3 for
    // the best, attempt 37, and 0 for the latest, attempt 40.
    const CharacterRecord record = CharacterRecord::build(store(), kFirstPlayer, kManyTimes, 3);
    for (const int attempt : {record.first, record.best, record.latest})
      records_test::storeAttemptPicture(kFirstPlayer, kManyTimes, attempt, 40 - attempt);
    RecordCharacterPage* page =
        show<RecordCharacterPage>(RecordCharacterPage::createScene(kFirstPlayer, kManyTimes));
    advance(0.5);  // the papers' ink, read one by one
    return page;
  }
  engine::Image frame() {
    director().drawScene();
    return director().renderer()->readPixels();
  }
};

// Walks from the title to a book and back for one player, then down to a character and up again
// for the other. Layers are looked up anew after each change of scene instead of keeping old
// pointers, and both ways back are used: the key and the page's own menu.
TEST_F(RecordScreensTest, EachPlayersSealOnTheTitleOpensTheirBookAndBackLeadsBackTheWayItCame) {
  open(640, 960);
  Start* title = show<Start>(Start::createScene());
  tap(itemWithTag(title, kSecondPlayerBookTag));
  advance(0.6);
  RecordBookPage* book = layerOf<RecordBookPage>();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->player(), kSecondPlayer);
  EXPECT_EQ(book->book().attempts, 0);  // the month's practice is the first player's

  director().keyReleased(engine::Key::Back);
  advance(0.6);
  title = layerOf<Start>();
  ASSERT_NE(title, nullptr);
  tap(itemWithTag(title, kFirstPlayerBookTag));
  advance(0.6);
  book = layerOf<RecordBookPage>();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->player(), kFirstPlayer);
  // One for each row of the fixture's table.
  EXPECT_EQ(book->book().charactersTried, 12);

  tapAt(book->cellCentre(kManyTimes));
  advance(0.6);
  RecordCharacterPage* page = layerOf<RecordCharacterPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->record().character, kManyTimes);
  EXPECT_EQ(page->record().attempts, 40);

  director().keyReleased(engine::Key::Back);
  advance(0.6);
  ASSERT_NE(layerOf<RecordBookPage>(), nullptr);
  tap(layerOf<RecordBookPage>()->childByTag(RecordsFrame::kBackMenuTag)->children().front());
  advance(0.6);
  EXPECT_NE(layerOf<Start>(), nullptr);
}

TEST_F(RecordScreensTest, ATapOnAPaperOpensThatAttemptOnThePracticePageAndBackReturnsToThePage) {
  open(640, 960);
  RecordCharacterPage* page = showPage();
  // The papers stand in the order first, best, latest, so index 1 is the best attempt.
  ASSERT_EQ(page->papers().size(), 3u);
  const int best = page->record().best;
  const int bestScore = page->record().bestScore.value_or(-1);
  ASSERT_EQ(page->papers()[1]->attempt(), best);
  EXPECT_TRUE(page->papers()[1]->inkShown());
  // A thumbnail is drawn about its origin.
  tapAt(page->convertToWorldSpace(page->papers()[1]->position()));
  advance(0.6 + 0.5);
  Detail* practice = layerOf<Detail>();
  ASSERT_NE(practice, nullptr);
  EXPECT_EQ(practice->cumoji(), kManyTimes);
  EXPECT_TRUE(practice->isViewingArchive());
  EXPECT_EQ(practice->score(), bestScore);
  // The trend's 81 plus the good day's 9. Checking the number itself keeps the comparison above
  // from passing on -1, which stands for no score.
  EXPECT_EQ(bestScore, 90);

  // Back from there is back to the character's page, where the grown-up was.
  advance(1.2);
  director().keyReleased(engine::Key::Back);
  advance(0.6);
  RecordCharacterPage* again = layerOf<RecordCharacterPage>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->record().character, kManyTimes);
}

TEST_F(RecordScreensTest, TheSavedPictureIsThePageAtTheScreensSizeAndAFolderThatCannotBeWrittenIsSaidSo) {
  open(640, 960);
  RecordBookPage* book = showBook();
  const std::filesystem::path folder = data_.path() / "Pictures" / "made";
  book->setPicturesFolder(folder.string());
  book->savePicture();
  // The first step is taken before saving() is asked, and 600 frames bound the wait should saving
  // never end.
  for (int frame = 0; frame < 600 && (frame == 0 || book->saving()); ++frame) director().step();
  ASSERT_FALSE(book->saving());
  // The name carries today's real local date, not the date of the book's fixed calendar.
  const std::string name = "tenarai-1-" + localDate(std::time(nullptr)) + ".png";
  const engine::Image saved = engine::decodeImageFile((folder / name).string());
  ASSERT_FALSE(saved.empty()) << book->footerLine()->string();
  EXPECT_EQ(saved.width, 640);
  EXPECT_EQ(saved.height, 960);
  EXPECT_NE(book->footerLine()->string().find((folder / name).string()), std::string::npos);

  // A second copy the same day keeps the first.
  book->savePicture();
  for (int frame = 0; frame < 600 && (frame == 0 || book->saving()); ++frame) director().step();
  EXPECT_TRUE(std::filesystem::exists(folder / ("tenarai-1-" + localDate(std::time(nullptr)) + "-2.png")));

  // A plain file cannot contain a folder, so making the path beneath it fails whatever rights the
  // test runs with.
  data_.write("occupied", "a file where the folder would be");
  book->setPicturesFolder((data_.path() / "occupied" / "Pictures").string());
  book->savePicture();
  for (int frame = 0; frame < 600 && (frame == 0 || book->saving()); ++frame) director().step();
  EXPECT_NE(book->footerLine()->string().find("Could not save in"), std::string::npos)
      << book->footerLine()->string();
  EXPECT_NE(book->footerLine()->string().find("occupied"), std::string::npos);
}

// The book and a character's page as a grown-up sees them, on a classic phone,
// a tall phone, a tablet and a landscape window, kept reduced as every screen
// reference is (TENARAI_SCREENSHOT_DIR keeps the whole frames for looking at).
TEST_F(RecordScreensTest, TheBookAndAPageOnEveryScreenShapeMatchTheirReferences) {
  const struct { int width, height; } screens[] = {{640, 960}, {1080, 1920}, {1536, 2048}, {1280, 800}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    open(screen.width, screen.height);
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    const std::string folder = std::string(TENARAI_SOURCE_DIR) + "/tests/records/reference/";
    // Compares whatever scene is up at the call, so each check must directly follow its own show.
    // The first file looked for is book_640x960.png.
    const auto check = [&](const std::string& name) {
      expectLooksLikeReference(frame(), folder + name + "_" + size + ".png");
    };
    showBook();
    check("book");
    showPage();
    check("page");
    // Clears everything so the next size launches from nothing. The store is closed before its
    // files are removed, and the empty folder is made again for the next launch to write into.
    director().end();
    director().setView(nullptr);
    engine::KeyValueStore::closeShared();
    std::filesystem::remove_all(data_.path());
    std::filesystem::create_directories(data_.path());
  }
}

}  // namespace
