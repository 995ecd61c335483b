/*
 * Chooses the scene the game starts on from variables that stand at the splash screen until
 * openPracticeFirst or openRecordsFirst changes them. Either must run before createFirstScene to
 * have an effect, and the later call wins.
 */
#include "app/first_scene.h"
#include "app/character_numbers.h"
#include "app/records.h"

#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"

namespace {

enum class First { Splash, Practice, Records };
First first = First::Splash;
int recordsPlayer = kFirstPlayer;
int recordsCharacter = 0;

// The second player's records are kept under -130, as the title stores it.
int storedPlayer(int player) { return player == 2 ? kSecondPlayer : kFirstPlayer; }

}  // namespace

void openPracticeFirst(int player, int character) {
  // createPracticeScene takes no arguments, so the choice goes into the save data instead of
  // variables here.
  SaveData::saveInt(save_keys::player(), storedPlayer(player));
  SaveData::saveInt(save_keys::character(), character);
  first = First::Practice;
}

void openRecordsFirst(int player, int character) {
  recordsPlayer = storedPlayer(player);
  recordsCharacter = character;
  first = First::Records;
}

engine::Scene* createFirstScene() {
  switch (first) {
    case First::Practice:
      return createPracticeScene();
    case First::Records:
      // Zero or an empty number such as 37 opens the book instead of a page.
      return isCharacterNumber(recordsCharacter) ? createRecordPageScene(recordsPlayer, recordsCharacter)
                                                 : createRecordBookScene(recordsPlayer);
    case First::Splash:
      break;
  }
  return createSplashScene();
}
