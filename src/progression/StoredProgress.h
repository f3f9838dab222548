#pragma once
// StoredProgress: what follows when the stored preferences were replaced as a whole,
// by a cloud load or by deleting the saved game. Every class that keeps a stored
// value in memory reads it again, in one order, the screens that show the chosen
// map and character are told, and the result is flushed, so the next launch reads
// what the player sees. Both ways of replacing the progress go through Reload, so
// neither can leave a stale wallet, character, map lock or sound switch behind.

#include "platform/core/Event.h"

namespace zorvik {

class StoredProgress {
public:
    // Raised once every store has read its values again.
    static inline Event<> Reloaded;

    static void Reload();
};

}  // namespace zorvik
