#include "support/AdRequesters.h"
#include "support/BridgeFixture.h"

#include "Ppc/AdsSDKManager.h"
#include "Ppc/BalanceEvidence.h"
#include "engine/NativeMessages.h"
#include "VelarixNS/DesktopAdOverlay.h"
#include "engine/Audio.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Settings.h"
#include "engine/UITree.h"
#include "engine/World.h"
#include "services/MainAudio.h"

#include <algorithm>
#include <filesystem>

using testing_support::BridgeFixture;
using testing_support::ChapRequester;
using testing_support::VideoRequester;
using testing_support::Entries;

namespace {

// A popup that asked for a video and went away before it ended.
struct PopupRequester : engine::Component, IShowVideoListener {
    // Static, so the count can still be read after the component is destroyed. It also outlives a
    // test, which is why the test sets it to zero first.
    static inline int heard = 0;
    void onRewardedVideoAdPlayStart(const std::string&) override { ++heard; }
    void onRewardedVideoAdClosed(const std::string&) override { ++heard; }
};

class AdsFacade : public BridgeFixture {
protected:
    AdsSDKManager& ads = AdsSDKManager::Instance();

    void SetUp() override {
        BridgeFixture::SetUp();
        ads.initListener();
    }

    // The messages of the plugin, in order, from the call `from` on.
    std::vector<std::string> messagesAfter(const std::string& call) const {
        // The flag turns on at the first matching call and stays on, so messages caused by later
        // calls are collected too. A call that was not recorded gives an empty list.
        std::vector<std::string> out;
        bool on = false;
        for (auto& e : record()) {
            if (e["direction"] == "call" && e["method"] == call) on = true;
            else if (on && e["direction"] == "message") out.push_back(e["method"]);
        }
        return out;
    }
    // Looked up afresh each time, since the root exists just while an ad is showing. A null result
    // is how the tests recognise that the ad has ended.
    static engine::GameObject* overlay() { return engine::World::FindRoot("VelarixDesktopAd"); }
};

TEST_F(AdsFacade, AvailabilityComesFromTheSettings) {
    struct Case {
        const char* video;
        const char* interstitial;
        bool hasVideo, hasChap;
    };
    // The mixed rows show that each setting drives its own answer: switching video off leaves
    // interstitials available, and the reverse.
    for (auto& tc : std::vector<Case>{{"on", "on", true, true}, {"off", "on", false, true}, {"on", "off", true, false}}) {
        SCOPED_TRACE(std::string("video ") + tc.video + ", interstitial " + tc.interstitial);
        engine::Settings::Set("plugin.video", tc.video);
        engine::Settings::Set("plugin.interstitial", tc.interstitial);
        EXPECT_EQ(ads.HasVideo(), tc.hasVideo);
        EXPECT_EQ(ads.HasChap(), tc.hasChap);
        auto rec = record();
        // The record grows with each row, so the last entry is the one this row produced.
        auto video = Entries(rec, "call", "hasRewardedVideoAd").back();
        EXPECT_EQ(video["arguments"], nlohmann::json::array({"game"}));
        EXPECT_EQ(video["result"], tc.hasVideo);
        EXPECT_EQ(Entries(rec, "call", "hasInterstitialAd").back()["result"], tc.hasChap);
    }
}

TEST_F(AdsFacade, FullScreenAdsSendTheirMessagesInOrder) {
    engine::Settings::Set("plugin.adSeconds", "1");
    struct Case {
        bool video;
        bool click;
        std::vector<std::string> messages;
        std::vector<std::string> videoHeard; // a video clicked away is not rewarded
    };
    const std::vector<Case> cases{
        {true, false, {"onRewardedVideoAdPlayStart", "onReward", "onRewardedVideoAdClosed"}, {"start game", "closed game"}},
        {true, true, {"onRewardedVideoAdPlayStart", "onRewardedVideoAdPlayClicked", "onRewardedVideoAdClosed"},
         {"start game", "unrewarded game"}},
        {false, false, {"onInterstitialAdShow", "onInterstitialAdClose"}, {}},
        {false, true, {"onInterstitialAdShow", "onInterstitialAdClicked", "onInterstitialAdClose"}, {}},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(std::string(tc.video ? "video" : "interstitial") + (tc.click ? ", clicked" : ", watched"));
        std::filesystem::remove(dir->file("plugin.jsonl"));
        VideoRequester video;
        ChapRequester chap;
        if (tc.video) ads.showVideo(&video);
        else ads.showChap(&chap);
        Frames(1);
        ASSERT_NE(overlay(), nullptr);
        if (tc.click) {
            PointerDown({360, 640});
            Frames(1);
            PointerUp({360, 640});
            Frames(3);
        } else {
            Run(1.5);
        }
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_EQ(messagesAfter(tc.video ? "showRewardedVideoAd" : "showInterstitialAd"), tc.messages);
        Run(AdsSDKManager::kRewardGraceSeconds + 0.1); // a reward message may still come
        if (tc.video) EXPECT_EQ(video.heard, tc.videoHeard);
        else if (tc.click) EXPECT_EQ(chap.heard, (std::vector<std::string>{"show game", "clicked game", "close game"}));
        else EXPECT_EQ(chap.heard, (std::vector<std::string>{"show game", "close game"}));
    }
}

// The plugin's reward message decides: before the closed message, or up to 2 s after it, the
// video pays (once); later, or never, it pays nothing and the requester hears so.
TEST_F(AdsFacade, AVideoPaysOnlyWhenItsRewardComesBeforeOrSoonAfterItsClose) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, const char*>> messages; // seconds after the request, message
        std::vector<std::string> heard;
        int videosWatched;
    };
    const std::vector<Case> cases{
        {"reward then closed", {{0.1, "onReward"}, {0.2, "onRewardedVideoAdClosed"}}, {"closed game"}, 1},
        {"reward 1.5 s after the close", {{0.2, "onRewardedVideoAdClosed"}, {1.7, "onReward"}}, {"closed game"}, 1},
        {"reward 2.5 s after the close", {{0.2, "onRewardedVideoAdClosed"}, {2.7, "onReward"}}, {"unrewarded game"}, 0},
        {"no reward", {{0.2, "onRewardedVideoAdClosed"}}, {"unrewarded game"}, 0},
        {"closed twice, rewarded once", {{0.1, "onReward"}, {0.2, "onRewardedVideoAdClosed"}, {0.3, "onRewardedVideoAdClosed"}},
         {"closed game"}, 1},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        engine::Settings::Set("plugin.video", "off"); // the plugin shows nothing: the messages below are the video
        int watched = int(BalanceEvidence::Json()["videosWatched"].get<double>());
        VideoRequester video;
        ads.showVideo(&video);
        double t = 0;
        for (auto& [at, message] : tc.messages) {
            Run(at - t);
            t = at;
            engine::NativeMessages::Send("VelarixCallbackManager", message, "game");
        }
        Run(4);
        EXPECT_EQ(video.heard, tc.heard);
        EXPECT_EQ(int(BalanceEvidence::Json()["videosWatched"].get<double>()) - watched, tc.videosWatched);
    }
}

