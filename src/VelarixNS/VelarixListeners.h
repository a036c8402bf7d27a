/*
 * Declares the interfaces through which the plugin's messages reach the game: one for general
 * client news and in-app billing, and one for each of the three ad formats. The bridge's setters
 * take the implementations as shared pointers. The interfaces hold no state, and their callbacks
 * are pure virtual, so an implementer has to define each one, even where it has nothing to do.
 */
#pragma once
#include "VelarixNS/BillingRecords.h"

#include <string>
#include <vector>

namespace VelarixNS {

// What the plugin tells the game outside of ads. Each string is the text the plugin sent.
class VelarixClientListener {
public:
    virtual ~VelarixClientListener() = default;
    virtual void onStuffTurnChanged(bool isOpen) = 0;
    virtual void onInviteCode(const std::string& inviteCode) = 0;
    virtual void onBillingIapItemDetails(const std::vector<BillingItemDetails>& itemDetailsList) = 0;
    virtual void onBillingIapUnconsumedItemUpdated(const std::vector<BillingIapUnconsumedItem>& unconsumedIapItems) = 0;
    virtual void onBillingSubscribeItemDetails(const std::vector<BillingItemDetails>& itemDetailsList) = 0;
    virtual void onBillingSubscribeUpdated(const std::vector<BillingSubscriptionItem>& subscriptionItems) = 0;
};

// Ad listeners: gameEntry is the placement the plugin echoes back.
class VelarixBannerAdListener {
public:
    virtual ~VelarixBannerAdListener() = default;
    virtual void onBannerShow(const std::string& gameEntry) = 0;
    virtual void onBannerClicked(const std::string& gameEntry) = 0;
    virtual void onBannerClose(const std::string& gameEntry) = 0;
};

class VelarixInterstitialAdListener {
public:
    virtual ~VelarixInterstitialAdListener() = default;
    virtual void onInterstitialAdShow(const std::string& gameEntry) = 0;
    virtual void onInterstitialAdClicked(const std::string& gameEntry) = 0;
    virtual void onInterstitialAdClose(const std::string& gameEntry) = 0;
};

class VelarixRewardedVideoAdListener {
public:
    virtual ~VelarixRewardedVideoAdListener() = default;
    virtual void onRewardedVideoAdPlayStart(const std::string& gameEntry) = 0;
    virtual void onRewardedVideoAdClosed(const std::string& gameEntry) = 0;
    virtual void onRewardedVideoAdPlayClicked(const std::string& gameEntry) = 0;
    // The reward comes as a callback of its own, apart from the close, so a payout belongs here
    // and not in onRewardedVideoAdClosed.
    virtual void onReward(const std::string& gameEntry) = 0;
};

} // namespace VelarixNS
