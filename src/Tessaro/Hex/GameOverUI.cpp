/*
 * Fills the end screen in two steps: a win is recorded when the outcome arrives, and showing the
 * screen later picks the panel from that record and the reward from the cash layer. Each reward
 * path hides the other reward's object first, then gives its popup an amount and a listener that
 * finishes the collection.
 */
#include "Tessaro/Hex/GameOverUI.h"

#include "Ppc/MainControll.h"
#include "Ppc/NoviceGuideManage.h"
#include "Ppc/PpcManager.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"
#include "engine/GameObject.h"
#include "engine/Random.h"

#include <memory>

namespace Tessaro::Hex {
namespace {
std::shared_ptr<MainControll::CoinsAnimFinish> endScreenFinish(bool isPpc, float value) {
    return MainControll::CoinsAnimFinish::Make(MainControll::MainControl(), isPpc, value, nullptr,
                                               PPCCoinFrom::RewardContinuousConsumption);
}
} // namespace

void GameOverUI::SetOutcome(Events::UIEventType outcome) {
    if (outcome == Events::UIEventType::GameWin) won_ = true;
}

void GameOverUI::showGameOver() {
    // HexCashHooks::DeferStageEnd sets this flag so that a closing cash popup raises the stage
    // end. The end screen is up now, so the request is dropped.
    if (MainControll* main = MainControll::MainControl()) main->bShowGameEnd = false;
    if (winPanel) winPanel->SetActive(won_);
    if (losePanel) losePanel->SetActive(!won_);
    auto& manager = PpcManager::Instance();
    if (manager.cashLayerOn()) showPpcReward();
    else showCoinReward();
}

void GameOverUI::showPpcReward() {
    if (CoinOverUI) CoinOverUI->SetActive(false);
    if (!PpcOverUI) return;
    PpcOverUI->SetActive(true);
    auto* popup = PpcOverUI->GetComponent<PpcPop>();
    if (!popup) return;
    popup->setPpcs(PpcManager::Instance().getPpcRule(), PPCCoinFrom::RewardContinuousConsumption);
    // The listener's value is read back from the popup, so this has to stay after setPpcs.
    popup->registICollectListener(endScreenFinish(true, popup->getPpC()));
    auto& ppc = PpcManager::Instance();
    NoviceGuideManage* guide = NoviceGuideManage::MainControl();
    // The guide joins in only at step 2 while that step's state is still unset. The size test
    // guards entry 1, which must be aimed at this popup before showNext(1) uses it.
    if (guide && guide->guideList.size() > 1 && ppc.getNoviceGuide() == 2 && !ppc.getNoviceGuideState()) {
        guide->guideList[1].go = PpcOverUI->Find("Panel/GameObject");
        guide->showNext(1);
    }
}

void GameOverUI::showCoinReward() {
    if (PpcOverUI) PpcOverUI->SetActive(false);
    if (!CoinOverUI) return;
    CoinOverUI->SetActive(true);
    auto* popup = CoinOverUI->GetComponent<CoinsPop>();
    if (!popup) return;
    // Range leaves out its upper bound, hence the + 1: Range(100, 999) gives 998 at the most.
    int coins = engine::Random::Range(kCoinsMin, kCoinsMax + 1);
    popup->registICollectListener(endScreenFinish(false, float(coins)));
    popup->setCoins(coins, PPCCoinFrom::RewardContinuousConsumption);
    popup->setCoinsBtnCollect(true);
}

void GameOverUI::Close() {
    if (winPanel) winPanel->SetActive(false);
    if (losePanel) losePanel->SetActive(false);
    if (PpcOverUI) PpcOverUI->SetActive(false);
}

} // namespace Tessaro::Hex
