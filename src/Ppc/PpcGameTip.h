#pragma once
#include "engine/Component.h"
#include "engine/Graphic.h"

#include <string>

// The toast: a short line that hides itself 1.2 s after it appears.
class PpcGameTip : public engine::Component {
public:
    static inline PpcGameTip* Controll = nullptr;
    static PpcGameTip* ppcGameTip() { return Controll; }
    static inline const std::string videoTip = "The video has not been loaded successfully.";
    // A rewarded video closed before the network rewarded it.
    static inline const std::string videoNotRewardedTip = "Watch the video to its end to collect.";
    static constexpr double kShowSeconds = 1.2;

    // Carried for the screen's animation.
    float maxscale = 1;
    float minscale = 0.2f;
    float scale = 0.2f;
    bool bshow = false;

    engine::Ref<engine::Text> TipText; // the line

    // Sets the line; an empty tip is the video tip. Showing again while visible keeps the timer.
    void Show(const std::string& tip);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Sequence hideLater();
};
