#pragma once
#include "Ppc/anim/ICollectListener.h"
#include "Ppc/ui/PopParent.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace Ppc::ui {

// A box that swings while idle and pays 10..999 coins on a tap; each tap moves on to the next
// of its looks, remembered across runs.
class ExchangeBox : public PopParent {
public:
    class CollectionListener : public ICollectListener {
    public:
        engine::Ref<ExchangeBox> mInstance;
        void collectFinish(int multi) override;
        void close() override;
    };

    static inline const std::string KEY_EXCHANGE_INDEX = "k_exchange_box_index";

    std::vector<engine::Ref<engine::Image>> box; // one per look
    int countdownTime = 150;
    int countTime = 0;
    engine::Ref<engine::Text> minutorTxt, secTxt;
    bool isRunAnim = false;
    int curIndex = 0;
    float radius = 0.15f;
    float maxAngle = 45;
    float period = 2;
    engine::Transform* trans = nullptr;
    float baseRotation = 0;
    int defMilSecMax = 99;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void doClick() override;
    void reCountDownTime();
    void resetTime();
    void runAnim() { isRunAnim = true; }
    int getExchangeIndex() const;
    void saveExchangeIndex();
    void hideOther();
    void showTime() {}

    static constexpr int kDefaultCountdown = 150;

private:
    void takeLook(); // the current look's transform and its resting rotation
};

} // namespace Ppc::ui
