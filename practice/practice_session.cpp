/*
 * Holds the attempt in progress in memory, writes its flags through to the store as they are set,
 * and copies the finished attempt into numbered records. beginAttempt sizes the flag vectors, so
 * it has to run before a mark can register; touches then build strokes_, and recordAttempt saves
 * the flags held in memory, not their stored copies. Record keys are built from player_ and
 * character_, so both must be set before a load or save.
 */
#include "practice/practice_session.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "app/records.h"
#include "app/save_data.h"
#include "app/save_keys.h"
#include "engine/platform/log.h"
#include "engine/store/key_value_store.h"
#include "practice/page_order.h"

namespace {

// Two slots per stroke: stroke 3, end 2 gives 2·3 + 2 - 1 = 7. An end outside 1..2 could land on a
// neighbour's slot (stroke 1, end 0 gives 1, which is stroke 0, end 2), so callers check the range
// themselves.
std::size_t endIndex(int stroke, int end) { return static_cast<std::size_t>(2 * stroke + end - 1); }

// An index past the vector reads as false, which covers queries before the first beginAttempt,
// when it is empty.
bool flagAt(const std::vector<bool>& flags, std::size_t index) {
  return index < flags.size() && flags[index];
}

}  // namespace

std::shared_ptr<PracticeSession> PracticeSession::fromStore() {
  const int stored = SaveData::loadInt(save_keys::character());
  const int character = page_order::characterOrFirst(stored);
  // The fallback is only logged here; the stored number stays until openCharacter saves one.
  if (character != stored) engine::log("practice: no character %d; opening character %d", stored, character);
  return std::make_shared<PracticeSession>(SaveData::loadInt(save_keys::player()), character);
}

PracticeSession::PracticeSession(int storedPlayer, int character)
    : player_(normalisedPlayer(storedPlayer)), character_(character) {
  attemptCount_ = std::max(0, storedAttemptCount());
}

int PracticeSession::normalisedPlayer(int storedPlayer) {
  return storedPlayer == kSecondPlayer ? kSecondPlayer : kFirstPlayer;
}

// character_ changes before the count is read, because it picks the key. Strokes, flags and tally
// stay as they were until beginAttempt.
void PracticeSession::openCharacter(int character) {
  character_ = character;
  SaveData::saveInt(save_keys::character(), character_);
  attemptCount_ = std::max(0, storedAttemptCount());
}

int PracticeSession::storedAttemptCount() const {
  return SaveData::loadInt(save_keys::attemptCount(player_, character_));
}

bool PracticeSession::hasStoredScore(int attempt) const {
  return engine::KeyValueStore::shared().contains(save_keys::attemptScore(player_, character_, attempt));
}

int PracticeSession::storedScore(int attempt) const {
  return SaveData::loadInt(save_keys::attemptScore(player_, character_, attempt));
}

bool PracticeSession::storedMiss(int attempt, int stroke, int end) const {
  return SaveData::loadInt(save_keys::miss(player_, character_, stroke, end, attempt)) == 1;
}

bool PracticeSession::storedCheckPassed(int attempt, int checkPoint) const {
  return SaveData::loadInt(save_keys::check(player_, character_, checkPoint, attempt)) != 0;
}

std::string PracticeSession::storedVerdicts(int attempt) const {
  return SaveData::loadString(save_keys::verdict(player_, character_, attempt));
}

void PracticeSession::beginAttempt(int strokes, int checkPoints, int checkTotal) {
  clearAttempt(checkTotal);
  strokeCount_ = std::max(0, strokes);
  missed_.assign(static_cast<std::size_t>(2 * strokeCount_), false);
  checkPassed_.assign(static_cast<std::size_t>(std::max(0, checkPoints)), false);
  checkPassedBy_.assign(checkPassed_.size(), -1);
  engine::StoreBatch batch;
  for (std::size_t j = 0; j < checkPassed_.size(); ++j)
    SaveData::saveInt(save_keys::checkInProgress(player_, character_, static_cast<int>(j)), 0);
  for (int i = 0; i < strokeCount_; ++i)
    for (int end = 1; end <= 2; ++end)
      SaveData::saveInt(save_keys::missInProgress(player_, character_, i, end), 0);
}

// Leaves strokeCount_ and the missed and check flags alone; beginAttempt resets those itself.
void PracticeSession::clearAttempt(int checkTotal) {
  strokes_.clear();
  tally_ = ScoreTally(checkTotal);
}

