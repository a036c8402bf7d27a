#include "content/MainScreen.h"

#include "content/BonusScreens.h"
#include "content/CurrencyArt.h"
#include "content/GiftCardPage.h"
#include "content/HomeRow.h"
#include "content/ListScreens.h"
#include "content/NoviceGuideContent.h"
#include "content/RedemptionEntry.h"
#include "content/RedemptionScreens.h"
#include "content/Palette.h"
#include "content/RewardPopups.h"
#include "content/ScreenPanels.h"
#include "content/ShellScreens.h"
#include "content/Widgets.h"
#include "Ppc/MainControll.h"
#include "Ppc/PpcGameTip.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"
#include "Ppc/anim/CounterPpcCoin.h"
#include "Ppc/anim/UICurrencyCollect.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

#include <utility>

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
constexpr int kShellOrder = 20;   // above the puzzle's interface, below the top bar
constexpr int kCollectOrder = PanelRegistry::kGuideOrder + 10; // flights pass over everything but ads

// A full-screen panel that a later screen fills; hidden until opened.
GameObject* emptyPanel(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Stretch(o);
    o->AddComponent<Image>()->color = kDeep;
    o->SetActive(false);
    return o;
}

// Asks for a store rating once: rate now (the store page) or not now.
GameObject* rateUsPanel(GameObject* parent, MainControll* main) {
    GameObject* panel = emptyPanel("RataUs", parent);
    GameObject* card = Panel("Panel", panel, 360, 640, 600, 560, kPanel, 28);
    Label("Title", card, 300, 80, 520, 64, 44, kGold, "Enjoying the game?");
    Label("Stars", card, 300, 190, 520, 80, 64, kGold, "\u2605\u2605\u2605\u2605\u2605");
    Label("Text", card, 300, 280, 520, 90, 28, kInk, "A rating on the store helps us make it better.");
    Ref<MainControll> to(main);
    MakeButton("OpenComments", card, 300, 384, 400, kMinTouch, "Rate now", kGreen)->onClick.Listen([to] {
        if (to) to->OpenComments();
    });
    MakeButton("closeRataUs", card, 300, 492, 300, kMinTouch, "Not now", kGrey)->onClick.Listen([to] {
        if (to) to->closeRataUs();
    });
    return panel;
}

void buildToast(GameObject* controller, MainControll* main) {
    GameObject* tip = Panel("GameTip", controller, 360, 820, 600, 96, Color::Rgb(0x000000, 0.75f), 30);
    tip->GetComponent<Image>()->raycastTarget = false;
    Text* line = Label("TipText", tip, 300, 48, 570, 90, 26, kInk);
    tip->AddComponent<PpcGameTip>()->TipText = line;
    tip->SetActive(false);
    main->GameTip = tip;
}

// The flight needs a start, two templates and two targets. It starts from a small object at the
// screen's centre, copies the coin or the cash icon, and ends at the matching icon of the top bar,
// so the top bar must be built before this runs.
void buildCollectFlight(SceneRoots& scene, const TopBar& topBar, MainControll* main) {
    GameObject* canvas = scene.Add("CollectCanvas");
    RectTransform::Stretch(canvas);
    canvas->AddComponent<Canvas>()->sortingOrder = kCollectOrder;
    GameObject* holder = GameObject::Create("UICurrencyCollect", canvas);
    RectTransform::Stretch(holder);
    GameObject* from = GameObject::Create("CollectFrom", holder); // the popups' centre
    RectTransform::Place(from, 360, 640, 10, 10);

    // The templates let touches through, so that flying icons don't swallow taps meant for the
    // screen below.
    auto iconTemplate = [holder](const std::string& name, SpritePtr sprite) {
        GameObject* o = GameObject::Create(name, holder);
        RectTransform::Place(o, 360, 640, 160, 160); // drawn at the flight's scale
        auto* image = o->AddComponent<Image>();
        image->sprite = std::move(sprite);
        image->raycastTarget = false;
        return image;
    };
    auto* collect = holder->AddComponent<UICurrencyCollect>();
    collect->prefab = iconTemplate("CoinIcon", CoinIconSprite());
    collect->prefabPpc = iconTemplate("PpcIcon", PpcIconSprite());
    collect->fromGameObject = from;
    collect->toCoinTarget = topBar.coinIcon;
    collect->toPpcTarget = topBar.ppcIcon;
    collect->range = 160;  // pixels on this screen
    collect->offRangX = 180;
    collect->offRangY = 180;

    // The controller shares the flight's own coin template and target, so a change to either
    // object shows in both places.
    main->coinPref = collect->prefab;
    main->toCoinTarget = topBar.coinIcon;
}
} // namespace

