/*
 * Turns a valid chain into one higher tile, as a sequence that holds the turn until its animation
 * is over. The sum and level are worked out first, then the other tiles slide onto the last one,
 * and after that wait the last tile levels up and the rest pop. Levelling up also moves the
 * board's static reached-level range and, from level 10, ends the stage. The chain is emptied on
 * every way out, so nothing of it reaches the next turn.
 */
#include "Tessaro/Hex/Operations/MergeSelection.h"

#include "services/GameEvents.h"
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameBoardMovement.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/PuzzleHooks.h"
#include "Tessaro/Hex/Rules.h"
#include "Tessaro/Hex/Score.h"
#include "Tessaro/Hex/Selection.h"
#include "Tessaro/Hex/TileInterfaces.h"
#include "services/MainAudio.h"
#include "services/StageCounter.h"
#include "engine/Haptics.h"
#include "engine/PlayerPrefs.h"

#include <algorithm>

namespace Tessaro::Hex::Operations {
namespace {
using Events::GameEvents;

constexpr int kMergeVibration = 25; // milliseconds: a tap felt, not a buzz

TypeAudio popSound(int n) {
    if (n <= 3) return TypeAudio::pop2;
    if (n == 4) return TypeAudio::pop4;
    if (n == 5) return TypeAudio::pop5;
    if (n <= 7) return TypeAudio::pop6;
    return TypeAudio::pop8;
}
} // namespace

MergeSelection::MergeSelection(GameBoard& board, LineSelection& s)
    : gameBoard(board), selection(s), selectionValidator(&s) {}

engine::Sequence MergeSelection::Execute() {
    if (!selectionValidator.IsValid()) {
        selection.Clear();
        co_return;
    }
    int sum = Rules::MergeSum(selection);
    newLevel = Rules::MergedLevel(sum);
    last = selection.GetLast();

    // Only the line goes here; the loops below still need the chain.
    selection.ClearLine();
    GameEvents<Events::SFXEventType>::Trigger(Events::SFXEventType::Merge);
    engine::Vec3 target = last->transform().position();
    for (auto& tile : selection.Selected)
        if (tile && last != tile.get())
            if (ICanMoveTo* mover = tile->Mover()) mover->MoveTo(target, 0.2f);
    // Added before the wait, so the points stand even if the last tile is gone after it.
    Score::Add(sum);
    co_await WaitForTileMovement(gameBoard);
    if (!last) { // the board went while the tiles slid together
        selection.Clear();
        co_return;
    }

    for (auto& tile : selection.Selected)
        if (tile && tile->bshowPpcIcon()) ++GameBoard::popPpcViewTimes;
    // Counted before LevelUp takes the last tile out: a chain of four plays pop4, while a count of
    // three would give pop2.
    int n = selection.Count();
    if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(popSound(n));

    LevelUp(last.get(), newLevel);

    GameEvents<Events::SFXEventType>::Trigger(Events::SFXEventType::Pop);
    GameEvents<Events::ChainSound>::Trigger({Events::ChainSound::Kind::Made, std::min(newLevel, Rules::TopLevel)});
    engine::Haptics::Vibrate(kMergeVibration);
    // A tile that levelled up has already left the chain, so this pops the ones that merged into
    // it.
    for (GameTile* tile : selection.Tiles()) tile->Pop();
    selection.Clear();
    co_await engine::Seconds(0.2);
}

void MergeSelection::LevelUp(GameTile* tile, int level) {
    ICanLevelUp* leveled = tile->Leveled();
    if (!leveled) return;
    ++GameBoard::StepNumber;
    // The tile is capped, but the tests below see the raw level: five 9s sum to 2560, which is
    // level 11.
    leveled->SetCurrentLevel(std::min(level, Rules::TopLevel));

    bool paid = false;
    if (tile->bshowPpcIcon() || GameBoard::popPpcViewTimes > 0) paid = PuzzleHooks::Current().MergePayout(*tile);
    selection.Remove(tile);

    if (GameBoard::StepNumber == 1) {
        PuzzleHooks::Current().FirstMerge();
        for (GameTile* t : gameBoard.GameTiles())
            t->SetClick(true); // guide boards unlock after their first merge
    }
    // Without a new highest level, neither the reached range nor the stage end is touched.
    if (level <= GameBoard::MaxReachedLevel) return;

    if (level < 10) {
        int T = StageCounter::Current();
        // Up to stage 3 the range is put back to 0 and 1, whatever level below 10 was made.
        if (T <= 3) {
            GameBoard::MaxReachedLevel = 1;
            GameBoard::MinReachedLevel = 0;
        } else {
            if (GameBoard::MaxReachedLevel < 9) GameBoard::MaxReachedLevel = level;
            // A first level 5 gives the range 4 to 5 in stage 6, and 3 to 5 in stage 12.
            if (T <= 9) {
                if (GameBoard::MaxReachedLevel >= 2) GameBoard::MinReachedLevel = GameBoard::MaxReachedLevel - 1;
            } else {
                GameBoard::MinReachedLevel = GameBoard::MaxReachedLevel >= 3 ? GameBoard::MaxReachedLevel - 2 : 0;
            }
        }
        return;
    }
    // Raised now or deferred, the end does not hold back the stage counter, which is stored right
    // below.
    if (!PuzzleHooks::Current().DeferStageEnd(paid, [](int index) { RaiseStageEnd(index); })) RaiseStageEnd(0);
    // The stage counts as won as soon as the level-10 tile exists.
    engine::PlayerPrefs::SetInt(StageCounter::kKey, StageCounter::Next());
    engine::PlayerPrefs::Save();
}

void MergeSelection::GameEnd(int index) { RaiseStageEnd(index); }

void MergeSelection::RaiseStageEnd(int) {
    GameEvents<Events::UIEventType>::Trigger(Events::UIEventType::GameWin);
    PuzzleHooks::Current().StageEndRaised();
}

} // namespace Tessaro::Hex::Operations
