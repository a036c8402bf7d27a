#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The settings panel: the music and sound switches (stored, applied at once) and the ways to
// the contact, rating, records and balance-history screens. The switches are image pairs like
// the debug panel's.
class SettingPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> ImageMusic, ImageSound;

    void OnEnable() override;
    void show();
    void switchMusic();
    void switchSound();

private:
    void refresh();
};
