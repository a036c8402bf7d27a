// The request popup of the real "Game" screen: addresses typed through the keyboard queue,
// submit and close tapped, the store, the ledger and a loopback feedback service checked.
#include "support/LoopbackServer.h"
#include "support/RewardScreenFixture.h"
#include "support/SmallDisk.h"

#include "Ppc/DeskAnswer.h"
#include "Ppc/FeedbackPost.h"
#include "Ppc/InstallIdentity.h"
#include "Ppc/PpcManager.h"
#include "Ppc/RequestOutbox.h"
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
#include "engine/Signing.h"
#include "engine/World.h"

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <mutex>

using namespace engine;
using testing_support::LoopbackServer;
using testing_support::RewardScreenFixture;
using testing_support::SmallDisk;
using testing_support::TempDir;

namespace {
// The requests the service has not taken yet, refused ones included: those it took stay in the
// store, to ask the desk what became of them.
std::vector<RequestOutbox::Request> notTaken() {
    // Works on a copy read from the store at this moment, so erasing entries from it leaves the
    // outbox as it is.
    auto all = RequestOutbox::Stored();
    std::erase_if(all, [](const RequestOutbox::Request& r) { return r.desk != RequestOutbox::Desk::NotTaken; });
    return all;
}

// Puts a loopback service behind the real screens. Its handlers run on the server's thread, so
// posts, bodies, reads and the two callbacks are guarded by mutex, while the numbers that steer
// the answers are atomic. Tests wait by pumping frames, because the frames are what carry
// transfers forward.
class EmailSubmission : public RewardScreenFixture {
protected:
    void SetUp() override {
        RewardScreenFixture::SetUp();
        prepare();
        // The pattern also matches /api/feedback2 and /api/feedback3, the targets of the redirect
        // test, so one handler records the first post and the redirected one.
        server.routes().Post(R"(/api/feedback\d*)", [this](const httplib::Request& req, httplib::Response& res) {
            // Sleeps before taking the lock, so a slow answer does not block the test thread when
            // it asks what has arrived.
            if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
            std::lock_guard lock(mutex);
            // Decided before the post is recorded, so that the record can say how it was answered.
            // With failFirst at 3, posts one to three get 503 and the fourth is taken.
            bool failing = failFirst > 0;
            if (failing) --failFirst;
            // Filled by position: the order has to follow the members of Post.
            posts.push_back({req.get_header_value("Idempotency-Key"), req.body, failing, req.path,
                             req.get_header_value(InstallIdentity::kIdHeader),
                             req.get_header_value(InstallIdentity::kTimestampHeader),
                             req.get_header_value(InstallIdentity::kSignatureHeader)});
            if (failing) {
                res.status = 503;
                return;
            }
            // From here the body counts as arrived, even if replyStatus is an error such as 422 or
            // 500. Just the 503 answers from failFirst stay out of bodies.
            bodies.push_back(req.body);
            res.status = replyStatus;
            res.set_content("{}", "application/json");
            // Comes last so that it can replace the status, headers and content set above. The
            // lock is held during the call, so the callback must not lock mutex itself.
            if (answer) answer(req, res);
        });
        // The desk's status read: what `read` answers, else nothing known.
        server.routes().Get(R"(/api/requests/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            // matches[1] is the request id captured from the path; it takes the place of the
            // Idempotency-Key. A status read has no body, hence the empty string.
            reads.push_back({req.matches[1], "", false, req.path, req.get_header_value(InstallIdentity::kIdHeader),
                             req.get_header_value(InstallIdentity::kTimestampHeader),
                             req.get_header_value(InstallIdentity::kSignatureHeader)});
            if (read) read(req, res);
            else res.status = 404;
        });
        server.Start();
        Settings::Set(FeedbackService::kEndpointSetting, server.base());
    }
    // The world as this file's tests start it, on whatever store is open.
    void prepare() {
        // Ties the transfers to the world's frames, so that Frames and Run move posts and their
        // answers along.
        World::AddService(Http::Poll);
        Clock::Set(DateTime::FromCivil(2024, 3, 1, 10, 0, 0));
        Settings::Set("resources", std::string(HEXMERGE_SOURCE_DIR) + "/resources");
        PlayerPrefs::SetInt("novice_guide", 10); // past the guide: nothing lifts over the screens
        PlayerPrefs::Save();
    }
    // The data folder as a kill would leave it: only what reached the files (the store's
    // shared-memory index is rebuilt by the next opening).
    std::string diskImage(const std::string& name = "image") {
        // The copy goes to imageDir, outside the folder being walked, so the iteration does not
        // meet its own output. It also outlives the restart that moves the fixture to a new
        // folder.
        std::string image = imageDir.file(name);
        // A later image under the same name replaces the earlier one; without this, files left
        // from the first could mix with the second, and copy_file would fail on those that exist.
        std::filesystem::remove_all(image);
        std::filesystem::create_directories(image);
        for (auto& e : std::filesystem::recursive_directory_iterator(dir->path())) {
            auto to = image / std::filesystem::relative(e.path(), dir->path());
            // The iterator visits a folder before its contents, so the target folder exists when
            // its files are copied. The store's -wal file is copied along, because committed data
            // may still be there and not yet in the main file.
            if (e.is_directory()) std::filesystem::create_directories(to);
            else if (e.path().string().ends_with("-shm") == false) std::filesystem::copy_file(e.path(), to);
        }
        return image;
    }
    // A new process state on a new folder holding `image`: the start after a kill.
    void restartFrom(const std::string& image) {
        // Transfers of the old state are dropped first, so that none of them completes into the
        // new one.
        Http::CancelAll();
        // The base class is called by name on purpose: the overrides here would also stop the
        // server, whereas a restarted game must meet the same service, with its record of earlier
        // posts intact.
        RewardScreenFixture::TearDown();
        RewardScreenFixture::SetUp();
        // The base setup has opened a store of its own. It has to be closed before its files are
        // overwritten, or the open connection would go on working with the old contents.
        PlayerPrefs::Close();
        std::filesystem::copy(image, dir->path(), std::filesystem::copy_options::recursive |
                                                      std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(PlayerPrefs::Open(dir->file("prefs.sqlite")));
        // Also puts the clock back to 10:00:00 and writes novice_guide again, so time does not run
        // on from the moment of the kill.
        prepare();
        Settings::Set(FeedbackService::kEndpointSetting, server.base());
    }
    bool delivered() {
        // Waits for requests to leave the NotTaken state. A refused request stays in that state,
        // so this can't turn true for one. An empty outbox counts as delivered at once, so a test
        // must have submitted something first.
        return testing_support::PumpUntil([] { return notTaken().empty(); }, [this] { Frames(1); });
    }
    void TearDown() override {
        // Transfers are cancelled while the server and the screens still exist; neither should
        // vanish under a running one.
        Http::CancelAll();
        server.Stop();
        RewardScreenFixture::TearDown();
    }
    std::vector<nlohmann::json> received() {
        // Locked for the parsing alone. The caller gets parsed copies and can look at them while
        // the server's thread goes on adding bodies.
        std::lock_guard lock(mutex);
        std::vector<nlohmann::json> out;
        for (auto& b : bodies) out.push_back(nlohmann::json::parse(b));
        return out;
    }
    void settleHttp() {
        ASSERT_TRUE(testing_support::PumpUntil([] { return Http::Pending() == 0; }, [this] { Frames(1); }));
        // A few more frames after the last transfer has ended, so that the screens can act on its
        // answer before a test reads them.
        Frames(3);
    }
    // Cash tiers and gift cards have a popup each, with the same child names in both. That is why
    // the helpers below take the popup as an argument.
    GameObject* cashPop() const { return main()->exchangePopNew.get(); }
    GameObject* giftPop() const { return main()->exchangePop.get(); }
    void pressNamed(GameObject* under, const std::string& name) {
        GameObject* o = under->Find(name);
        // A missing object fails by name and skips the tap, which would otherwise work on a null
        // pointer. The calling test goes on from there.
        ASSERT_NE(o, nullptr) << name;
        tap(o);
    }
    // A finger on the field, then the keyboard.
    void typeInto(GameObject* pop, const std::string& field, const std::string& text) {
        pressNamed(pop, field);
        // Queued text goes to the field that has focus when the frame runs. So the tap comes
        // first, and a frame has to follow before the text can be read.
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
        // A tip that is switched off may still hold the text of an earlier one, so it is reported
        // as hidden and its text is not looked at.
        return t->activeSelf() ? t->GetComponent<Text>()->text : "<hidden>";
    }
    // Tiers count from 0 and cost $200, $300, $400 and so on. Tests that want a shortfall at
    // submit lower the balance after this returns, since the popup has to open first.
    void openCashTier(int tier) {
        pressNamed(main()->gameObject(), "Out_Panel/showExchangeNew1");
        auto* list = main()->exchangeNew1->Find("ScrollView")->GetComponent<ExchangeScriptNew>();
        tap(list->listUnit.at(size_t(tier))->gameObject()->Find("noRedeem/mBtn"));
        ASSERT_TRUE(shown(main()->exchangePopNew));
    }
    void openFirstGiftCard() {
        pressNamed(main()->gameObject(), "Out_Panel/showExchangePanel");
        // The first child of the grid is the Amazon $100 card at 295500 coins, which the gift card
        // tests below rely on.
        GameObject* card = main()->exchangePanel->Find("ScrollView/Content/Grid")->children().at(0).get();
        tap(card->Find("mBtn"));
        ASSERT_TRUE(shown(main()->exchangePop));
    }
    void fillAndSubmit(GameObject* pop, const std::string& address, const std::string& confirm) {
        typeInto(pop, "inputFieldEmail", address);
        typeInto(pop, "inputFieldConfirmEmail", confirm);
        // Returns right after the tap, with the save still showing. Callers run on for
        // kSaveSeconds or pump until the popup has closed.
        pressNamed(pop, "submitRedeem");
    }
    // Reads the stored balance, not the label in the top bar, which can lag behind it.
    static float cash() { return PlayerPrefs::GetFloat("bm_PPC", 0); }

    // One request as the service saw it, used for posts and for status reads alike.
    struct Post {
        std::string key; // its Idempotency-Key
        std::string body;
        bool failed;     // answered 503
        // The parts the signature covers besides the body. Tests rebuild the signed text from them
        // as they arrived.
        std::string path, install, timestamp, signature;
    };
    std::vector<Post> postsSoFar() {
        // Copies the list under the lock, so the result is a snapshot. Calling it while holding
        // mutex would deadlock.
        std::lock_guard lock(mutex);
        return posts;
    }

    LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> bodies; // of the posts taken (not failed)
    std::vector<Post> posts;         // every post, in order
    std::atomic<int> failFirst = 0;  // this many posts are answered 503 first
    // The status for posts that failFirst lets through; a callback in answer can still replace it.
    std::atomic<int> replyStatus = 200;
    std::atomic<int> delayMs = 0;
    // Replaces the answer of a post taken (under the lock, on the server's thread).
    std::function<void(const httplib::Request&, httplib::Response&)> answer;
    std::vector<Post> reads; // the desk's status reads (key: the request id asked about)
    // Set and called under the lock, like answer. While it is unset, a status read gets 404.
    std::function<void(const httplib::Request&, httplib::Response&)> read;
    TempDir imageDir;
};

// Follows one request through its stages: debited and saving, popup closed with the saved message,
// delivered, then shown as processing in the catalogue.
TEST_F(EmailSubmission, ACashTierIsStoredDebitedAndReportedOnceThoughSubmitIsTappedTwice) {
    load();
    setBalance(200);
    openCashTier(0);
    EXPECT_EQ(text(cashPop()->Find("txtPpc")->GetComponent<Text>()), "$200");
    EXPECT_FALSE(cashPop()->Find("txtCoins")->activeSelf());
    fillAndSubmit(cashPop(), "player.one@example.com", "player.one@example.com");
    // Read before further frames are run, because the clock moves with them and the value must
    // equal the stamp stored at submit.
    const std::string stamped = UIUtil::getCurTime(); // the clock follows game time since 10:00:00
    EXPECT_EQ(stamped.rfind("2024/03/01 10:00:0", 0), 0u);
    EXPECT_TRUE(cashPop()->Find("txtExchangeTips")->activeSelf()) << "the saving line shows";
    EXPECT_EQ(tip(cashPop()), "<hidden>");
    // The balance is already 0 here. A second tap that ran the checks again would show the
    // shortfall tip, and one that skipped them would debit twice.
    pressNamed(cashPop(), "submitRedeem"); // during the save
    EXPECT_EQ(tip(cashPop()), "<hidden>") << "the debit already made is no shortfall";
    EXPECT_FALSE(shown(main()->GameTip)) << "nothing is said before the request is in";
    // Read the frame the save ends: the service's own answer is told from the frame after.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !shown(main()->exchangePopNew); }, [this] { Frames(1); }))
        << "closes after the save";
    EXPECT_TRUE(shown(main()->GameTip)) << "and says it was saved";
    EXPECT_EQ(text(main()->GameTip->Find("TipText")->GetComponent<Text>()), ExchangePop::kSavedTip);
    ASSERT_TRUE(delivered());
    settleHttp();

    EXPECT_FLOAT_EQ(cash(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("k_exc_nw_recrd0"), stamped);
    EXPECT_EQ(PlayerPrefs::GetInt("k_exe_nw_recrd_tims_0"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("k_exc_order_indx"), "0");
    EXPECT_EQ(PlayerPrefs::GetString("k_uemail"), "player.one@example.com");
    // A list entry is the stamp, a bar and the reward. Comparing the whole value shows that the
    // second tap added no entry.
    EXPECT_EQ(PlayerPrefs::GetString("k_exchange_record"), stamped + "|PayPal $200");
    auto lines = ledger();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("|Exchange|$-200"), std::string::npos) << lines[0];
    auto records = received();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["subject"], "PpcExchangeRecord");
    EXPECT_EQ(records[0]["content"], "PpcExchangeRecord");
    EXPECT_EQ(records[0]["email"], "player.one@example.com");
    EXPECT_EQ(main()->panels.Count(), 0);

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
    // Enough for both tiers: 500 - 200 = 300 after the first, 300 - 300 = 0 after the second.
    setBalance(500);
    openCashTier(0);
    fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
    // The debit was made at submit, before this key. Closing the popup early must neither undo it
    // nor leave the popup stuck in its saving state for the next tier.
    Input::Queue(Input::EventKind::Back);
    Frames(1);
    EXPECT_FALSE(shown(main()->exchangePopNew));
    Run(1);
    EXPECT_FLOAT_EQ(cash(), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("k_exe_nw_recrd_tims_0"), 1);
    // The same popup takes the next tier.
    openCashTier(1);
    fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
    // A tenth of a second beyond the save time, so that the frame ending the save has run.
    Run(ExchangePop::kSaveSeconds + 0.1);
    EXPECT_FLOAT_EQ(cash(), 0);
    // The order list joins tier numbers with dashes, in the order of the requests: tier 0, then
    // tier 1.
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
    // Stops at the frame in which the popup closes. The message about delivery may replace the
    // saved one soon after, so the text has to be read at this point.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !shown(main()->exchangePop); }, [this] { Frames(1); }));
    EXPECT_EQ(text(main()->GameTip->Find("TipText")->GetComponent<Text>()), ExchangePop::kSavedTip);
    ASSERT_TRUE(delivered());
    settleHttp();
    EXPECT_FALSE(shown(main()->exchangePop));
    EXPECT_EQ(PlayerPrefs::GetInt("totCore"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("k_exchange_record"), stamped + "|Amazon $100");
    EXPECT_EQ(PlayerPrefs::GetString("k_uemail"), "gift@example.org");
    EXPECT_EQ(PlayerPrefs::GetString("k_exc_order_indx"), "") << "no cash tier is stamped";
    auto lines = ledger();
    ASSERT_EQ(lines.size(), 1u);
    // Coins are written without the dollar sign that a cash debit has: -295500 here, $-200 there.
    EXPECT_NE(lines[0].find("|Exchange|-295500"), std::string::npos) << lines[0];
    auto records = received();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["subject"], "CoinsExchangeRecord");
    EXPECT_EQ(records[0]["content"], "CoinsExchangeRecord");
}

TEST_F(EmailSubmission, EachCheckShowsItsTipInOrderAndStoresNothing) {
    // 64 letters, the at sign, 186 letters and .com make 64 + 1 + 186 + 4 = 255 octets. The part
    // before the at sign is exactly 64, so the tip shown comes from the total length.
    const std::string long255 = std::string(64, 'a') + "@" + std::string(186, 'b') + ".com";
    const std::string local65 = std::string(65, 'a') + "@example.com";
    std::string wideLocal65 = "a", emoji995 = "\"";
    // 31 letters of two octets each. With the a in front and bc behind, the local part is 1 + 62 +
    // 2 = 65 octets but 34 characters, so a limit counted in characters would let it pass.
    for (int i = 0; i < 31; ++i) wideLocal65 += "\u00EB";
    wideLocal65 += "bc@example.com";
    // 247 emoji of four octets make 988. The opening quote adds 1 and the closing quote with @a.co
    // adds 6, which gives 995.
    for (int i = 0; i < 247; ++i) emoji995 += "\U0001F600";
    emoji995 += "\"@a.co";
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
        {"255 octets twice", long255, long255, 200, "The Email is too long."},
        {"995 octets: 247 emoji quoted", emoji995, emoji995, 200, "The Email is too long."},
        {"65 octets before the at sign", local65, local65, 200, "The part before @ is too long."},
        {"65 octets in 34 characters before the at sign", wideLocal65, wideLocal65, 200,
         "The part before @ is too long."},
        {"a quoted space", "\"john doe\"@example.com", "\"john doe\"@example.com", 200,
         "The Email cannot contain quotes."},
        {"a quoted right-to-left override", "\"\u202Emoc.x\"@example.com", "\"\u202Emoc.x\"@example.com", 200,
         "The Email cannot contain quotes."},
        // The length and quote rules come after the five.
        {"too long, and a different confirmation", long255, "abc@example.com", 200, "The two emails are inconsistent."},
        {"a malformed confirmation of a quoted address", "\"a b\"@example.com", "Abc@example.com", 200,
         "The Confirm Email format is incorrect."},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The popup is opened with 200 in the balance and the row's own balance is set afterwards.
        // So 199.99 is met by the check at submit and not by the one who opens the catalogue.
        setBalance(200);
        openCashTier(0);
        setBalance(c.balance);
        fillAndSubmit(cashPop(), c.address, c.confirm);
        EXPECT_EQ(tip(cashPop()), c.tip);
        Run(0.5);
        EXPECT_TRUE(shown(main()->exchangePopNew)) << "stays open to be mended";
        EXPECT_FALSE(cashPop()->Find("txtExchangeTips")->activeSelf());
        // The balance must still be the row's own. Together with the missing keys below, this
        // shows that a refused address leaves no part of a redemption behind.
        EXPECT_FLOAT_EQ(cash(), c.balance);
        EXPECT_FALSE(PlayerPrefs::HasKey("k_uemail"));
        EXPECT_FALSE(PlayerPrefs::HasKey("k_exchange_record"));
        EXPECT_FALSE(PlayerPrefs::HasKey("k_exc_nw_recrd0"));
        // The popup stays open after a tip, so it is closed here before the next row opens it
        // again.
        pressNamed(cashPop(), "closePop");
        EXPECT_FALSE(shown(main()->exchangePopNew));
    }
    // A gift card without the coins.
    setCoins(295500);
    openFirstGiftCard();
    // One coin less than the price, changed after the popup has opened, as in the cash case above.
    setCoins(295499);
    fillAndSubmit(giftPop(), "abc@example.com", "abc@example.com");
    EXPECT_EQ(tip(giftPop()), "Insufficient gold coins !");
    EXPECT_EQ(PlayerPrefs::GetInt("totCore"), 295499);
    // The address the pattern alone lets through, on a card the coins cover.
    pressNamed(giftPop(), "closePop");
    setCoins(295500);
    openFirstGiftCard();
    fillAndSubmit(giftPop(), emoji995, emoji995);
    EXPECT_EQ(tip(giftPop()), "The Email is too long.");
    Run(0.5);
    EXPECT_EQ(PlayerPrefs::GetInt("totCore"), 295500);
    EXPECT_FALSE(PlayerPrefs::HasKey("k_uemail"));
    // Checks the outbox as well as the service: a request stored by one of the rows would
    // otherwise just go out later.
    EXPECT_TRUE(notTaken().empty());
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
    // The tier costs 200, so 50 must be left in the store even while the counter is off the
    // screen.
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
    // Frames for the counter to draw itself again. The debit was made without it, so it has to
    // pick up the stored value.
    Frames(2);
    EXPECT_EQ(text(main()->ppcCount->txt), "$50") << "shown as stored once it is back";
}

