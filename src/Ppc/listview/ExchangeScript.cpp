/*
 * Fills the gift-card grid and hands a chosen card on to the request popup. SetActive lets
 * ShowGrid rebuild the items, and each is rendered from the configured card at its own index.
 * doExchange then takes a snapshot of the chosen item through view() and closes the screen only if
 * RequestGiftCard accepted it.
 */
#include "Ppc/listview/ExchangeScript.h"

#include "Ppc/listview/GiftCardRequest.h"
#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/listview/ExchangeChannels.h"
#include "engine/ScrollRect.h"

namespace listview {

void ExchangeItem::OnRenderer(const Exchange& card, engine::SpritePtr picture) {
    data = card;
    if (mTxtBalace) mTxtBalace->text = ExchangeChannels::kBalanceText;
    if (mTxtCoins) mTxtCoins->text = ExchangeChannels::kCoinsText;
    if (mBg && picture) mBg->sprite = std::move(picture);
    // A num without a channel leaves `type` as it was.
    if (auto channel = ExchangeChannels::ForNum(card.num)) type = channel->name;
    const PpcManager& ppc = PpcManager::Instance();
    // A balance equal to exchangePpcBaseCoins already counts as enough, as in RequestGiftCard.
    showReach(ppc.GetTotalGems() >= ppc.exchangePpcBaseCoins);
    gameObject()->SetActive(true);
}

void ExchangeItem::OnRenderer(const Exchange& card) { OnRenderer(card, ExchangeChannels::Picture(card.num)); }

ExchangeItemView ExchangeItem::view() const {
    return {type, mBg ? mBg->sprite : nullptr, mTxtBalace ? mTxtBalace->text : "", mTxtCoins ? mTxtCoins->text : ""};
}

} // namespace listview

void ExchangeScript::SetActive(bool isActive) {
    const auto& cardsList = PpcManager::Instance().getExchanges();
    ShowGrid(*this, addScript.get(), listUnit, rec.get(), isActive, cardsList.size(), [&](listview::ExchangeItem& item, size_t i) {
        // With two pictures and three cards, the third card (i = 2) takes its picture from the
        // channel table.
        if (i < cards.size()) item.OnRenderer(cardsList[i], cards[i]);
        else item.OnRenderer(cardsList[i]);
    });
}

engine::GameObject* ExchangeScript::firstItem() const {
    return listUnit.empty() || !listUnit.front() ? nullptr : listUnit.front()->gameObject();
}

void ExchangeScript::doExchange(listview::ExchangeItem* item) {
    if (!RequestGiftCard(this, toast_, txtToast, exchangePop, item->view())) return;
    if (auto* main = MainControll::MainControl()) {
        main->closeExchangePanel();
        main->goBack();
    }
}
