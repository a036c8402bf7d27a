#pragma once
#include "Ppc/ui/BonusSpin/RewardWheel.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Ref.h"

#include <vector>

namespace Ppc::ui {

// The bonus wheel: a spin drives the wheel's rigid body for three to five seconds, lets it
// coast, and pays the cell standing highest 3.5 s after the drive stops.
class BonusSpin : public engine::Component {
public:
    static inline const std::string KEY_SPIN_SELF = "SpinSelf";
    static inline const std::string KEY_SPINNED_SELF = "SpinnedSelf";

    engine::Ref<engine::GameObject> wheel; // turns about its centre; carries the rigid body
    bool spin = false;     // the drive is on
    bool stopspin = false; // coasting
    std::vector<engine::Ref<RewardWheel>> boosts; // element i is configured cell i + 1
    engine::Ref<engine::Rigidbody2D> rb;
    float velocity = -3000; // degrees per second, negative = clockwise
    float stoptime = 3;
    engine::Ref<engine::GameObject> btnOk;
    std::vector<int> spinPrice{0};
    engine::Ref<engine::GameObject> closeButton;
    engine::Event<> OnSpin; // the popup has closed

    float cellRadius = 190; // design pixels from the wheel's centre to a cell's

    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    void SetDate();
    void BuyStartSpin(); // the spin button
    void StartSpin();
    void close();        // the close button
    // The video button: a rewarded video starts the day's spins afresh; the popup leaves.
    void showVideo();
    // Hides the spin button, unless the white-bag mode is on.
    void openVideoContinueBtn();

    // The cell standing highest on screen; of two at the same height, the one further right.
    RewardWheel* winner();
    // Puts the cells, and turns their labels, where the wheel's body has turned them.
    void placeCells();

private:
    void placeCellsAt(float turned);
    // The wheel is drawn where its body stands at the frame's moment, between two physics
    // steps; the transform carries that much beyond the body's own angle until the next step.
    float drawnOffset_ = 0;
    float drawnAt_ = 0;   // the rotation drawn; written since by anyone else, it is the body's own
    float bodyAngle() const;
    engine::Sequence Spinning();
    engine::Sequence PlaySoundBonusSpin();
    engine::Sequence CheckSpin();
    engine::Sequence closeSpin();
    void checkLatestSpinDate();
    void setInteractable(const engine::Ref<engine::GameObject>& button, bool on);
    void leave();

    // This opening's cells, coin cells and dollar cells alike, show and pay coins.
    bool paysCoins(const RewardWheel& cell) const;

    bool closing_ = false;
    bool coinsOnly_ = false; // the cash layer was off when the wheel opened
    engine::Subscription serverTimeReply_;
};

} // namespace Ppc::ui
