/*
 * Pins the save keys as literal strings, checks the pattern table against its own patterns, and
 * searches sampled arguments for two that share a key. Values are stored under these exact
 * strings, so a changed spelling would leave earlier records under a key nobody asks for. The last
 * test feeds arguments outside their expected values and reads the reports from the log sink.
 */
#include "app/save_keys.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace {

struct Formatted {
  std::string key;
  std::string expected;
};

TEST(SaveKeysTest, EveryPatternFormatsItsArgumentsAsDecimals) {
  const std::vector<Formatted> cases = {
      {save_keys::player(), "Player"},
      {save_keys::character(), "levelsetNm"},
      {save_keys::attemptCount(-130, 12), "last-130_12"},
      {save_keys::attemptScore(1, 150, 3), "score1_150_3"},
      {save_keys::bestScore(-130, 1), "highscore-130_1"},
      {save_keys::missInProgress(1, 12, 0, 2), "misspointTmp1_12_0_2"},
      {save_keys::miss(-130, 12, 4, 1, 27), "misspoint-130_12_4_1_27"},
      {save_keys::checkInProgress(1, 51, 0), "ckTmp1_51_0"},
      {save_keys::check(-130, 51, 2, 1000), "ck-130_51_2_1000"},
      {save_keys::verdict(-130, 100, 12), "verdict-130_100_12"},
      {save_keys::menuVisits(), "inter"},
      {save_keys::retries(), "InterCount"},
      {save_keys::leftByBack(), "back"},
      {save_keys::touchStartX(), "startX"},
      {save_keys::touchStartY(), "startY"},
      {save_keys::screenScale(), "scale"},
  };
  // A pattern added to the table without a row above fails here.
  ASSERT_EQ(cases.size(), save_keys::kPatterns.size());
  for (const auto& [key, expected] : cases) EXPECT_EQ(key, expected);
}

TEST(SaveKeysTest, TableDeclaresOneArgumentPerPlaceholder) {
  for (const auto& pattern : save_keys::kPatterns) {
    std::size_t placeholders = 0;
    // Each round cuts the text just past the next "%d", whose length is the 2. "last%d_%d" becomes
    // "_%d" and then empty, which counts 2.
    for (std::string text = pattern.pattern; text.find("%d") != std::string::npos;
         text.erase(0, text.find("%d") + 2))
      ++placeholders;
    EXPECT_EQ(placeholders, pattern.argumentCount) << pattern.pattern;
    // Compares addresses, not contents: the lookup must return the table's own row, so two rows
    // with the same key would fail for one of them.
    EXPECT_EQ(&save_keys::patternOf(pattern.key), &pattern);
  }
}

// A key of one player is either part of that player's records or of the
// attempt in progress; a key of the game belongs to no player.
TEST(SaveKeysTest, AKeyBelongsToAPlayerExactlyWhenItNamesOne) {
  for (const auto& pattern : save_keys::kPatterns) {
    bool namesPlayer = false;
    for (std::size_t k = 0; k < pattern.argumentCount; ++k)
      namesPlayer = namesPlayer || pattern.arguments[k] == save_keys::Argument::Player;
    // Fails in both directions: a Game pattern that takes a player, and a pattern of another scope
    // that takes none.
    EXPECT_EQ(namesPlayer, pattern.scope != save_keys::Scope::Game) << pattern.pattern;
  }
}

// Values whose digits can run together: character 1 with attempt 12 and character 11 with attempt
// 2 would both read 112 without a separator. No list may repeat a value, or the collision test
// would count the repeat as a clash.
std::vector<int> expectedValues(save_keys::Argument argument) {
  switch (argument) {
    case save_keys::Argument::Player:
      return {1, -130};
    case save_keys::Argument::Character:
      return {1, 2, 11, 12, 21, 112, 121, 150};
    case save_keys::Argument::Attempt:
      return {1, 2, 11, 12, 21, 112, 121};
    case save_keys::Argument::Stroke:
    case save_keys::Argument::CheckPoint:
      return {0, 1, 2, 10, 11, 12, 21};
    case save_keys::Argument::End:
      return {1, 2};
  }
  return {};
}