TEST_F(EmailSubmission, AFeedbackServiceDownSlowOrFailingChangesNothingForThePlayer) {
    struct Case {
        const char* what;
        bool down;
        int delay, status;
        // How many bodies the service records: none at a closed port, and one for the 500 as well,
        // since the handler keeps the body before it answers.
        size_t arrives;
        bool kept; // still in the outbox for its next try
    } cases[] = {{"down", true, 0, 200, 0, true}, {"slow", false, 1500, 200, 1, false},
                 {"server error", false, 0, 500, 1, true}};
    Settings::Set(RequestOutbox::kRetrySetting, "3600"); // the first try only, here
    load();
    // Carried from case to case in one store: 1000 - 200 = 800, then 800 - 300 = 500, then 500 -
    // 400 = 100. Each case takes the next tier, because the one before is already requested.
    float balance = 1000;
    int tier = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard lock(mutex);
            bodies.clear();
        }
        Settings::Set(FeedbackService::kEndpointSetting, c.down ? LoopbackServer::ClosedBase() : server.base());
        delayMs = c.delay;
        replyStatus = c.status;
        setBalance(balance);
        // Counted after the balance is set, so the one line more at the end can only be this
        // redemption's.
        size_t linesBefore = ledger().size();
        openCashTier(tier);
        float dollars = 200.0f + 100.0f * float(tier);
        fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
        Run(ExchangePop::kSaveSeconds + 0.1);
        EXPECT_FALSE(shown(main()->exchangePopNew)) << "the popup does not wait for the service";
        EXPECT_FLOAT_EQ(cash(), balance - dollars);
        settleHttp();
        // Two seconds of play, far below the 3600 of the retry setting, so a second post in this
        // time would be one too many.
        Run(2);
        EXPECT_EQ(received().size(), c.arrives) << "sent once, until its next try";
        auto outbox = notTaken();
        // The last waiting request belongs to this case if its record is the tier just asked for.
        // It must not be marked refused either, as a refused request is not sent again.
        EXPECT_EQ(!outbox.empty() && !outbox.back().refused && outbox.back().record == tier, c.kept);
        if (c.kept) PlayerPrefs::DeleteKey(RequestOutbox::KEY_OUTBOX); // the next case starts with none waiting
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
    // No field has focus yet, so this text has nowhere to go. It must not turn up in a field that
    // is tapped later.
    Input::QueueText("lost");
    Frames(1);
    EXPECT_EQ(email->text(), "") << "nothing is typed before a field is tapped";

    typeInto(pop, "inputFieldEmail", "h\u00E9llo");
    EXPECT_TRUE(email->isFocused());
    EXPECT_FALSE(pop->Find("inputFieldEmail/Placeholder")->activeSelf());
    EXPECT_TRUE(pop->Find("inputFieldEmail/Caret")->activeSelf());
    key(Input::EditKey::Backspace);
    EXPECT_EQ(email->text(), "h\u00E9ll");
    // From the end of the four letters, two steps left put the caret behind the accented one, and
    // Backspace removes that: hll remains.
    key(Input::EditKey::Left);
    key(Input::EditKey::Left);
    key(Input::EditKey::Backspace); // takes the two-byte letter whole
    EXPECT_EQ(email->text(), "hll");
    key(Input::EditKey::Home);
    Input::QueueText("x");
    Frames(1);
    EXPECT_EQ(email->text(), "xhll");
    // The caret stands behind the x just typed, and Delete takes the letter after it: xhll becomes
    // xll.
    key(Input::EditKey::Delete);
    EXPECT_EQ(email->text(), "xll");
    key(Input::EditKey::End);
    // The line break at the end of the clipboard must be dropped, because an address field holds
    // one line.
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
    // Press and release fall into separate frames, so that the screen sees a whole tap.
    Frames(1);
    PointerUp({360, 60});
    Frames(1);
    EXPECT_EQ(InputField::Focused(), nullptr);
    Input::QueueText("z");
    Frames(1);
    EXPECT_EQ(confirm->text(), "y");

    // The clear buttons.
    pressNamed(pop, "delFirstEmail");
    // Each button clears its own field and leaves the other as it is, which is why both texts are
    // checked after the first press.
    EXPECT_EQ(email->text(), "");
    EXPECT_EQ(confirm->text(), "y");
    pressNamed(pop, "delConfirmEmail");
    EXPECT_EQ(confirm->text(), "");

    // Longer than any address, it stays whole: it is refused at submit, never cut to fit.
    typeInto(pop, "inputFieldEmail", std::string(300, 'a'));
    EXPECT_EQ(email->text().size(), 300u);
    pressNamed(pop, "closePop");
    EXPECT_EQ(InputField::Focused(), nullptr) << "a hidden field is not focused";
}

