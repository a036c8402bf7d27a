// The back-stack of full-screen panels, the catalogues, the rules screens and the debug panel.
#include "Ppc/MainControll.h"

#include "Ppc/PanelContracts.h"
#include "Ppc/PpcManager.h"
#include "Ppc/RedemptionRecord.h"
#include "services/MainAudio.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/Time.h"

#include <algorithm>

using engine::GameObject;

namespace {
// Scene objects may be missing, so the panel methods switch them through this null check.
void show(const engine::Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
} // namespace

// The controller's own panels and popups: the counted ones are those its show methods count.
void MainControll::registerOwnPanels() {
    engine::Ref<MainControll> self(this);
    // Turns a close method into a callback that holds the controller by Ref, so an entry called
    // after the screen is gone does nothing.
    auto call = [self](void (MainControll::*method)()) {
        return [self, method] {
            if (self) (self.get()->*method)();
        };
    };
    // One row per panel. A counted one adds to panels.Count() and so blocks the methods that ask
    // blockedByPopups; backStack, false unless given, puts the panel within goBack's reach. A null
    // close, as for rule2, leaves the entry without a close callback.
    struct Own {
        const char* name;
        engine::Ref<GameObject> object;
        ScreenLayer layer;
        bool counted;
        void (MainControll::*close)();
        bool backStack = false;
    } own[] = {
        {"settingPanel", settingPanel, ScreenLayer::Panel, false, &MainControll::closeSettingPanel, true},
        {"exchangeRecordPanel", exchangeRecordPanel, ScreenLayer::Panel, false, &MainControll::closeExchangeRecordPanel, true},
        {"banacePanel", banacePanel, ScreenLayer::Panel, false, &MainControll::closeBanacePanelRecordPanel, true},
        {"contactUs", contactUs, ScreenLayer::Panel, true, &MainControll::closeContactUs, true},
        {"RataUs", RataUs, ScreenLayer::Panel, false, &MainControll::closeRataUs, true},
        {"EmailUs", EmailUs, ScreenLayer::Panel, true, &MainControll::closeEmailUs, true},
        {"exchangePanel", exchangePanel, ScreenLayer::Panel, false, &MainControll::closeExchangePanel, true},
        {"exchangeNew1", exchangeNew1, ScreenLayer::Panel, true, &MainControll::closeExchangeNew1, true},
        {"GameGM", gm, ScreenLayer::Panel, true, &MainControll::closeGM},
        {"exchangeDownCountTimePop", exchangeDownCountTimePop, ScreenLayer::Popup, true,
         &MainControll::closeExchangeDownCountTimePop},
        {"dailyReward", dailyReward, ScreenLayer::Popup, true, &MainControll::closeDailyReword},
        {"rule1", rule1, ScreenLayer::Popup, false, &MainControll::closeRule1},
        {"rule2", rule2, ScreenLayer::Popup, false, nullptr},
        {"rule3", rule3, ScreenLayer::Popup, false, &MainControll::closeRule3},
    };
    for (auto& o : own) {
        if (!o.object || panels.Find(o.object.get())) continue; // content registered it already
        PanelEntry entry{o.name, o.object, o.layer, o.counted};
        entry.backStack = o.backStack;
        if (o.close) entry.close = call(o.close);
        engine::Ref<GameObject> at(o.object);
        // Hiding is where the bookkeeping is done, so a panel switched off directly, as goBack
        // does, is followed as well as one closed by its own method.
        entry.onHidden = [self, at] { // by any route
            if (!self) return;
            if (at.get() == self->dailyReward.get()) self->isShowDailying = false; // it may open again
            self->leftScreen(at.get());
        };
        panels.Register(std::move(entry));
    }
    // The payout popups close through their own close, which tells the payer.
    auto payout = [this](const char* name, const engine::Ref<GameObject>& object, auto* popup) {
        if (!popup || panels.Find(object.get())) return;
        engine::Ref<GameObject> at(object);
        // The popup pointer is raw, but the component belongs to the object, so testing the Ref to
        // that object covers both.
        panels.Register({name, object, ScreenLayer::Popup, true, [popup, at] {
                             if (at) popup->close();
                         }});
    };
    if (ppcPop) payout("ppcPop", ppcPop, ppcPop->GetComponent<ICashRewardPopup>());
    if (coinsPop) payout("coinsPop", coinsPop, coinsPop->GetComponent<ICoinRewardPopup>());
}

void MainControll::playClick() {
    if (MainAudio* audio = MainAudio::Main()) audio->PlayButtonSound();
}

// The list script under the catalogue is switched apart from the panel object, so both have to be
// done on opening and on closing. A missing catalogue, list or script is passed over.
void MainControll::setExchangeList(GameObject* catalogue, bool active) {
    GameObject* list = catalogue ? catalogue->FindOrReport("ScrollView") : nullptr;
    if (auto* script = list ? list->GetComponent<IExchangeList>() : nullptr) script->SetActive(active);
}

void MainControll::showSettingPanel() {
    show(settingPanel, true);
    show(parentPanel, true);
    show(out_top_Image_top, false);
}

void MainControll::closeSettingPanel() {
    show(settingPanel, false);
    show(out_top_Image_top, true);
}

// Call this before showing the sub-screen and before setting out_top_Image_top, because closing
// the settings turns that image on. The sub-screen is remembered only if the settings were really
// open, so one opened from elsewhere does not lead back to them.
void MainControll::leaveSettingsFor(GameObject* subScreen) {
    if (settingPanel && settingPanel->activeSelf() && subScreen) settingsSubScreens_.emplace_back(subScreen);
    closeSettingPanel();
}

// Runs from onHidden for each of the controller's own panels; those not opened from the settings
// are not in the list and end here. For example, settings then contactUs leaves one entry: the
// back key removes it and raises backToSettings_, while its own close only removes it.
void MainControll::leftScreen(GameObject* screen) {
    auto at = std::find_if(settingsSubScreens_.begin(), settingsSubScreens_.end(),
                           [screen](const auto& s) { return s.get() == screen; });
    if (at == settingsSubScreens_.end()) return;
    settingsSubScreens_.erase(at);
    // The back key goes back a screen; the screen's own close is done with the settings too.
    if (PanelRegistry::BackKeyClosing()) backToSettings_ = true;
}

// Reopening waits until the hiding is over. goBack may have switched parentPanel off in the same
// frame, and showSettingPanel switches it on again, so it has to come last.
void MainControll::LateUpdate() {
    if (!backToSettings_) return;
    backToSettings_ = false;
    // The settings may have been opened again in the meantime.
    if (settingPanel && !settingPanel->activeSelf()) showSettingPanel();
}

void MainControll::showExchangePanel() {
    // Gift cards cost coins, so they open with the cash layer off too: there coins buy nothing else.
    if (!PpcManager::Instance().checkNetAvailable() || blockedByPopups()) return;
    show(out_top_Image_top, true);
    show(exchangePanel, true);
    setExchangeList(exchangePanel.get(), true);
    show(parentPanel, true);
    playClick();
}

// parentPanel is left on here; goBack switches it off once the back stack is empty.
void MainControll::closeExchangePanel() {
    show(out_top_Image_top, false);
    show(exchangePanel, false);
    setExchangeList(exchangePanel.get(), false);
}

void MainControll::showExchangeRecordPanel() {
    leaveSettingsFor(exchangeRecordPanel.get());
    show(out_top_Image_top, true);
    show(exchangeRecordPanel, true);
    show(parentPanel, true);
    playClick();
}

void MainControll::closeExchangeRecordPanel() {
    show(out_top_Image_top, false);
    show(exchangeRecordPanel, false);
}

void MainControll::showBanaceRecordPanel() {
    leaveSettingsFor(banacePanel.get());
    show(out_top_Image_top, true);
    show(banacePanel, true);
    show(parentPanel, true);
}

void MainControll::closeBanacePanelRecordPanel() {
    show(out_top_Image_top, false);
    show(banacePanel, false);
}

void MainControll::showExchangeNew1() {
    if (blockedByPopups()) return;
    // Unlike the gift cards, this catalogue asks for no network check, only that no counted popup
    // is open.
    setExchangeList(exchangeNew1.get(), true);
    show(exchangeNew1, true);
    show(parentPanel, true);
}

void MainControll::closeExchangeNew1() {
    setExchangeList(exchangeNew1.get(), false);
    show(exchangeNew1, false);
    show(parentPanel, false);
}

void MainControll::showExchangePop() { show(exchangePop, true); }

void MainControll::showExchangePop(const ExchangeNew& exchangeNew) {
    auto* pop = exchangePopNew ? exchangePopNew->GetComponent<IExchangePop>() : nullptr;
    if (!pop) return;
    // Filled before it is activated, so it never opens with the previous item's data. Without an
    // IExchangePop nothing opens.
    pop->initPaypalExchangeItem(exchangeNew);
    exchangePopNew->SetActive(true);
}

void MainControll::showExchangeDownCountTimePop(const ExchangeNew& exchangeNew) {
    auto* pop = exchangeDownCountTimePop ? exchangeDownCountTimePop->GetComponent<IExchangeCountdownPop>() : nullptr;
    if (!pop) return;
    // The popup is not activated here: onRender receives the item and the rest is left to the
    // popup.
    pop->onRender(exchangeNew);
}

void MainControll::closeExchangeDownCountTimePop() {
    auto* pop = exchangeDownCountTimePop ? exchangeDownCountTimePop->GetComponent<IExchangeCountdownPop>() : nullptr;
    // Closed once: a second close would uncount some other popup.
    if (!pop || !exchangeDownCountTimePop->activeSelf()) return;
    // Goes through the popup's own close instead of hiding the object from here.
    pop->close();
}

void MainControll::showContactUs() {
    leaveSettingsFor(contactUs.get());
    show(out_top_Image_top, false);
    playClick();
    show(contactUs, true);
}

void MainControll::closeContactUs() {
    show(contactUs, false);
}

void MainControll::showEmailUs() {
    leaveSettingsFor(EmailUs.get());
    show(out_top_Image_top, false);
    playClick();
    show(EmailUs, true);
}

void MainControll::closeEmailUs() {
    show(EmailUs, false);
}

void MainControll::showRataUs() {
    PpcManager::Instance().bshowRataUs = true;
    // Closes the settings first, which turns the top image on; the next line turns it off again.
    leaveSettingsFor(RataUs.get());
    show(out_top_Image_top, false);
    show(RataUs, true);
    show(parentPanel, true);
    PpcManager::Instance().saveRataUs();
}

void MainControll::closeRataUs() {
    show(RataUs, false);
    show(parentPanel, false);
    show(out_top_Image_top, true);
}

void MainControll::OpenComments() {
    auto& ppc = PpcManager::Instance();
    // Only the host can be set; the scheme, the path and the application id are put together
    // below.
    std::string host = engine::Settings::Get(PpcManager::kStoreHostSetting, PpcManager::kStoreHostDefault);
    engine::Application::OpenURL("https://" + host + "/store/apps/details?id=" + ppc.APPID);
    ppc.saveRataUs();
    closeRataUs();
}

// Closes one panel per call, the last in the back stack. The two catalogues go through their own
// close because their list script must be switched off as well; the others are just hidden, and
// onHidden does the rest.
void MainControll::goBack() {
    if (auto open = panels.BackStack(); !open.empty()) {
        GameObject* top = open.back();
        if (top == exchangePanel.get()) closeExchangePanel();
        else if (top == exchangeNew1.get()) closeExchangeNew1();
        else if (top) top->SetActive(false);
    }
    // The stack is asked for again, since the panel closed above may have been the last. With
    // nothing open the call still hides parentPanel.
    if (panels.BackStack().empty()) show(parentPanel, false);
}

// ---- rules screens ----

void MainControll::showRule1() {
    if (blockedByPopups() || !rule1) return;
    // Both lines show the same balance, read at each opening, so the text is current when the
    // screen appears.
    std::string dollars = std::string("$").append(engine::Format::Shortest(PpcManager::Instance().getPPC()));
    for (GameObject* line : {rule1->FindOrReport("panel/panel_dollor/Text_dollor"),
                             rule1->FindOrReport("panel/panel_need200/panel_dollor/Text_dollor")})
        if (auto* text = line ? line->GetComponent<engine::Text>() : nullptr) text->text = dollars;
    rule1->SetActive(true);
}

void MainControll::closeRule1() { show(rule1, false); }

void MainControll::closeRule3() { show(rule3, false); }

void MainControll::showNextRule() {
    show(rule1, false);
    // The level picks what follows: 4 opens the exchange popup, 3 and 2 their rules screens. With
    // any other value rule1 closes and nothing takes its place.
    int r = PpcManager::Instance().GetExchangeRule();
    engine::Log::Debug("MainControll showNextRule ruleLevel:" + std::to_string(r));
    if (r == 4) showExchangePop();
    else if (r == 3) show(rule3, true);
    else if (r == 2) show(rule2, true);
}

// ---- debug panel ----

void MainControll::showGM() {
    // Only a build whose remote configuration allows it opens the panel: otherwise anyone who
    // found the taps could force the cash layer and credit themselves.
    if (!PpcManager::Instance().checShowGM()) return;
    // Asked after the configuration check, so taps are not even counted where the panel is not
    // allowed.
    if (!OnClicked()) return;
    // The top panel of the back stack makes way for the debug panel.
    goBack();
    controlGM(true);
}

// Counts a burst of taps. With clickedCount 5 and clickedInterval 2, the first tap sets count to
// 0, the next four raise it to 4, and 4 equals 5 - 1, so the fifth tap answers true. A sixth in
// the same burst makes 5 and answers false, so the panel opens once per burst.
bool MainControll::OnClicked() {
    double t = engine::Time::realtimeSinceStartup;
    if (t - lastClickedTime > clickedInterval) {
        count = 0;
        // Set only by the tap that opens a burst: the two seconds run from the first tap, not
        // between taps. A tap after that starts a new burst and counts as its first.
        lastClickedTime = t;
        return false;
    }
    count += 1;
    return count == float(clickedCount - 1);
}

void MainControll::controlGM(bool active) {
    if (!gm) return;
    // Every later request says so: money the panel credited is not money earned.
    if (active && engine::PlayerPrefs::GetInt(RedemptionRecord::kDebugPanelOpenedKey, 0) == 0) {
        // Marked and saved before the panel appears, so the mark precedes anything credited from
        // it. It is written once and closing does not clear it.
        engine::PlayerPrefs::SetInt(RedemptionRecord::kDebugPanelOpenedKey, 1);
        engine::PlayerPrefs::Save();
    }
    gm->SetActive(active);
}

void MainControll::closeGM() { controlGM(false); }
