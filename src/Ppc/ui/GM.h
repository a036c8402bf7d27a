#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

// The debug panel: credits, the forced cash switch, skipping ads, unlocking levels and video
// counts, for whoever tests a build. Its toggles are pairs of child images, "Image_def" shown
// when off and "Image_selected" when on.
class GM : public engine::Component {
public:
    static void showToggle(engine::GameObject* toggle, bool on);
    static bool toggleOn(engine::GameObject* toggle);

    engine::Ref<engine::GameObject> ImageOpen, ImageJumpAD, ImageUnlockAllLevel; // the toggles

    void Awake() override;
    void Start() override;

    void AddCoin();
    void AddPpc();
    void Open();
    void JumpAD();
    void unlockAllLevel();
    void add100VideoTimes();
    void showGM();
    void closeGM();
};
