#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <string>
#include <vector>

class MainControll;

// The back key (Escape on the desktop) on the root of the main screen's interface: closes the
// topmost open panel or popup and shows the home elements again; with nothing open, quits.
class SysBack : public engine::Component {
public:
    // Children that are part of the screen rather than something opened on it.
    std::vector<std::string> alwaysShown{"Particle System", "white_wheel", "Out_Panel", "Play", "Logo",
                                         "character_main", "Image_invideCode_version", "top_paypal_coin"};
    std::vector<std::string> homeElements{"Out_Panel", "white_wheel", "Play", "Logo", "top_paypal_coin"};

    void Update() override;
    void ListenESC();
    void quiteApp();
};
