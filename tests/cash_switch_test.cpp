/*
 * Tests the cash on/off switch held by PpcManager and how a change reaches its listeners. The
 * value comes in by a direct refresh, by the plugin's text message or as the debug panel's forced
 * value, and goes out to the listeners in registration order. Recorders write what they are told
 * into one shared journal, which the tests compare as a whole, so order, repeats and omissions all
 * show. Tests that send plugin text call AdsSDKManager's initListener() first. The last test
 * replaces the recorders with a real component that shows and hides its object.
 */
#include "support/BridgeFixture.h"

#include "Ppc/AdVideo.h"
#include "Ppc/AdsSDKManager.h"
#include "Ppc/PpcManager.h"
#include "engine/GameObject.h"
#include "engine/NativeMessages.h"

#include <functional>
#include <stdexcept>

using testing_support::BridgeFixture;

namespace {

// Writes "name:value" into a shared journal, so that order across listeners shows.
struct Recorder : IIsOpenListener {
    std::string name;
    std::vector<std::string>* journal;
    std::function<void()> also; // something disruptive to do while being told
    Recorder(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    void refreshIsOpen(bool isOpen) override {
        journal->push_back(name + ":" + (isOpen ? "1" : "0"));
        // Runs after the journal entry, so a listener that throws or changes the list has still
        // left its own line.
        if (also) also();
    }
};

class CashSwitch : public BridgeFixture {
public: // the case tables below reach in
    PpcManager& ppc = PpcManager::Instance();
    std::vector<std::string> told;
    Recorder a{"a", &told}, b{"b", &told}, c{"c", &told};

