#pragma once

// What the reward popups ask of the novice guide. The guide plugs in here; until it does, no
// guide ever runs, so the popups take their ordinary paths.
namespace RewardPopupGuide {
// A guide step is on screen (the popup then collects without a video and asks no rating).
inline bool HasNoviceGuide() { return false; }
// Ends the guide that points at the cash popup's collect button.
inline void CloseNoviceGuide() {}
} // namespace RewardPopupGuide
