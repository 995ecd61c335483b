/*
 * Condenses one player's stored attempts at one character into a single record. One pass over the
 * attempts reads each score, for the points and the best, and then the verdict text, for a tally
 * of faults by stroke. The tally is searched afterwards for its largest count. The reader counts
 * damage straight into the record, so the log line has to follow the reading.
 */
#include "records/character_record.h"

#include <string_view>

#include "engine/platform/log.h"

namespace {

// Every verdict but Ok is a fault; they are counted by their place after it.
constexpr int kFaultKinds = static_cast<int>(StrokeVerdict::End);

// Relies on Ok being 0 and the faults running from 1 up to End; Ok itself would give -1.
int faultIndex(StrokeVerdict fault) { return static_cast<int>(fault) - 1; }

}  // namespace

CharacterRecord CharacterRecord::build(const engine::KeyValueStore& store, int player, int character,
                                       int strokes) {
  CharacterRecord record;
  record.player = player;
  record.character = character;
  const StoredAttempts stored(store, player, record.damage);
  record.attempts = stored.count(character);
  record.points.reserve(static_cast<std::size_t>(record.attempts));
  // Times each fault was found at each stroke, stroke-major.
  std::vector<int> faults(static_cast<std::size_t>(std::max(0, strokes) * kFaultKinds), 0);
  for (int attempt = 1; attempt <= record.attempts; ++attempt) {
    const std::optional<int> score = stored.score(character, attempt);
    record.points.push_back({attempt, score});
    if (score && (!record.bestScore || *score >= *record.bestScore)) {
      record.bestScore = score;
      record.best = attempt;
    }
    const std::string text = stored.verdicts(character, attempt);
    if (!text.empty()) ++record.judged;
    std::string_view rest = text;
    for (int stroke = 0; !rest.empty(); ++stroke) {
      const std::size_t space = rest.find(' ');
      const std::string_view word = rest.substr(0, space);
      rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
      // Two spaces in a row give an empty word, which still uses up a stroke number, so later
      // words keep their places.
      if (word.empty()) continue;
      // Read word by word, not as a whole: one damaged word spoils only its stroke.
      const std::optional<StrokeVerdict> verdict = verdictFromWord(word);
      if (!verdict) {
        ++record.damage.unknownWords;
        continue;
      }
      // Words past the last stroke are still checked for damage above but must not reach the
      // table, which has no row for them.
      if (*verdict != StrokeVerdict::Ok && stroke < strokes)
        ++faults[static_cast<std::size_t>(stroke * kFaultKinds + faultIndex(*verdict))];
    }
  }
  if (record.attempts > 0) {
    record.first = 1;
    record.latest = record.attempts;
  }
  for (std::size_t i = 0; i < faults.size(); ++i) {
    // Only a larger count replaces the one held, so the lowest index wins a tie.
    if (faults[i] == 0 || (record.mistake && faults[i] <= record.mistake->times)) continue;
    // Undoes the index: the quotient is the stroke, the remainder plus 1 the verdict.
    record.mistake = Mistake{static_cast<int>(i) / kFaultKinds,
                             static_cast<StrokeVerdict>(static_cast<int>(i) % kFaultKinds + 1), faults[i]};
  }
  if (record.damage.any())
    engine::log("record of player %d, character %d: %s; shown as unknown", player, character,
                record.damage.describe().c_str());
  return record;
}