// The desktop plugin's closed-early setting: the video goes at once, without its reward.
TEST_F(AdsFacade, AVideoClosedEarlyIsNotRewarded) {
    engine::Settings::Set("plugin.videoClosedEarly", "on");
    VideoRequester video;
    ads.showVideo(&video);
    Frames(1);
    ASSERT_NE(overlay(), nullptr);
    Run(0.3);
    EXPECT_EQ(overlay(), nullptr) << "closed well before its set time";
    EXPECT_EQ(messagesAfter("showRewardedVideoAd"),
              (std::vector<std::string>{"onRewardedVideoAdPlayStart", "onRewardedVideoAdClosed"}));
    Run(AdsSDKManager::kRewardGraceSeconds + 0.1);
    EXPECT_EQ(video.heard, (std::vector<std::string>{"start game", "unrewarded game"}));
}

TEST_F(AdsFacade, TheAdCoversEverythingAndLastsItsSetTime) {
    // A game screen below, with a full-screen panel of its own.
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::RectTransform::Stretch(canvas);
    // A high sorting order makes the check meaningful: the ad has to end up above a canvas that is
    // itself raised.
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
    engine::GameObject* panel = engine::GameObject::Create("Panel", canvas);
    engine::RectTransform::Stretch(panel);
    panel->AddComponent<engine::Image>();

    engine::Settings::Set("plugin.adSeconds", "2");
    VideoRequester video;
    ads.showVideo(&video);
    Frames(1);
    // Two opposite corners and the centre of the 720 by 1280 screen. The topmost graphic at each
    // point has to be a direct child of the ad's root, so no touch reaches the panel below.
    for (engine::Vec2 p : {engine::Vec2{10, 10}, engine::Vec2{360, 640}, engine::Vec2{710, 1270}}) {
        engine::Graphic* top = engine::EventSystem::RaycastUI(p);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->gameObject()->parent(), overlay());
    }
    // This pointer belongs to the overlay, so it is read just while the overlay is known to exist.
    auto* countdown = overlay()->Find("Countdown")->GetComponent<engine::Text>();
    // The countdown rounds up: one frame in, slightly less than 2 seconds remain and it shows 2;
    // after another 1.5 seconds about 0.5 remains and it shows 1.
    EXPECT_EQ(countdown->text, "2");
    Run(1.5);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(countdown->text, "1");
    Run(1.0);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(video.heard.back(), "closed game");
}

