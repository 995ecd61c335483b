#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"

// Scenes and renderers the drawing benchmarks share.
namespace bench {

// SDL's own software renderer, and ours on one thread or on its pool.
enum class Drawing { SdlSoftware = 0, OwnOneThread = 1, OwnPool = 2 };
std::unique_ptr<engine::Renderer> makeRenderer(Drawing drawing, int width, int height);
std::string nameOf(Drawing drawing, const engine::Renderer& renderer);

// Puts a view over the renderer into the director, fitted the way the game
// fits its 320 x 480 design, with the game's pictures to load.
void useRenderer(std::unique_ptr<engine::Renderer> renderer);
// The same fitting for the director's view as it stands.
void fitLikeTheGame();
// Runs the scene: a full-screen background, and the 142 characters, buttons
// and stamps of the character menu at their places in the list.
void runMenuLikeScene();
// Runs a scene holding the full-screen background alone.
void runBackgroundScene();
// Forgets the scene, the pictures and the view.
void tearDown();

}  // namespace bench
