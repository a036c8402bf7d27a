/*
 * Waits for a stretch without touches while the turn loop is ready for a press, then pulses two
 * tiles that can chain. Update restarts the wait whenever the button is down or allowed() fails.
 * show() looks for the pair and keeps it in hinted_, and Update then drives those renderers each
 * frame until stop() lets them go.
 */
#include "Tessaro/Hex/IdleHint.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "Tessaro/Hex/HexGameMode.h"
#include "Tessaro/Hex/PuzzleHooks.h"
#include "Tessaro/Hex/Rules.h"
#include "Tessaro/Hex/SelectableCounter.h"
#include "Tessaro/Hex/TileRenderer.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "services/StageCounter.h"

#include <cmath>

namespace Tessaro::Hex {
namespace {
constexpr int kLastLessonStage = 4; // the scripted boards teach; a hint would give the lesson away
constexpr float kPi = 3.14159265f;
} // namespace

bool IdleHint::allowed() const {
    return gameMode && gameMode->WaitingForInput() && !GameBoard::bGameBoardLock &&
           StageCounter::Current() > kLastLessonStage && PuzzleHooks::Current().BoardTakesTouches() &&
           engine::Tween::MotionOn();
}

void IdleHint::Update() {
    const double now = engine::Time::time;
    if (engine::Input::GetMouseButton(0) || !allowed()) {
        stop();
        idleSince_ = -1;
        return;
    }
    // Negative means no wait is running; the first quiet frame starts it.
    if (idleSince_ < 0) idleSince_ = now;
    if (hinted_.empty() && now - idleSince_ >= waitSeconds) show();
    // Goes from 0 to 1 and back once per pulseSeconds: with 1.2 it is 0 at shownAt_, 1 after 0.6 s
    // and 0 again at 1.2 s.
    const float breath = 0.5f - 0.5f * std::cos(2 * kPi * float(std::fmod(now - shownAt_, double(pulseSeconds)) / pulseSeconds));
    for (auto& renderer : hinted_)
        if (renderer) renderer->ShowHint(breath);
}

void IdleHint::OnDisable() { stop(); }

// Takes the first fitting tile, column by column; if there is none, hinted_ stays empty and Update
// searches again next frame.
void IdleHint::show() {
    GameBoard* board = gameMode ? gameMode->gameBoard.get() : nullptr;
    if (!board) return;
    SelectableCounter counter(*board);
    for (int x = 0; x < board->Width() && hinted_.empty(); ++x)
        for (int y = 0; y < board->Height() && hinted_.empty(); ++y) {
            GameTile* tile = GameTileRaycast::AtCell(*board, x, y);
            if (!tile || !tile->bClick || counter.Count(tile) < Rules::MinRequiredTileCount) continue;
            // The tile and the first equal neighbour the count found: a pair the finger can draw.
            std::vector<GameTile*> group = counter.selection.Tiles();
            for (size_t i = 0; i < group.size() && i < size_t(Rules::MinRequiredTileCount); ++i)
                if (auto* renderer = group[i]->gameObject()->GetComponent<TileRenderer>()) hinted_.emplace_back(renderer);
        }
    shownAt_ = engine::Time::time;
}

void IdleHint::stop() {
    // The strength goes back to 0 before the list is dropped, since these renderers cannot be
    // reached from here afterwards.
    for (auto& renderer : hinted_)
        if (renderer) renderer->ShowHint(0);
    hinted_.clear();
}

} // namespace Tessaro::Hex