TEST_F(AdsFacade, TheClosedMessageOfTheFirstVideoReachesTheSecondRequester) {
    engine::Settings::Set("plugin.adSeconds", "1");
    // One requester is remembered at a time. The second request replaces the first without
    // starting another ad, so the start goes to the first requester and the close to the second,
    // which hears no start at all.
    VideoRequester first, second;
    ads.showVideo(&first);
    Frames(1);
    ads.showVideo(&second); // while the first video still plays
    Run(2);
    EXPECT_EQ(first.heard, (std::vector<std::string>{"start game"}));
    EXPECT_EQ(second.heard, (std::vector<std::string>{"closed game"}));
    auto rec = record();
    EXPECT_EQ(Entries(rec, "call", "showRewardedVideoAd").size(), 2u);
    EXPECT_EQ(Entries(rec, "message", "onRewardedVideoAdClosed").size(), 1u);
}

TEST_F(AdsFacade, ARequesterThatWentAwayHearsNothing) {
    engine::Settings::Set("plugin.adSeconds", "1");
    PopupRequester::heard = 0;
    engine::GameObject* popup = engine::GameObject::Create("Popup");
    ads.showVideo(popup->AddComponent<PopupRequester>());
    Frames(1);
    EXPECT_EQ(PopupRequester::heard, 1); // the start, while it was there
    // The video outlives its requester. The plugin still sends the closed message, as the record
    // shows, but the facade must not pass it to the destroyed component.
    engine::GameObject::Destroy(popup);
    Run(2);
    EXPECT_EQ(PopupRequester::heard, 1);
    EXPECT_EQ(Entries(record(), "message", "onRewardedVideoAdClosed").size(), 1u);
}

TEST_F(AdsFacade, TheMusicGivesWayToFullScreenAds) {
    engine::GameObject* audioObject = engine::GameObject::Create("MainAudio");
    auto* audio = audioObject->AddComponent<MainAudio>();
    audio->listInputAudio.push_back({TypeAudio::SoundBG, engine::AudioClip::Tones("bg", {440, 0}, 0.5f)});
    // Set-up takes one frame and the music starts a step later.
    Frames(2);
    engine::AudioSource* music = audio->Source(TypeAudio::SoundBG);
    ASSERT_NE(music, nullptr);
    engine::Settings::Set("plugin.adSeconds", "1");
    for (bool video : {true, false}) {
        SCOPED_TRACE(video ? "video" : "interstitial");
        // On the second pass this also confirms that the music came back after the video, so the
        // interstitial has something to silence.
        ASSERT_TRUE(music->isPlaying());
        if (video) ads.showVideo(nullptr); // no requester: the music still switches
        else ads.showChap(nullptr);
        Frames(2);
        EXPECT_FALSE(music->isPlaying());
        Run(1.5);
        EXPECT_TRUE(music->isPlaying());
    }
}

