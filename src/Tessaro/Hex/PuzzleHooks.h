#pragma once
#include "engine/Event.h"

#include <functional>

namespace Tessaro::Hex {

class GameOverUI;
class GameTile;
class HexGameMode;

// Where the puzzle reaches the cash layer and the novice guide. The puzzle plays on
// its own with these do-nothing answers; the bridge (src/bridge/) installs its own.
class PuzzleHooks {
public:
    virtual ~PuzzleHooks() = default;

    // A merge whose tile carries the ppc icon, or that collected icons: true when it paid.
    virtual bool MergePayout(GameTile& /*tile*/) { return false; }
    // The first merge of a stage (the guide masks close).
    virtual void FirstMerge() {}
    // A level-10 tile: true when the stage end waits for the guide or a popup instead of
    // being raised now; `stageEnd` raises it later.
    virtual bool DeferStageEnd(bool /*paid*/, std::function<void(int)> /*stageEnd*/) { return false; }
    // The stage end has been raised.
    virtual void StageEndRaised() {}
    // The game mode has built its chain, test and turn queue.
    virtual void Setup(HexGameMode& /*mode*/) {}
    // Before the board of stage T is built, once its rules are reset, and after a
    // scripted board is built.
    virtual void StageStart(HexGameMode& /*mode*/, int /*stage*/) {}
    virtual void RulesReset(HexGameMode& /*mode*/) {}
    virtual void ScriptedBoardBuilt(HexGameMode& /*mode*/, int /*stage*/) {}
    // Every frame of the game mode.
    virtual void Update(HexGameMode& /*mode*/) {}
    // The score a stage starts from (the coin balance), and a merge's points (coins to credit).
    virtual int ScoreAtStageStart() { return 0; }
    virtual void Scored(int /*points*/) {}
    // The end screen is up with its win or lose panel: its reward shows.
    virtual void EndScreenShown(GameOverUI& /*screen*/) {}
    // The banner pacing has started (the cash layer shows): the first banner goes up.
    virtual void BannerPacingStarted() {}
    // Whether a tile the refill makes carries the ppc icon (the board counts it).
    virtual bool NewTileCarriesIcon() { return false; }
    // False while something above the board (a popup) must be answered first.
    virtual bool BoardTakesTouches() { return true; }
    // The cash switch: whether the cash layer shows now, and its changes for as long as the
    // subscription lives.
    virtual bool CashLayerOn() { return false; }
    virtual engine::Subscription HearCashSwitch(std::function<void(bool)> /*heard*/) { return {}; }

    static PuzzleHooks& Current();
    // Installs the hooks in use (none: back to the do-nothing ones).
    static void Install(PuzzleHooks* hooks);
};

} // namespace Tessaro::Hex
