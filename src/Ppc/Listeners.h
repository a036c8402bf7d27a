#pragma once
#include <string>

// Told when the cash switch is refreshed.
class IIsOpenListener {
public:
    virtual ~IIsOpenListener() = default;
    virtual void refreshIsOpen(bool isOpen) = 0;
};

// Rewarded video; rewards are granted on onRewardedVideoAdClosed, which comes only for a video
// the ad network rewarded. gameEntry is the placement.
class IShowVideoListener {
public:
    virtual ~IShowVideoListener() = default;
    virtual void onRewardedVideoAdPlayStart(const std::string& gameEntry) = 0;
    virtual void onRewardedVideoAdClosed(const std::string& gameEntry) = 0;
    // Closed without the network's reward (cut short): nothing is owed; the player may try again.
    virtual void onRewardedVideoAdNotRewarded(const std::string& /*gameEntry*/) {}
};

// Interstitial ad.
class IShowChapListener {
public:
    virtual ~IShowChapListener() = default;
    virtual void onInterstitialAdShow(const std::string& gameEntry) = 0;
    virtual void onInterstitialAdClicked(const std::string& gameEntry) = 0;
    virtual void onInterstitialAdClose(const std::string& gameEntry) = 0;
};
