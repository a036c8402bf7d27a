#include "Ppc/ui/ExchangePop.h"

#include "Ppc/ExchangeType.h"
#include "Ppc/MainControll.h"
#include "engine/Format.h"
#include "engine/GameObject.h"

void ExchangePop::initPaypalExchangeItem(const ExchangeNew& tier) {
    exchangeNew = tier;
    type = ToString(ExchangeType::PayPal);
    if (txtPpc) txtPpc->text = "$" + engine::Format::Shortest(tier.dollor);
    if (imgBg) imgBg->gameObject()->SetActive(false);
    if (imgPaypalBg) imgPaypalBg->gameObject()->SetActive(true);
    init(false);
}

void ExchangePop::setExchangeItem(const ExchangeItemView& item) {
    exchangeNew.reset();
    type = item.type;
    if (imgBg) {
        imgBg->sprite = item.picture;
        imgBg->gameObject()->SetActive(true);
    }
    if (imgPaypalBg) imgPaypalBg->gameObject()->SetActive(false);
    if (txtPpc) txtPpc->text = item.balance;
    if (txtCoins) txtCoins->text = item.coins;
    init(true);
}

void ExchangePop::init(bool showCoinActive) {
    if (txtCoins) txtCoins->gameObject()->SetActive(showCoinActive);
}

void ExchangePop::close() {
    isSubmit = false;
    gameObject()->SetActive(false);
    if (auto* main = MainControll::MainControl()) main->controllerProfileRedeem();
}
