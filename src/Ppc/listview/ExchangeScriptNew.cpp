#include "Ppc/listview/ExchangeScriptNew.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/util/UIUtil.h"
#include "engine/ScrollRect.h"

void ExchangeScriptNew::SetActive(bool isActive) {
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
    const auto& tiers = PpcManager::Instance().getExchangeNews();
    for (size_t i = 0; i < tiers.size() && i < listUnit.size(); ++i)
        if (listUnit[i]) listUnit[i]->OnRenderer(tiers[i], [this](engine::Image* image, int index) { getSpriteByIndex(image, index); });
    // Opened at the top of the list.
    if (auto* scroll = gameObject()->GetComponent<engine::ScrollRect>()) scroll->SetContentPosition({0, 0});
    else if (rec) rec->anchoredPosition = {0, 0};
    gameObject()->SetActive(true);
}

engine::GameObject* ExchangeScriptNew::firstItem() const {
    return listUnit.empty() || !listUnit.front() ? nullptr : listUnit.front()->gameObject();
}

void ExchangeScriptNew::getSpriteByIndex(engine::Image* image, int index) const {
    if (image && index >= 0 && size_t(index) < cards.size()) image->sprite = cards[size_t(index)];
}

void ExchangeScriptNew::doExchange(ExchangeItemNew* item) {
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
    if (recordTime.empty()) return;
    int days = UIUtil::getOffDaysCurTimeToFromTime(recordTime);
    int total = ppc.getExchangNewStatusTotalDays();
    if (days > total || (days == total && UIUtil::checkOverDay(recordTime))) return; // it has succeeded
    auto* main = MainControll::MainControl();
    if (!main) return;
    ExchangeNew tier = item->data;
    main->showExchangeDownCountTimePop(tier);
    main->closeExchangeNew1();
    main->goBack();
}
