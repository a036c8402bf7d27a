// The economy store's ad pass-throughs, seen through the desktop plugin and its record.
#include "support/AdRequesters.h"
#include "support/BridgeFixture.h"

#include "Ppc/AdsSDKManager.h"
#include "Ppc/PpcManager.h"
#include "Ppc/file/PpcProperties.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <string>
#include <vector>

using testing_support::BridgeFixture;
using testing_support::ChapRequester;
using testing_support::VideoRequester;
using testing_support::Entries;

namespace {

// Base for the ad tests. Each one calls the store and then reads the plugin's record, which grows
// through the whole test, so tests look at the last entry or compare counts from before and after.
class PpcAds : public BridgeFixture {
protected:
    PpcManager& ppc = PpcManager::Instance();

    void SetUp() override {
        BridgeFixture::SetUp();
        AdsSDKManager::Instance().initListener();
        // Ads last one second, so the Run(2) after a request is long enough to see both the
        // opening and the closing.
        engine::Settings::Set("plugin.adSeconds", "1");
    }
    // Gives the first argument of each logEvent call, in the order the calls were recorded; other
    // kinds of logging call are not included.
    std::vector<std::string> loggedEvents() const {
        std::vector<std::string> names;
        for (auto& e : Entries(record(), "call", "logEvent")) names.push_back(e["arguments"][0]);
        return names;
    }
    // Null when no banner is on screen, which is how the tests tell a shown banner from a refused
    // one.
    static engine::GameObject* bannerStrip() { return engine::World::FindRoot("VelarixDesktopBanner"); }
};

TEST_F(PpcAds, AvailabilityIsThePluginsAnswer) {
    struct Case {
        const char* video;
        const char* interstitial;
        bool hasVideo, hasChap;
    };
    for (auto& tc : std::vector<Case>{{"on", "off", true, false}, {"off", "on", false, true}, {"off", "off", false, false}}) {
        SCOPED_TRACE(std::string("video ") + tc.video + ", interstitial " + tc.interstitial);
        engine::Settings::Set("plugin.video", tc.video);
        engine::Settings::Set("plugin.interstitial", tc.interstitial);
        EXPECT_EQ(ppc.HasVideo(), tc.hasVideo);
        EXPECT_EQ(ppc.HasChap(), tc.hasChap);
        auto rec = record();
        EXPECT_EQ(Entries(rec, "call", "hasRewardedVideoAd").back()["arguments"], nlohmann::json::array({"game"}));
        EXPECT_EQ(Entries(rec, "call", "hasInterstitialAd").back()["arguments"], nlohmann::json::array({"game"}));
    }
    // Three cases and three recorded questions: each HasVideo call asks the plugin anew, so a
    // changed setting shows at once.
    EXPECT_EQ(Entries(record(), "call", "hasRewardedVideoAd").size(), 3u);
}

// The count rises with the request, before any outcome is known: starting from 7 it is 8 after the
// first call and 9 after the second, although the second has no video to show.
TEST_F(PpcAds, EveryVideoRequestIsCountedAndReachesItsRequester) {
    ppc.saveVideoTimes(7);
    VideoRequester requester;
    ppc.ShowVideo(&requester);
    EXPECT_EQ(ppc.getVideoTimes(), 8);
    Run(2);
    EXPECT_EQ(requester.heard, (std::vector<std::string>{"start game", "closed game"}));

    // No video to show: the request still counts, and still goes to the plugin.
    engine::Settings::Set("plugin.video", "off");
    // A requester of its own keeps the second request apart from the first one's messages; an
    // empty list means it heard neither a start nor a close.
    VideoRequester unlucky;
    ppc.ShowVideo(&unlucky);
    Run(2);
    EXPECT_EQ(ppc.getVideoTimes(), 9);
    EXPECT_TRUE(unlucky.heard.empty());
    auto requests = Entries(record(), "call", "showRewardedVideoAd");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1]["arguments"], nlohmann::json::array({"game"}));

    // Written and flushed: a reopened store has the count.
    engine::PlayerPrefs::Close();
    // Closing and reopening makes the value come from the file. The default of -1 could not be
    // mistaken for a stored count, so a missing key would fail the check.
    engine::PlayerPrefs::Open(dir->file("prefs.sqlite"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("K_video_tims", -1), 9);
}

TEST_F(PpcAds, InterstitialGoesThroughTheFacade) {
    ChapRequester requester;
    ppc.showChap(&requester);
    Run(2);
    EXPECT_EQ(requester.heard, (std::vector<std::string>{"show game", "close game"}));
    // The whole list is compared, so this one event must be the only one logged for the
    // interstitial.
    EXPECT_EQ(loggedEvents(), std::vector<std::string>{"eventShowChaPin"});
    EXPECT_EQ(Entries(record(), "call", "showInterstitialAd").size(), 1u);
    EXPECT_EQ(ppc.getVideoTimes(), 0) << "an interstitial is no rewarded video";
}

TEST_F(PpcAds, BannerOnlyWithoutAdSkippingOrWhiteBag) {
    // All four combinations of the two flags: either one alone is enough to refuse the banner, and
    // it shows only with both off.
    struct Case {
        bool jumpAd;
        bool whiteBag;
        bool shown;
    };
    for (auto& tc : std::vector<Case>{{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}}) {
        SCOPED_TRACE(std::string("skip ads ") + (tc.jumpAd ? "on" : "off") + ", white bag " + (tc.whiteBag ? "on" : "off"));
        ppc.setJumpAD(tc.jumpAd);
        PpcProperties::Instance().whiteBag = tc.whiteBag;
        // Both counts are taken before the call because the record still holds the earlier cases;
        // a shown banner adds one call and a refused one adds none.
        size_t before = Entries(record(), "call", "showBannerAd").size();
        size_t eventsBefore = loggedEvents().size();
        ppc.ShowBanner();
        Frames(1);
        EXPECT_EQ(Entries(record(), "call", "showBannerAd").size(), before + (tc.shown ? 1 : 0));
        EXPECT_EQ(bannerStrip() != nullptr, tc.shown);
        auto events = loggedEvents();
        if (tc.shown) EXPECT_EQ(events.back(), "eventShowBanner");
        else EXPECT_EQ(events.size(), eventsBefore) << "a refused banner logs nothing, not even a click";
        // Called in every case, including those where no banner was shown. Each call still reaches
        // the plugin, which is why four dismissals are expected at the end although only one
        // banner appeared.
        ppc.closeBanner();
        Frames(1);
        EXPECT_EQ(bannerStrip(), nullptr);
    }
    EXPECT_EQ(Entries(record(), "call", "dismissBannerAd").size(), 4u);
}

// Each of the four calls logs exactly one event. Comparing the complete list checks the order and
// also rules out extra or missing events.
TEST_F(PpcAds, CashPageEventsGoOutInOrder) {
    ppc.EventPpHomePageImpression();
    ppc.EventPpRewardPageImpression();
    ppc.EventPpRewardPageRewardBtnClick();
    ppc.EventPpRewardPageRewardSuccess();
    EXPECT_EQ(loggedEvents(), (std::vector<std::string>{"Paypal_homepage", "PayPal_impression", "PayPal_click",
                                                        "PayPal_reward_success"}));
}

} // namespace
