#include "app/PlayerBot.h"

#include "Ppc/MainControll.h"
#include "Ppc/listview/ExchangeScriptNew.h"
#include "Ppc/ui/BonusSpin/BonusSpin.h"
#include "Ppc/ui/ChestBox.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/ContactUs.h"
#include "Ppc/ui/DailyReward.h"
#include "Ppc/ui/GameFlash.h"
#include "Ppc/ui/SettingPanel.h"
#include "Ppc/ui/PpcPop.h"
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameBoardMovement.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/Rules.h"
#include "Tessaro/Hex/Selection.h"
#include "Tessaro/Hex/SelectionHandler.h"
#include "Tessaro/Hex/TileInterfaces.h"
#include "Tessaro/Hex/Validators.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/UITree.h"
#include "engine/World.h"

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

using engine::GameObject;
using engine::Input;
using engine::Vec2;
using namespace Tessaro::Hex;

namespace {
constexpr double kSkipPatience = 2.5;     // seconds with nothing to merge before the skip button
constexpr double kFallbackPatience = 4.0; // seconds with nothing known to do before any button
constexpr int kSearchBudget = 6000;       // chain extensions tried per look at the board
constexpr double kTakeReadyBonus = 0.5;   // per look, for a chest that is open or a flash shown
constexpr double kTryOtherBonus = 0.03;   // per look, for the wheel and the other boxes
constexpr double kBrowseChance = 0.02;    // decisions that open a redemption screen instead
constexpr double kBackPatience = 5.0;     // seconds a panel or popup stays on top unanswered

// The debug panel opens on a burst of taps here; a player never finds it.
bool offLimits(const GameObject* o) { return o->name == "GMTap"; }

template <typename T>
bool under(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->GetComponent<T>()) return true;
    return false;
}

struct Shown {
    engine::Graphic* graphic;
    engine::Rect rect;
    bool interactable;
};

// The graphics that take the pointer, back to front.
std::vector<Shown> touchLayers() {
    std::vector<Shown> out;
    engine::UITree::Walk([&](const engine::UIVisit& v) {
        if (v.graphic->raycastTarget && v.blocksRaycasts) out.push_back({v.graphic, v.rect, v.interactable});
    });
    return out;
}

const Shown* topAt(const std::vector<Shown>& layers, Vec2 p) {
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (it->rect.Contains(p)) return &*it;
    return nullptr;
}
} // namespace

PlayerBot::PlayerBot(uint64_t seed, double pauseScale) : rng_(seed), pauseScale_(pauseScale) {}

double PlayerBot::uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
bool PlayerBot::chance(double p) { return uniform(0, 1) < p; }

int PlayerBot::Taps(const std::string& name) const {
    auto it = taps_.find(name);
    return it == taps_.end() ? 0 : it->second;
}

std::vector<PlayerBot::Target> PlayerBot::tappable() const {
    std::vector<Target> out;
    std::vector<Shown> layers = touchLayers();
    // Each layer's handler once: the cover test below asks it again for every target.
    std::vector<engine::PointerClickHandler*> handlers;
    handlers.reserve(layers.size());
    for (const Shown& s : layers) handlers.push_back(engine::EventSystem::HandlerFor(s.graphic));
    std::set<engine::PointerClickHandler*> seen;
    for (size_t i = 0; i < layers.size(); ++i) {
        engine::PointerClickHandler* h = handlers[i];
        if (!h || !seen.insert(h).second) continue;
        GameObject* o = h->gameObject();
        auto* rt = o->GetComponent<engine::RectTransform>();
        if (!rt || offLimits(o) || !h->AcceptsClicks() || !h->isActiveAndEnabled()) continue;
        // Tapped where a finger would: the middle of what is drawn, only if nothing covers it.
        Vec2 p = rt->rect().Center();
        const Shown* top = topAt(layers, p);
        if (!top || !top->interactable || handlers[size_t(top - layers.data())] != h) continue;
        out.push_back({h, o, p});
    }
    return out;
}

std::string PlayerBot::OnTop() const {
    std::vector<Shown> layers = touchLayers();
    std::map<std::string, int> cover;
    constexpr int kCols = 12, kRows = 20;
    for (int c = 0; c < kCols; ++c)
        for (int r = 0; r < kRows; ++r) {
            Vec2 p{(c + 0.5f) * 720 / kCols, (r + 0.5f) * 1280 / kRows};
            const Shown* top = topAt(layers, p);
            if (!top) continue;
            engine::PointerClickHandler* h = engine::EventSystem::HandlerFor(top->graphic);
            ++cover[(h ? h->gameObject() : top->graphic->gameObject())->Path()];
        }
    std::vector<std::pair<int, std::string>> sorted;
    for (auto& [path, n] : cover) sorted.emplace_back(-n, path);
    std::sort(sorted.begin(), sorted.end());
    std::ostringstream out;
    for (size_t i = 0; i < sorted.size() && i < 6; ++i)
        out << (i ? ", " : "") << sorted[i].second << " " << (-sorted[i].first * 100 / (kCols * kRows)) << "%";
    return out.str();
}

