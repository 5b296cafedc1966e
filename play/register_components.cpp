/*
 * Binds each component type of the memory and puzzle pages to the name it is registered under. The
 * names are plain strings, separate from the class names, so renaming a class does not change its
 * string, and scene files depend on the string.
 */
#include "play/register_components.h"

#include "engine/scene/component_registry.h"
#include "play/memory/game1_anim.h"
#include "play/memory/game_1_game_manager.h"
#include "play/memory/game_1_tile.h"
#include "play/puzzle/game2_puzzle.h"
#include "play/puzzle/game2_puzzle_manager.h"
#include "play/puzzle/game2_puzzle_rotate_button.h"
#include "play/puzzle/game2_puzzle_tile.h"

namespace penny {

void RegisterPlayComponents(engine::ComponentRegistry& registry) {
  registry.Register<Game_1_GameManager>("Game_1_GameManager");
  registry.Register<Game_1Tile>("Game_1Tile");
  registry.Register<Game1_Anim>("Game1_Anim");
  registry.Register<Game2PuzzleManager>("Game2PuzzleManager");
  registry.Register<Game2Puzzle>("Game2Puzzle");
  registry.Register<Game2PuzzleTile>("Game2PuzzleTile");
  registry.Register<Game2PuzzleRotateButton>("Game2PuzzleRotateButton");
}

}  // namespace penny
