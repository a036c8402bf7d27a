/*
 * Drives the plugin bridge from both ends and checks what passes through it. Plugin messages are
 * sent by object and method name and handled while a frame is stepped, so a test must run a frame
 * before it looks at results. A handled value is stored in the static ClientData and passed to the
 * client listener; with no listener it is marked there and replayed when one registers. Results
 * are read from the recorded plugin calls, the log lines, ClientData and PpcManager. ClientData
 * and the manager singletons are shared state, so the tests count on starting with them unset.
 */
#include "support/BridgeFixture.h"

#include "Ppc/AdsSDKManager.h"
#include "Ppc/PpcManager.h"
#include "VelarixNS/VelarixCallbackManager.h"
#include "VelarixNS/VelarixSDK.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NativeMessages.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <algorithm>
#include <memory>
#include <thread>

using namespace VelarixNS;
using testing_support::BridgeFixture;
using testing_support::Entries;

namespace {

// Writes what the client listener hears as text lines.
struct ClientRecorder : VelarixClientListener {
    // Kept in order of arrival, so a comparison with a whole vector also checks the order and that
    // nothing extra was heard.
    std::vector<std::string> heard;
    void onStuffTurnChanged(bool isOpen) override { heard.push_back(std::string("switch ") + (isOpen ? "1" : "0")); }
    void onInviteCode(const std::string& code) override { heard.push_back("invite " + code); }
    void onBillingIapItemDetails(const std::vector<BillingItemDetails>& l) override { count("iap", l.size()); }
    void onBillingIapUnconsumedItemUpdated(const std::vector<BillingIapUnconsumedItem>& l) override {
        count("unconsumed", l.size());
    }
    void onBillingSubscribeItemDetails(const std::vector<BillingItemDetails>& l) override { count("sub", l.size()); }
    void onBillingSubscribeUpdated(const std::vector<BillingSubscriptionItem>& l) override {
        count("subscriptions", l.size());
    }
    // Lists are cut down to their length here; their contents are checked through stored().
    void count(const char* what, size_t n) { heard.push_back(std::string(what) + " " + std::to_string(n)); }
};

class Bridge : public BridgeFixture {
protected:
    // Steps one frame after sending, so the handler has run by the time this returns.
    void message(const std::string& method, const std::string& text) {
        engine::NativeMessages::Send("VelarixCallbackManager", method, text);
        Frames(1);
    }
    // Matches a whole line, not a part of one.
    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
};

TEST_F(Bridge, InitIsAnsweredAndTheVersionsReported) {
    // Registers the client listener that hands the switch on to PpcManager, which the last check
    // of this test reads.
    AdsSDKManager::Instance().initListener();
    AdsSDKManager::Instance().InitSDK(nullptr);
    Frames(1);
    auto rec = record();
    auto init = Entries(rec, "call", "init");
    // An assert rather than an expect, because init[0] below needs the entry to exist.
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["arguments"], nlohmann::json::array({"1.0.8"}));
    auto versions = Entries(rec, "call", "logEventNormal");
    ASSERT_EQ(versions.size(), 2u);
    for (auto& v : versions) EXPECT_EQ(v["arguments"][0], "quillon_lib_ver");
    // The second argument is a string that itself holds JSON, so it is parsed once more.
    auto first = nlohmann::json::parse(versions[0]["arguments"][1].get<std::string>());
    auto second = nlohmann::json::parse(versions[1]["arguments"][1].get<std::string>());
    EXPECT_EQ(first["value"], "1.0.8");
    EXPECT_NE(first["name"], second["name"]);
    EXPECT_EQ(Entries(rec, "message", "onPluginInitSuccess").size(), 1u);
    EXPECT_TRUE(logged("AdsSDKManager VelarixSDK InitSuccessResult InitSuccessResult"));
    EXPECT_TRUE(PpcManager::Instance().checkSdkIsOpenPpC()); // plugin.switch defaults to "true"
}

