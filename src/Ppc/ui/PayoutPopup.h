#pragma once
#include "Ppc/anim/ICollectListener.h"
#include "engine/Component.h"

// What the cash and the coin popup share: one payout per opening, its opener's listener told
// exactly once (collected or closed), then told again when the popup has left the screen.
class PayoutPopup : public engine::Component {
public:
    CollectListenerPtr mCollectListener; // installed by the opener for this opening

    void OnDisable() override;

protected:
    void beginOpening();
    // Collected with `multi`, or closed; later calls of either are ignored.
    void tellOnce(bool collected, int multi = 1);
    // The close button: ignored while a collected payout is on its way.
    void closeUncollected();
    // After the payout has flown: hidden `seconds` later, or at once when already off screen.
    void closeAfter(double seconds);
    virtual void realClose() = 0;

    bool opening_ = false;    // filled and not yet told collect or close
    bool collecting_ = false; // collected: the flight and what follows run, taps wait for them

private:
    engine::Sequence closeLater(double seconds);
};
