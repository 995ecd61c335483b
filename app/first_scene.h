#pragma once

#include "engine/core/node.h"

// The scene the game opens with: the splash screen, or the practice page or
// the record book when asked for on the command line.
engine::Scene* createFirstScene();

// Makes the game open on the practice page of that character for player 1 or
// 2, storing the player and character as the menu would.
void openPracticeFirst(int player, int character);
// Makes the game open on player 1's or 2's record book, or on character's
// page of it when `character` is one of a character.
void openRecordsFirst(int player, int character);
