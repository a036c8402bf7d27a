/*
 * Shows one of the end screen's two reward panels, hides the other, and gives the popup its amount
 * plus a listener carrying the same amount for the collect. The cash layer switch picks the panel.
 * A missing panel or popup component ends the work early without an error.
 */
#include "bridge/EndScreenReward.h"

#include "Ppc/MainControll.h"
#include "Ppc/NoviceGuideManage.h"
#include "Ppc/PpcManager.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"
#include "Tessaro/Hex/GameOverUI.h"
#include "engine/GameObject.h"
#include "engine/Random.h"

#include <memory>

using Tessaro::Hex::GameOverUI;

namespace bridge {
namespace {
std::shared_ptr<MainControll::CoinsAnimFinish> endScreenFinish(bool isPpc, float value) {
    return MainControll::CoinsAnimFinish::Make(MainControll::MainControl(), isPpc, value, nullptr,
                                               PPCCoinFrom::RewardContinuousConsumption);
}

void showPpcReward(GameOverUI& screen) {
    if (screen.CoinOverUI) screen.CoinOverUI->SetActive(false);
    if (!screen.PpcOverUI) return;
    screen.PpcOverUI->SetActive(true);
    auto* popup = screen.PpcOverUI->GetComponent<PpcPop>();
    if (!popup) return;
    popup->setPpcs(PpcManager::Instance().getPpcRule(), PPCCoinFrom::RewardContinuousConsumption);
    // The listener's amount is read back from the popup, so setPpcs must run first.
    popup->registICollectListener(endScreenFinish(true, popup->getPpC()));
    auto& ppc = PpcManager::Instance();
    NoviceGuideManage* guide = NoviceGuideManage::MainControl();
    // The size check guards entry 1, which is aimed at this panel before showNext displays it.
    // This happens only at guide step 2 while its state is still false.
    if (guide && guide->guideList.size() > 1 && ppc.getNoviceGuide() == 2 && !ppc.getNoviceGuideState()) {
        guide->guideList[1].go = screen.PpcOverUI->FindOrReport("Panel/GameObject");
        guide->showNext(1);
    }
}

void showCoinReward(GameOverUI& screen) {
    if (screen.PpcOverUI) screen.PpcOverUI->SetActive(false);
    if (!screen.CoinOverUI) return;
    screen.CoinOverUI->SetActive(true);
    auto* popup = screen.CoinOverUI->GetComponent<CoinsPop>();
    if (!popup) return;
    // Range leaves out its upper bound; the + 1 lets kCoinsMax itself be drawn.
    int coins = engine::Random::Range(GameOverUI::kCoinsMin, GameOverUI::kCoinsMax + 1);
    popup->registICollectListener(endScreenFinish(false, float(coins)));
    popup->setCoins(coins, PPCCoinFrom::RewardContinuousConsumption);
    popup->setCoinsBtnCollect(true);
}
} // namespace

void ShowEndScreenReward(GameOverUI& screen) {
    // A merge payout may have set this so that its closing cash popup raises the stage end; it is
    // cleared before another popup opens here.
    if (MainControll* main = MainControll::MainControl()) main->bShowGameEnd = false;
    if (PpcManager::Instance().cashLayerOn()) showPpcReward(screen);
    else showCoinReward(screen);
}

} // namespace bridge
