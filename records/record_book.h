#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "records/stored_attempts.h"

// One player's record book: for every character, how often it was written and
// its best grade, and over all of them the figures a grown-up asks first. Plain
// data, computed afresh from the stored attempts each time it is built; the
// screens draw it.
struct RecordBook {
  struct Cell {
    int character = 0;
    int attempts = 0;
    // The best known score, when any attempt has one.
    std::optional<int> best;
    // 1 to 3, or 0 when no attempt has a known score.
    int bestGrade() const;
  };

  static constexpr int kCharacters = 142;
  static constexpr int kRecentDays = 28;

  int player = 0;
  // Every character, in character-number order.
  std::vector<Cell> cells;
  int charactersTried = 0;
  // Characters whose best is grade 1, the teacher's double circle.
  int hanamaru = 0;
  int attempts = 0;
  // Days with an attempt whose time is known.
  int daysPractised = 0;
  // Attempts on each of the last kRecentDays days, the oldest first and today last.
  std::array<int, kRecentDays> recentDays{};
  RecordDamage damage;

  // Reads every stored attempt's score and time; logs one line when some were damaged.
  static RecordBook build(const engine::KeyValueStore& store, int player, const RecordCalendar& calendar);
  // The cell of a character, or null for a number that is none.
  const Cell* cell(int character) const;
};
