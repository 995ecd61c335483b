#include "app/first_scene.h"
#include "app/records.h"

#include "app/save_data.h"
#include "app/save_keys.h"
#include "app/scenes.h"

namespace {

bool practiceFirst = false;

}  // namespace

void openPracticeFirst(int player, int character) {
  // The second player's records are kept under -130, as the title stores it.
  SaveData::saveInt(save_keys::player(), player == 2 ? kSecondPlayer : kFirstPlayer);
  SaveData::saveInt(save_keys::character(), character);
  practiceFirst = true;
}

engine::Scene* createFirstScene() { return practiceFirst ? createPracticeScene() : createSplashScene(); }
