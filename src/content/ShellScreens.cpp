/*
 * Fills the settings, contact and debug panels, whose root objects the controller already holds,
 * and adds the button that opens the settings. Each panel gets its own component, which handles
 * what happens inside it, while moving between screens mostly goes through the controller's
 * methods. The controller's settingPanel, contactUs and gm fields must be set before the build
 * starts, since they are used unchecked. Tap handlers hold a Ref to their target and skip the call
 * once it is gone.
 */
#include "content/ShellScreens.h"

#include "content/ListScreens.h"
#include "content/Palette.h"
#include "content/Widgets.h"
#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/SysBack.h"
#include "Ppc/ui/ContactUs.h"
#include "Ppc/ui/GM.h"
#include "Ppc/ui/ListPage.h"
#include "Ppc/ui/SettingPanel.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

#include <functional>

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
constexpr Color kOff = kGrey;
constexpr Color kOn = kGreen;

// A switch: the two images a component shows one of, with a caption; taps go to `onTap`.
Button* toggleRow(GameObject* parent, const std::string& imagesName, const std::string& buttonName, float y,
                  const std::string& caption, std::function<void()> onTap) {
    // Both images hang under one object named imagesName, because the callers look that object up
    // by name afterwards and hand it to the component that flips the switch.
    GameObject* images = GameObject::Create(imagesName, parent);
    RectTransform::Place(images, 560, y, 120, 64);
    Panel("Image_def", images, 60, 32, 120, 64, kOff, 32)->GetComponent<Image>()->raycastTarget = false;
    Label("Text", images->Find("Image_def"), 60, 32, 110, 60, 26, kInk, "OFF");
    GameObject* on = Panel("Image_selected", images, 60, 32, 120, 64, kOn, 32);
    on->GetComponent<Image>()->raycastTarget = false;
    Label("Text", on, 60, 32, 110, 60, 26, kInk, "ON");
    // The ON image has the same place and size as the OFF one. Every switch is therefore built
    // showing OFF, whatever the real setting is, until its component changes the images.
    on->SetActive(false);
    // The button spans 60 to 440 and the images 500 to 620, so they do not overlap. The images
    // take no touches, which means a tap has to land on the caption to flip the switch.
    Button* button = MakeButton(buttonName, parent, 250, y, 380, kMinTouch, caption, kPanel);
    button->onClick.Listen(std::move(onTap));
    return button;
}

// Turns a component's method into a handler that can be stored and copied. It checks the Ref on
// each call, so a button that outlives the component does nothing when tapped.
template <typename C>
std::function<void()> call(C* component, void (C::*method)()) {
    Ref<C> to(component);
    return [to, method] {
        if (to) (to.get()->*method)();
    };
}

// The last of the home row at the foot of the screen.
void settingsButton(GameObject* controller, MainControll* main) {
    // Out_Panel may be absent; the button then hangs directly on the controller's object at the
    // same coordinates.
    GameObject* home = controller->Find("Out_Panel");
    Button* button = MakeButton("showSettingPanel", home ? home : controller, 640, 1225, 132, kMinTouch, "Settings", kGrey, 22);
    if (!home) button->gameObject()->SetSiblingIndex(0); // under every panel and popup the controller opens
    button->onClick.Listen(call(main, &MainControll::showSettingPanel));
}

void settingPanel(MainControll* main) {
    GameObject* panel = main->settingPanel.get();
    auto* settings = panel->AddComponent<SettingPanel>();
    GameObject* card = Panel("Card", panel, 360, 640, 640, 1000, kPanel, 28);
    Label("Title", card, 320, 70, 560, 70, 46, kGold, "Settings");
    toggleRow(card, "ImageMusic", "switchMusic", 172, "Music", call(settings, &SettingPanel::switchMusic));
    toggleRow(card, "ImageSound", "switchSound", 276, "Sound", call(settings, &SettingPanel::switchSound));
    // These names must match the ones given to toggleRow above, or the component is left without
    // its images.
    settings->ImageMusic = card->Find("ImageMusic");
    settings->ImageSound = card->Find("ImageSound");
    struct Entry {
        const char* name;
        const char* caption;
        std::function<void()> open;
    };
    // Made before the table because the last entry captures it, and after the card so that it lies
    // over the card when shown. It is a child of the settings panel, and its entry calls the page
    // directly instead of going through the controller.
    Ref<ListPage> coinHistory(BuildCoinHistoryPage(panel)->GetComponent<ListPage>());
    const Entry entries[] = {{"showContactUs", "Contact us", call(main, &MainControll::showContactUs)},
                             {"showRataUs", "Rate us", call(main, &MainControll::showRataUs)},
                             {"showExchangeRecordPanel", "Redemption records", call(main, &MainControll::showExchangeRecordPanel)},
                             {"showBanaceRecordPanel", "Balance history", call(main, &MainControll::showBanaceRecordPanel)},
                             {"showCoinHistory", "Coin history", [coinHistory] {
                                  if (coinHistory) coinHistory->show();
                              }}};
    // The centre of the first row. The fifth and last is centred at 392 + 4 * (kMinTouch + 12),
    // and its lower edge has to stay above the Close button at 932, so check that distance when
    // adding an entry.
    float y = 392;
    for (auto& e : entries) {
        MakeButton(e.name, card, 320, y, 480, kMinTouch, e.caption, kViolet)->onClick.Listen(e.open);
        y += kMinTouch + 12; // a touch area each, and a gap the eye sees between them
    }
    MakeButton("closeSettingPanel", card, 320, 932, 300, kMinTouch, "Close", kGrey)
        ->onClick.Listen(call(main, &MainControll::closeSettingPanel));
}

