#include "Tessaro/Hex/PuzzleHooks.h"

namespace Tessaro::Hex {
namespace {
PuzzleHooks gNone;
PuzzleHooks* gCurrent = &gNone;
} // namespace

PuzzleHooks& PuzzleHooks::Current() { return *gCurrent; }
void PuzzleHooks::Install(PuzzleHooks* hooks) { gCurrent = hooks ? hooks : &gNone; }

} // namespace Tessaro::Hex
