#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "practice/score_tally.h"
#include "practice/stroke_verdict.h"

// The practice page's working state, kept in memory: whose records and which
// character are open, how many attempts are stored, and what the attempt in
// progress has touched and earned. The page, its canvas, its strip and the
// strip's thumbnails are handed one session when they are made, and ask it
// instead of the store.
//
// It is also the page's one reader and writer of the saved keys. The keys are
// written at the moments the page has always written them (the in-progress
// flags and the touch start as they change), so the saved data reads as it
// always has; the values the page works with are the ones held here.
class PracticeSession {
 public:
  // A stroke as the finger drew it, in units of the character's 480-unit
  // stroke grid (y down), the units the character's model points are in.
  using Stroke = std::vector<engine::Vec2>;

  // The player and character the menu left in the store.
  static std::shared_ptr<PracticeSession> fromStore();
  PracticeSession(int storedPlayer, int character);

  // The player number a stored "Player" stands for: the second player's own
  // number, and the first player's for anything else.
  static int normalisedPlayer(int storedPlayer);

  int player() const { return player_; }
  int character() const { return character_; }

  // Opens a character's page: stores it as the open character and reads its
  // stored attempt count (never below 0).
  void openCharacter(int character);
  // Attempts stored for this player and character, as the page counts them.
  int attemptCount() const { return attemptCount_; }
  // The count as stored, unclamped, for the strip's check against damage.
  int storedAttemptCount() const;
  // Whether the attempt left a score in the store.
  bool hasStoredScore(int attempt) const;
  int storedScore(int attempt) const;
  // Whether the stored attempt missed that end (1 start, 2 end) of a stroke,
  // and whether it passed that check point.
  bool storedMiss(int attempt, int stroke, int end) const;
  bool storedCheckPassed(int attempt, int checkPoint) const;
  // What the judge said of each stroke of a stored attempt, as stored: empty
  // for an attempt stored before strokes were judged one by one.
  std::string storedVerdicts(int attempt) const;

  // A fresh attempt of `strokes` strokes and `checkPoints` check points,
  // `checkTotal` of them judged: touches, tally and flags cleared, and the
  // stored in-progress flags zeroed in one batch.
  void beginAttempt(int strokes, int checkPoints, int checkTotal);
  // Touches and tally cleared, without touching the store.
  void clearAttempt(int checkTotal);
  void markMissed(int stroke, int end);
  bool missed(int stroke, int end) const;
  void markCheckPassed(int checkPoint);
  bool checkPassed(int checkPoint) const;
  // The stroke (0-based) that passed the check point, or -1.
  int checkPassedBy(int checkPoint) const;

  void startStroke(engine::Vec2 gridPoint);
  void addStrokePoint(engine::Vec2 gridPoint);
  // Forgets the touches of the stroke in progress, which will be written again.
  void abandonStroke();
  const std::vector<Stroke>& strokes() const { return strokes_; }

  ScoreTally& tally() { return tally_; }
  const ScoreTally& tally() const { return tally_; }

  // Where the current finger went down, in page coordinates; stored too.
  void setTouchStart(engine::Vec2 location);
  engine::Vec2 touchStart() const { return touchStart_; }

  // Stores the judged attempt as the next attempt number in one transaction:
  // its score, the count, the best score, its missed and passed points and
  // the verdict of each stroke. Returns the attempt number.
  int recordAttempt(int score, std::span<const StrokeVerdict> verdicts = {});

  // How many retries the page has counted towards the next full-screen ad.
  int storedRetries() const;
  void storeRetries(int retries) const;
  // Marks that the page was left by its back button.
  void storeLeftByBack() const;

 private:
  // Everything an attempt stores, inside the attempt's batch.
  void writeAttemptRecords(int attempt, int score, std::span<const StrokeVerdict> verdicts) const;

  int player_;
  int character_;
  int attemptCount_ = 0;
  int strokeCount_ = 0;
  std::vector<bool> missed_;        // two per stroke: start, end
  std::vector<bool> checkPassed_;   // one per check point
  std::vector<int> checkPassedBy_;  // one per check point: the stroke, or -1
  std::vector<Stroke> strokes_;
  ScoreTally tally_{0};
  engine::Vec2 touchStart_;
};