void contactUs(MainControll* main) {
    GameObject* panel = main->contactUs.get();
    auto* contact = panel->AddComponent<ContactUs>();
    GameObject* card = Panel("Card", panel, 360, 640, 620, 560, kPanel, 28);
    Label("Title", card, 310, 70, 560, 70, 44, kGold, "Contact us");
    Label("Text", card, 310, 160, 560, 80, 26, kInk, "Questions or ideas? Write to us:");
    // The address is read once, while the screen is being built. The label is also kept in the
    // component's field, so the text shown can be reached from there.
    contact->TextEmail = Label("TextEmail", card, 310, 240, 580, 60, 30, kMint, PpcManager::SupportEmail());
    MakeButton("OnCopy", card, 310, 356, 360, kMinTouch, "Copy address", kGreen)->onClick.Listen(call(contact, &ContactUs::OnCopy));
    MakeButton("closeContactUs", card, 310, 464, 260, kMinTouch, "Close", kGrey)
        ->onClick.Listen(call(main, &MainControll::closeContactUs));
}

// There is no card here: the widgets sit straight on the panel and use its coordinates. Most
// buttons call the GM component, but the countdown button and the two labels stored on main belong
// to the controller.
void debugPanel(MainControll* main) {
    GameObject* panel = main->gm.get();
    auto* gm = panel->AddComponent<GM>();
    Label("Title", panel, 360, 170, 600, 60, 40, kInk, "GM");
    main->Text_invideCode = Label("Text_invideCode", panel, 360, 230, 600, 50, 30, kGold);
    toggleRow(panel, "ImageOpen", "Open", 310, "Cash switch", call(gm, &GM::Open));
    toggleRow(panel, "ImageJumpAD", "JumpAD", 416, "Skip ads", call(gm, &GM::JumpAD));
    toggleRow(panel, "ImageUnlockAllLevel", "unlockAllLevel", 522, "Unlock all levels", call(gm, &GM::unlockAllLevel));
    // As in the settings, each name repeats the first string given to toggleRow.
    gm->ImageOpen = panel->Find("ImageOpen");
    gm->ImageJumpAD = panel->Find("ImageJumpAD");
    gm->ImageUnlockAllLevel = panel->Find("ImageUnlockAllLevel");
    MakeButton("AddCoin", panel, 200, 628, 280, kMinTouch, "+100000 coins", kViolet, 28)->onClick.Listen(call(gm, &GM::AddCoin));
    MakeButton("AddPpc", panel, 520, 628, 280, kMinTouch, "+$50", kViolet)->onClick.Listen(call(gm, &GM::AddPpc));
    MakeButton("add100VideoTimes", panel, 360, 734, 440, kMinTouch, "+100 videos", kViolet)
        ->onClick.Listen(call(gm, &GM::add100VideoTimes));
    main->testDownCountTime = Label("Text_testDownCountTime", panel, 360, 812, 600, 50, 30, kInk);
    MakeButton("btnTestDownCountTime", panel, 360, 890, 360, kMinTouch, "Countdown", Color::Rgb(0x3949AB))
        ->onClick.Listen(call(main, &MainControll::testDownCountTimeMethod));
    // Kept in a variable and bound further down, because its handler needs the ledger page, and
    // that page has to be created after all the buttons.
    Button* showLedger = MakeButton("showLedgerList", panel, 360, 996, 360, kMinTouch, "Ledger", Color::Rgb(0x3949AB));
    MakeButton("btnCloseGM", panel, 360, 1102, 320, kMinTouch, "Close", kGrey)->onClick.Listen(call(gm, &GM::closeGM));
    // Last, so that it lies over every button of the panel.
    Ref<ListPage> ledger(BuildLedgerListPage(panel)->GetComponent<ListPage>());
    showLedger->onClick.Listen([ledger] {
        if (ledger) ledger->show();
    });
}
} // namespace

// The three panel builders do not depend on one another, but each needs its root object already
// set on main.
void BuildShellScreens(GameObject* controller, MainControll* main) {
    settingsButton(controller, main);
    settingPanel(main);
    contactUs(main);
    debugPanel(main);
    controller->AddComponent<SysBack>();
}

} // namespace content
