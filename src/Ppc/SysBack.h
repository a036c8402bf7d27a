#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <string>
#include <vector>

class MainControll;

// The back key (Escape on the desktop) on the root of the main screen's interface: closes the
// topmost open panel or popup and shows the home elements again; with nothing open, it asks
// once and quits on a second press within kQuitWindowSeconds.
class SysBack : public engine::Component {
public:
    // Shown again after the back key closes something.
    std::vector<std::string> homeElements{"Out_Panel", "white_wheel", "Play", "Logo", "top_paypal_coin"};

    static inline const std::string kQuitTip = "Press back again to quit";
    static constexpr double kQuitWindowSeconds = 2;

    void Update() override;
    void ListenESC();
    void quiteApp();

private:
    double askedAt_ = -1; // game time of the press that asked; negative: not asked
};
