// The request popup of the real "Game" screen: addresses typed through the keyboard queue,
// submit and close tapped, the store, the ledger and a loopback feedback service checked.
#include "support/LoopbackServer.h"
#include "support/RewardScreenFixture.h"

#include "Ppc/PpcManager.h"
#include "Ppc/listview/ExchangeScriptNew.h"
#include "Ppc/ui/ExchangePop.h"
#include "Ppc/util/UIUtil.h"
#include "engine/Application.h"
#include "engine/DateTime.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>

using namespace engine;
using testing_support::LoopbackServer;
using testing_support::RewardScreenFixture;

namespace {

class EmailSubmission : public RewardScreenFixture {
protected:
    void SetUp() override {
        RewardScreenFixture::SetUp();
        World::AddService(Http::Poll);
        Clock::Set(DateTime::FromCivil(2024, 3, 1, 10, 0, 0));
        Settings::Set("resources", std::string(HEXMERGE_SOURCE_DIR) + "/resources");
        PlayerPrefs::SetInt("novice_guide", 10); // past the guide: nothing lifts over the screens
        PlayerPrefs::Save();
        server.routes().Post("/api/feedback", [this](const httplib::Request& req, httplib::Response& res) {
            if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
            std::lock_guard lock(mutex);
            bodies.push_back(req.body);
            res.status = replyStatus;
            res.set_content("{}", "application/json");
        });
        server.Start();
        Settings::Set(PpcManager::kFeedbackEndpointSetting, server.base());
    }
    void TearDown() override {
        Http::CancelAll();
        server.Stop();
        RewardScreenFixture::TearDown();
    }
    std::vector<nlohmann::json> received() {
        std::lock_guard lock(mutex);
        std::vector<nlohmann::json> out;
        for (auto& b : bodies) out.push_back(nlohmann::json::parse(b));
        return out;
    }
    void settleHttp() {
        ASSERT_TRUE(testing_support::PumpUntil([] { return Http::Pending() == 0; }, [this] { Frames(1); }));
        Frames(3);
    }
    GameObject* cashPop() const { return main()->exchangePopNew.get(); }
    GameObject* giftPop() const { return main()->exchangePop.get(); }
    void pressNamed(GameObject* under, const std::string& name) {
        GameObject* o = under->Find(name);
        ASSERT_NE(o, nullptr) << name;
        tap(o);
    }
    // A finger on the field, then the keyboard.
    void typeInto(GameObject* pop, const std::string& field, const std::string& text) {
        pressNamed(pop, field);
        Input::QueueText(text);
        Frames(1);
    }
    void key(Input::EditKey k) {
        Input::QueueEditKey(k);
        Frames(1);
    }
    std::string fieldText(GameObject* pop, const std::string& field) const {
        return pop->Find(field)->GetComponent<InputField>()->text();
    }
    std::string tip(GameObject* pop) const {
        GameObject* t = pop->Find("txtChEmailTips");
        return t->activeSelf() ? t->GetComponent<Text>()->text : "<hidden>";
    }
    void openCashTier(int tier) {
        pressNamed(main()->gameObject(), "Out_Panel/showExchangeNew1");
        auto* list = main()->exchangeNew1->Find("ScrollView")->GetComponent<ExchangeScriptNew>();
        tap(list->listUnit.at(size_t(tier))->gameObject()->Find("noRedeem/mBtn"));
        ASSERT_TRUE(shown(main()->exchangePopNew));
    }
    void openFirstGiftCard() {
        pressNamed(main()->gameObject(), "Out_Panel/showExchangePanel");
        GameObject* card = main()->exchangePanel->Find("ScrollView/Content/Grid")->children().at(0).get();
        tap(card->Find("mBtn"));
        ASSERT_TRUE(shown(main()->exchangePop));
    }
    void fillAndSubmit(GameObject* pop, const std::string& address, const std::string& confirm) {
        typeInto(pop, "inputFieldEmail", address);
        typeInto(pop, "inputFieldConfirmEmail", confirm);
        pressNamed(pop, "submitRedeem");
    }
    static float cash() { return PlayerPrefs::GetFloat("bm_PPC", 0); }

    LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::atomic<int> replyStatus = 200;
    std::atomic<int> delayMs = 0;
};

TEST_F(EmailSubmission, ACashTierIsStoredDebitedAndReportedOnceThoughSubmitIsTappedTwice) {
    load();
    setBalance(200);
    openCashTier(0);
    EXPECT_EQ(text(cashPop()->Find("txtPpc")->GetComponent<Text>()), "$200");
    EXPECT_FALSE(cashPop()->Find("txtCoins")->activeSelf());
    fillAndSubmit(cashPop(), "player.one@example.com", "player.one@example.com");
    const std::string stamped = UIUtil::getCurTime(); // the clock follows game time since 10:00:00
    EXPECT_EQ(stamped.rfind("2024/03/01 10:00:0", 0), 0u);
    EXPECT_TRUE(cashPop()->Find("txtExchangeTips")->activeSelf()) << "the saving line shows";
    EXPECT_EQ(tip(cashPop()), "<hidden>");
    pressNamed(cashPop(), "submitRedeem"); // during the save
    Run(ExchangePop::kSaveSeconds + 0.1);
    EXPECT_FALSE(shown(main()->exchangePopNew)) << "closes after the save";
    settleHttp();

    EXPECT_FLOAT_EQ(cash(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("k_exc_nw_recrd0"), stamped);
    EXPECT_EQ(PlayerPrefs::GetInt("k_exe_nw_recrd_tims_0"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("k_exc_order_indx"), "0");
    EXPECT_EQ(PlayerPrefs::GetString("k_uemail"), "player.one@example.com");
    EXPECT_EQ(PlayerPrefs::GetString("k_exchange_record"), stamped + "|PayPal $200");
    auto lines = ledger();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("|Exchange|$-200"), std::string::npos) << lines[0];
    auto records = received();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["subject"], "PpcExchangeRecord");
    EXPECT_EQ(records[0]["content"], "PpcExchangeRecord");
    EXPECT_EQ(records[0]["email"], "player.one@example.com");
    EXPECT_EQ(main()->recordCountPop, 0);

    // The catalogue now shows the tier as requested, and the top bar the new balance.
    pressNamed(main()->gameObject(), "Out_Panel/showExchangeNew1");
    auto* list = main()->exchangeNew1->Find("ScrollView")->GetComponent<ExchangeScriptNew>();
    GameObject* item = list->listUnit.at(0)->gameObject();
    EXPECT_TRUE(item->Find("redeem")->activeSelf());
    EXPECT_TRUE(item->Find("redeem/StateProcessing")->activeSelf());
    EXPECT_EQ(text(main()->ppcCount->txt), "$0");
}

TEST_F(EmailSubmission, TheBackKeyDuringTheSaveKeepsTheRequestAndFreesThePopup) {
    load();
    setBalance(500);
    openCashTier(0);
    fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
    Input::Queue(Input::EventKind::Back);
    Frames(1);
    EXPECT_FALSE(shown(main()->exchangePopNew));
    Run(1);
    EXPECT_FLOAT_EQ(cash(), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("k_exe_nw_recrd_tims_0"), 1);
    // The same popup takes the next tier.
    openCashTier(1);
    fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
    Run(ExchangePop::kSaveSeconds + 0.1);
    EXPECT_FLOAT_EQ(cash(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("k_exc_order_indx"), "0-1");
    EXPECT_EQ(ledger().size(), 2u);
}

TEST_F(EmailSubmission, AGiftCardTakesTheCoinPriceAndSaysSo) {
    load();
    setCoins(295500);
    openFirstGiftCard();
    EXPECT_TRUE(giftPop()->Find("txtCoins")->activeSelf());
    EXPECT_EQ(text(giftPop()->Find("txtCoins")->GetComponent<Text>()), "295500");
    fillAndSubmit(giftPop(), "gift@example.org", "gift@example.org");
    const std::string stamped = UIUtil::getCurTime();
    Run(ExchangePop::kSaveSeconds + 0.1);
    settleHttp();
    EXPECT_FALSE(shown(main()->exchangePop));
    EXPECT_EQ(PlayerPrefs::GetInt("totCore"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("k_exchange_record"), stamped + "|Amazon $100");
    EXPECT_EQ(PlayerPrefs::GetString("k_uemail"), "gift@example.org");
    EXPECT_EQ(PlayerPrefs::GetString("k_exc_order_indx"), "") << "no cash tier is stamped";
    auto lines = ledger();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("|Exchange|-295500"), std::string::npos) << lines[0];
    auto records = received();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["subject"], "CoinsExchangeRecord");
    EXPECT_EQ(records[0]["content"], "CoinsExchangeRecord");
}

TEST_F(EmailSubmission, EachCheckShowsItsTipInOrderAndStoresNothing) {
    struct Case {
        const char* what;
        std::string address, confirm;
        float balance;
        const char* tip;
    } cases[] = {
        {"both empty", "", "", 200, "Email cannot be empty."},
        {"confirmation empty", "a@b.co", "", 200, "Confirm Email cannot be empty."},
        {"address malformed, confirmation too", "ab", "cd", 200, "The Email format is incorrect."},
        {"confirmation with a capital first", "abc@example.com", "Abc@example.com", 200,
         "The Confirm Email format is incorrect."},
        {"two different addresses", "abc@example.com", "abd@example.com", 200, "The two emails are inconsistent."},
        {"surrounding spaces", " abc@example.com ", " abc@example.com ", 200, "The Email format is incorrect."},
        {"the balance fell meanwhile", "abc@example.com", "abc@example.com", 199.99f, "Insufficient Paypal !"},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setBalance(200);
        openCashTier(0);
        setBalance(c.balance);
        fillAndSubmit(cashPop(), c.address, c.confirm);
        EXPECT_EQ(tip(cashPop()), c.tip);
        Run(0.5);
        EXPECT_TRUE(shown(main()->exchangePopNew)) << "stays open to be mended";
        EXPECT_FALSE(cashPop()->Find("txtExchangeTips")->activeSelf());
        EXPECT_FLOAT_EQ(cash(), c.balance);
        EXPECT_FALSE(PlayerPrefs::HasKey("k_uemail"));
        EXPECT_FALSE(PlayerPrefs::HasKey("k_exchange_record"));
        EXPECT_FALSE(PlayerPrefs::HasKey("k_exc_nw_recrd0"));
        pressNamed(cashPop(), "closePop");
        EXPECT_FALSE(shown(main()->exchangePopNew));
    }
    // A gift card without the coins.
    setCoins(295500);
    openFirstGiftCard();
    setCoins(295499);
    fillAndSubmit(giftPop(), "abc@example.com", "abc@example.com");
    EXPECT_EQ(tip(giftPop()), "Insufficient gold coins !");
    EXPECT_EQ(PlayerPrefs::GetInt("totCore"), 295499);
    settleHttp();
    EXPECT_TRUE(received().empty());
    EXPECT_TRUE(ledger().empty());
    // A fresh opening clears the fields and the tip.
    pressNamed(giftPop(), "closePop");
    setCoins(295500);
    openFirstGiftCard();
    EXPECT_EQ(fieldText(giftPop(), "inputFieldEmail"), "");
    EXPECT_EQ(tip(giftPop()), "<hidden>");
}

TEST_F(EmailSubmission, TheDebitDoesNotWaitForACounterOnScreen) {
    load();
    setBalance(250);
    openCashTier(0);
    // The cash counter and its box leave the screen (as with the cash switch off).
    main()->ppcCount->gameObject()->parent()->SetActive(false);
    fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
    Run(ExchangePop::kSaveSeconds + 0.1);
    EXPECT_FLOAT_EQ(cash(), 50);
    EXPECT_EQ(PlayerPrefs::GetInt("k_exe_nw_recrd_tims_0"), 1);
    ASSERT_EQ(ledger().size(), 1u);
    main()->ppcCount->gameObject()->parent()->SetActive(true);
    Frames(2);
    EXPECT_EQ(text(main()->ppcCount->txt), "$50") << "shown as stored once it is back";
}

TEST_F(EmailSubmission, AFeedbackServiceDownSlowOrFailingChangesNothingForThePlayer) {
    struct Case {
        const char* what;
        bool down;
        int delay, status;
        size_t arrives;
    } cases[] = {{"down", true, 0, 200, 0}, {"slow", false, 1500, 200, 1}, {"server error", false, 0, 500, 1}};
    load();
    float balance = 1000;
    int tier = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard lock(mutex);
            bodies.clear();
        }
        Settings::Set(PpcManager::kFeedbackEndpointSetting, c.down ? LoopbackServer::ClosedBase() : server.base());
        delayMs = c.delay;
        replyStatus = c.status;
        setBalance(balance);
        size_t linesBefore = ledger().size();
        openCashTier(tier);
        float dollars = 200.0f + 100.0f * float(tier);
        fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
        Run(ExchangePop::kSaveSeconds + 0.1);
        EXPECT_FALSE(shown(main()->exchangePopNew)) << "the popup does not wait for the service";
        EXPECT_FLOAT_EQ(cash(), balance - dollars);
        settleHttp();
        Run(2);
        EXPECT_EQ(received().size(), c.arrives) << "sent once, never again";
        EXPECT_FLOAT_EQ(cash(), balance - dollars);
        EXPECT_EQ(ledger().size(), linesBefore + 1);
        EXPECT_EQ(PlayerPrefs::GetInt("k_exe_nw_recrd_tims_" + std::to_string(tier)), 1);
        balance -= dollars;
        ++tier;
    }
}