void PlayerBot::afterAction(double now, double minPause, double maxPause, double scale) {
    lastActAt_ = now;
    nextAt_ = now + uniform(minPause, maxPause) * scale;
}

void PlayerBot::tap(const Target& t, double now) {
    pending_.push_back({int(Input::EventKind::PointerDown), t.point, 0, {}});
    pending_.push_back({int(Input::EventKind::PointerUp), t.point, 0, {}});
    ++taps_[t.object->name];
    // The time a stage takes goes into looking at the board: a slow stage must not make a
    // walk through the menus take minutes.
    afterAction(now, 0.4, 1.1, std::min(pauseScale_, 1.0));
}

const PlayerBot::Target* PlayerBot::pick(const std::vector<std::pair<const Target*, int>>& weighted) {
    int total = 0;
    for (auto& [t, w] : weighted) total += w;
    if (total <= 0) return nullptr;
    int roll = std::uniform_int_distribution<int>(0, total - 1)(rng_);
    for (auto& [t, w] : weighted)
        if ((roll -= w) < 0) return t;
    return nullptr;
}

void PlayerBot::Update(double now) {
    if (!pending_.empty()) {
        Pending& p = pending_.front();
        if (p.waitFrames > 0) {
            --p.waitFrames;
            return;
        }
        // A back key whose screen has closed meanwhile would close the next one, or quit the game.
        if (p.kind == int(Input::EventKind::Back) && p.backOf.get() != topModal()) {
            pending_.pop_front();
            return;
        }
        Input::Queue(Input::EventKind(p.kind), p.point);
        pending_.pop_front();
        return;
    }
    if (now < nextAt_) return;

    // The desktop ad: mostly watched to the end, sometimes clicked away.
    if (GameObject* ad = engine::World::FindRoot("VelarixDesktopAd"); ad && ad->activeInHierarchy()) {
        if (adSeen_.get() == ad) return;
        adSeen_ = ad;
        if (chance(0.2))
            for (const Target& t : tappable())
                if (t.object == ad) return tap(t, now);
        return;
    }

    if (backOutOfTop(now)) return;
    std::vector<Target> targets = tappable();
    if (answerPopups(targets, now)) return;
    if (answerTop(targets, now)) return;
    if (takeBonus(targets, now)) return;
    if (playBoard(now)) return;

    auto named = [&](const std::string& name) -> const Target* {
        for (const Target& t : targets)
            if (t.object->name == name) return &t;
        return nullptr;
    };
    // Nothing to merge (the skip-button stage teaches this): skip the stage.
    if (const Target* skip = named("ADButton"); skip && boardIdle() && now - lastActAt_ > kSkipPatience)
        return tap(*skip, now);
    if (now - lastActAt_ > kFallbackPatience) {
        std::vector<std::pair<const Target*, int>> any;
        for (const Target& t : targets)
            if (t.object->name != "ADButton") any.emplace_back(&t, 1);
        if (const Target* t = pick(any)) return tap(*t, now);
    }
}

