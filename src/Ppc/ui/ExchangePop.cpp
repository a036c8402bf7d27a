#include "Ppc/ui/ExchangePop.h"

#include "Ppc/ExchangeType.h"
#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/RedemptionRecord.h"
#include "Ppc/RequestOutbox.h"
#include "Ppc/util/UIUtil.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <cmath>

using engine::GameObject;

namespace {
void show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

const char* mailboxTip(UIUtil::MailboxFault fault) {
    switch (fault) {
    case UIUtil::MailboxFault::TooLong: return "The Email is too long.";
    case UIUtil::MailboxFault::LocalTooLong: return "The part before @ is too long.";
    case UIUtil::MailboxFault::Quoted: return "The Email cannot contain quotes.";
    case UIUtil::MailboxFault::None: break;
    }
    return nullptr;
}
} // namespace

bool ExchangePop::isCash() const { return type == ToString(ExchangeType::PayPal); }

std::string ExchangePop::address() const { return inputFieldEmail ? inputFieldEmail->text() : ""; }

std::string ExchangePop::confirmation() const { return inputFieldConfirmEmail ? inputFieldConfirmEmail->text() : ""; }

void ExchangePop::initPaypalExchangeItem(const ExchangeNew& tier) {
    exchangeNew = tier;
    type = ToString(ExchangeType::PayPal);
    if (txtPpc) txtPpc->text = std::string("$").append(engine::Format::Shortest(tier.dollor));
    show(imgBg.get(), false);
    show(imgPaypalBg.get(), true);
    init(false);
}

void ExchangePop::setExchangeItem(const ExchangeItemView& item) {
    exchangeNew.reset();
    type = item.type;
    if (imgBg) {
        imgBg->sprite = item.picture;
        show(imgBg.get(), true);
    }
    show(imgPaypalBg.get(), false);
    if (txtPpc) txtPpc->text = item.balance;
    if (txtCoins) txtCoins->text = item.coins;
    init(true);
}

void ExchangePop::init(bool showCoinActive) {
    if (inputFieldEmail) inputFieldEmail->SetText("");
    if (inputFieldConfirmEmail) inputFieldConfirmEmail->SetText("");
    hideTips();
    show(txtExchangeTips.get(), false);
    show(txtCoins.get(), showCoinActive);
    // Nothing may say Sending where nothing will be sent.
    const bool service = !FeedbackService::Url().empty();
    if (txtExchangeTips) txtExchangeTips->text = service ? kSendingTip : kSavingTip;
    if (txtNoServiceTips) txtNoServiceTips->text = kNoServiceTip;
    show(txtNoServiceTips.get(), !service);
}

void ExchangePop::delFirstEmail() {
    if (inputFieldEmail) inputFieldEmail->SetText("");
}

void ExchangePop::delConfirmEmail() {
    if (inputFieldConfirmEmail) inputFieldConfirmEmail->SetText("");
}

void ExchangePop::hideTips() {
    if (!txtChEmailTips) return;
    txtChEmailTips->text.clear();
    show(txtChEmailTips.get(), false);
}

void ExchangePop::showEmailTips(const std::string& tips) {
    if (!txtChEmailTips) return;
    txtChEmailTips->text = tips;
    show(txtChEmailTips.get(), true);
}

bool ExchangePop::checkEmailFormat(const std::string& email) { return UIUtil::IsEmail(email); }

bool ExchangePop::checkEmail() {
    // The raw texts: a space or a capital the player typed is theirs to see and mend.
    const std::string email = address(), confirm = confirmation();
    const char* tip = nullptr;
    if (email.empty()) tip = "Email cannot be empty.";
    else if (confirm.empty()) tip = "Confirm Email cannot be empty.";
    else if (!checkEmailFormat(email)) tip = "The Email format is incorrect.";
    else if (!checkEmailFormat(confirm)) tip = "The Confirm Email format is incorrect.";
    else if (email != confirm) tip = "The two emails are inconsistent.";
    // Equal from here, so the address speaks for both. The pattern alone lets through what no
    // mailbox takes.
    else tip = mailboxTip(UIUtil::EmailMailboxFault(email));
    if (tip) {
        showEmailTips(tip);
        return false;
    }
    hideTips();
    return true;
}

void ExchangePop::submitRedeem() {
    // A tap while the request is being saved changes nothing: the balance may already be debited.
    if (type.empty() || isSubmit) return; // never filled: there is nothing to request
    auto& ppc = PpcManager::Instance();
    if (isCash()) {
        if (!exchangeNew || ppc.getPPC() < std::trunc(exchangeNew->dollor)) {
            showEmailTips("Insufficient Paypal !");
            return;
        }
    } else if (ppc.GetTotalGems() < ppc.exchangePpcBaseCoins) {
        showEmailTips("Insufficient gold coins !");
        return;
    }
    if (!checkEmail()) return;
    isSubmit = true;
    StartSequence(saveExchangeRecord());
}

bool ExchangePop::store(const std::string& email) {
    auto& ppc = PpcManager::Instance();
    RedemptionRecord request;
    request.requestId = RequestOutbox::NewId();
    request.cash = isCash();
    request.requestedAt = UIUtil::getCurTime();
    if (isCash()) {
        request.tier = exchangeNew->index;
        request.dollars = exchangeNew->dollor;
    } else {
        request.channel = type;
        request.coins = ppc.exchangePpcBaseCoins;
    }
    auto body = request.Body(email);
    if (!body) return false;
    // The request, its debit and its place in the outbox are one commit: a kill leaves all or
    // none, and the debit never depends on whether a balance counter is on screen.
    bool added = false;
    bool saved = ppc.CommitAtOnce([&] {
        int record = ppc.countExchaneRecords();
        added = RequestOutbox::Add({request.requestId, record, request.tier, *body, false});
        if (!added) return;
        ppc.saveExchangeRecord(type, txtPpc ? txtPpc->text : "");
        ppc.saveUseEmail(email);
        if (isCash()) {
            ppc.saveExchangeNewsTime(*exchangeNew);
            ppc.savePPC(-exchangeNew->dollor, PPCCoinFrom::Exchange);
        } else {
            ppc.AddGems(-ppc.exchangePpcBaseCoins, PPCCoinFrom::Exchange);
        }
    });
    return added && saved;
}

engine::Sequence ExchangePop::saveExchangeRecord() {
    show(txtNoServiceTips.get(), false);
    show(txtExchangeTips.get(), true);
    if (!store(address())) {
        // Nothing was kept and nothing goes out: the popup stays for another try.
        show(txtExchangeTips.get(), false);
        showEmailTips(kNotSavedTip);
        isSubmit = false;
        co_return;
    }
    // Only now that the request is in the store; carried from after the word that it is saved,
    // so that what the service answers is said after it. The outbox lives on when the popup goes.
    RequestOutbox::Host().Resume(kSaveSeconds);
    co_await engine::Seconds(kSaveSeconds);
    close();
    if (auto* main = MainControll::MainControl()) main->showGameTip(kSavedTip);
}

void ExchangePop::close() {
    isSubmit = false;
    gameObject()->SetActive(false);
    if (auto* main = MainControll::MainControl()) main->controllerProfileRedeem();
}
