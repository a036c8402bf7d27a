// The novice guide's mask and the lift of one element above it.
#include "Ppc/MainControll.h"

#include "Ppc/GuideLiftFrame.h"
#include "Ppc/NoviceGuideManage.h"
#include "Ppc/PpcManager.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"

using engine::GameObject;

namespace {
constexpr int kLiftOrder = PanelRegistry::kGuideOrder + 1; // above the mask, under the hints

// The click event of an element: its button's own when it has one, so that the element's
// action and the guide both hear the touch; otherwise a relay added for the guide.
engine::Event<>& clickEventOf(GameObject* go) {
    if (auto* button = go->GetComponent<engine::Button>()) return button->onClick;
    auto* relay = go->GetComponent<engine::PointerClickRelay>();
    if (!relay) relay = go->AddComponent<engine::PointerClickRelay>();
    return relay->onClick;
}

} // namespace

void MainControll::ShowHightLight(GameObject* go, bool /*checkIsClone*/) {
    if (!go) return;
    if (curNoviceGuideGo && curNoviceGuideGo.get() != go) dropLift();
    curNoviceGuideGo = go;
    liftStage_ = PpcManager::Instance().getTotelLevel();
    if (NoviceGuideMask) {
        NoviceGuideMask->SetActive(true);
        NoviceGuideMask->SetAsLastSibling();
    }
    if (!liftCanvas_) {
        auto* canvas = GuideLiftFrame::For(go)->AddComponent<engine::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = kLiftOrder;
        liftCanvas_ = canvas;
    }
    if (!liftClick_) {
        engine::Ref<MainControll> self(this);
        engine::Ref<GameObject> lifted(go);
        liftClick_ = clickEventOf(go).Subscribe([self, lifted] {
            if (self && lifted) self->CancelHightLight(lifted.get());
        });
    }
    panels.Refresh();
}

void MainControll::coverGuideLift(bool covered) {
    if (liftCanvas_ && liftCanvas_->enabled() == covered) liftCanvas_->SetEnabled(!covered);
}

void MainControll::showGuideMaskBtn(bool bGuideMaskBtn) {
    if (NoviceGuideMaskBtn) NoviceGuideMaskBtn->SetActive(bGuideMaskBtn);
}

// Takes the lift off the highlighted element and hides the mask once the guide has nothing more to show.
void MainControll::dropLift() {
    if (liftCanvas_) {
        liftCanvas_->SetEnabled(false); // the destroy lands at the end of the frame
        GameObject::Destroy(liftCanvas_.get());
        liftCanvas_.reset();
    }
    // Closing the list's last step leaves nothing to show next: the mask goes with it.
    auto* guide = NoviceGuideManage::MainControl();
    bool lastStep = guide && PpcManager::Instance().getNoviceGuide() >= int(guide->guideList.size());
    if (lastStep || liftStage_ == 4 || !guide || !guide->HasNoviceGuide())
        if (NoviceGuideMask) NoviceGuideMask->SetActive(false);
    liftClick_.reset();
}

void MainControll::CancelHightLight(GameObject* /*go*/) { // only one element is ever lifted
    dropLift();
    curNoviceGuideGo.reset();
    panels.Refresh();
    // The stage-4 lift of the skip button is outside the step list. The stage is the one the
    // lift was made on: the element's own action (a skip) may already have moved it on.
    if (liftStage_ != 4)
        if (auto* guide = NoviceGuideManage::MainControl()) guide->CloseNoviceGuide();
}

void MainControll::CloseNoviceGuideMask() {
    if (!curNoviceGuideGo) return;
    dropLift();
    curNoviceGuideGo.reset();
    panels.Refresh();
}

void MainControll::CloseNoviceGuide() {
    int step = PpcManager::Instance().getNoviceGuide();
    if (step != 4 && step != 7) return;
    if (auto* guide = NoviceGuideManage::MainControl()) guide->CloseNoviceGuide();
}
