/*
 * Fills the catalogue's grid from the manager's tiers and sends a chosen item on to a toast or a
 * popup. Showing rebuilds the items and hiding destroys them, so an item pointer is good only
 * while the grid stands. Both handlers therefore copy the tier, open the popup with the copy, and
 * only then close the catalogue and go back.
 */
#include "Ppc/listview/ExchangeScriptNew.h"

#include "Ppc/ExchangeTimeline.h"
#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/RequestOutbox.h"
#include "engine/ScrollRect.h"

void ExchangeScriptNew::SetActive(bool isActive) {
    const auto& tiers = PpcManager::Instance().getExchangeNews();
    ShowGrid(*this, addScript.get(), listUnit, rec.get(), isActive, tiers.size(), [&](ExchangeItemNew& item, size_t i) {
        item.OnRenderer(tiers[i], [this](engine::Image* image, int index) { getSpriteByIndex(image, index); });
    });
}

engine::GameObject* ExchangeScriptNew::firstItem() const {
    return listUnit.empty() || !listUnit.front() ? nullptr : listUnit.front()->gameObject();
}

void ExchangeScriptNew::getSpriteByIndex(engine::Image* image, int index) const {
    // An index outside the three cards leaves the image's sprite as it was.
    if (image && index >= 0 && size_t(index) < cards.size()) image->sprite = cards[size_t(index)];
}

void ExchangeScriptNew::doExchange(ExchangeItemNew* item) {
    // A balance equal to the price passes: only a smaller one stops at the toast.
    if (PpcManager::Instance().getPPC() < item->data.dollor) {
        toast_.Show(this, txtToast, "Insufficient amount");
        return;
    }
    auto* main = MainControll::MainControl();
    if (!main) return;
    ExchangeNew tier = item->data; // the items go with the catalogue
    main->showExchangePop(tier);
    main->closeExchangeNew1();
    main->goBack();
}

void ExchangeScriptNew::redeemExchange(ExchangeItemNew* item) {
    auto& ppc = PpcManager::Instance();
    std::string recordTime = ppc.getExchangeNewsTime(item->data);
    // Without a recorded time there is nothing to evaluate.
    if (recordTime.empty()) return;
    auto e = RequestOutbox::Host().EvaluateTier(item->data.index, recordTime);
    if (!e || e->status == ExchangeTimeline::Succeed) return; // nothing to count down
    auto* main = MainControll::MainControl();
    if (!main) return;
    ExchangeNew tier = item->data;
    main->showExchangeDownCountTimePop(tier);
    main->closeExchangeNew1();
    main->goBack();
}
