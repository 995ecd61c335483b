#pragma once

#include "engine/core/node.h"

// The scene the game opens with: the splash screen, or the practice page when
// asked for on the command line.
engine::Scene* createFirstScene();

// Makes the game open on the practice page of that character for player 1 or
// 2, storing the player and character as the menu would.
void openPracticeFirst(int player, int character);
