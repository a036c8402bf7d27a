#include "Ppc/ui/Exchange.h"

#include "Ppc/MainControll.h"
#include "Ppc/PanelContracts.h"
#include "Ppc/PpcManager.h"
#include "engine/GameObject.h"

namespace ui {

ExchangeItemView ExchangeItem::view() const {
    return {type, mBg ? mBg->sprite : nullptr, mTxtBalace ? mTxtBalace->text : "", mTxtCoins ? mTxtCoins->text : ""};
}

void Exchange::showExchange() { gameObject()->SetActive(true); }

void Exchange::closeExchange() { gameObject()->SetActive(false); }

void Exchange::OnDisable() {
    // Hidden with its catalogue: the next opening shows the list first.
    gameObject()->SetActive(false);
    if (txtToast) txtToast->gameObject()->SetActive(false);
}

void Exchange::doExchange(ExchangeItem* item) {
    if (!item) return;
    auto& ppc = PpcManager::Instance();
    if (ppc.GetTotalGems() < ppc.exchangePpcBaseCoins) {
        toast_.Show(this, txtToast, "Insufficient gold coins !");
        return;
    }
    if (auto* pop = exchangePop ? exchangePop->GetComponent<IExchangePop>() : nullptr) pop->setExchangeItem(item->view());
    if (exchangePop) exchangePop->SetActive(true);
    closeExchange();
    if (auto* main = MainControll::MainControl()) main->goBack();
}

} // namespace ui