TEST_F(EmailSubmission, TheRequestAndItsDebitReachTheFileInOneCommit) {
    // What another reader of the store file sees is what a restart after a kill would see.
    auto onDisk = [&](const std::string& key) {
        // Asks through a separate sqlite3 process, which sees committed rows only. The game's own
        // reads could already show values that are not committed. Gives 1 if the key is in the
        // file, 0 if not, and a question mark if nothing was printed.
        std::string out;
        testing_support::RunCommand("sqlite3 " + dir->file("prefs.sqlite") + " \"SELECT COUNT(*) FROM prefs WHERE key='" +
                                        key + "'\"",
                                    out);
        return out.empty() ? std::string("?") : out.substr(0, out.find('\n'));
    };
    setBalance(300);
    // Shows that the helper does see committed rows, so that the 0 answers below mean not yet
    // committed and not a wrong path.
    ASSERT_EQ(onDisk("bm_PPC"), "1");
    auto& ppc = PpcManager::Instance();
    ExchangeNew tier = ppc.getExchangeNews().at(0);
    size_t lines = ledger().size();
    // The saves inside the block are held back and reach the file together when it ends. A kill in
    // between therefore finds either the whole redemption or none of it.
    const bool saved = ppc.CommitAtOnce([&] {
        ppc.saveExchangeRecord("PayPal", "$200");
        ppc.saveUseEmail("abc@example.com");
        ppc.saveExchangeNewsTime(tier);
        EXPECT_EQ(onDisk("k_uemail"), "0");
        ppc.savePPC(-200, PPCCoinFrom::Exchange);
        // Asked again after the debit: savePPC, too, must not commit by itself while the block is
        // running.
        EXPECT_EQ(onDisk("k_uemail"), "0");
        EXPECT_EQ(onDisk("k_exc_nw_recrd0"), "0");
        EXPECT_EQ(ledger().size(), lines) << "the ledger line follows the commit";
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(onDisk("k_uemail"), "1");
    EXPECT_EQ(onDisk("k_exc_nw_recrd0"), "1");
    EXPECT_EQ(onDisk("k_exchange_record"), "1");
    // 300 - 200 = 100. The single ledger line is written once the commit has succeeded, so the
    // ledger can't hold a debit that the store lacks.
    EXPECT_FLOAT_EQ(cash(), 100);
    EXPECT_EQ(ledger().size(), lines + 1);
}

TEST_F(EmailSubmission, AServiceDownForThreeTriesGetsEachRequestOnceWithItsKeyAndTheListSaysSoMeanwhile) {
    Settings::Set(RequestOutbox::kRetrySetting, "0.5");
    // The first failure meets the cash request's first post. The other two fall on its retries or
    // on the gift card's posts, in whatever order they come, so the checks below count by key and
    // not by position.
    failFirst = 3;
    load();
    setBalance(200);
    setCoins(295500);
    openCashTier(0);
    fillAndSubmit(cashPop(), "cash@example.com", "cash@example.com");
    Run(ExchangePop::kSaveSeconds + 0.1);
    settleHttp();
    // The retry has not come yet at this point, so the record list can be read while the request
    // is still waiting.
    ASSERT_EQ(postsSoFar().size(), 1u);
    EXPECT_TRUE(postsSoFar()[0].failed);
    auto rowMark = [&](size_t row) {
        GameObject* content = main()->exchangeRecordPanel->Find("ScrollView/Content");
        GameObject* mark = content->children().at(row)->Find("Text_delivery");
        return mark->activeSelf() ? mark->GetComponent<Text>()->text : "<hidden>";
    };
    pressNamed(main()->gameObject(), "Out_Panel/showExchangeRecordPanel");
    EXPECT_EQ(rowMark(0), "Not sent yet");
    pressNamed(main()->exchangeRecordPanel.get(), "closeExchangeRecordPanel");

    openFirstGiftCard();
    fillAndSubmit(giftPop(), "gift@example.com", "gift@example.com");
    ASSERT_TRUE(delivered());
    settleHttp();

    auto stored = postsSoFar();
    std::map<std::string, int> taken, failed;
    // Each post is counted under its key, in one map if it was answered 503 and in the other if it
    // was taken. Three failures might be two for the one key and one for the other.
    for (const auto& p : stored) ++(p.failed ? failed : taken)[p.key];
    EXPECT_EQ(std::count_if(stored.begin(), stored.end(), [](auto& p) { return p.failed; }), 3);
    ASSERT_EQ(taken.size(), 2u) << "two redemptions, two ids";
    for (auto& [key, count] : taken) {
        EXPECT_EQ(key.size(), 32u);
        EXPECT_EQ(count, 1) << "each taken once";
    }
    for (auto& [key, count] : failed) EXPECT_TRUE(taken.count(key)) << "a retry carries the same id";
    // Sorted by subject because the two requests may arrive in either order after the failures.
    std::map<std::string, nlohmann::json> bySubject;
    for (auto& r : received()) bySubject[r["subject"]] = r;
    ASSERT_EQ(bySubject.size(), 2u);
    EXPECT_EQ(bySubject["PpcExchangeRecord"]["email"], "cash@example.com");
    EXPECT_EQ(bySubject["PpcExchangeRecord"]["content"], "PpcExchangeRecord");
    EXPECT_EQ(bySubject["CoinsExchangeRecord"]["email"], "gift@example.com");
    for (auto& [key, count] : taken) {
        // The key comes from the posts that were taken, so a match is sure to exist and the
        // iterator can be used without a check.
        auto record = std::find_if(stored.begin(), stored.end(), [&](auto& p) { return p.key == key && !p.failed; });
        EXPECT_EQ(nlohmann::json::parse(record->body)["requestId"], key) << "the id travels in the record too";
    }
    pressNamed(main()->gameObject(), "Out_Panel/showExchangeRecordPanel");
    EXPECT_EQ(rowMark(0), "<hidden>");
    EXPECT_EQ(rowMark(1), "<hidden>");
}

TEST_F(EmailSubmission, AKillBetweenTheCommitAndThePostLosesNoRequestAndSendsItOnce) {
    load();
    setBalance(200);
    openCashTier(0);
    fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
    // The commit is in; the post goes out with the next frame's transfers. The kill comes first.
    ASSERT_EQ(notTaken().size(), 1u);
    const std::string id = notTaken()[0].id;
    // No frame may run between the submit and this copy, or the post could leave before the kill.
    std::string image = diskImage();
    EXPECT_TRUE(postsSoFar().empty());

    restartFrom(image);
    EXPECT_FLOAT_EQ(cash(), 0) << "the debit was committed";
    // Nothing is submitted after this, so a post that reaches the service can only come from the
    // stored outbox.
    load();
    ASSERT_TRUE(delivered()) << "sent at the start";
    settleHttp();
    auto stored = postsSoFar();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].key, id);
    EXPECT_EQ(nlohmann::json::parse(stored[0].body)["email"], "abc@example.com");
    EXPECT_FLOAT_EQ(cash(), 0);
    EXPECT_EQ(ledger().size(), 1u);

    // The next start has nothing more to send.
    restartFrom(diskImage());
    load();
    // Gives a mistaken second post time to leave. The server kept its record across both restarts,
    // so the count below covers them all.
    Run(1);
    settleHttp();
    EXPECT_EQ(postsSoFar().size(), 1u);
}

