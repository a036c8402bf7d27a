#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

// The settings panel: the music and sound switches (stored, applied at once) and the ways to
// the contact, rating, records and balance-history screens. The switches are image pairs like
// the debug panel's, "ImageMusic" and "ImageSound".
class SettingPanel : public engine::Component {
public:
    void OnEnable() override;
    void show();
    void switchMusic();
    void switchSound();

private:
    void refresh();
};
