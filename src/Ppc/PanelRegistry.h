#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <functional>
#include <string>
#include <vector>

// The floors of the screen, bottom to top. The board is the world below them all.
enum class ScreenLayer { Shell, EndScreen, Panel, Popup, Video, Toast };

// One panel or popup of the screen: how it stands, opens and closes.
struct PanelEntry {
    PanelEntry(std::string name, engine::Ref<engine::GameObject> object, ScreenLayer layer, bool counted,
               std::function<void()> close = {})
        : name(std::move(name)), object(std::move(object)), layer(layer), counted(counted), close(std::move(close)) {}

    std::string name; // the field that holds it, or the method that opens it
    engine::Ref<engine::GameObject> object;
    ScreenLayer layer = ScreenLayer::Popup;
    bool counted = false;           // raises the popup count, and the dimmer, while on screen
    std::function<void()> close;    // its own close (the back key's); none: it is hidden
    std::function<bool()> busy;     // the back key waits while this holds (a wheel mid-spin)
    std::function<void()> onHidden; // told whenever it leaves the screen, by whatever route
    bool backStack = false;         // a full-screen panel of the back stack (goBack closes the top one)
};

class MainControll;

// Every panel and popup of the screen, filled by content and by the controller's own fields.
// It owns what all of them share: the popup count (a counted entry holds one while it is on
// screen, however it was shown or hidden, so the count cannot drift), the drawing order (each
// floor above the last; on a floor, the one opened last on top), the dimmer directly under the
// topmost counted entry, what the back key closes, and whether the guide may draw over it all.
class PanelRegistry {
public:
    // Drawing orders of the floors; the guide's mask and hints stand above the popups and
    // show only where the step's element is on the topmost modal, or no modal is open.
    static constexpr int kLayerOrder[] = {0, 1000, 2000, 3000, 32000, 33000};
    static constexpr int kGuideOrder = 4000; // mask; the lifted element +1, the hints +2
    static constexpr int kFadeOrder = 29000; // the scene's fade-in covers all but ads and toasts

    explicit PanelRegistry(MainControll& owner) : owner_(owner) {}

    // Adds an entry; its object gets a drawing layer of its own and is watched from now on.
    void Register(PanelEntry entry);
    const std::vector<PanelEntry>& Entries() const { return entries_; }
    const PanelEntry* Find(const engine::GameObject* object) const;
    const PanelEntry* Named(const std::string& name) const;

    // The entry's own close where it has one, else hidden.
    void Close(const engine::GameObject* object);
    bool IsOpen(const PanelEntry& entry) const;
    // The popups on screen: the counted entries that hold one. The dimmer shows while any does.
    int Count() const;

    // The full-screen panels of the back stack on screen, in the order they came: the last is on top.
    std::vector<engine::GameObject*> BackStack() const;
    // The topmost entry on screen that a touch or the back key answers to (toasts take neither).
    const PanelEntry* TopModal() const;
    bool VideoShowing() const;

    // The back key: closes the topmost modal; nothing while a video shows or the top is busy.
    // False when nothing is open (the caller quits).
    bool Back();
    // True while the back key's close runs: a screen it closes goes back where it came from.
    static bool BackKeyClosing() { return backKeyClosing_; }

    // The guide's objects, drawn above every floor only while nothing modal covers their step.
    void SetGuide(engine::GameObject* mask, engine::GameObject* hints);
    // Lays out the floors again; called whenever something opens, closes or the guide moves.
    void Refresh();

    // From the entries' trackers.
    void Opened(size_t index);
    void Hidden(size_t index);

private:
    bool isModal(const PanelEntry& entry) const;


    MainControll& owner_;
    std::vector<PanelEntry> entries_;
    std::vector<size_t> openOrder_; // indices of entries on screen, in the order they came: the one record of it
    std::vector<bool> holds_;       // the entry holds one of the popup count: the count's one record
    std::vector<engine::Vec3> rest_; // the entry's own scale, which it comes in to
    engine::Ref<engine::GameObject> guideMask_, guideHints_;
    static inline bool backKeyClosing_ = false;
};

// Watches one registered object come onto and leave the screen.
class PanelTracker : public engine::Component {
public:
    engine::Ref<MainControll> owner; // the registry lives as long as its controller
    size_t index = 0;
    void OnEnable() override;
    void OnDisable() override;
};