// The 422 here carries no signature of the desk. It must be treated like a fault in the setup:
// logged, tried again, and without effect on the debit or the status shown to the player.
TEST_F(EmailSubmission, AnUnsignedRefusalIsAConfigurationFaultRetriedAndRefundsNothing) {
    Settings::Set(RequestOutbox::kRetrySetting, "0.2");
    replyStatus = 422;
    load();
    setBalance(200);
    openCashTier(0);
    fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
    // The first post and two more, so the request is not given up after a single retry.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return postsSoFar().size() >= 3; }, [this] { Frames(1); }))
        << "tried again with the back-off";
    settleHttp();
    auto outbox = notTaken();
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_FALSE(outbox[0].refused);
    EXPECT_TRUE(std::any_of(errorLines.begin(), errorLines.end(),
                            [](auto& l) { return l.find("a configuration fault") != std::string::npos; }));
    EXPECT_FLOAT_EQ(cash(), 0) << "nothing given back on an answer anyone could send";
    pressNamed(main()->gameObject(), "Out_Panel/showExchangeRecordPanel");
    GameObject* row = main()->exchangeRecordPanel->Find("ScrollView/Content")->children().at(0).get();
    EXPECT_EQ(row->Find("Text_delivery")->GetComponent<Text>()->text, "Not sent yet");
    EXPECT_EQ(row->Find("Text_status")->GetComponent<Text>()->text, "Processing");
    // A later start sends it again.
    size_t before = postsSoFar().size();
    restartFrom(diskImage());
    load();
    Run(1);
    settleHttp();
    // More than before, not a fixed number, because the short retry interval allows several posts
    // within the second.
    EXPECT_GT(postsSoFar().size(), before);
}