TEST_F(EmailSubmission, TheAddressFieldsEditAsAKeyboardDoes) {
    load();
    setBalance(200);
    openCashTier(0);
    GameObject* pop = cashPop();
    auto* email = pop->Find("inputFieldEmail")->GetComponent<InputField>();
    auto* confirm = pop->Find("inputFieldConfirmEmail")->GetComponent<InputField>();
    EXPECT_TRUE(pop->Find("inputFieldEmail/Placeholder")->activeSelf());
    Input::QueueText("lost");
    Frames(1);
    EXPECT_EQ(email->text(), "") << "nothing is typed before a field is tapped";

    typeInto(pop, "inputFieldEmail", "h\u00E9llo");
    EXPECT_TRUE(email->isFocused());
    EXPECT_FALSE(pop->Find("inputFieldEmail/Placeholder")->activeSelf());
    EXPECT_TRUE(pop->Find("inputFieldEmail/Caret")->activeSelf());
    key(Input::EditKey::Backspace);
    EXPECT_EQ(email->text(), "h\u00E9ll");
    key(Input::EditKey::Left);
    key(Input::EditKey::Left);
    key(Input::EditKey::Backspace); // takes the two-byte letter whole
    EXPECT_EQ(email->text(), "hll");
    key(Input::EditKey::Home);
    Input::QueueText("x");
    Frames(1);
    EXPECT_EQ(email->text(), "xhll");
    key(Input::EditKey::Delete);
    EXPECT_EQ(email->text(), "xll");
    key(Input::EditKey::End);
    Application::SetClipboard("@a.co\n");
    key(Input::EditKey::Paste);
    EXPECT_EQ(email->text(), "xll@a.co") << "a paste keeps to one line";
    EXPECT_EQ(InputField::Named("inputFieldEmail"), email) << "readable by name";

    // Tapping the other field moves the keyboard there.
    typeInto(pop, "inputFieldConfirmEmail", "y");
    EXPECT_FALSE(email->isFocused());
    EXPECT_EQ(confirm->text(), "y");
    EXPECT_EQ(email->text(), "xll@a.co");
    // A tap on the popup's shade lets the keyboard go.
    PointerDown({360, 60});
    Frames(1);
    PointerUp({360, 60});
    Frames(1);
    EXPECT_EQ(InputField::Focused(), nullptr);
    Input::QueueText("z");
    Frames(1);
    EXPECT_EQ(confirm->text(), "y");

    // The clear buttons.
    pressNamed(pop, "delFirstEmail");
    EXPECT_EQ(email->text(), "");
    EXPECT_EQ(confirm->text(), "y");
    pressNamed(pop, "delConfirmEmail");
    EXPECT_EQ(confirm->text(), "");

    // At most 100 characters, however they are typed.
    typeInto(pop, "inputFieldEmail", std::string(120, 'a'));
    EXPECT_EQ(email->text().size(), 100u);
    pressNamed(pop, "closePop");
    EXPECT_EQ(InputField::Focused(), nullptr) << "a hidden field is not focused";
}

