#pragma once
#include "Ppc/Listeners.h"

#include <string>
#include <vector>

namespace testing_support {

// Requesters of a rewarded video or an interstitial that write down what they heard, in order:
// "start game", "closed game" (rewarded), "unrewarded game"; "show game", "clicked game", "close game".
struct VideoRequester : IShowVideoListener {
    std::vector<std::string> heard;
    void onRewardedVideoAdPlayStart(const std::string& e) override { heard.push_back("start " + e); }
    void onRewardedVideoAdClosed(const std::string& e) override { heard.push_back("closed " + e); }
    void onRewardedVideoAdNotRewarded(const std::string& e) override { heard.push_back("unrewarded " + e); }
};

struct ChapRequester : IShowChapListener {
    std::vector<std::string> heard;
    void onInterstitialAdShow(const std::string& e) override { heard.push_back("show " + e); }
    void onInterstitialAdClicked(const std::string& e) override { heard.push_back("clicked " + e); }
    void onInterstitialAdClose(const std::string& e) override { heard.push_back("close " + e); }
};

} // namespace testing_support