TEST_F(EmailSubmission, ADiskFullAtSubmitPostsNothingKeepsTheBalanceAndTheSamePopupTriesAgain) {
    SmallDisk disk("4m");
    if (!disk.mounted) GTEST_SKIP() << "needs root to mount a small tmpfs";
    // The store has to be closed before the data folder moves to the small disk. The store opened
    // there is a new one, so prepare must write its values again.
    PlayerPrefs::Close();
    Application::SetPersistentDataPath(disk.dir.path());
    const std::string store = disk.dir.file("prefs.sqlite");
    ASSERT_TRUE(PlayerPrefs::Open(store));
    prepare();
    load();
    setBalance(200);
    openCashTier(0);
    // Typed while there is still room, so that the save at submit is the one step that meets the
    // full disk.
    typeInto(cashPop(), "inputFieldEmail", "abc@example.com");
    typeInto(cashPop(), "inputFieldConfirmEmail", "abc@example.com");
    // No room left anywhere, the store's journal included (emptied first, as a checkpoint can).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    // Cuts the write-ahead log to zero length. Space already allocated in that file could
    // otherwise be used again, and the commit might succeed on a full disk.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    disk.fill();
    // Cleared so that the message looked for below must come from this submit.
    errorLines.clear();
    pressNamed(cashPop(), "submitRedeem");
    Run(1);
    settleHttp();
    EXPECT_TRUE(std::any_of(errorLines.begin(), errorLines.end(),
                            [](auto& l) { return l.find("database or disk is full") != std::string::npos; }));
    EXPECT_TRUE(shown(main()->exchangePopNew)) << "stays for another try";
    EXPECT_EQ(tip(cashPop()), ExchangePop::kNotSavedTip);
    EXPECT_NE(text(main()->GameTip->Find("TipText")->GetComponent<Text>()), ExchangePop::kSavedTip)
        << "no word of a request saved";
    EXPECT_FALSE(cashPop()->Find("txtExchangeTips")->activeSelf());
    EXPECT_TRUE(postsSoFar().empty()) << "nothing is posted";
    // The failed commit has to be undone in memory as well. Otherwise the screens would show a
    // debit that the file does not have.
    EXPECT_FLOAT_EQ(cash(), 200);
    EXPECT_FALSE(PlayerPrefs::HasKey("k_exc_nw_recrd0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("k_exchange_record"));
    EXPECT_TRUE(notTaken().empty());
    EXPECT_EQ(text(main()->ppcCount->txt), "$200");
    // What a restart would read: the balance, and no request.
    PlayerPrefs::Close();
    // Opening the store again reads the values from the file, so the checks after this no longer
    // depend on what was held in memory.
    ASSERT_TRUE(PlayerPrefs::Open(store));
    EXPECT_FLOAT_EQ(cash(), 200);
    EXPECT_FALSE(PlayerPrefs::HasKey("k_exchange_record"));
    EXPECT_TRUE(ledger().empty());

    disk.unfill();
    // The addresses are still in the fields, so pressing submit again is all the player has to do.
    pressNamed(cashPop(), "submitRedeem");
    Run(ExchangePop::kSaveSeconds + 0.1);
    EXPECT_FALSE(shown(main()->exchangePopNew));
    ASSERT_TRUE(delivered());
    // One post in all: the failed try left nothing behind to be sent along with this one.
    EXPECT_EQ(postsSoFar().size(), 1u);
    EXPECT_FLOAT_EQ(cash(), 0);
    EXPECT_EQ(ledger().size(), 1u);
}

// ---- what the service receives, and what its answers do ----

class PayableRequest : public EmailSubmission {
protected:
    void SetUp() override {
        EmailSubmission::SetUp();
        // A new key pair for each test. The game is given the public half, so an answer passes as
        // the desk's if it was signed with this secret half.
        desk = *Signing::NewKeyPair();
        Settings::Set(DeskAnswer::kKeySetting, Signing::Base64(desk.publicKey));
    }
    // What the desk answers about the request `post` carried, signed with `key`.
    static void deskAnswer(httplib::Response& res, const std::string& key, const std::string& requestId,
                           const std::string& installId, int status) {
        std::string body = nlohmann::json{{"requestId", requestId}, {"installId", installId}, {"decision", "refused"},
                                          {"note", "address bounced"}}
                               .dump();
        res.status = status;
        res.set_content(body, "application/json");
        // Signs the very text set as the content above. Building the JSON a second time for the
        // signature would tie the two together less closely.
        res.set_header(FeedbackPost::kDeskSignatureHeader, Signing::Base64(Signing::Sign(key, DeskAnswer::SignedText(body))));
    }
    GameObject* catalogueItem(int tier) {
        // Opens the catalogue and leaves it open. A test that goes on to other panels closes it
        // first.
        pressNamed(main()->gameObject(), "Out_Panel/showExchangeNew1");
        auto* list = main()->exchangeNew1->Find("ScrollView")->GetComponent<ExchangeScriptNew>();
        return list->listUnit.at(size_t(tier))->gameObject();
    }
    std::string rowText(int row, const std::string& name) {
        GameObject* o = main()->exchangeRecordPanel->Find("ScrollView/Content")->children().at(size_t(row))->Find(name);
        return o->activeSelf() ? o->GetComponent<Text>()->text : "<hidden>";
    }
    // Reads the label whether or not the message is still on screen, so it gives the last text
    // that was set.
    std::string toast() { return text(main()->GameTip->Find("TipText")->GetComponent<Text>()); }
    // A minute of play, and the reward popup it may have brought closed.
    void waitAMinute() {
        // One second more than the pause between two reads of the desk, so that the next opening
        // of a screen may ask again.
        Run(RequestOutbox::kDeskReadSeconds + 1);
        // A std::function, because the lambda has to call itself. It searches depth first and
        // stops at the first object with the name.
        std::function<GameObject*(GameObject*)> close = [&](GameObject* o) -> GameObject* {
            if (o->name == "btnClose") return o;
            for (auto& child : o->children())
                if (GameObject* found = close(child.get())) return found;
            return nullptr;
        };
        // A reward popup that came up during the minute would lie over the buttons the tests press
        // next.
        if (main()->ppcPop->activeInHierarchy()) tap(close(main()->ppcPop.get()));
        Run(1);
    }

    Signing::KeyPair desk;
};

TEST_F(PayableRequest, TheRecordSaysWhatToPayToWhomOnWhatEvidenceAndIsSigned) {
    load();
    PpcManager::Instance().savePPC(230, PPCCoinFrom::Daily); // earned, so the evidence has something to show
    PpcManager::Instance().AddGems(295500, PPCCoinFrom::MenuComplete);
    openCashTier(0);
    fillAndSubmit(cashPop(), "cash@example.com", "cash@example.com");
    Run(ExchangePop::kSaveSeconds + 0.1);
    openFirstGiftCard();
    fillAndSubmit(giftPop(), "gift@example.com", "gift@example.com");
    ASSERT_TRUE(delivered());
    EXPECT_EQ(toast(), RequestOutbox::kReceivedTip) << "the player is told the service has it";

    auto posted = postsSoFar();
    ASSERT_EQ(posted.size(), 2u);
    // The ordered type keeps the members as they were sent. The plain one would sort them by name,
    // and the comparison of the order below could not work.
    std::vector<nlohmann::ordered_json> records;
    for (auto& p : posted) records.push_back(nlohmann::ordered_json::parse(p.body));
    auto& cashRecord = records[0];
    auto& cardRecord = records[1];
    std::vector<std::string> members;
    for (auto& [key, value] : cashRecord.items()) members.push_back(key);
    // The exact members of a cash request, in order. A new member has to be added here at its
    // place; a gift card has channel and coins where this one has an amount.
    EXPECT_EQ(members, (std::vector<std::string>{"userId", "userName", "sex", "mobile", "email", "content", "type", "area",
                                                 "subject", "appId", "installId", "requestId", "kind", "tier", "amount",
                                                 "requestedAt", "appVersion", "configSha256", "debugPanelOpened",
                                                 "publicKey", "evidence"}));
    struct Expect {
        nlohmann::ordered_json& record;
        const Post& post;
        const char* kind;
    };
    for (const Expect& e : {Expect{cashRecord, posted[0], "cash"}, Expect{cardRecord, posted[1], "giftCard"}}) {
        SCOPED_TRACE(e.kind);
        EXPECT_EQ(e.record["kind"], e.kind);
        EXPECT_EQ(e.record["requestId"], e.post.key);
        EXPECT_EQ(e.record["installId"], InstallIdentity::Id());
        EXPECT_EQ(e.record["installId"].get<std::string>().size(), 32u);
        EXPECT_EQ(e.record["requestedAt"].get<std::string>().rfind("2024-03-01T10:00:0", 0), 0u) << e.record["requestedAt"];
        // A SHA-256 digest has 32 bytes, which are 64 hex digits.
        EXPECT_EQ(e.record["configSha256"].get<std::string>().size(), 64u);
        EXPECT_FALSE(e.record["debugPanelOpened"].get<bool>());
        // Both amounts were earned before the first request, so they stand in the evidence of both
        // records, under the source they came from.
        EXPECT_NEAR(e.record["evidence"]["credits"]["cash"]["Daily"].get<double>(), 230, 1e-9);
        EXPECT_EQ(e.record["evidence"]["credits"]["coins"]["MenuComplete"], 295500);
        // The signature covers the install, the path, the time stamp and the very bytes sent.
        auto key = Signing::FromBase64(e.record["publicKey"].get<std::string>());
        auto signature = Signing::FromBase64(e.post.signature);
        ASSERT_TRUE(key && signature);
        EXPECT_EQ(e.post.install, InstallIdentity::Id());
        EXPECT_TRUE(Signing::Verify(*key, InstallIdentity::SignedText(e.post.install, "/api/feedback", e.post.timestamp,
                                                                      e.post.body),
                                    *signature));
        std::string altered = e.post.body;
        // A single letter changed from lower to upper case must be enough to make the signature
        // fail.
        altered[altered.find("example.com")] = 'E';
        EXPECT_FALSE(Signing::Verify(*key, InstallIdentity::SignedText(e.post.install, "/api/feedback", e.post.timestamp, altered),
                                     *signature));
    }
    EXPECT_EQ(cashRecord["tier"], 0);
    EXPECT_EQ(cashRecord["amount"], 200);
    EXPECT_FALSE(cashRecord.contains("channel"));
    EXPECT_EQ(cardRecord["channel"], "Amazon");
    EXPECT_EQ(cardRecord["coins"], 295500);
    EXPECT_FALSE(cardRecord.contains("amount"));
    EXPECT_NE(cashRecord["requestId"], cardRecord["requestId"]);
    // Each is made before its own debit: the second's evidence holds the first one's.
    EXPECT_NEAR(cashRecord["evidence"]["debits"]["cash"].get<double>(), 0, 1e-9);
    EXPECT_NEAR(cashRecord["evidence"]["balance"]["cash"].get<double>(), 230, 1e-9);
    // Earned 230, less the 200 of the cash request, leaves 30 for the card's evidence. The coins
    // are still 295500 there, because the card's own debit comes after its record is made.
    EXPECT_NEAR(cardRecord["evidence"]["debits"]["cash"].get<double>(), 200, 1e-9);
    EXPECT_NEAR(cardRecord["evidence"]["balance"]["cash"].get<double>(), 30, 1e-9);
    EXPECT_EQ(cardRecord["evidence"]["balance"]["coins"], 295500);
    // The private key is nowhere in the log.
    const std::string secret = PlayerPrefs::GetString(InstallIdentity::KEY_SECRET);
    ASSERT_FALSE(secret.empty());
    // An empty secret would be found in all lines, so the assertion above has to hold before this
    // search means anything.
    for (auto& line : logLines) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(PayableRequest, OnlyARefusalTheDeskSignedForThisRequestGivesTheDebitBack) {
    struct Case {
        const char* what;
        bool byDesk;         // signed with the desk's key, not another
        bool thisRequest;    // names the request posted
        int status;
        bool refunds;
    };
    // Taken once, before a request exists. Each case restarts from it, so no debit, stamp or
    // ledger line is carried over; the server's lists survive a restart and are cleared by hand.
    const std::string fresh = diskImage("fresh");
    for (const Case& c : std::vector<Case>{{"the desk, 409", true, true, 409, true},
                                           {"the desk, 200", true, true, 200, true},
                                           {"another key", false, true, 409, false},
                                           {"another request", true, false, 409, false}}) {
        SCOPED_TRACE(c.what);
        restartFrom(fresh);
        desk = *Signing::NewKeyPair();
        Settings::Set(DeskAnswer::kKeySetting, Signing::Base64(desk.publicKey));
        Settings::Set(RequestOutbox::kRetrySetting, "3600"); // one try, here
        {
            std::lock_guard lock(mutex);
            posts.clear();
            bodies.clear();
            // A valid pair that the game was not told about: the signature is well formed, but it
            // does not fit the desk's public key.
            auto forger = *Signing::NewKeyPair();
            std::string key = c.byDesk ? desk.secretKey : forger.secretKey;
            // Captures by value, because the server's thread calls this later and the loop's own
            // variables may be gone by then.
            answer = [key, c](const httplib::Request& req, httplib::Response& res) {
                deskAnswer(res, key, c.thisRequest ? req.get_header_value("Idempotency-Key") : "another",
                           req.get_header_value(InstallIdentity::kIdHeader), c.status);
            };
        }
        load();
        setBalance(200);
        const size_t linesBefore = ledger().size();
        openCashTier(0);
        fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
        Run(ExchangePop::kSaveSeconds + 0.1);
        ASSERT_TRUE(testing_support::PumpUntil([&] { return !postsSoFar().empty(); }, [this] { Frames(1); }));
        settleHttp();
        // All four rows expect 1 here. A refused request stays in the outbox marked as refused,
        // and one whose 409 did not count stays there waiting for its next try.
        ASSERT_EQ(notTaken().size(), c.refunds || c.status != 200 ? 1u : 0u);
        if (c.refunds) {
            // The same label first shows the saved message, so the test waits for the text and not
            // for the label to appear.
            ASSERT_TRUE(testing_support::PumpUntil([&] { return toast().starts_with("Request refused"); },
                                                   [this] { Frames(1); }));
        }
        if (!c.refunds) {
            EXPECT_FLOAT_EQ(cash(), 0) << "an answer anyone could send gives nothing back";
            if (c.status != 200) {
                EXPECT_FALSE(notTaken()[0].refused);
            }
            continue;
        }
        EXPECT_TRUE(notTaken()[0].refused);
        EXPECT_FLOAT_EQ(cash(), 200);
        auto lines = ledger();
        // Two lines more: the debit at submit and the refund. The debit line stays as it was and
        // the refund is added after it.
        ASSERT_EQ(lines.size(), linesBefore + 2);
        EXPECT_NE(lines.back().find("|Exchange|$200"), std::string::npos) << lines.back();
        EXPECT_EQ(toast(), "Request refused: $200 is back in your balance.");
        // The refund also takes back the tier's stamp, count and place in the order list, so that
        // the tier can be requested again.
        EXPECT_FALSE(PlayerPrefs::HasKey("k_exc_nw_recrd0"));
        EXPECT_EQ(PlayerPrefs::GetInt("k_exe_nw_recrd_tims_0"), 0);
        EXPECT_EQ(PlayerPrefs::GetString("k_exc_order_indx"), "");
        // Both screens say so: the list marks it refused, the catalogue offers the tier again.
        pressNamed(main()->gameObject(), "Out_Panel/showExchangeRecordPanel");
        EXPECT_EQ(rowText(0, "Text_status"), "Refused");
        EXPECT_EQ(rowText(0, "Text_delivery"), "<hidden>");
        pressNamed(main()->exchangeRecordPanel.get(), "closeExchangeRecordPanel");
        GameObject* item = catalogueItem(0);
        EXPECT_TRUE(item->Find("noRedeem")->activeSelf());
        EXPECT_FALSE(item->Find("redeem")->activeSelf());

        // After a kill the refund stands once and nothing is sent again.
        restartFrom(diskImage());
        load();
        Run(1);
        settleHttp();
        // The refused request is still in the store after the restart, but it is neither sent nor
        // refunded a second time.
        EXPECT_EQ(postsSoFar().size(), 1u);
        EXPECT_FLOAT_EQ(cash(), 200);
        EXPECT_EQ(ledger().size(), linesBefore + 2);
        ASSERT_EQ(notTaken().size(), 1u);
        EXPECT_TRUE(notTaken()[0].refused);
    }
}

TEST_F(PayableRequest, OnceTheDeskAnswersOnlyItsPaymentMakesARequestSucceed) {
    load();
    setBalance(200);
    openCashTier(0);
    fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
    ASSERT_TRUE(delivered());
    ASSERT_EQ(RequestOutbox::Stored().size(), 1u) << "kept, to ask the desk about";
    const std::string id = RequestOutbox::Stored()[0].id;
    pressNamed(main()->exchangeNew1.get(), "closeExchangeNew1");
    // Twelve days, given in seconds.
    Clock::Advance(12 * 86400.0); // past the eighth day: the days alone would say Succeed

    struct Step {
        const char* what;
        std::string decision; // "" for an answer that decides nothing (received, held, approved)
        bool byDesk;
        const char* status;   // both screens, after it
    };
    auto forger = *Signing::NewKeyPair();
    // The order matters: the answer with the wrong key comes first, while the desk has said
    // nothing, and the signed payment comes last, because it ends the asking. The status of the
    // first row is not compared, as the loop leaves that step early.
    for (const Step& step : std::vector<Step>{{"paid, signed by another key", "paid", false, "Succeed"},
                                              {"received", "", true, "Pending"},
                                              {"paid", "paid", true, "Succeed"}}) {
        SCOPED_TRACE(step.what);
        {
            std::lock_guard lock(mutex);
            // Emptied at each step, so that the count below covers this step's reads alone.
            reads.clear();
            std::string key = step.byDesk ? desk.secretKey : forger.secretKey;
            read = [key, step](const httplib::Request& req, httplib::Response& res) {
                nlohmann::json body{{"requestId", req.matches[1]}, {"installId", req.get_header_value(InstallIdentity::kIdHeader)},
                                    {"state", step.decision.empty() ? "received" : step.decision}};
                // An answer without a decision has just the state, which tells the game that the
                // desk knows the request but has not settled it.
                if (!step.decision.empty()) body["decision"] = step.decision;
                // dump gives the same bytes each time for an unchanged object, so the content sent
                // here and the text signed below agree.
                res.set_content(body.dump(), "application/json");
                res.set_header(FeedbackPost::kDeskSignatureHeader,
                               Signing::Base64(Signing::Sign(key, DeskAnswer::SignedText(body.dump()))));
            };
        }
        waitAMinute(); // the desk is asked at most once a minute
        const RequestOutbox::Desk before = RequestOutbox::Stored().at(0).desk;
        GameObject* item = catalogueItem(0); // opening it asks the desk
        // The lock is taken for each look and released between frames, so the server's thread can
        // get in to record the read.
        ASSERT_TRUE(testing_support::PumpUntil([&] { std::lock_guard lock(mutex); return !reads.empty(); },
                                               [this] { Frames(1); }));
        settleHttp();
        Frames(2);
        {
            // Held in a block of its own, because the presses further down run frames, and a
            // handler might need the lock during them.
            std::lock_guard lock(mutex);
            ASSERT_EQ(reads.size(), 1u) << "one read for the one undecided request";
            auto key = Signing::FromBase64(InstallIdentity::PublicKeyBase64());
            auto signature = Signing::FromBase64(reads[0].signature);
            ASSERT_TRUE(key && signature);
            EXPECT_EQ(reads[0].key, id);
            // A status read has no body, so the signed text is built with an empty one. The path
            // includes the request id, which ties the signature to this request.
            EXPECT_TRUE(Signing::Verify(*key, InstallIdentity::SignedText(reads[0].install, "/api/requests/" + id,
                                                                          reads[0].timestamp, ""),
                                        *signature))
                << "signed by the install over its path";
        }
        if (!step.byDesk) {
            EXPECT_EQ(RequestOutbox::Stored().at(0).desk, before) << "an answer anyone could send changes nothing";
            pressNamed(main()->exchangeNew1.get(), "closeExchangeNew1");
            continue;
        }
        const bool paid = std::string(step.status) == "Succeed";
        // The item was fetched before the answer came, so this checks that the open catalogue
        // changes in place, without being opened again.
        EXPECT_EQ(item->Find("redeem/StateSucceed")->activeSelf(), paid) << "redrawn as the answer came";
        EXPECT_EQ(item->Find("redeem/StatePending")->activeSelf(), !paid);
        EXPECT_FALSE(item->Find("redeem/sucTime")->activeSelf()) << "nothing left to count down";
        pressNamed(main()->exchangeNew1.get(), "closeExchangeNew1");
        pressNamed(main()->gameObject(), "Out_Panel/showExchangeRecordPanel");
        EXPECT_EQ(rowText(0, "Text_status"), step.status);
        pressNamed(main()->exchangeRecordPanel.get(), "closeExchangeRecordPanel");
    }
    // Paid is final: nothing more to ask.
    waitAMinute();
    // A minute has passed, so the limit on asking can't be the reason why no read follows. The one
    // read counted below is from the last step.
    catalogueItem(0);
    settleHttp();
    std::lock_guard lock(mutex);
    EXPECT_EQ(reads.size(), 1u);
}

TEST_F(PayableRequest, WithoutAServiceTheRequestIsKeptAndNeverSucceeds) {
    Settings::Set(FeedbackService::kEndpointSetting, "");
    load();
    setBalance(200);
    openCashTier(0);
    EXPECT_TRUE(cashPop()->Find("txtNoServiceTips")->activeSelf()) << "said before Submit";
    EXPECT_EQ(text(cashPop()->Find("txtNoServiceTips")->GetComponent<Text>()), ExchangePop::kNoServiceTip);
    fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
    EXPECT_EQ(text(cashPop()->Find("txtExchangeTips")->GetComponent<Text>()), ExchangePop::kSavingTip)
        << "nothing says Sending";
    Run(ExchangePop::kSaveSeconds + 0.1);
    Clock::Advance(12 * 86400.0); // well past the eighth day
    // Time for the screens to react to the jump of the clock before the catalogue is opened.
    Run(2);
    GameObject* item = catalogueItem(0);
    EXPECT_TRUE(item->Find("redeem/StateProcessing")->activeSelf());
    EXPECT_FALSE(item->Find("redeem/StateSucceed")->activeSelf());
    // The label that would count down the days says instead that the request has not left yet.
    EXPECT_EQ(text(item->Find("redeem/sucTime/mTxtDownCountTime")->GetComponent<Text>()), "Not sent yet");
    pressNamed(main()->exchangeNew1.get(), "closeExchangeNew1");
    pressNamed(main()->gameObject(), "Out_Panel/showExchangeRecordPanel");
    EXPECT_EQ(rowText(0, "Text_status"), "Processing");
    EXPECT_EQ(rowText(0, "Text_delivery"), "Not sent yet");
    EXPECT_TRUE(postsSoFar().empty());
    EXPECT_EQ(PlayerPrefs::GetInt("k_exe_nw_recrd_tims_0"), 1);
}

TEST_F(PayableRequest, ARedirectIsFollowedOnceAndOnlyWithinTheEndpoint) {
    struct Case {
        const char* what;
        int status;
        std::string to; // Location, after the base
        bool sameServer;
        bool delivered;
    };
    const std::string fresh = diskImage("fresh");
    // By the HTTP standard, 307 and 308 keep the method and the body, whereas after a 302 a client
    // may change a POST into a GET. So a 302 is not followed, even to the same server.
    for (const Case& c : std::vector<Case>{{"308 within", 308, "/api/feedback2", true, true},
                                           {"307 within", 307, "/api/feedback3", true, true},
                                           {"302 within", 302, "/api/feedback2", true, false},
                                           {"308 to another port", 308, "/api/feedback2", false, false}}) {
        SCOPED_TRACE(c.what);
        restartFrom(fresh);
        Settings::Set(RequestOutbox::kRetrySetting, "3600");
        std::string location = (c.sameServer ? server.base() : LoopbackServer::ClosedBase()) + c.to;
        {
            std::lock_guard lock(mutex);
            posts.clear();
            answer = [location, c](const httplib::Request& req, httplib::Response& res) {
                if (req.path != "/api/feedback") return; // the redirected post is taken
                // Replaces the status the handler has already set. The body was recorded before
                // this, so the redirected post counts as the first of the two.
                res.status = c.status;
                res.set_header("Location", location);
            };
        }
        load();
        setBalance(200);
        // An error from the case before would satisfy configFault at once, so the list starts
        // empty.
        errorLines.clear();
        openCashTier(0);
        fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
        Run(ExchangePop::kSaveSeconds + 0.1);
        auto configFault = [&] {
            return std::any_of(errorLines.begin(), errorLines.end(),
                               [](auto& l) { return l.find("a configuration fault") != std::string::npos; });
        };
        if (c.delivered) {
            ASSERT_TRUE(delivered());
        } else {
            // Where the redirect is not followed there is no delivery to wait for. The error in
            // the log is the sign that the answer has been dealt with.
            ASSERT_TRUE(testing_support::PumpUntil(configFault, [this] { Frames(1); }));
        }
        settleHttp();
        auto posted = postsSoFar();
        // Two posts are the first one and its single repeat at the new path. One means that the
        // redirect was left alone.
        ASSERT_EQ(posted.size(), c.delivered ? 2u : 1u) << "followed once, or not at all";
        EXPECT_EQ(notTaken().empty(), c.delivered);
        if (c.delivered) {
            EXPECT_EQ(posted[1].path, c.to);
            EXPECT_EQ(posted[1].key, posted[0].key);
            auto key = Signing::FromBase64(InstallIdentity::PublicKeyBase64());
            // Uses the path and the time stamp of the second post. A signature copied from the
            // first post would cover /api/feedback and fail here.
            EXPECT_TRUE(Signing::Verify(*key, InstallIdentity::SignedText(posted[1].install, c.to, posted[1].timestamp,
                                                                          posted[1].body),
                                        *Signing::FromBase64(posted[1].signature)))
                << "signed again for its new path";
        }
    }
}

TEST_F(PayableRequest, AnAnswerThatEchoesTheAddressLeavesItOutOfTheLog) {
    {
        std::lock_guard lock(mutex);
        // The reply is the posted record itself, so the address comes back inside it and would
        // reach the log if replies were written out.
        answer = [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "application/json"); };
    }
    load();
    setBalance(200);
    openCashTier(0);
    fillAndSubmit(cashPop(), "secret.person@example.com", "secret.person@example.com");
    ASSERT_TRUE(delivered());
    settleHttp();
    ASSERT_EQ(postsSoFar().size(), 1u);
    bool replyLogged = false;
    for (auto& line : logLines) {
        EXPECT_EQ(line.find("secret.person@example.com"), std::string::npos) << line;
        // Once a line has matched, the flag stays true. The echoed reply is as long as the posted
        // body, so that length is the number of bytes expected in the line.
        replyLogged |= line.rfind("WWWPost2: status 200, " + std::to_string(postsSoFar()[0].body.size()) + " bytes", 0) == 0;
    }
    EXPECT_TRUE(replyLogged) << "the reply is logged as its status and length";
}

TEST_F(PayableRequest, WithTheNetworkOffNothingLeavesAndTheOutboxKeepsIt) {
    // With so short a pause, two seconds hold many chances to send. If nothing arrives, it is the
    // network switch that stops it and not the wait for the next try.
    Settings::Set(RequestOutbox::kRetrySetting, "0.05");
    load();
    setBalance(200);
    openCashTier(0);
    fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
    Settings::Set("network", "off"); // the request is in the store; the post is yet to go
    Run(2);
    settleHttp();
    EXPECT_TRUE(postsSoFar().empty());
    ASSERT_EQ(notTaken().size(), 1u);
    // Switching it on is enough: the waiting request goes out without a restart or another submit.
    Settings::Set("network", "on");
    ASSERT_TRUE(delivered());
    EXPECT_EQ(postsSoFar().size(), 1u);
}

TEST_F(PayableRequest, ARecordThatIsNotUtf8IsNeitherStoredNorDebitedNorSent) {
    load();
    // The bytes FF and FE occur in no valid UTF-8 text. The typed address is fine, so what fails
    // is the record as a whole, and that has to happen before the debit is committed.
    PpcManager::Instance().saveInviteCode("INV\xff\xfe"); // what a plugin may hand over
    setBalance(200);
    openCashTier(0);
    fillAndSubmit(cashPop(), "abc@example.com", "abc@example.com");
    Run(ExchangePop::kSaveSeconds + 0.1);
    EXPECT_TRUE(shown(main()->exchangePopNew)) << "stays, saying so";
    EXPECT_EQ(tip(cashPop()), ExchangePop::kNotSavedTip);
    EXPECT_FLOAT_EQ(cash(), 200);
    // Nothing may stay in the outbox, since a record that can't be written as JSON could not be
    // sent by a later try either.
    EXPECT_TRUE(notTaken().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("k_exchange_record"));
    EXPECT_FALSE(PlayerPrefs::HasKey("k_exc_nw_recrd0"));
    settleHttp();
    EXPECT_TRUE(postsSoFar().empty());
}

} // namespace