void PracticeSession::markMissed(int stroke, int end) {
  const std::size_t index = endIndex(stroke, end);
  // With 4 strokes missed_ holds 8 flags, so stroke 4, end 1 gives index 8 and is dropped, in
  // memory and in the store alike.
  if (stroke < 0 || end < 1 || end > 2 || index >= missed_.size()) return;
  missed_[index] = true;
  SaveData::saveInt(save_keys::missInProgress(player_, character_, stroke, end), 1);
}

bool PracticeSession::missed(int stroke, int end) const {
  return stroke >= 0 && end >= 1 && end <= 2 && flagAt(missed_, endIndex(stroke, end));
}

void PracticeSession::markCheckPassed(int checkPoint) {
  if (checkPoint < 0 || static_cast<std::size_t>(checkPoint) >= checkPassed_.size()) return;
  checkPassed_[static_cast<std::size_t>(checkPoint)] = true;
  // Credits the newest stroke, so startStroke has to come first: with three strokes begun this
  // stores 2, with none -1. A later pass of the same point replaces the earlier stroke.
  if (static_cast<std::size_t>(checkPoint) < checkPassedBy_.size())
    checkPassedBy_[static_cast<std::size_t>(checkPoint)] = static_cast<int>(strokes_.size()) - 1;
  SaveData::saveInt(save_keys::checkInProgress(player_, character_, checkPoint), 1);
}

bool PracticeSession::checkPassed(int checkPoint) const {
  return checkPoint >= 0 && flagAt(checkPassed_, static_cast<std::size_t>(checkPoint));
}

int PracticeSession::checkPassedBy(int checkPoint) const {
  if (checkPoint < 0 || static_cast<std::size_t>(checkPoint) >= checkPassedBy_.size()) return -1;
  return checkPassedBy_[static_cast<std::size_t>(checkPoint)];
}

void PracticeSession::startStroke(engine::Vec2 gridPoint) { strokes_.push_back({gridPoint}); }

void PracticeSession::addStrokePoint(engine::Vec2 gridPoint) {
  // A point that arrives with no stroke begun opens one, since back() needs a non-empty vector.
  if (strokes_.empty()) strokes_.emplace_back();
  strokes_.back().push_back(gridPoint);
}

// The next startStroke reuses the dropped index; flags already marked stay set.
void PracticeSession::abandonStroke() {
  if (!strokes_.empty()) strokes_.pop_back();
}

void PracticeSession::setTouchStart(engine::Vec2 location) {
  touchStart_ = location;
  SaveData::saveFloat(save_keys::touchStartX(), location.x);
  SaveData::saveFloat(save_keys::touchStartY(), location.y);
}

int PracticeSession::recordAttempt(int score, std::span<const StrokeVerdict> verdicts) {
  // The attempt's records land together or not at all.
  engine::StoreBatch batch;
  // Raised before writing because the new count is also the attempt's number in the keys: after 4
  // attempts this one is 5.
  attemptCount_ += 1;
  writeAttemptRecords(attemptCount_, score, verdicts);
  return attemptCount_;
}

void PracticeSession::writeAttemptRecords(int attempt, int score,
                                          std::span<const StrokeVerdict> verdicts) const {
  SaveData::saveInt(save_keys::attemptScore(player_, character_, attempt), score);
  SaveData::saveInt(save_keys::attemptCount(player_, character_), attempt);
  const std::string best = save_keys::bestScore(player_, character_);
  // Only a higher score replaces the best; a tie writes nothing.
  if (score > SaveData::loadInt(best)) SaveData::saveInt(best, score);
  for (int i = 0; i < strokeCount_; ++i)
    for (int end = 1; end <= 2; ++end)
      SaveData::saveInt(save_keys::miss(player_, character_, i, end, attempt), missed(i, end) ? 1 : 0);
  for (std::size_t j = 0; j < checkPassed_.size(); ++j) {
    const int point = static_cast<int>(j);
    SaveData::saveInt(save_keys::check(player_, character_, point, attempt), checkPassed(point) ? 1 : 0);
  }
  // With no verdicts the key is not written at all, rather than saved as an empty string.
  if (!verdicts.empty())
    SaveData::saveString(save_keys::verdict(player_, character_, attempt), formatVerdicts(verdicts));
}

int PracticeSession::storedRetries() const { return SaveData::loadInt(save_keys::retries()); }

void PracticeSession::storeRetries(int retries) const { SaveData::saveInt(save_keys::retries(), retries); }

void PracticeSession::storeLeftByBack() const { SaveData::saveInt(save_keys::leftByBack(), 1); }
