#include "Ppc/ui/Exchange.h"

#include "Ppc/listview/GiftCardRequest.h"
#include "Ppc/MainControll.h"
#include "Ppc/PanelContracts.h"
#include "Ppc/PpcManager.h"
#include "Ppc/listview/ExchangeChannels.h"
#include "engine/GameObject.h"

namespace ui {

ExchangeItemView ExchangeItem::view() const {
    return {type, mBg ? mBg->sprite : nullptr, mTxtBalace ? mTxtBalace->text : "", mTxtCoins ? mTxtCoins->text : ""};
}

void Exchange::showExchange() {
    // The pictures are read the first time the page shows, not with the screen.
    for (ExchangeItem* item : gameObject()->GetComponentsInChildren<ExchangeItem>(true))
        if (item->mBg && !item->mBg->sprite) item->mBg->sprite = ExchangeChannels::Picture(item->index);
    gameObject()->SetActive(true);
}

void Exchange::closeExchange() { gameObject()->SetActive(false); }

void Exchange::OnDisable() {
    // Hidden with its catalogue: the next opening shows the list first.
    gameObject()->SetActive(false);
    if (txtToast) txtToast->gameObject()->SetActive(false);
}

void Exchange::doExchange(ExchangeItem* item) {
    if (!item || !RequestGiftCard(this, toast_, txtToast, exchangePop, item->view())) return;
    closeExchange();
    if (auto* main = MainControll::MainControl()) main->goBack();
}

} // namespace ui
