/*
 * One process-wide pointer picks the active hooks and is never null, because installing null, as
 * the process reset does, falls back to gNone.
 */
#include "Tessaro/Hex/PuzzleHooks.h"

#include "engine/ProcessReset.h"

namespace Tessaro::Hex {
namespace {
PuzzleHooks gNone;
PuzzleHooks* gCurrent = &gNone;
} // namespace

PuzzleHooks& PuzzleHooks::Current() { return *gCurrent; }
// The pointer is borrowed, so hooks must be uninstalled before they are destroyed.
void PuzzleHooks::Install(PuzzleHooks* hooks) { gCurrent = hooks ? hooks : &gNone; }

} // namespace Tessaro::Hex

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kPuzzle + 4, [] {
    Tessaro::Hex::PuzzleHooks::Install(nullptr);
});
} // namespace
