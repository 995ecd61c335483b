#pragma once

#include <optional>
#include <vector>

#include "practice/stroke_verdict.h"
#include "records/stored_attempts.h"

// One character's page of a player's record book: every attempt's score in
// order, the three attempts worth showing side by side, and the fault that
// came back most often. Plain data, computed from the stored attempts.
struct CharacterRecord {
  struct Point {
    int attempt = 0;
    // Nothing when the stored score is missing or damaged.
    std::optional<int> score;
  };
  struct Mistake {
    int stroke = 0;                             // 0-based
    StrokeVerdict fault = StrokeVerdict::Path;  // never Ok
    int times = 0;
  };

  int player = 0;
  int character = 0;
  int attempts = 0;
  std::vector<Point> points;
  // Attempt numbers, 0 when there are none. The best is the latest attempt
  // that reached the best known score.
  int first = 0, best = 0, latest = 0;
  std::optional<int> bestScore;
  // The stroke and fault most often found in the stored verdicts; among
  // equals, the earlier stroke, then the more telling fault.
  std::optional<Mistake> mistake;
  // Attempts with stored verdicts: those judged stroke by stroke.
  int judged = 0;
  RecordDamage damage;

  // `strokes` is the character's stroke count: verdict words past it are ignored.
  static CharacterRecord build(const engine::KeyValueStore& store, int player, int character, int strokes);
};