// The raw text goes through the message unchanged, while the open state is worked out from it:
// "TRUE" and "True" open the switch in spite of their case, but "1", "yes" and an empty text do
// not.
TEST_F(Bridge, TheSwitchSettingIsSentAsItStands) {
    AdsSDKManager::Instance().initListener();
    struct Case {
        std::string setting;
        bool open;
    };
    for (auto& tc : std::vector<Case>{{"TRUE", true}, {"True", true}, {"1", false}, {"yes", false}, {"", false}}) {
        SCOPED_TRACE("plugin.switch = \"" + tc.setting + "\"");
        engine::Settings::Set("plugin.switch", tc.setting);
        // The switch is sent as part of init, so each round sets the value first and then starts
        // init again.
        AdsSDKManager::Instance().InitSDK(nullptr);
        Frames(1);
        auto rec = record();
        // back() takes the newest entry, so those left by earlier rounds do not matter.
        EXPECT_EQ(Entries(rec, "message", "onStuffTurnChanged").back()["arguments"][0], tc.setting);
        EXPECT_EQ(Entries(rec, "call", "logEventStatus").back()["arguments"],
                  nlohmann::json::array({"PayPal_turn_on", tc.open ? "1" : "0"}));
        EXPECT_EQ(PpcManager::Instance().checkSdkIsOpenPpC(), tc.open);
        EXPECT_EQ(VelarixCallbackManager::ClientData.stuffTurn, tc.open);
    }
}

TEST_F(Bridge, InitFailureIsPassedOnWithCode100) {
    AdsSDKManager::Instance().InitSDK(nullptr);
    // The message carries just the text; the code 100 in the expected line is added on the
    // receiving side.
    message("onPluginInitFailed", "no network");
    EXPECT_TRUE(logged("AdsSDKManager VelarixSDK InitFailedResult InitFailedResult code:100, message:no network"));
}

// Goes through three stages: values arrive with no listener, two listeners register in turn and
// both get the replay, then a direct delivery clears the invite mark.
TEST_F(Bridge, ValuesSentBeforeTheClientListenerWaitAndAreReplayedOnRegistration) {
    engine::Settings::Set("plugin.inviteCode", "INV42");
    int actions = 0;
    AdsSDKManager::Instance().mAction = [&] { ++actions; };
    VelarixSDK::GetInstance().Init(nullptr, nullptr); // the plugin answers before anyone listens
    Frames(1);
    auto& data = VelarixCallbackManager::ClientData;
    EXPECT_EQ(data.inviteCode, "INV42");
    EXPECT_TRUE(data.needCallInviteCode);
    EXPECT_TRUE(data.needCallStuffTurn);
    // PpcManager is fed through the listener, so it still has its starting values although
    // ClientData is already filled.
    EXPECT_EQ(PpcManager::Instance().getInviteCode(), "");
    EXPECT_FALSE(PpcManager::Instance().checkSdkIsOpenPpC());

    AdsSDKManager::Instance().initListener();
    EXPECT_EQ(PpcManager::Instance().getInviteCode(), "INV42");
    EXPECT_TRUE(PpcManager::Instance().checkSdkIsOpenPpC());
    // Two values were replayed, the switch and the invite code, yet the action ran once.
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(data.needCallInviteCode); // only a later direct delivery clears the marks

    auto recorder = std::make_shared<ClientRecorder>();
    // The marks still stand, so the new listener gets both values again, the switch before the
    // invite code.
    VelarixCallbackManager::SetVelarixClientListener(recorder);
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"switch 1", "invite INV42"}));

    recorder->heard.clear();
    message("onInviteCode", "NEXT");
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"invite NEXT"}));
    EXPECT_FALSE(data.needCallInviteCode);
    VelarixCallbackManager::SetVelarixClientListener(std::make_shared<ClientRecorder>());
    // The replaced recorder still has just "invite NEXT": registering another listener tells the
    // old one nothing.
    EXPECT_EQ(recorder->heard.size(), 1u);
}

// Sets no mAction, so the code must be stored without anything to call.
TEST_F(Bridge, AnInviteCodeWithoutActionIsOnlyStored) {
    AdsSDKManager::Instance().initListener();
    message("onInviteCode", "ABC123");
    EXPECT_EQ(PpcManager::Instance().getInviteCode(), "ABC123");
    EXPECT_EQ(VelarixCallbackManager::ClientData.inviteCode, "ABC123");
}

