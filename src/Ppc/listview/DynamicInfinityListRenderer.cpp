/*
 * Draws the rows of the general recycling list, either ledger lines or gift cards, and carries out
 * the choice of a card. A card row stores its channel name in type when drawn; view() later packs
 * that name with the shown picture and texts, and doExchange passes the pack on to the request.
 */
#include "Ppc/listview/DynamicInfinityListRenderer.h"

#include "Ppc/listview/GiftCardRequest.h"
#include "Ppc/MainControll.h"
#include "Ppc/PanelContracts.h"
#include "Ppc/PpcManager.h"
#include "Ppc/listview/ExchangeChannels.h"
#include "Ppc/listview/ListWords.h"
#include "engine/GameObject.h"

namespace listview {

void ItemRenderBanance::OnRenderer() {
    const auto& model = GetData<PpcCoinModel>();
    if (mTxtTime) mTxtTime->text = model.time;
    if (mTxtFrom) mTxtFrom->text = model.from;
    if (mTxtPpcCoins) {
        mTxtPpcCoins->text = model.ppcCoin;
        // Outgoing lines take debitColor whatever their unit; only incoming ones are split into
        // cash and coins.
        mTxtPpcCoins->color = model.debit() ? debitColor : ListWords::IsCash(model.ppcCoin) ? creditColor : coinColor;
    }
}

void ItemRender::OnRenderer() {
    const auto& card = GetData<Exchange>();
    if (mTxtBalace) mTxtBalace->text = ExchangeChannels::kBalanceText;
    if (mTxtCoins) mTxtCoins->text = ExchangeChannels::kCoinsText;
    if (auto channel = ExchangeChannels::ForNum(card.num)) {
        if (mBg) mBg->sprite = ExchangeChannels::Picture(card.num);
        type = channel->name;
    }
}

ExchangeItemView ItemRender::view() const {
    return {type, mBg ? mBg->sprite : nullptr, mTxtBalace ? mTxtBalace->text : "", mTxtCoins ? mTxtCoins->text : ""};
}

void DynamicInfinityListRenderer::doExchange(ItemRender* item) {
    // On false nothing more happens here, so the panel stays open.
    if (!RequestGiftCard(this, toast_, txtToast, exchangePop, item->view())) return;
    mHasInited = false;
    if (auto* main = MainControll::MainControl()) {
        main->closeExchangePanel();
        main->goBack();
    }
}

} // namespace listview