std::string formatWith(const save_keys::KeyPattern& pattern, const std::vector<int>& a) {
  // A braced list has its length fixed in the source, so each argument count needs its own case. A
  // pattern without arguments drops to the plain call at the end.
  switch (a.size()) {
    case 2:
      return save_keys::format(pattern.key, {a[0], a[1]});
    case 3:
      return save_keys::format(pattern.key, {a[0], a[1], a[2]});
    case 4:
      return save_keys::format(pattern.key, {a[0], a[1], a[2], a[3]});
    case 5:
      return save_keys::format(pattern.key, {a[0], a[1], a[2], a[3], a[4]});
  }
  return save_keys::format(pattern.key);
}

// Different arguments, or different patterns, must never share a key: a
// collision would let one record overwrite another.
TEST(SaveKeysTest, KeysOfDifferentPatternsAndArgumentsNeverCollide) {
  std::set<std::string> keys;
  std::size_t made = 0;
  for (const auto& pattern : save_keys::kPatterns) {
    // One index per argument, turned like the digits of a counter to visit every combination.
    std::vector<std::size_t> position(pattern.argumentCount, 0);
    for (;;) {
      std::vector<int> arguments;
      for (std::size_t i = 0; i < pattern.argumentCount; ++i)
        arguments.push_back(expectedValues(pattern.arguments[i])[position[i]]);
      keys.insert(formatWith(pattern, arguments));
      ++made;
      std::size_t i = 0;
      for (; i < pattern.argumentCount; ++i) {
        // The first index moves fastest; one that runs out of values returns to 0 and carries into
        // the next. With 2 and 3 values the order is (0,0), (1,0), (0,1), (1,1), (0,2), (1,2).
        if (++position[i] < expectedValues(pattern.arguments[i]).size()) break;
        position[i] = 0;
      }
      // The carry ran past the last index, so all combinations are done. Without arguments this
      // holds at once, after exactly one key.
      if (i == pattern.argumentCount) break;
    }
  }
  EXPECT_GT(made, 2000u);
  // The set drops duplicates, so a single collision makes it smaller than the count.
  EXPECT_EQ(keys.size(), made);
}

TEST(SaveKeysTest, ArgumentsOutsideTheirValuesStillMakeKeysAndAreLoggedOncePerPattern) {
  // What has been reported outlasts a single call, so it is cleared for the expected lines not to
  // depend on earlier tests.
  save_keys::forgetReportedArguments();
  std::vector<std::string> lines;
  engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(save_keys::attemptCount(2, 12), "last2_12");
  // Player 2 is out of range again in the same pattern, so the key is made but no second line is
  // logged.
  EXPECT_EQ(save_keys::attemptCount(2, 13), "last2_13");
  EXPECT_EQ(save_keys::attemptScore(1, 151, 0), "score1_151_0");
  // One call yields four lines, in argument order; INT_MAX in the last place is accepted.
  EXPECT_EQ(save_keys::miss(INT_MIN, 0, -1, 3, INT_MAX), "misspoint-2147483648_0_-1_3_2147483647");
  // A wrong number of arguments, unlike a wrong value, gives an empty key, and it is logged
  // although this pattern was already reported for its player.
  EXPECT_EQ(save_keys::format(save_keys::Key::AttemptCount, {1}), "");
  engine::setLogSink({});
  const std::vector<std::string> expected = {
      "save key \"last%d_%d\": player 2 is outside the expected values",
      "save key \"score%d_%d_%d\": character 151 is outside the expected values",
      "save key \"score%d_%d_%d\": attempt 0 is outside the expected values",
      "save key \"misspoint%d_%d_%d_%d_%d\": player -2147483648 is outside the expected values",
      "save key \"misspoint%d_%d_%d_%d_%d\": character 0 is outside the expected values",
      "save key \"misspoint%d_%d_%d_%d_%d\": stroke -1 is outside the expected values",
      "save key \"misspoint%d_%d_%d_%d_%d\": end 3 is outside the expected values",
      "save key \"last%d_%d\" takes 2 arguments, not 1",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
