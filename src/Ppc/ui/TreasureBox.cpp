/*
 * Swings a picture around its starting rotation and answers taps on it. Start saves the transform
 * and rotation that Update builds on each frame. A tap looks up the box for the current total
 * level, then opens either the cash popup or the catalogue.
 */
#include "Ppc/ui/TreasureBox.h"

#include "Ppc/MainControll.h"
#include "Ppc/PanelContracts.h"
#include "Ppc/PpcManager.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <cmath>

namespace Ppc::ui {

// maxAngle bounds the inner sine, not the result: with the class defaults the peak, at 0.5 s, is
// 0.15 * sin(60°) * 100, about 13 degrees.
float SwingAngle(double seconds, float period, float maxAngle, float radius) {
    constexpr double kPi = 3.14159265358979323846;
    double a = std::sin(seconds * 2 * kPi / period) * maxAngle * kPi / 180;
    return float(radius * std::sin(a) * 100);
}

void TreasureBox::Start() {
    // Without a box trans stays null, which makes Update do nothing.
    if (!box) return;
    trans = &box->transform();
    // Update adds its offset to this saved value, so offsets never pile up.
    baseRotation = trans->localRotation;
    baseScale = trans->localScale;
}

void TreasureBox::Update() {
    if (isDesdroy || !trans) return;
    // Game time, so that a recorded run swings the same way again.
    trans->localRotation = baseRotation + SwingAngle(engine::Time::time, period, maxAngle, radius);
}

void TreasureBox::doClick() {
    PopParent::doClick();
    auto& ppc = PpcManager::Instance();
    ::TreasureBox r = ppc.GetTreasureBox(ppc.getTotelLevel());
    MainControll* main = MainControll::MainControl();
    if (!main) return;
    if (ppc.checkUsedTreasureBoxLevel(r.num)) {
        // Until the cash catalogue has its list there is nothing to show the player.
        engine::GameObject* list = main->exchangeNew1 ? main->exchangeNew1->FindOrReport("ScrollView") : nullptr;
        if (!list || !list->GetComponent<IExchangeList>()) {
            engine::Log::Info("TreasureBox doClick: box " + std::to_string(r.num) +
                              " already collected; the cash catalogue is not built yet");
            return;
        }
        main->showExchangeNew1();
        return;
    }
    main->showPpc(PPCCoinFrom::TreasureBox, 0, nullptr);
}

} // namespace Ppc::ui
