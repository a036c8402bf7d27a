#pragma once
#include "Ppc/anim/ICollectListener.h"
#include "engine/Component.h"
#include "engine/PlayerPrefs.h"

#include <optional>
#include <string>

// What the cash and the coin popup share: one payout per opening, its opener's listener told
// exactly once (collected or closed), then told again when the popup has left the screen.
// A collect through a video holds the store's saves from the tap until the popup is told: the
// video counters and the credit reach the disk in one commit, or (after a kill) neither.
class PayoutPopup : public engine::Component {
public:
    CollectListenerPtr mCollectListener; // installed by the opener for this opening

    void OnEnable() override;
    void OnDisable() override;

    static constexpr double kVideoCheckSeconds = 1; // how often the video buttons ask for a video

protected:
    void beginOpening();
    // From the tap that asks for a video: every save waits for the tell.
    void holdSaves();
    // Collected with `multi`, or closed; later calls of either are ignored.
    void tellOnce(bool collected, int multi = 1);
    // The close button: ignored while a collected payout is on its way.
    void closeUncollected();
    // After the payout has flown: hidden `seconds` later, or at once when already off screen.
    void closeAfter(double seconds);
    virtual void realClose() = 0;
    // The video buttons shown exactly while their video is ready (asked at the opening and every
    // kVideoCheckSeconds while it is up): a button is never a promise the popup cannot keep.
    virtual void refreshVideoButtons() {}
    // A video that paid nothing (none ready, or not rewarded): the saves held since the tap go
    // now, the toast says `tip`, and the popup stays for another try.
    void videoUnpaid(const std::string& tip);

    bool opening_ = false;    // filled and not yet told collect or close
    bool collecting_ = false; // collected: the flight and what follows run, taps wait for them

private:
    std::optional<engine::PlayerPrefs::SaveBatch> payoutSave_; // from holdSaves() until the tell
    engine::Sequence closeLater(double seconds);
    engine::Sequence followVideo();
};
