#pragma once

#include "engine/core/node.h"

// The scene the game opens with.
engine::Scene* createFirstScene();