    // Takes the plugin's route: a text message addressed by object and method name. The frame
    // afterwards gives it time to be delivered before the test looks at the result.
    void pluginSays(const std::string& text) {
        engine::NativeMessages::Send("VelarixCallbackManager", "onStuffTurnChanged", text);
        Frames(1);
    }
};

TEST_F(CashSwitch, EveryListenerIsToldInRegistrationOrderAndTwiceWhenRegisteredTwice) {
    ppc.registIsOpenListener(&a);
    ppc.registIsOpenListener(&b);
    ppc.registIsOpenListener(&a);
    ppc.refreshIsOpen(true);
    EXPECT_EQ(told, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    EXPECT_TRUE(ppc.checkSdkIsOpenPpC());

    told.clear();
    ppc.removeIsOpenListener(&c); // never registered
    ppc.refreshIsOpen(false);
    EXPECT_EQ(told, (std::vector<std::string>{"a:0", "b:0", "a:0"}));

    told.clear();
    ppc.removeIsOpenListener(&a); // only its first occurrence
    ppc.refreshIsOpen(true);
    EXPECT_EQ(told, (std::vector<std::string>{"b:1", "a:1"}));
}

TEST_F(CashSwitch, RefreshIsLoggedWithTheArgument) {
    ppc.refreshIsOpen(true);
    ppc.refreshIsOpen(false);
    std::vector<std::string> lines;
    // rfind with position 0 can match only at the start of the line, so this keeps the lines that
    // begin with the name and drops other log output.
    for (auto& l : logLines)
        if (l.rfind("refreshIsOpen", 0) == 0) lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{"refreshIsOpen True", "refreshIsOpen False"}));
}

// The journal must stop at b: once b throws, or the list changes while it is being walked, c is
// not told. The caller sees no exception and no additional log line, and the new value stays in
// place.
TEST_F(CashSwitch, ADisruptiveListenerEndsTheNotificationSilently) {
    struct Case {
        const char* what;
        std::function<void(CashSwitch&)> disrupt;
    };
    const std::vector<Case> cases{
        {"throws", [](CashSwitch&) { throw std::runtime_error("listener broke"); }},
        {"registers another", [](CashSwitch& t) { t.ppc.registIsOpenListener(&t.c); }},
        {"unregisters itself", [](CashSwitch& t) { t.ppc.removeIsOpenListener(&t.b); }},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        // The listeners stay registered after a round, and one round adds c a second time, so the
        // list is emptied to start each case from a, b, c.
        ppc.mOpenListeners.clear();
        told.clear();
        b.also = [&] { tc.disrupt(*this); };
        ppc.registIsOpenListener(&a);
        ppc.registIsOpenListener(&b);
        ppc.registIsOpenListener(&c);
        size_t linesBefore = logLines.size();
        EXPECT_NO_THROW(ppc.refreshIsOpen(true));
        EXPECT_EQ(told, (std::vector<std::string>{"a:1", "b:1"}));
        EXPECT_TRUE(ppc.mIsOpen);
        ASSERT_EQ(logLines.size(), linesBefore + 1); // only the refresh line itself
        EXPECT_EQ(logLines.back(), "refreshIsOpen True");
        // The closure refers to this round's case, so it is dropped before the loop moves on.
        b.also = nullptr;
    }
}

TEST_F(CashSwitch, PluginTextDecidesTheSwitchAndEachMessageIsReported) {
    AdsSDKManager::Instance().initListener();
    ppc.registIsOpenListener(&a);
    struct Case {
        std::string text;
        bool open;
    };
    // Only the word "true" opens the switch, in any of the three spellings tried here; "1" and
    // "yes" close it just as "false" does.
    const std::vector<Case> cases{{"TRUE", true}, {"1", false}, {"True", true}, {"yes", false},
                                  {"true", true}, {"", false},  {"false", false}};
    // The plugin's record keeps growing across the cases, so the expected total rises by one per
    // message. A message reported twice or not at all breaks the count.
    size_t n = 0;
    for (auto& tc : cases) {
        SCOPED_TRACE("text \"" + tc.text + "\"");
        told.clear();
        pluginSays(tc.text);
        EXPECT_EQ(ppc.checkSdkIsOpenPpC(), tc.open);
        EXPECT_EQ(told, (std::vector<std::string>{std::string("a:") + (tc.open ? "1" : "0")}));
        auto reports = testing_support::Entries(record(), "call", "logEventStatus");
        ASSERT_EQ(reports.size(), ++n);
        EXPECT_EQ(reports.back()["arguments"], nlohmann::json::array({"PayPal_turn_on", tc.open ? "1" : "0"}));
    }
}

TEST_F(CashSwitch, TheDebugPanelsForcedValueHoldsAgainstThePlugin) {
    AdsSDKManager::Instance().initListener();
    ppc.registIsOpenListener(&a);
    struct Case {
        bool forced;
        std::string pluginText;
    };
    // In both rows the forced value is the opposite of the plugin's text, so the result shows
    // which of the two won.
    for (auto& tc : std::vector<Case>{{false, "true"}, {true, "false"}}) {
        SCOPED_TRACE(tc.pluginText);
        told.clear();
        ppc.saveGMIsOpenPpC(tc.forced);
        EXPECT_TRUE(told.empty()); // forcing tells no one; the panel refreshes next
        // Is 1 even in the row that forces the switch off: it tells that a value is forced, not
        // which one.
        EXPECT_EQ(ppc.GetGMIsOpenPpC(), 1);
        pluginSays(tc.pluginText);
        EXPECT_EQ(ppc.checkSdkIsOpenPpC(), tc.forced);
        EXPECT_EQ(told, (std::vector<std::string>{std::string("a:") + (tc.forced ? "1" : "0")}));
        ppc.saveIsOpenPpC(!tc.forced); // nor does the plugin's silent setter move it
        EXPECT_EQ(ppc.checkSdkIsOpenPpC(), tc.forced);
    }
}

TEST_F(CashSwitch, AdVideoShowsItsObjectExactlyWhileTheSwitchIsOn) {
    engine::GameObject* cash = engine::GameObject::Create("CashEntry");
    cash->AddComponent<AdVideo>();
    EXPECT_FALSE(cash->activeSelf()); // off from the start, before any refresh
    ppc.refreshIsOpen(true);
    EXPECT_TRUE(cash->activeSelf());
    ppc.refreshIsOpen(false);
    EXPECT_FALSE(cash->activeSelf());

    ASSERT_EQ(ppc.mOpenListeners.size(), 1u);
    engine::GameObject::Destroy(cash);
    // The component's registration is checked after a frame has run, since destruction may not be
    // complete when Destroy() returns.
    Frames(1);
    EXPECT_TRUE(ppc.mOpenListeners.empty());
    ppc.refreshIsOpen(true); // would reach a dead object if it had stayed registered
}

} // namespace
