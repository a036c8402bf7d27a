#pragma once
#include "engine/Event.h"

namespace Tessaro::Hex {

// The shown score: what the hooks start the stage from (the coin balance) plus what merges
// add, which the hooks credit (as coins).
class Score {
public:
    static inline int Value = 0;
    static inline engine::Event<int> OnScoreChanged;

    static int Get() { return Value; }
    static void Reset();
    static void Add(int value);
    // No score and no subscribers: the state before the first stage of a run (tests).
    static void Clear();
};

// The stored best score. Nothing in the game writes it.
class Highscore {
public:
    static inline const char* const key = "Highscore";
    static int Value();
    static void SetValue(int value);
};

} // namespace Tessaro::Hex
