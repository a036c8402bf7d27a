#pragma once
#include "Tessaro/Hex/PuzzleHooks.h"

namespace Tessaro::Hex {

// The puzzle's hooks into the cash layer and the novice guide: merge payouts, the score's
// coins, the stage end held back behind the guide or the cash popup, the end screen's reward,
// the guide's steps and masks on the teaching boards, banner pacing and the skip button's glow.
class HexCashHooks : public PuzzleHooks {
public:
    bool MergePayout(GameTile& tile) override;
    void FirstMerge() override;
    bool DeferStageEnd(bool paid, std::function<void(int)> stageEnd) override;
    void StageEndRaised() override;
    void Setup(HexGameMode& mode) override;
    void StageStart(HexGameMode& mode, int stage) override;
    void RulesReset(HexGameMode& mode) override;
    void ScriptedBoardBuilt(HexGameMode& mode, int stage) override;
    void Update(HexGameMode& mode) override;
    int ScoreAtStageStart() override;
    void Scored(int points) override;
    void EndScreenShown(GameOverUI& screen) override;
    void BannerPacingStarted() override;
    bool NewTileCarriesIcon() override;
    bool BoardTakesTouches() override;
    bool CashLayerOn() override;
    engine::Subscription HearCashSwitch(std::function<void(bool)> heard) override;

private:
    // The guide's highlight on the skip button, which teaches it on stage 4.
    static void ShowADButtonNoviceGuide(HexGameMode& mode);
    bool cashPopupOpened_ = false; // the last payout is showing in the cash popup
};

} // namespace Tessaro::Hex
