/*
 * Runs a stepped guide whose position lives in PpcManager, counted from 1, while guideList is
 * indexed from 0. Showing a step hides the other hints, shows its own and has MainControll
 * highlight the target. Closing a step stores the following number and starts a sequence that
 * shows that step after a short wait. Showing and closing both do nothing while the cash layer is
 * off, so the stored step then stays put.
 */
#include "Ppc/NoviceGuideManage.h"

#include "Ppc/MainControll.h"
#include "Ppc/PanelContracts.h"
#include "Ppc/PpcManager.h"
#include "engine/ProcessReset.h"

using engine::GameObject;

namespace {
void show(const engine::Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// The first item of a catalogue's list, when the list has one.
GameObject* firstListItem(GameObject* catalogue) {
    GameObject* list = catalogue ? catalogue->FindOrReport("ScrollView") : nullptr;
    auto* items = list ? list->GetComponent<IExchangeList>() : nullptr;
    return items ? items->firstItem() : nullptr;
}
} // namespace

void NoviceGuideManage::Awake() { mainControll = this; }

// A snapshot only: the methods here read the step from PpcManager afresh, so this copy is not
// updated when a step closes.
void NoviceGuideManage::OnEnable() { noviceGuid = PpcManager::Instance().getNoviceGuide(); }

void NoviceGuideManage::OnDestroy() {
    // Clears the pointer only if it is still this instance, so a later one that took over in Awake
    // stays registered.
    if (mainControll == this) mainControll = nullptr;
}

bool NoviceGuideManage::open() { return PpcManager::Instance().cashLayerOn(); }

bool NoviceGuideManage::HasNoviceGuide() const {
    auto& ppc = PpcManager::Instance();
    return open() && ppc.getNoviceGuide() - 1 < int(guideList.size()) && ppc.getTotelLevel() != 4;
}

void NoviceGuideManage::hideAllHints() {
    for (auto& entry : guideList) show(entry.noviceGuideGo, false);
}

void NoviceGuideManage::showNext(int index) {
    int step = PpcManager::Instance().getNoviceGuide();
    int length = int(guideList.size());
    // The stored step is tested besides the index: with 8 entries and step 9 stored, 8 >= 8
    // returns even for a valid index.
    if (index < 0 || index >= length || !open() || step - 1 >= length) return;
    hideAllHints();
    const GuideUI& entry = guideList[size_t(index)];
    show(entry.noviceGuideGo, true);
    GameObject* target = entry.go.get();
    MainControll* main = MainControll::MainControl();
    if (target && main) {
        // The catalogue steps point at the first redemption of the list, once it is built.
        GameObject* item = nullptr;
        if (target->name == "Exchange_new1") item = firstListItem(main->exchangeNew1.get());
        else if (target->name == "Exchange_panel") item = firstListItem(main->exchangePanel.get());
        // With no list or no first item, the highlight stays on the entry's own object.
        if (item) target = item;
    }
    if (!main) return;
    main->ShowHightLight(target, false);
    main->showGuideMaskBtn(entry.bGuideMaskBtn);
}

void NoviceGuideManage::CloseNoviceGuide() {
    auto& ppc = PpcManager::Instance();
    int step = ppc.getNoviceGuide();
    int length = int(guideList.size());
    if (!open() || step - 1 >= length) return;
    // With 8 entries this holds at step 8. The callback runs before the save below, so it still
    // finds the old step stored.
    if (step >= length && callback) {
        auto call = callback; // the callback may set a new one
        call(ppc.getTotelLevel());
    }
    hideAllHints();
    if (MainControll* main = MainControll::MainControl()) main->CloseNoviceGuideMask();
    // Must precede Next, which reads the step back: closing step 3 stores 4, and Next then calls
    // showNext(3), the fourth entry.
    ppc.saveNoviceGuide(step + 1, false);
    StartSequence(Next());
}

engine::Sequence NoviceGuideManage::Next() {
    co_await engine::Seconds(0.5);
    // Read after the wait, so a step changed meanwhile counts. After the last step the index
    // equals the list length and showNext returns.
    showNext(PpcManager::Instance().getNoviceGuide() - 1);
}

void NoviceGuideManage::showGuidePlay() { show(GuidePlay, true); }
void NoviceGuideManage::closeGuidePlay() { show(GuidePlay, false); }
void NoviceGuideManage::showGuidePpcBtn() { show(GuidePpcBtn, true); }
void NoviceGuideManage::closeGuidePpcBtn() { show(GuidePpcBtn, false); }
void NoviceGuideManage::showGuideCoinBtn() { show(GuideCoinBtn, true); }
void NoviceGuideManage::closeGuideCoinBtn() { show(GuideCoinBtn, false); }
void NoviceGuideManage::showGuideExchangePanel() { show(GuideExchangePanel, true); }
void NoviceGuideManage::closeGuideExchangePanel() { show(GuideExchangePanel, false); }
void NoviceGuideManage::showGuideExchangeNew1() { show(GuideExchangeNew1, true); }
void NoviceGuideManage::closeGuideExchangeNew1() { show(GuideExchangeNew1, false); }

namespace {
// The pointer is static and belongs to no instance, so it is cleared here as well as in OnDestroy.
const engine::ProcessReset resetAtStart(engine::ProcessReset::kRegistrations, [] {
    NoviceGuideManage::mainControll = nullptr;
});
} // namespace
