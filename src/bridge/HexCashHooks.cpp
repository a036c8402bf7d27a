#include "bridge/HexCashHooks.h"

#include "bridge/EndScreenReward.h"
#include "Ppc/MainControll.h"
#include "Ppc/NoviceGuideManage.h"
#include "Ppc/PpcManager.h"
#include "Ppc/ui/UpdataTotelLevel.h"
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/HexGameMode.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>

namespace Tessaro::Hex {
namespace {
// The guide is at the cash-popup step; `shown`: its highlight is already up.
bool atCashPopupStep(bool shown) {
    auto& ppc = PpcManager::Instance();
    return ppc.getNoviceGuide() == int(NoviceGuideType::GuidePpcBtn2) && ppc.getNoviceGuideState() == shown;
}
} // namespace

bool HexCashHooks::MergePayout(GameTile& tile) {
    if (tile.bshowPpcIcon()) GameBoard::showPpcIconNum = std::max(0, GameBoard::showPpcIconNum - 1);
    MainControll* main = MainControll::MainControl();
    cashPopupOpened_ = false;
    if (PpcManager::Instance().cashLayerOn()) {
        float amount = PpcManager::Instance().getPpcLadderRule().resultPpc;
        if (GameBoard::popPpcViewTimes >= 2) amount *= 2;
        if (main) {
            main->showPpc(PPCCoinFrom::RewardContinuousConsumption, amount, nullptr);
            cashPopupOpened_ = main->ppcPop && main->ppcPop->activeInHierarchy();
        }
        // The guide points at the popup only when there is one to point at.
        if (cashPopupOpened_ && atCashPopupStep(false)) {
            PpcManager::Instance().saveNoviceGuideState(true);
            if (auto* guide = NoviceGuideManage::MainControl()) guide->showNext(1);
        }
    } else if (main) {
        main->showCoins(PPCCoinFrom::RewardContinuousConsumption, engine::Random::Range(100, 1000), nullptr);
    }
    tile.SetIconVisible(false);
    GameBoard::popPpcViewTimes = 0;
    return true;
}

void HexCashHooks::FirstMerge() {
    if (MainControll* main = MainControll::MainControl()) main->ClocseMask();
}

bool HexCashHooks::DeferStageEnd(bool paid, std::function<void(int)> stageEnd) {
    auto* guide = NoviceGuideManage::MainControl();
    if (guide && atCashPopupStep(true)) {
        guide->callback = std::move(stageEnd);
        return true;
    }
    // Only the cash popup raises the end when it closes; a coin payout lets it through now.
    MainControll* main = MainControll::MainControl();
    if (paid && cashPopupOpened_ && main) {
        main->bShowGameEnd = true;
        return true;
    }
    return false;
}

void HexCashHooks::StageEndRaised() {
    if (MainControll* main = MainControll::MainControl()) main->bShowGameEnd = false;
}

void HexCashHooks::Setup(HexGameMode& mode) {
    mode.checkPpC();
    auto& ppc = PpcManager::Instance();
    if (auto* guide = NoviceGuideManage::MainControl()) guide->HasNoviceGuide();
    int g = ppc.getNoviceGuide();
    if (ppc.getTotelLevel() != 4) {
        // A guide left half-way on an earlier visit is not resumed: it ends here.
        if (g == 1) ppc.saveNoviceGuide(int(NoviceGuideType::GuidePpcBtn2), false);
        else if (g >= 2) ppc.saveNoviceGuide(100, false);
    }
    mode.StartSequence(mode.registerAsListener());
}

void HexCashHooks::StageStart(HexGameMode& mode, int stage) {
    auto& ppc = PpcManager::Instance();
    if (PpcManager::Instance().cashLayerOn()) ppc.HasVideo(); // asked so the plugin starts loading one
    if (MainControll* main = MainControll::MainControl()) main->bShowGameEnd = false;
    cashPopupOpened_ = false;
    if (stage != 4 && ppc.getNoviceGuide() == 1) ppc.saveNoviceGuide(int(NoviceGuideType::GuidePpcBtn2), false);
    // The stage label, and the banner it renews every few stages.
    if (mode.CustomsPass)
        if (auto* label = mode.CustomsPass->gameObject()->GetComponent<UpdataTotelLevel>()) label->updataLevel();
}

void HexCashHooks::RulesReset(HexGameMode& mode) { mode.SetADButtonEffects(false); }

void HexCashHooks::ScriptedBoardBuilt(HexGameMode& mode, int stage) {
    if (stage <= 1) {
        mode.ShowMask(1);
    } else if (stage == 2 || stage == 3) {
        auto* guide = NoviceGuideManage::MainControl();
        if (!guide || !guide->HasNoviceGuide()) {
            mode.ShowMask(stage);
        } else {
            // The mask waits for the guide to close; it hands back the stage number.
            engine::Ref<HexGameMode> to(&mode);
            guide->callback = [to](int index) {
                if (to) to->ShowMask(index);
            };
        }
    } else if (stage == 4) {
        mode.SetADButtonEffects(true);
        ShowADButtonNoviceGuide(mode);
    }
}

void HexCashHooks::ShowADButtonNoviceGuide(HexGameMode& mode) {
    MainControll* main = MainControll::MainControl();
    if (!main || !mode.ADButton) return;
    main->ShowHightLight(mode.ADButton.get(), true);
    if (main->NoviceGuideMaskBtn) main->NoviceGuideMaskBtn->SetActive(false);
}

void HexCashHooks::Update(HexGameMode& mode) {
    if (engine::Time::time > mode.nextFire && mode.isShowYYD && PpcManager::Instance().cashLayerOn()) {
        mode.nextFire = engine::Time::time + mode.fireRate;
        auto& ppc = PpcManager::Instance();
        ppc.closeBanner();
        ppc.ShowBanner();
    }
    mode.ADButtonEffects(true);
}

int HexCashHooks::ScoreAtStageStart() { return PpcManager::Instance().GetTotalGems(); }

void HexCashHooks::Scored(int points) {
    PpcManager::Instance().AddGems(points, PPCCoinFrom::RewardContinuousConsumption);
}

void HexCashHooks::EndScreenShown(GameOverUI& screen) { bridge::ShowEndScreenReward(screen); }

void HexCashHooks::BannerPacingStarted() {
    auto& ppc = PpcManager::Instance();
    ppc.EventPpHomePageImpression();
    ppc.closeBanner();
    ppc.ShowBanner(); // none while ads are skipped or the build is a white bag
}

bool HexCashHooks::NewTileCarriesIcon() {
    // Icons come only after a stage's first merge: one on every tile of that refill, then
    // one chance in nine, while fewer than the board's limit show.
    if (!PpcManager::Instance().cashLayerOn() || GameBoard::showPpcIconNum >= GameBoard::showPpcIconMaxNum) return false;
    if (GameBoard::StepNumber == 1) return true;
    return GameBoard::StepNumber >= 2 && engine::Random::Range(1, 10) == 5;
}

bool HexCashHooks::BoardTakesTouches() {
    MainControll* main = MainControll::MainControl();
    return !main || main->panels.Count() == 0;
}

bool HexCashHooks::CashLayerOn() { return PpcManager::Instance().cashLayerOn(); }

engine::Subscription HexCashHooks::HearCashSwitch(std::function<void(bool)> heard) {
    struct Relay : IIsOpenListener {
        std::function<void(bool)> heard;
        void refreshIsOpen(bool isOpen) override { heard(isOpen); }
    };
    auto relay = std::make_shared<Relay>();
    relay->heard = std::move(heard);
    auto listening = std::make_shared<engine::Subscription>(PpcManager::Instance().subscribeIsOpen(relay.get()));
    return engine::Subscription([relay, listening] { listening->reset(); });
}

} // namespace Tessaro::Hex
