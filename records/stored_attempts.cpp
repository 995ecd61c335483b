/*
 * Reads single values of a player's attempts from the store and turns impossible ones into
 * unknowns. Each reading that meets damage raises a counter in the RecordDamage handed in, even
 * though the methods are const, so reading the same value twice counts it twice. The calendars
 * turn seconds into day numbers, either by local date or by plain division.
 */
#include "records/stored_attempts.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "app/save_keys.h"
#include "engine/store/key_value_store.h"

namespace {

constexpr int kHighestScore = 100;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // March is month 0; the fraction gives the days before a month, such as 31 for April.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years hold 146097 days. 1970-01-01 gives era 4 and day 135080 of it: 584388 + 135080 -
  // 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// Plain division rounds towards zero; this rounds down, so second -1 falls on day -1, not day 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

bool RecordDamage::any() const {
  return countsBeyondStore + scoresMissing + scoresOutOfRange + timesInFuture + unknownWords > 0;
}

std::string RecordDamage::describe() const {
  std::string line;
  const auto add = [&line](int n, const char* what) {
    if (n == 0) return;
    if (!line.empty()) line += ", ";
    line += std::to_string(n) + " " + what;
  };
  add(countsBeyondStore, "attempt counts beyond the store");
  add(scoresMissing, "missing scores");
  add(scoresOutOfRange, "scores above 100");
  add(timesInFuture, "times in the future");
  add(unknownWords, "unknown verdict words");
  return line;
}

RecordCalendar RecordCalendar::local() {
  return {static_cast<std::int64_t>(std::time(nullptr)), [](std::int64_t seconds) {
            const auto moment = static_cast<std::time_t>(seconds);
            std::tm parts{};
            if (!localtime_r(&moment, &parts)) return floorDiv(seconds, kSecondsPerDay);
            // Going through the civil date keeps one number per local day, even when a clock
            // change makes the day 23 or 25 hours long.
            return daysFromCivil(parts.tm_year + 1900, static_cast<unsigned>(parts.tm_mon + 1),
                                 static_cast<unsigned>(parts.tm_mday));
          }};
}

RecordCalendar RecordCalendar::utc(std::int64_t now) {
  return {now, [](std::int64_t seconds) { return floorDiv(seconds, kSecondsPerDay); }};
}

int StoredAttempts::count(int character) const {
  const int stored = store_.getInteger(save_keys::attemptCount(player_, character));
  // Also bounds the loops that run over the count: 5000 attempts claimed in a store of 300 values
  // read as 300.
  const int most = static_cast<int>(std::min<std::size_t>(store_.size(), INT_MAX));
  if (stored > most) {
    ++damage_.countsBeyondStore;
    return most;
  }
  return std::max(0, stored);
}

std::optional<int> StoredAttempts::score(int character, int attempt) const {
  const std::string key = save_keys::attemptScore(player_, character, attempt);
  // Asked first, so that a missing score is not mistaken for a stored number.
  if (!store_.contains(key)) {
    ++damage_.scoresMissing;
    return std::nullopt;
  }
  const int score = store_.getInteger(key);
  if (score > kHighestScore) {
    ++damage_.scoresOutOfRange;
    return std::nullopt;
  }
  return std::max(0, score);
}

std::optional<std::int64_t> StoredAttempts::time(int character, int attempt, std::int64_t now) const {
  const std::int64_t seconds = store_.getInteger(save_keys::attemptTime(player_, character, attempt));
  // No usable time is not damage, so nothing is counted here.
  if (seconds <= 0) return std::nullopt;
  if (seconds > now) {
    ++damage_.timesInFuture;
    return std::nullopt;
  }
  return seconds;
}

std::string StoredAttempts::verdicts(int character, int attempt) const {
  return store_.getText(save_keys::verdict(player_, character, attempt));
}
