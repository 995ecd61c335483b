/*
 * Builds the whole book in one pass over characters and attempts, and finds single cells in it
 * afterwards. Scores feed each cell's best, while times feed the set of practice days and the
 * recent-day counts. The two are read independently, so an attempt with a damaged score still
 * counts for its day.
 */
#include "records/record_book.h"

#include <algorithm>
#include <set>

#include "app/character_numbers.h"
#include "app/records.h"
#include "engine/platform/log.h"

int RecordBook::Cell::bestGrade() const { return best ? gradeOf(*best) : 0; }

RecordBook RecordBook::build(const engine::KeyValueStore& store, int player, const RecordCalendar& calendar) {
  RecordBook book;
  book.player = player;
  book.cells.reserve(kCharacters);
  const StoredAttempts stored(store, player, book.damage);
  const std::int64_t today = calendar.dayOf(calendar.now);
  std::set<std::int64_t> days;
  for (int character = kFirstCharacterNumber; character <= kLastCharacterNumber; ++character) {
    if (!isCharacterNumber(character)) continue;
    Cell cell{character, stored.count(character), std::nullopt};
    for (int attempt = 1; attempt <= cell.attempts; ++attempt) {
      // Known scores are never below 0, so starting from 0 cannot raise the best.
      if (const auto score = stored.score(character, attempt))
        cell.best = std::max(cell.best.value_or(0), *score);
      const auto time = stored.time(character, attempt, calendar.now);
      if (!time) continue;
      const std::int64_t day = calendar.dayOf(*time);
      // The set keeps each day once, however many attempts fall on it.
      days.insert(day);
      const std::int64_t daysAgo = today - day;
      // Today goes to index 27 and 27 days ago to index 0; the test keeps the index inside the
      // array.
      if (daysAgo >= 0 && daysAgo < kRecentDays) ++book.recentDays[kRecentDays - 1 - daysAgo];
    }
    book.attempts += cell.attempts;
    if (cell.attempts > 0) ++book.charactersTried;
    if (cell.bestGrade() == 1) ++book.hanamaru;
    book.cells.push_back(cell);
  }
  book.daysPractised = static_cast<int>(days.size());
  if (book.damage.any())
    engine::log("record book of player %d: %s; shown as unknown", player, book.damage.describe().c_str());
  return book;
}

// The binary search needs the ascending order in which build adds the cells. A skipped number
// lands on the next cell, hence the equality test. The pointer is into `cells` and lasts only
// while that vector is unchanged.
const RecordBook::Cell* RecordBook::cell(int character) const {
  const auto found = std::lower_bound(cells.begin(), cells.end(), character,
                                      [](const Cell& cell, int number) { return cell.character < number; });
  return found != cells.end() && found->character == character ? &*found : nullptr;
}