bool PlayerBot::answerPopups(const std::vector<Target>& targets, double now) {
    std::vector<std::pair<const Target*, int>> cash, coins, rate, daily, wheel, shell, open;
    const Target *guide = nullptr, *next = nullptr;
    const bool browse = chance(kBrowseChance);
    for (const Target& t : targets) {
        const std::string& n = t.object->name;
        if (under<PpcPop>(t.object)) {
            // A player wants the money: collect, now and then close.
            if (n == "btnGetbonus") cash.emplace_back(&t, 85);
            else if (n == "btnClose") cash.emplace_back(&t, 15);
        } else if (under<CoinsPop>(t.object)) {
            if (n == "btnDouble") coins.emplace_back(&t, 40);
            else if (n == "btnNoVideo") coins.emplace_back(&t, 35);
            else if (n == "btnCollect") coins.emplace_back(&t, 15);
            else if (n == "btnClose") coins.emplace_back(&t, 10);
        } else if (under<DailyReward>(t.object)) {
            // Today's reward first; a missed day now and then; rarely straight out.
            if (n == "Ok" || n == "btn_1") daily.emplace_back(&t, 35);
            else if (n == "btn_2") daily.emplace_back(&t, 20);
            else if (n == "close") daily.emplace_back(&t, 10);
        } else if (under<Ppc::ui::BonusSpin>(t.object)) {
            // A few spins, then back to the board (the close button waits out a spin).
            if (n == "btnOk") wheel.emplace_back(&t, 55);
            else if (n == "closeButton") wheel.emplace_back(&t, 45);
        } else if (n == "OpenComments") {
            rate.emplace_back(&t, 40);
        } else if (n == "closeRataUs") {
            rate.emplace_back(&t, 60);
        } else if (under<SettingPanel>(t.object)) {
            // A look at the settings: mostly closed again, sometimes on to contact, rating or the
            // coin history, which is soon left.
            if (n == "closeSettingPanel") shell.emplace_back(&t, 60);
            else if (n == "showContactUs") shell.emplace_back(&t, 20);
            else if (n == "showRataUs") shell.emplace_back(&t, 20);
            else if (n == "showCoinHistory") shell.emplace_back(&t, 30);
            else if (n == "closeCoinHistory") shell.emplace_back(&t, 70);
        } else if (under<ContactUs>(t.object)) {
            if (n == "OnCopy") shell.emplace_back(&t, 50);
            else if (n == "closeContactUs") shell.emplace_back(&t, 50);
        } else if (under<ExchangeScriptNew>(t.object) || n == "closeExchangeNew1") {
            // A look at the cash tiers, the status of a request now and then, and out again.
            if (n == "closeExchangeNew1") shell.emplace_back(&t, 70);
            else if (n == "redeemExchange") shell.emplace_back(&t, 15);
        } else if (n == "closeExchangeDownCountTimePop") {
            shell.emplace_back(&t, 1);
        } else if (n == "closeExchangePanel" || n == "closeExchangeRecordPanel" || n == "closeBanacePanelRecordPanel") {
            shell.emplace_back(&t, 70);
        } else if (n == "showCardBrowser") {
            shell.emplace_back(&t, 10);
        } else if (n == "closeCardBrowser") {
            shell.emplace_back(&t, 70);
        } else if (n == "showExchange") {
            shell.emplace_back(&t, 20);
        } else if (n == "closeExchange") {
            shell.emplace_back(&t, 40);
        } else if (n == "showExchangeNew1" || n == "showExchangePanel" || n == "showExchangeRecordPanel" ||
                   n == "showBanaceRecordPanel" || n == "showSettingPanel") {
            // The redemption screens and the settings from the home screen, now and then.
            if (browse) open.emplace_back(&t, 1);
        } else if (n == "NoviceGuideMaskBtn") {
            guide = &t;
        } else if (n == "btnContinue") {
            next = &t;
        }
    }
    for (auto* group : {&cash, &coins, &rate, &daily, &wheel, &shell, &open})
        if (const Target* t = pick(*group)) {
            tap(*t, now);
            return true;
        }
    for (const Target* t : {guide, next})
        if (t) {
            tap(*t, now);
            return true;
        }
    return false;
}

bool PlayerBot::answerTop(const std::vector<Target>& targets, double now) {
    MainControll* main = MainControll::MainControl();
    const PanelEntry* top = main ? main->panels.TopModal() : nullptr;
    if (!top) return false;
    std::vector<std::pair<const Target*, int>> on;
    for (const Target& t : targets)
        for (const GameObject* o = t.object; o; o = o->parent())
            if (o == top->object.get()) {
                on.emplace_back(&t, 1);
                break;
            }
    if (const Target* t = pick(on)) {
        tap(*t, now);
        return true;
    }
    return false;
}

GameObject* PlayerBot::topModal() {
    MainControll* main = MainControll::MainControl();
    const PanelEntry* top = main ? main->panels.TopModal() : nullptr;
    return top ? top->object.get() : nullptr;
}

bool PlayerBot::backOutOfTop(double now) {
    GameObject* o = topModal();
    if (o != top_.get()) {
        top_ = o;
        topSince_ = now;
        backedOut_ = nullptr;
    }
    // A wheel mid-spin ignores the key: it is waited out, not spent on.
    MainControll* main = MainControll::MainControl();
    const PanelEntry* entry = main && o ? main->panels.Find(o) : nullptr;
    if (entry && entry->busy && entry->busy()) return false;
    // Never with nothing open (it quits), and once a screen: one that the key leaves standing is
    // answered by what it shows instead.
    if (!o || now - topSince_ < kBackPatience || backedOut_.get() == o) return false;
    backedOut_ = o;
    pending_.push_back({int(Input::EventKind::Back), {}, 0, engine::Ref<GameObject>(o)});
    ++taps_["back"];
    afterAction(now, 0.4, 1.1, std::min(pauseScale_, 1.0));
    return true;
}

