#pragma once

#include <cstdint>

namespace zorvik {

// The game's state. Only Prepare, Playing and GameOver are ever entered; pausing
// stops the time scale and leaves the state at Playing.
enum class GameState : std::int32_t { Prepare = 0, Playing = 1, Paused = 2, PreGameOver = 3, GameOver = 4 };

}  // namespace zorvik
