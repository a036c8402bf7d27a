#pragma once
#include "Ppc/PanelContracts.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/InputField.h"
#include "engine/Ref.h"

#include <optional>
#include <string>

// The request popup a catalogue hands a chosen item to: the amount, the payout address typed
// twice and checked, then on submit the request stored, the balance debited and the feedback
// service told. One class serves the cash-tier popup and the gift-card popup.
class ExchangePop : public engine::Component, public IExchangePop {
public:
    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Image> imgPaypalBg;
    engine::Ref<engine::Text> txtPpc;
    engine::Ref<engine::Text> txtCoins;
    engine::Ref<engine::Text> txtChEmailTips;
    engine::Ref<engine::Text> txtExchangeTips;
    engine::Ref<engine::Text> txtNoServiceTips; // shown before Submit while no service is set
    engine::Ref<engine::InputField> inputFieldEmail;
    engine::Ref<engine::InputField> inputFieldConfirmEmail;
    std::string type;
    std::optional<ExchangeNew> exchangeNew;
    bool isSubmit = false;

    static constexpr float kSaveSeconds = 0.2f;
    // The tip when the store refused the request: nothing was debited or sent.
    static constexpr const char* kNotSavedTip = "Your request could not be saved; nothing was taken. Please try again.";
    // The toast once the request is in the store: the popup itself is gone by then.
    static constexpr const char* kSavedTip = "Request saved. See it in Requests.";
    static constexpr const char* kSendingTip = "Sending your request...";
    static constexpr const char* kSavingTip = "Saving your request...";
    static constexpr const char* kNoServiceTip = "Requests are kept on this phone until a payout service is set.";

    void initPaypalExchangeItem(const ExchangeNew& tier) override;
    void setExchangeItem(const ExchangeItemView& item) override;
    void init(bool showCoinActive);
    void delFirstEmail();
    void delConfirmEmail();
    void submitRedeem();
    void closePop() { close(); }
    void close();
    bool checkEmail();
    static bool checkEmailFormat(const std::string& email);
    void showEmailTips(const std::string& tips);
    engine::Sequence saveExchangeRecord();

    // Hidden by any means (the back key too), the save's wait ends with it: the next filling
    // starts free.
    void OnDisable() override { isSubmit = false; }

private:
    bool isCash() const;
    std::string address() const;
    std::string confirmation() const;
    void hideTips();
    // Commits the request with its debit and its feedback record; false when the store refused.
    bool store(const std::string& email);
};