bool PlayerBot::takeBonus(const std::vector<Target>& targets, double now) {
    std::vector<std::pair<const Target*, int>> ready, other;
    for (const Target& t : targets) {
        const std::string& n = t.object->name;
        auto* chest = t.object->GetComponent<Ppc::ui::ChestBox>();
        auto* flash = t.object->GetComponent<Ppc::ui::GameFlash>();
        if ((chest && chest->mIsOpen) || (flash && flash->isShow)) ready.emplace_back(&t, 1);
        else if (n == "BonusSpinButton" || n == "ExchangeBox" || n == "TreasureBox" || n == "ShowDailyReword")
            other.emplace_back(&t, 1);
    }
    const Target* t = nullptr;
    if (!ready.empty() && chance(kTakeReadyBonus)) t = pick(ready);
    else if (!other.empty() && chance(kTryOtherBonus)) t = pick(other);
    if (!t) return false;
    tap(*t, now);
    return true;
}

bool PlayerBot::boardIdle() const {
    GameBoard* board = engine::FindObjectOfType<GameBoard>();
    return board && !GameBoard::bGameBoardLock && !GameBoardMovement(*board).IsAnyGameTileMoving();
}

bool PlayerBot::playBoard(double now) {
    if (!boardIdle()) return false;
    std::vector<Vec2> chain = bestChain();
    if (chain.empty()) return false;
    // Press on the first cell, pass through the rest a frame or two apart, release on the last.
    int gap = std::uniform_int_distribution<int>(0, 1)(rng_);
    pending_.push_back({int(Input::EventKind::PointerDown), chain.front(), 0, {}});
    for (size_t i = 1; i < chain.size(); ++i) pending_.push_back({int(Input::EventKind::PointerMove), chain[i], gap, {}});
    pending_.push_back({int(Input::EventKind::PointerUp), chain.back(), gap, {}});
    ++drags_;
    afterAction(now, 0.5, 0.9, pauseScale_);
    return true;
}

std::vector<Vec2> PlayerBot::bestChain() {
    GameBoard* board = engine::FindObjectOfType<GameBoard>();
    if (!board || !engine::Camera::main) return {};
    std::vector<Shown> layers = touchLayers();
    std::vector<GameTile*> tiles;
    std::map<GameTile*, Vec2> at;
    for (GameTile* t : board->GameTiles()) {
        if (!t->bClick || t->IsDestroyed() || !t->inputCollider || !t->inputCollider->isActiveAndEnabled()) continue;
        Vec2 p = engine::Camera::main->WorldToScreenPoint(t->transform().position());
        if (topAt(layers, p)) continue; // under a panel: a finger there never reaches the tile
        tiles.push_back(t);
        at[t] = p;
    }
    std::shuffle(tiles.begin(), tiles.end(), rng_); // the tie-break among equally long chains

    // Only a neighbour of the same level or the next can extend a chain: the full rules are
    // asked about those alone, in the shuffled order, so the search finds what it would find
    // asking about every tile, in a fraction of the time.
    GridDistanceValidator adjacent(*board);
    std::map<GameTile*, int> level;
    for (GameTile* t : tiles)
        if (auto* l = dynamic_cast<ICanLevelUp*>(t)) level[t] = l->CurrentLevel();
    std::map<GameTile*, std::vector<GameTile*>> neighbours;
    for (GameTile* a : tiles)
        for (GameTile* b : tiles) {
            if (a == b || !level.count(a) || !level.count(b)) continue;
            int step = level[b] - level[a];
            if ((step == 0 || step == 1) && adjacent.IsValid(a, b)) neighbours[a].push_back(b);
        }

    Selection chain;
    SelectionHandler rules(*board, chain);
    std::vector<GameTile*> best;
    int budget = kSearchBudget;
    std::function<void()> extend = [&] {
        if (chain.Count() > int(best.size())) best = chain.Tiles();
        for (GameTile* t : neighbours[chain.GetLast()]) {
            if (budget <= 0) return;
            if (chain.Contains(t) || !rules.AreConnectable(chain.GetLast(), t)) continue;
            --budget;
            chain.Add(t);
            extend();
            chain.Remove(t);
        }
    };
    for (GameTile* start : tiles) {
        if (budget <= 0) break;
        chain.Clear();
        chain.Add(start);
        extend();
    }
    if (int(best.size()) < Rules::MinRequiredTileCount) return {};
    std::vector<Vec2> points;
    for (GameTile* t : best) points.push_back(at[t]);
    return points;
}
