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
    if (auto channel = ExchangeChannels::ForNum(card.num)) type = channel->name;
    gameObject()->SetActive(true);
}

void ExchangeItem::OnRenderer(const Exchange& card) { OnRenderer(card, ExchangeChannels::Picture(card.num)); }

ExchangeItemView ExchangeItem::view() const {
    return {type, mBg ? mBg->sprite : nullptr, mTxtBalace ? mTxtBalace->text : "", mTxtCoins ? mTxtCoins->text : ""};
}

} // namespace listview

void ExchangeScript::SetActive(bool isActive) {
    if (!isActive) {
        if (addScript) addScript->destroyAll();
        listUnit.clear();
        gameObject()->SetActive(false);
        return;
    }
    if (!addScript) return;
    addScript->destroyAll();
    addScript->CreateTable();
    listUnit = addScript->listUnit;
    const auto& cardsList = PpcManager::Instance().getExchanges();
    for (size_t i = 0; i < cardsList.size() && i < listUnit.size(); ++i)
        if (listUnit[i]) {
            if (i < cards.size()) listUnit[i]->OnRenderer(cardsList[i], cards[i]);
            else listUnit[i]->OnRenderer(cardsList[i]);
        }
    if (auto* scroll = gameObject()->GetComponent<engine::ScrollRect>()) scroll->SetContentPosition({0, 0});
    else if (rec) rec->anchoredPosition = {0, 0};
    gameObject()->SetActive(true);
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
