#pragma once
#include "Ppc/Listeners.h"
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <optional>
#include <string>

namespace Ppc::ui {

// A limited-time button: shown for `countdownTime` seconds with its countdown (blinking
// through the last six), then hidden for `gapTime`, in a loop kept across screens; a tap while
// shown pays cash by the ladder rule. Shown only while the cash layer is.
class GameFlash : public engine::Component, public IIsOpenListener {
public:
    static inline const std::string Key_Stretch_CountDownTime = "key_cdt";

    int countdownTime = 10;
    int gapTime = 20;
    engine::Ref<engine::GameObject> flash;
    engine::Ref<engine::Text> secTxt;
    bool isShow = true;
    float UI_Alpha_in = 1; // the opacity the button is heading for
    float UI_Alpha_out = 0.25f;
    float alphaSpeed = 2;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool isDesdroy = false;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void doClick();
    void resetTime();
    void hideShowAll(bool active);
    void CountDownTime();
    void UI_FadeOut_Event() { UI_Alpha_in = UI_Alpha_out; }
    void UI_FadeIn_Event() { UI_Alpha_in = 1; }
    void refreshIsOpen(bool isOpen) override;

private:
    void showChildren(bool active);
    engine::Subscription switch_;
    std::string parsedText_; // the period's start as last read, and its parse (none for "")
    std::optional<engine::DateTime> parsed_;
};

} // namespace Ppc::ui