MainControll* BuildMainScreen(SceneRoots& scene, const TopBar& topBar) {
    GameObject* canvas = scene.Add("ShellCanvas");
    RectTransform::Stretch(canvas);
    canvas->AddComponent<Canvas>()->sortingOrder = kShellOrder;
    GameObject* controller = GameObject::Create("MainControll", canvas);
    RectTransform::Stretch(controller);
    auto* main = controller->AddComponent<MainControll>();

    // Festival lanterns under the top bar.
    for (float x : {40.0f, 680.0f}) {
        GameObject* lantern = Panel("SpringLantern", controller, x, 170, 44, 60, Color::Rgb(0xD32F2F), 18);
        lantern->GetComponent<Image>()->raycastTarget = false;
        main->SpringFestivalObjList.emplace_back(lantern);
    }

    // The home screen's own buttons; the back key never takes them for an open panel.
    GameObject* home = GameObject::Create("Out_Panel", controller);
    RectTransform::Stretch(home);
    BuildRedemptionButtons(home, main);
    BonusButtons bonus = BuildBonusButtons(home, main); // under the panels and the fader

    // Under the panels: a counted panel is not darkened by its own fader.
    GameObject* fader = GameObject::Create("Fader", controller);
    RectTransform::Stretch(fader);
    fader->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    fader->SetActive(false);
    main->Fader = fader;

    // Full-screen panels live in a container without a picture of its own.
    GameObject* parent = GameObject::Create("ParentPanel", controller);
    RectTransform::Stretch(parent);
    parent->SetActive(false);
    main->parentPanel = parent;
    main->settingPanel = emptyPanel("SettingPanel", parent);
    main->contactUs = emptyPanel("ContactUs", parent);
    main->RataUs = rateUsPanel(parent, main);
    main->EmailUs = emptyPanel("EmailUs", parent);
    BuildRedemptionPanels(parent, main);
    GameObject* topStrip = Panel("out_top_Image_top", parent, 360, 60, 720, 120, kPanel, 0);
    topStrip->SetActive(false);
    main->out_top_Image_top = topStrip;

    BuildRedemptionPopups(controller, main);
    BuildGiftCardPage(main);
    BuildCardBrowser(main);
    // Below the reward popups, which open over them.
    main->dailyReward = BuildDailyReward(controller);
    BuildBonusSpin(controller, bonus.spinButton);
    BuildRulesScreens(controller, main);
    main->ppcPop = BuildPpcPop("PpcPop", controller)->gameObject();
    main->coinsPop = BuildCoinsPop("CoinsPop", controller)->gameObject();

    BuildNoviceGuide(controller, main);

    main->gm = emptyPanel("GameGM", controller);
    buildToast(controller, main);
    BuildShellScreens(controller, main);
    auto* row = home->AddComponent<HomeRow>();
    for (const char* name :
         {"showExchangeNew1", "showExchangePanel", "showExchangeRecordPanel", "showBanaceRecordPanel", "showSettingPanel"})
        if (GameObject* button = home->Find(name)) row->buttons.emplace_back(button);

    main->ppcCount = topBar.ppcCount;
    main->coinCount = topBar.coinCount;
    Ref<MainControll> to(main);
    topBar.gmTap->AddComponent<PointerClickRelay>()->onClick.Listen([to] {
        if (to) to->showGM();
    });

    BuildProgressTips(topBar, main);
    buildCollectFlight(scene, topBar, main);
    RegisterScreenPanels(main);
    return main;
}

} // namespace content
