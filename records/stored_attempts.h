#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class KeyValueStore;
}

// What reading a player's records found that no attempt can have stored: each
// is shown as unknown and counted here, so that a build logs one line for all.
struct RecordDamage {
  int countsBeyondStore = 0;  // attempt counts larger than the store could hold
  int scoresMissing = 0;
  int scoresOutOfRange = 0;  // above 100
  int timesInFuture = 0;
  int unknownWords = 0;  // stored verdict words the judge never writes

  bool any() const;
  // One line naming every kind found, for the log.
  std::string describe() const;
};

// The calendar the days are counted in: the present moment and the day a
// moment falls on (a day number that grows by one each midnight).
struct RecordCalendar {
  std::int64_t now = 0;
  std::function<std::int64_t(std::int64_t seconds)> dayOf;

  // This device's clock and time zone.
  static RecordCalendar local();
  // Days from midnight UTC; for repeatable builds.
  static RecordCalendar utc(std::int64_t now);
};

// One player's stored attempts, read from the store as the practice page left
// them. Values no attempt can have stored read as unknown and are counted in
// the damage handed in.
class StoredAttempts {
 public:
  StoredAttempts(const engine::KeyValueStore& store, int player, RecordDamage& damage)
      : store_(store), player_(player), damage_(damage) {}

  int player() const { return player_; }
  // Attempts stored at a character: never below 0, nor above the number of
  // values in the store (each attempt stored its score under its own key).
  int count(int character) const;
  // The attempt's score, 0 to 100 (a late attempt's score below 0 counts as
  // 0); nothing when it is missing or above 100.
  std::optional<int> score(int character, int attempt) const;
  // When the attempt was judged, in seconds since 1970; nothing for attempts
  // stored before times were kept, and for times after `now`.
  std::optional<std::int64_t> time(int character, int attempt, std::int64_t now) const;
  // The attempt's verdict words, one per stroke, or empty.
  std::string verdicts(int character, int attempt) const;
  RecordDamage& damage() const { return damage_; }

 private:
  const engine::KeyValueStore& store_;
  int player_;
  RecordDamage& damage_;
};
