/*
 * Keeps the running score in static state, started from and reported to the hooks, and the best
 * score in the player preferences.
 */
#include "Tessaro/Hex/Score.h"

#include "Tessaro/Hex/PuzzleHooks.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProcessReset.h"

namespace Tessaro::Hex {

void Score::Reset() {
    Value = PuzzleHooks::Current().ScoreAtStageStart();
    OnScoreChanged.Invoke(Value);
}

void Score::Clear() {
    Value = 0;
    // Subscribers are dropped without hearing of the zero.
    OnScoreChanged.Clear();
}

void Score::Add(int value) {
    Value += value;
    // The hooks get the added points alone; subscribers then get the new total.
    PuzzleHooks::Current().Scored(value);
    OnScoreChanged.Invoke(Value);
}

int Highscore::Value() { return engine::PlayerPrefs::GetInt(key, 0); }

void Highscore::SetValue(int value) {
    engine::PlayerPrefs::SetInt(key, value);
    engine::PlayerPrefs::Save();
}

} // namespace Tessaro::Hex

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kPuzzle + 1, [] {
    Tessaro::Hex::Score::Clear();
});
} // namespace
