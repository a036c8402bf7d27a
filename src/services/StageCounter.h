#pragma once

// The stage the player is on, kept with the saved values: the puzzle reads it, the cash layer
// moves it on.
namespace StageCounter {
inline constexpr const char* kKey = "TotelLevel";
// 1 until a stage has been saved.
int Current();
// The stage after this one (the last number stays).
int Next();
} // namespace StageCounter
