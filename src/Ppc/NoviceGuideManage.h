#pragma once
#include "Ppc/PanelContracts.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <functional>
#include <vector>

// Steps of the novice guide; the stored step is the one to show next.
enum class NoviceGuideType : int {
    GuidePlay = 1,
    GuidePpcBtn2 = 2,
    GuidePpcBtn = 3,
    GuideExchangeNew1 = 4,
    GuideExchangeNew1_2 = 5,
    GuideCoinBtn = 6,
    GuideExchangePanel = 7,
    GuideExchangePanel_2 = 8,
};

// One step of the guide: the element lifted above the mask and the hint shown beside it.
struct GuideUI {
    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::GameObject> noviceGuideGo;
    bool bGuideMaskBtn = false; // whether the mask's own button shows during the step
    GuideUI() = default;
    GuideUI(engine::GameObject* g, engine::GameObject* hint, bool maskBtn) : go(g), noviceGuideGo(hint), bGuideMaskBtn(maskBtn) {}
};

// Walks a new player through the cash layer one lifted element at a time. Every operation
// waits for the cash layer: with the switch off or no network the stored step stays.
class NoviceGuideManage : public engine::Component, public INoviceGuide {
public:
    static inline NoviceGuideManage* mainControll = nullptr;
    static NoviceGuideManage* MainControl() { return mainControll; }

    std::vector<GuideUI> guideList; // entry i belongs to step i + 1
    engine::Ref<engine::GameObject> GuidePlay, GuidePpcBtn, GuideCoinBtn, GuideExchangeNew1, GuideExchangePanel;
    std::function<void(int)> callback; // run with the stage when the last step closes
    int noviceGuid = 0;                // the stored step when the guide last became active

    bool HasNoviceGuide() const;
    void showNext(int index);
    void CloseNoviceGuide();
    engine::Sequence Next();
    void SetCallBack(std::function<void(int)> call) { callback = std::move(call); }

    void showGuidePlay() override;
    void closeGuidePlay();
    void showGuidePpcBtn();
    void closeGuidePpcBtn();
    void showGuideCoinBtn();
    void closeGuideCoinBtn();
    void showGuideExchangePanel();
    void closeGuideExchangePanel();
    void showGuideExchangeNew1();
    void closeGuideExchangeNew1();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static bool open();
    void hideAllHints();
};