// Each field has its own place between the bars, so a missing one shows as a gap: id "a" with
// price 1 gives "[a||1|]".
std::string render(const std::vector<BillingItemDetails>& l) {
    std::string out;
    for (auto& d : l) out += "[" + d.id + "|" + d.type + "|" + d.price + "|" + d.originalPrice + "]";
    return out;
}
std::string render(const std::vector<BillingIapUnconsumedItem>& l) {
    std::string out;
    for (auto& d : l) out += "[" + d.id + "|" + d.orderId + "]";
    return out;
}
std::string render(const std::vector<BillingSubscriptionItem>& l) {
    std::string out;
    // std::to_string writes six decimals, so 1.5 becomes "1.500000".
    for (auto& d : l) out += "[" + d.id + "|" + std::to_string(d.expireTime) + "]";
    return out;
}

// Picks the ClientData list that the given message fills; a name that matches none of the three
// tests gives the subscription list.
std::string stored(const std::string& method) {
    auto& d = VelarixCallbackManager::ClientData;
    if (method == "onBillingIapItemDetails") return render(d.iapItemDetailsList);
    if (method == "onBillingIapUnconsumedItemUpdated") return render(d.iapUnconsumedIapItems);
    if (method == "onBillingSubscribeItemDetails") return render(d.subItemDetailsList);
    return render(d.subSubscriptionItems);
}

TEST_F(Bridge, BillingListsDecodeElementByElement) {
    auto recorder = std::make_shared<ClientRecorder>();
    VelarixCallbackManager::SetVelarixClientListener(recorder);
    struct Case {
        // args is the raw message, expected the stored list as render() writes it, and heard the
        // one line the listener must get.
        std::string method, args, expected, heard;
    };
    // The message is a JSON array of strings, each holding an object as JSON text, so it is
    // decoded twice. A number and a string give the same price. Elements that are "null", empty or
    // a real null are skipped, so four elements leave "iap 1". An empty array still empties the
    // list and is announced as "iap 0", and a missing expireTime becomes 0.
    const std::vector<Case> cases{
        {"onBillingIapItemDetails", R"(["{\"id\":\"a\",\"price\":1}"])", "[a||1|]", "iap 1"},
        {"onBillingIapItemDetails", R"(["{\"id\":\"a\",\"price\":\"1\"}"])", "[a||1|]", "iap 1"},
        {"onBillingIapItemDetails", R"(["null", "", null, "{\"id\":\"b\",\"type\":\"inapp\",\"originalPrice\":\"2\"}"])",
         "[b|inapp||2]", "iap 1"},
        {"onBillingIapItemDetails", "[]", "", "iap 0"},
        {"onBillingIapUnconsumedItemUpdated", R"(["{\"id\":\"c\",\"orderId\":\"o-1\"}"])", "[c|o-1]", "unconsumed 1"},
        {"onBillingSubscribeItemDetails", R"(["{\"id\":\"s\",\"type\":\"subs\"}"])", "[s|subs||]", "sub 1"},
        {"onBillingSubscribeUpdated", R"(["{\"id\":\"m\",\"expireTime\":1.5}","{\"id\":\"n\"}"])",
         "[m|1.500000][n|0.000000]", "subscriptions 2"},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.method + " " + tc.args);
        recorder->heard.clear();
        message(tc.method, tc.args);
        EXPECT_EQ(stored(tc.method), tc.expected);
        EXPECT_EQ(recorder->heard, (std::vector<std::string>{tc.heard}));
    }
}

// Decoding is all or nothing: a good first element before a broken second one must not replace the
// stored list.
TEST_F(Bridge, ABillingListThatDoesNotDecodeChangesNothing) {
    auto recorder = std::make_shared<ClientRecorder>();
    VelarixCallbackManager::SetVelarixClientListener(recorder);
    message("onBillingIapItemDetails", R"(["{\"id\":\"kept\"}"])");
    // Set by hand after the good delivery, so that a failed message touching the mark would show.
    VelarixCallbackManager::ClientData.iapItemDetailsListNeedInitCall = true;
    // In turn: no JSON at all, an object in place of the array, one broken element, an element
    // that is an object and not a string, and a field of the wrong type.
    for (std::string bad : {"not json", R"({"id":"a"})", R"(["{\"id\":\"a\"}", "{broken"])", R"([{"id":"a"}])",
                            R"(["{\"id\":[1]}"])"}) {
        SCOPED_TRACE(bad);
        recorder->heard.clear();
        // Each round logs the same prefix, so the search must start after the lines of earlier
        // rounds.
        size_t before = logLines.size();
        message("onBillingIapItemDetails", bad);
        EXPECT_EQ(stored("onBillingIapItemDetails"), "[kept|||]");
        EXPECT_TRUE(VelarixCallbackManager::ClientData.iapItemDetailsListNeedInitCall);
        EXPECT_TRUE(recorder->heard.empty());
        bool found = false;
        for (size_t i = before; i < logLines.size(); ++i)
            found |= logLines[i].rfind("[VelarixCallbackManager]  onBillingIapItemDetails Deserialize error ", 0) == 0;
        // The lines are compared by their beginning alone, which leaves the wording of the
        // parser's error open.
        EXPECT_TRUE(found);
    }
}

