/*
 * Keeps pointer presses as lists of touched tiles, each with the position and level it had when
 * the finger reached it, so a later turn can replay them. Watch extends the newest press frame by
 * frame, while TakeOldest hands presses out from the front. StillStands then compares the record
 * with the tiles as they are now. OnTouchHeld is raised with true on recording and with false when
 * TakeOldest or Clear lets the press go.
 */
#include "Tessaro/Hex/HeldPresses.h"

#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/PuzzleHooks.h"
#include "Tessaro/Hex/TileInterfaces.h"

namespace Tessaro::Hex {
namespace {
int levelOf(GameTile& tile) {
    ICanLevelUp* leveled = tile.Leveled();
    return leveled ? leveled->CurrentLevel() : -1;
}
} // namespace

void HeldPresses::Watch(const MouseInput& input, bool boardOpen) {
    // What was drawn before a popup covered the board is not played after it.
    if (!PuzzleHooks::Current().BoardTakesTouches()) {
        Clear();
        return;
    }
    if (engine::Input::GetMouseButtonDown(0) && boardOpen && engine::EventSystem::PointerReachesWorld()) {
        presses_.emplace_back();
        tracking_ = true;
    }
    if (!tracking_) return;
    Press& press = presses_.back();
    if (!input.IsLeftButtonDown()) {
        press.released = true;
        tracking_ = false;
        return;
    }
    GameTile* tile = nullptr;
    if (!boardOpen || !input.TryGetHitObject(tile) || !tile->bClick) return;
    // Only the last touch is compared: a finger resting on A adds nothing, but going A, B, A
    // records three touches, so drawing back is kept.
    if (!press.touches.empty() && press.touches.back().tile.get() == tile) return;
    press.touches.push_back({engine::Ref<GameTile>(tile), tile->transform().position(), levelOf(*tile)});
    tile->OnTouchHeld.Invoke(true); // the press is taken: its tiles show it until it is played
}

namespace {
void letGo(const HeldPresses::Press& press) {
    for (const HeldPresses::Touch& t : press.touches)
        if (t.tile) t.tile->OnTouchHeld.Invoke(false);
}
} // namespace

// Any() must be true first, since front() of an empty deque is undefined.
HeldPresses::Press HeldPresses::TakeOldest() {
    Press press = std::move(presses_.front());
    presses_.pop_front();
    // Watch calls presses_.back() while tracking_ is set, so the flag must fall with the last
    // press.
    if (presses_.empty()) tracking_ = false;
    letGo(press);
    return press;
}

void HeldPresses::Clear() {
    for (const Press& press : presses_) letGo(press);
    presses_.clear();
    tracking_ = false;
}

bool HeldPresses::StillStands(const Press& press) {
    for (const Touch& t : press.touches) {
        if (!t.tile || t.tile->IsDestroyed() || levelOf(*t.tile) != t.level) return false;
        if (ICanMoveTo* mover = t.tile->Mover(); mover && mover->IsMoving()) return false;
        if (engine::Vec3::Distance(t.tile->transform().position(), t.position) > 1e-4f) return false;
    }
    return true;
}

void HeldPresses::Refuse(const Press& press) {
    for (const Touch& t : press.touches)
        if (t.tile && !t.tile->IsDestroyed()) t.tile->OnTouchRefused.Invoke();
}

} // namespace Tessaro::Hex