TEST_F(EmailSubmission, TheRequestAndItsDebitReachTheFileInOneCommit) {
    // What another reader of the store file sees is what a restart after a kill would see.
    auto onDisk = [&](const std::string& key) {
        std::string out;
        testing_support::RunCommand("sqlite3 " + dir->file("prefs.sqlite") + " \"SELECT COUNT(*) FROM prefs WHERE key='" +
                                        key + "'\"",
                                    out);
        return out.empty() ? std::string("?") : out.substr(0, out.find('\n'));
    };
    setBalance(300);
    ASSERT_EQ(onDisk("bm_PPC"), "1");
    auto& ppc = PpcManager::Instance();
    ExchangeNew tier = ppc.getExchangeNews().at(0);
    size_t lines = ledger().size();
    {
        PpcManager::StoreTransaction transaction;
        ppc.saveExchangeRecord("PayPal", "$200");
        ppc.saveUseEmail("abc@example.com");
        ppc.saveExchangeNewsTime(tier);
        EXPECT_EQ(onDisk("k_uemail"), "0");
        ppc.savePPC(-200, PPCCoinFrom::Exchange);
        EXPECT_EQ(onDisk("k_uemail"), "0");
        EXPECT_EQ(onDisk("k_exc_nw_recrd0"), "0");
        EXPECT_EQ(ledger().size(), lines) << "the ledger line follows the commit";
    }
    EXPECT_EQ(onDisk("k_uemail"), "1");
    EXPECT_EQ(onDisk("k_exc_nw_recrd0"), "1");
    EXPECT_EQ(onDisk("k_exchange_record"), "1");
    EXPECT_FLOAT_EQ(cash(), 100);
    EXPECT_EQ(ledger().size(), lines + 1);
}

} // namespace