TEST_F(AdsFacade, AnInterstitialRequestIsCountedEvenWhenNoneIsReady) {
    engine::Settings::Set("plugin.interstitial", "off");
    ChapRequester chap;
    ads.showChap(&chap);
    Run(1);
    auto seq = testing_support::Sequence(record());
    auto event = std::find(seq.begin(), seq.end(), "call logEvent");
    auto request = std::find(seq.begin(), seq.end(), "call showInterstitialAd");
    ASSERT_NE(event, seq.end());
    ASSERT_NE(request, seq.end());
    // Both searches were asserted to succeed, so comparing the iterators compares positions in the
    // record: the event is logged before the plugin is asked.
    EXPECT_LT(event, request);
    EXPECT_EQ(Entries(record(), "call", "logEvent")[0]["arguments"], nlohmann::json::array({"eventShowChaPin"}));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(chap.heard.empty());
}

TEST_F(AdsFacade, TheBannerIsAStripAtTheBottomWhileShown) {
    ads.showBanner();
    auto rec = record();
    auto seq = testing_support::Sequence(rec);
    ASSERT_GE(seq.size(), 3u);
    // The logged event stands third from the end, so showing the banner adds two more entries
    // after it.
    EXPECT_EQ(seq[seq.size() - 3], "call logEvent");
    EXPECT_EQ(Entries(rec, "call", "logEvent").back()["arguments"], nlohmann::json::array({"eventShowBanner"}));
    EXPECT_EQ(Entries(rec, "call", "showBannerAd").back()["arguments"], nlohmann::json::array({1}));
    Frames(1);
    engine::GameObject* strip = engine::World::FindRoot("VelarixDesktopBanner");
    ASSERT_NE(strip, nullptr);
    engine::Rect r = engine::RectTransform::Of(strip)->rect();
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.w, 720);
    // y grows downwards, so y plus height equal to 1280 puts the lower edge on the bottom of the
    // screen. With a height under 200, the strip starts below 1080.
    EXPECT_FLOAT_EQ(r.y + r.h, 1280);
    EXPECT_LT(r.h, 200);

    ads.closeBanner();
    Frames(1);
    EXPECT_EQ(engine::World::FindRoot("VelarixDesktopBanner"), nullptr);
    // The earlier copy was taken before the banner closed, so the record is read again.
    rec = record();
    EXPECT_EQ(Entries(rec, "call", "dismissBannerAd").size(), 1u);
    EXPECT_EQ(Entries(rec, "message", "onBannerClose").size(), 1u);
}

TEST_F(AdsFacade, CashPageEventsGoOutByName) {
    ads.EventPpHomePageImpression();
    ads.EventPpRewardPageImpression();
    ads.EventPpRewardPageRewardBtnClick();
    ads.EventPpRewardPageRewardSuccess();
    // Goes through a separate plugin method, so it is absent from the logEvent names collected
    // below.
    ads.LogEventStatus("eventExchangeRule", "12.5");
    std::vector<std::string> names;
    for (auto& e : Entries(record(), "call", "logEvent")) names.push_back(e["arguments"][0]);
    // Names are compared exactly and in call order, including their differing capitals.
    EXPECT_EQ(names, (std::vector<std::string>{"Paypal_homepage", "PayPal_impression", "PayPal_click",
                                               "PayPal_reward_success"}));
    EXPECT_EQ(Entries(record(), "call", "logEventStatus").back()["arguments"],
              nlohmann::json::array({"eventExchangeRule", "12.5"}));
}

} // namespace
