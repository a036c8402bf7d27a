#pragma once
#include "engine/GameObject.h"

class PpcPop;
class CoinsPop;

namespace content {

// The cash and coin reward popups: a root stretched over `parent`, hidden, with the card
// "Panel" centred at (cx, cy). The cash popup's collect button sits in "Panel/GameObject",
// where the novice guide points. Every button but the collect ones is bound to its handler;
// the collect ones too unless the caller binds them itself.
struct RewardPopupOptions {
    float cx = 360;
    float cy = 640;
    bool bindCollect = true; // btnGetbonus, btnCollect
};

PpcPop* BuildPpcPop(const std::string& name, engine::GameObject* parent, RewardPopupOptions options = {});
CoinsPop* BuildCoinsPop(const std::string& name, engine::GameObject* parent, RewardPopupOptions options = {});

} // namespace content
