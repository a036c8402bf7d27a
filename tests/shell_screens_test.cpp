// The back key, the settings, contact and debug panels, and the pause on focus loss, played on the
// real "Game" screen through the input queue.
#include "support/LoopbackServer.h"
#include "support/RewardScreenFixture.h"

#include "Ppc/PpcGameTip.h"
#include "Ppc/PpcManager.h"
#include "Ppc/ui/PpcPop.h"
#include "content/Scenes.h"
#include "services/MainAudio.h"
#include "engine/Application.h"
#include "engine/Graphic.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/UITree.h"
#include "engine/World.h"

#include <mutex>

using namespace engine;
using testing_support::LoopbackServer;

namespace {

// Loads the game screen, drives it with taps, queued back events and a few direct calls, lets
// frames or seconds pass, and compares what is visible with the panel counter, the quit flag and
// the saved state. The fixture's helpers go through the screen's own buttons, so a panel is
// reached by the path a player would take. Preferences, settings, the manager and the quit flag
// are reached through static calls, not through the fixture, so they must be set or cleared at the
// right moment around load(). Wherever the screen is loaded again, its objects have to be looked
// up again.
struct SwitchHeard : IIsOpenListener {
    std::vector<bool> heard;
    void refreshIsOpen(bool isOpen) override { heard.push_back(isOpen); }
};

class ShellScreensTest : public testing_support::RewardScreenFixture {
protected:
    void SetUp() override {
        RewardScreenFixture::SetUp();
        Application::ClearQuit();
    }
    void TearDown() override {
        // The handler a test installs captures that test's local string by reference. The string
        // is gone once the test body has returned, so the handler is dropped before anything else
        // can call it. This also covers a test that an ASSERT ended early.
        Application::clipboardHandler = nullptr;
        // Some tests end with the quit request still standing; it must not reach the next one.
        Application::ClearQuit();
        RewardScreenFixture::TearDown();
    }
    GameObject* controller() const { return main()->gameObject(); }
    GameObject* button(const std::string& path) const { return controller()->Find(path); }
    // The press is only queued here, so frames have to run before a test looks at its effect.
    void back() {
        Input::Queue(Input::EventKind::Back);
        Frames(2);
    }
    // The popups that hold the counter up, as the screen shows them.
    int popupsOpen() const {
        int n = 0;
        // The settings and records panels are left out because they open without raising the
        // counter. With the settings open the expected count is 0, and with the contact panel
        // opened over them it is 1.
        for (auto* o : {main()->ppcPop.get(), main()->coinsPop.get(), main()->contactUs.get(), main()->EmailUs.get(),
                        main()->gm.get(), main()->exchangeNew1.get()})
            if (o && o->activeSelf()) ++n;
        return n;
    }
    // An ASSERT in a void helper ends the helper, not the test that called it.
    void openSettings() {
        tap(button("Out_Panel/showSettingPanel"));
        ASSERT_TRUE(shown(main()->settingPanel));
    }
    void openDebugPanel() {
        // Five taps open the panel only with this flag set. It is written after load(), so it has
        // to take effect without a reload.
        PlayerPrefs::SetInt("K_IsShowGM", 1);
        GameObject* gmTap = GameObject::FindAnywhere("TopCanvas/TopBar/GMTap");
        for (int i = 0; i < 5; ++i) tap(gmTap);
        ASSERT_TRUE(shown(main()->gm));
    }
    // A switch's state is read from its selected image, which is what the player sees, and not
    // from the value behind it.
    bool toggleOn(GameObject* toggle) const { return toggle->Find("Image_selected")->activeSelf(); }
};

// Each row opens one panel on a fresh screen and walks back to the quit. For the contact row the
// presses give: contact closed and settings shown, settings closed, the question, the quit. A row
// opened from home needs one press less.
TEST_F(ShellScreensTest, TheBackKeyGoesBackWhereTheScreenCameFromAndAsksBeforeItQuits) {
    struct Case {
        const char* name;
        std::function<void()> open;
        // A function and not a pointer, because every row loads the screen again and the panel
        // must be looked up after that.
        std::function<engine::GameObject*()> closed;
        bool backToSettings; // opened from the settings, it goes back there
    } cases[] = {
        {"settings", [this] { openSettings(); }, [this] { return main()->settingPanel.get(); }, false},
        {"contact",
         [this] {
             openSettings();
             tap(main()->settingPanel->Find("Card/showContactUs"));
         },
         [this] { return main()->contactUs.get(); }, true},
        {"records",
         [this] {
             openSettings();
             tap(main()->settingPanel->Find("Card/showExchangeRecordPanel"));
         },
         [this] { return main()->exchangeRecordPanel.get(); }, true},
        {"records from the home row", [this] { tap(button("Out_Panel/showExchangeRecordPanel")); },
         [this] { return main()->exchangeRecordPanel.get(); }, false},
        {"debug panel", [this] { openDebugPanel(); }, [this] { return main()->gm.get(); }, false},
        {"cash popup",
         [this] { main()->showPpc(PPCCoinFrom::RewardContinuousConsumption, 1.5f, nullptr); },
         [this] { return main()->ppcPop.get(); }, false},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        load();
        tc.open();
        GameObject* panel = tc.closed();
        ASSERT_TRUE(panel->activeSelf());
        EXPECT_EQ(main()->panels.Count(), popupsOpen());

        back();
        Run(1); // a popup's close plays out
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(Application::QuitRequested()) << "the first back key only closes";
        EXPECT_EQ(main()->panels.Count(), popupsOpen());
        // The records panel appears in two rows with different answers: where back leads depends
        // on how the panel was opened, not on which panel it is.
        EXPECT_EQ(shown(main()->settingPanel), tc.backToSettings);
        if (tc.backToSettings) {
            back();
            EXPECT_FALSE(shown(main()->settingPanel));
        }
        EXPECT_EQ(main()->panels.Count(), 0);
        EXPECT_FALSE(shown(main()->Fader));
        EXPECT_FALSE(shown(main()->parentPanel)) << "the home screen is back";
        EXPECT_TRUE(main()->panels.BackStack().empty());
        EXPECT_TRUE(button("Out_Panel/showSettingPanel")->activeInHierarchy());

        back();
        EXPECT_FALSE(Application::QuitRequested()) << "with nothing open the back key asks first";
        EXPECT_TRUE(shown(main()->GameTip));
        EXPECT_EQ(text(main()->GameTip->GetComponent<PpcGameTip>()->TipText), "Press back again to quit");
        back();
        EXPECT_TRUE(Application::QuitRequested()) << "a second press within the toast's time quits";
        // Without this the next row would fail its check that the first press only closes.
        Application::ClearQuit();
    }
}

TEST_F(ShellScreensTest, OnlyASecondBackWithinTwoSecondsQuits) {
    load();
    back();
    Run(1.5);
    EXPECT_TRUE(shown(main()->GameTip)) << "the question stays up for two seconds";
    // 1.5 and 0.7 make 2.2 seconds, just past the two the question stays up.
    Run(0.7);
    EXPECT_FALSE(shown(main()->GameTip));
    back();
    EXPECT_FALSE(Application::QuitRequested()) << "too late: it asks again";
    EXPECT_TRUE(shown(main()->GameTip));
    // The settings are opened while the question is still up. The press that closes them must also
    // cancel the question, or the following press would count as its second and quit.
    openSettings();
    back(); // closes the settings: a press that went back, not the second of the question
    back();
    EXPECT_FALSE(Application::QuitRequested());
    back();
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(ShellScreensTest, TheBackKeyQuitsWhenOnlyTheAlwaysShownElementsAreVisibleAndShowsTheHomeOnesAgain) {
    load();
    // Created by hand under the controller, since the test depends on these exact names being
    // there.
    for (const char* name : {"Image_invideCode_version", "top_paypal_coin", "Logo"})
        GameObject::Create(name, controller());
    controller()->Find("Logo")->SetActive(false); // a home element hidden by a panel
    back();
    back();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ClearQuit();

    openSettings();
    back();
    EXPECT_FALSE(Application::QuitRequested());
    // The test switched this element off and never switches it on, so only the game's own handling
    // can have made it active.
    EXPECT_TRUE(controller()->Find("Logo")->activeSelf()) << "the home elements are shown again";
    EXPECT_TRUE(controller()->Find("top_paypal_coin")->activeSelf());
}

TEST_F(ShellScreensTest, TheDebugPanelsSwitchGoesBackOnASecondOpenAndEveryChangeReachesTheListeners) {
    load();
    // Kept instead of assumed, so the checks hold whichever way the switch starts.
    bool before = PpcManager::Instance().mIsOpen;
    SwitchHeard listener;
    // The listener is passed by address and has to outlive the subscription. Locals are destroyed
    // in reverse order, so declaring sub second ensures that.
    auto sub = PpcManager::Instance().subscribeIsOpen(&listener);
    openDebugPanel();
    EXPECT_EQ(main()->panels.Count(), 1);
    GameObject* gm = main()->gm.get();
    EXPECT_EQ(toggleOn(gm->Find("ImageOpen")), before);

    tap(gm->Find("Open"));
    EXPECT_EQ(PpcManager::Instance().mIsOpen, !before);
    EXPECT_EQ(toggleOn(gm->Find("ImageOpen")), !before);
    tap(gm->Find("Open"));
    EXPECT_EQ(PpcManager::Instance().mIsOpen, before);
    // Only the last two calls are compared, so earlier notifications do no harm: starting from
    // false, the tail must be true, false. The size check also keeps the index below from wrapping
    // around on an empty list.
    ASSERT_GE(listener.heard.size(), 2u);
    EXPECT_EQ(listener.heard[listener.heard.size() - 2], !before);
    EXPECT_EQ(listener.heard.back(), before);

    // Totals are taken first because the buttons add to whatever the player already has.
    int coins = PpcManager::Instance().GetTotalGems();
    float cash = PpcManager::Instance().getPPC();
    int videos = PpcManager::Instance().getVideoTimes();
    tap(gm->Find("AddCoin"));
    tap(gm->Find("AddPpc"));
    tap(gm->Find("add100VideoTimes"));
    tap(gm->Find("JumpAD"));
    tap(gm->Find("unlockAllLevel"));
    EXPECT_EQ(PpcManager::Instance().GetTotalGems(), coins + 100000);
    EXPECT_FLOAT_EQ(PpcManager::Instance().getPPC(), cash + 50);
    EXPECT_EQ(PpcManager::Instance().getVideoTimes(), videos + 100);
    EXPECT_TRUE(PpcManager::Instance().isJumpAD(false));
    EXPECT_TRUE(PpcManager::Instance().isUnlockAllLevel());
    EXPECT_TRUE(toggleOn(gm->Find("ImageJumpAD")));

    tap(gm->Find("btnCloseGM"));
    EXPECT_FALSE(gm->activeSelf());
    EXPECT_EQ(main()->panels.Count(), 0);
}

TEST_F(ShellScreensTest, TheDebugPanelStaysClosedWithoutTheRemoteFlag) {
    load();
    GameObject* gmTap = GameObject::FindAnywhere("TopCanvas/TopBar/GMTap");
    // More taps than the five that are enough once the flag is set, so it is the missing flag that
    // keeps the panel shut.
    for (int i = 0; i < 8; ++i) tap(gmTap);
    EXPECT_FALSE(shown(main()->gm));
    EXPECT_EQ(main()->panels.Count(), 0);
}

TEST_F(ShellScreensTest, TheContactCopyPutsTheAddressOnTheClipboardToastsItAndPostsOneRecord) {
    LoopbackServer server;
    // The server's handler runs on another thread than the test, so both sides take this lock
    // around bodies.
    std::mutex mutex;
    std::vector<std::string> bodies;
    server.routes().Post("/api/feedback", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        bodies.push_back(req.body);
        res.set_content("{}", "application/json");
    });
    server.Start();
    Settings::Set(FeedbackService::kEndpointSetting, server.base());
    Settings::Set(PpcManager::kSupportEmailSetting, "help@example.org");
    std::string clipboard;
    Application::clipboardHandler = [&](const std::string& text) { clipboard = text; };
    // The wait further down only runs frames, so the polling has to be part of them for the
    // pending count to reach zero.
    World::AddService(Http::Poll);
    load();

    openSettings();
    tap(main()->settingPanel->Find("Card/showContactUs"));
    ASSERT_TRUE(shown(main()->contactUs));
    // Only the contact panel counts, not the settings it was opened from.
    EXPECT_EQ(main()->panels.Count(), 1);
    tap(main()->contactUs->Find("Card/OnCopy"));

    EXPECT_EQ(clipboard, "help@example.org");
    EXPECT_FALSE(shown(main()->contactUs));
    EXPECT_EQ(main()->panels.Count(), 0);
    ASSERT_TRUE(shown(main()->GameTip));
    EXPECT_EQ(main()->GameTip->Find("TipText")->GetComponent<Text>()->text, "help@example.org Success copy");
    ASSERT_TRUE(testing_support::PumpUntil([] { return Http::Pending() == 0; }, [this] { Frames(1); }));
    Frames(2);
    std::lock_guard lock(mutex);
    ASSERT_EQ(bodies.size(), 1u);
    auto record = nlohmann::json::parse(bodies[0]);
    EXPECT_EQ(record["subject"], "ContactUs");
    // The email field carries the same label as the subject, not the support address that was
    // copied.
    EXPECT_EQ(record["email"], "ContactUs");
    EXPECT_EQ(record["content"], "Copy");
    Http::CancelAll();
    server.Stop();
}

TEST_F(ShellScreensTest, MusicAndSoundSwitchesApplyAtOnceAndSurviveARestart) {
    load();
    MainAudio* audio = MainAudio::Main();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->Source(TypeAudio::SoundBG)->isPlaying());
    openSettings();
    GameObject* card = main()->settingPanel->Find("Card");
    EXPECT_TRUE(toggleOn(card->Find("ImageMusic")));
    tap(card->Find("switchMusic"));
    tap(card->Find("switchSound"));
    EXPECT_FALSE(audio->Source(TypeAudio::SoundBG)->isPlaying());
    EXPECT_TRUE(audio->isMute);
    EXPECT_FALSE(toggleOn(card->Find("ImageMusic")));
    EXPECT_FALSE(toggleOn(card->Find("ImageSound")));

