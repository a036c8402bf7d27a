#pragma once
#include "engine/Component.h"

// A treasure progress bar whose tap opens the cash popup with the stage's treasure-box amount.
class ProgressBarToPpc : public engine::Component {
public:
    void showPpc();
};