TEST_F(Bridge, ABillingListWithoutListenerWaitsForIt) {
    message("onBillingIapUnconsumedItemUpdated", R"(["{\"id\":\"c\",\"orderId\":\"o-1\"}"])");
    EXPECT_TRUE(VelarixCallbackManager::ClientData.iapUnconsumedIapItemsNeedInitCall);
    auto recorder = std::make_shared<ClientRecorder>();
    VelarixCallbackManager::SetVelarixClientListener(recorder);
    // Just the marked list is replayed; the values that never arrived are not announced.
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"unconsumed 1"}));
}

TEST_F(Bridge, ErrorLinesAreReportedOnceFromAnyThreadOthersNever) {
    engine::Log::Error("Board lost a tile");
    engine::Log::Warning("Board warned");
    engine::Log::Info("Board said hello");
    engine::Log::Debug("Board whispered");
    // Joining at once fixes the order of the two errors and makes sure the second is logged before
    // the frames run.
    std::thread([] { engine::Log::Error("Loader failed off the main thread"); }).join();
    Frames(2);
    std::vector<std::string> reports;
    for (auto& e : Entries(record(), "call", "reportError")) reports.push_back(e["arguments"][0]);
    // Comparing the full list also shows that the warning, info and debug lines sent nothing.
    EXPECT_EQ(reports, (std::vector<std::string>{"ERROR: Board lost a tile\n|->EndReportError",
                                                 "ERROR: Loader failed off the main thread\n|->EndReportError"}));
    for (auto& e : Entries(record(), "call", "reportError")) EXPECT_EQ(e["arguments"].size(), 1u); // no title
}

TEST_F(Bridge, ASecondCallbackObjectRemovesItselfAndTheFirstKeepsReceiving) {
    VelarixCallbackManager* first = VelarixCallbackManager::Instance;
    ASSERT_NE(first, nullptr);
    // Creates a second callback object while the first is alive.
    VelarixBase::InitCallbackManager();
    EXPECT_TRUE(logged("It looks like you have the VelarixCallbackManager on a GameObject in your scene. "
                       "Please remove the script from your scene."));
    // The count below is taken after a frame, when the extra object has to be gone.
    Frames(1);
    EXPECT_EQ(VelarixCallbackManager::Instance, first);
    size_t managers = 0;
    for (auto& root : engine::World::Roots()) managers += root->GetComponents<VelarixCallbackManager>().size();
    EXPECT_EQ(managers, 1u);
    message("onInviteCode", "STILL");
    EXPECT_EQ(VelarixCallbackManager::ClientData.inviteCode, "STILL");

    // A second report here would mean that the removed object still listens to the log.
    engine::Log::Error("reported once, not twice");
    Frames(1);
    EXPECT_EQ(Entries(record(), "call", "reportError").size(), 1u);
}

TEST_F(Bridge, AListenerThatFailsDoesNotStopTheFrame) {
    struct Failing : ClientRecorder {
        // Only this callback throws; the switch callback is inherited and works as usual.
        void onInviteCode(const std::string&) override { throw std::runtime_error("no room"); }
    };
    VelarixCallbackManager::SetVelarixClientListener(std::make_shared<Failing>());
    // Both messages are sent before a single frame, unlike with message(), so the second is
    // handled in the same frame as the failure.
    engine::NativeMessages::Send("VelarixCallbackManager", "onInviteCode", "X");
    engine::NativeMessages::Send("VelarixCallbackManager", "onStuffTurnChanged", "true");
    EXPECT_NO_THROW(Frames(1));
    EXPECT_TRUE(logged("[VelarixCallbackManager]  onInviteCode failed: no room"));
    EXPECT_TRUE(VelarixCallbackManager::ClientData.stuffTurn); // the next message still arrived
}

} // namespace