    // A new run on the same data folder.
    World::Reset();
    // Closing and reopening the store makes the second run read its switches from the file on
    // disk.
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir->file("prefs.sqlite"));
    // Set again for the new world, as the taps below depend on it. Input goes first so that the
    // event system works on the current frame's input.
    World::SetInputUpdate([] {
        Input::Update();
        EventSystem::Update();
    });
    load();
    // The earlier audio and card pointers belong to the world that was reset, so both are fetched
    // anew.
    audio = MainAudio::Main();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->Source(TypeAudio::SoundBG)->isPlaying()) << "the music stays off";
    EXPECT_TRUE(audio->isMute) << "the sounds stay off";
    openSettings();
    card = main()->settingPanel->Find("Card");
    EXPECT_FALSE(toggleOn(card->Find("ImageMusic")));
    tap(card->Find("switchMusic"));
    EXPECT_TRUE(audio->Source(TypeAudio::SoundBG)->isPlaying()) << "switched on, it plays at once";
}

TEST_F(ShellScreensTest, LosingFocusPausesGameTimeAndMusicAndTheReturnResumesThem) {
    load();
    AudioSource* music = MainAudio::Main()->Source(TypeAudio::SoundBG);
    ASSERT_TRUE(music->isPlaying());
    main()->showGameTip("a toast that hides after its countdown");
    ASSERT_TRUE(shown(main()->GameTip));

    World::ApplicationPause(true);
    EXPECT_TRUE(music->isPaused());
    // Far longer than a toast's time, so it would have gone if its countdown ran on.
    Run(5);
    EXPECT_TRUE(shown(main()->GameTip)) << "its countdown stood still";
    EXPECT_TRUE(music->isPaused());

    World::ApplicationPause(false);
    // The music was paused and not stopped, so the return alone sets it playing, with no switch
    // touched.
    EXPECT_TRUE(music->isPlaying());
    Run(2);
    EXPECT_FALSE(shown(main()->GameTip)) << "and ran out after the return";
}

} // namespace
