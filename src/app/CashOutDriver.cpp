/*
 * Walks the redeem form as a small state machine that one Update call a frame moves on. A step's
 * action (act) finds its target in the live UI and puts taps or text into pending_; Update hands
 * these to the input queue one a frame, and only when they are gone looks whether the screen shows
 * the result (reached). A step that is not reached is tried again until its patience runs out,
 * which ends the whole request with the reason in gaveUpAt_.
 */
#include "app/CashOutDriver.h"

#include "Ppc/PpcManager.h"
#include "Ppc/listview/ExchangeItemNew.h"
#include "Ppc/listview/ExchangeScriptNew.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/UITree.h"
#include "engine/World.h"

using engine::Input;
using engine::Vec2;

namespace {
// With a retry every 1.5 seconds and a first try 0.4 seconds into a step, about four tries (0.4,
// 1.9, 3.4, 4.9) fit before the limit.
constexpr double kStepPatience = 6;  // seconds a step may take before the request is given up
constexpr double kRetryEvery = 1.5;  // a tap that changed nothing is tried again after this
constexpr double kFirstLook = 1.0;   // a moment on the home screen before reaching for the catalogue

// The centre of the front-most active, interactable element named `name` that has a `T`.
template <typename T>
std::optional<Vec2> centreOf(const std::string& name) {
    // Later matches overwrite earlier ones, so the last one of the walk wins.
    std::optional<Vec2> found;
    engine::UITree::Walk([&](const engine::UIVisit& v) {
        engine::GameObject* o = v.graphic->gameObject();
        if (o->name != name || !v.interactable) return;
        if (auto* c = o->GetComponent<T>(); c && c->isActiveAndEnabled()) found = v.rect.Center();
    });
    return found;
}

ExchangeScriptNew* openCatalogue() {
    auto* catalogue = engine::FindObjectOfType<ExchangeScriptNew>();
    return catalogue && catalogue->gameObject()->activeInHierarchy() ? catalogue : nullptr;
}
} // namespace

// The balance is read here, before the first tap, because Submit is judged by how far it has
// dropped since.
CashOutDriver::CashOutDriver(int tier, float dollars, std::string email, double now)
    : tier_(tier), dollars_(dollars), email_(std::move(email)), startedBalance_(PpcManager::Instance().getPPC()),
      stepSince_(now), nextTryAt_(now + kFirstLook) {}

void CashOutDriver::tapAt(Vec2 point) {
    pending_.push_back({int(Input::EventKind::PointerDown), point, {}});
    pending_.push_back({int(Input::EventKind::PointerUp), point, {}});
}

bool CashOutDriver::type(const std::string& field) {
    auto at = centreOf<engine::InputField>(field);
    if (!at) return false;
    tapAt(*at); // a finger focuses the field, then the keyboard types
    pending_.push_back({-1, {}, email_});
    return true;
}

bool CashOutDriver::act(Step step) {
    switch (step) {
    case Step::OpenCatalogue:
        if (auto at = centreOf<engine::Button>("showExchangeNew1")) return tapAt(*at), true;
        return false;
    case Step::PressRedeem:
        // The row is found by its data's index, not by its place in the list.
        if (ExchangeScriptNew* catalogue = openCatalogue())
            for (auto& item : catalogue->listUnit)
                if (item && item->data.index == tier_ && item->mBtn && item->mBtn->activeInHierarchy()) {
                    tapAt(engine::RectTransform::Of(item->mBtn.get())->rect().Center());
                    return true;
                }
        return false;
    case Step::TypeAddress: return type("inputFieldEmail");
    case Step::TypeConfirmation: return type("inputFieldConfirmEmail");
    case Step::Submit:
        if (auto at = centreOf<engine::Button>("submitRedeem")) return tapAt(*at), true;
        return false;
    case Step::Over: return true;
    }
    return false;
}

// Whether the screen shows what the step was for.
bool CashOutDriver::reached(Step step) const {
    switch (step) {
    case Step::OpenCatalogue: return openCatalogue() != nullptr;
    case Step::PressRedeem: return centreOf<engine::InputField>("inputFieldEmail").has_value();
    case Step::TypeAddress:
    case Step::TypeConfirmation: return acted_; // the typing itself is over when its events are
    // Half a cent of slack absorbs rounding: from 320 with a tier of 300, a balance up to 20.005
    // counts as debited.
    case Step::Submit: return PpcManager::Instance().getPPC() <= startedBalance_ - dollars_ + 0.005f;
    case Step::Over: return true;
    }
    return false;
}

bool CashOutDriver::Update(double now) {
    if (step_ == Step::Over) return false;
    // One event a frame keeps the press and the release of a tap in separate frames.
    if (!pending_.empty()) {
        Event e = pending_.front();
        pending_.pop_front();
        if (e.kind < 0) Input::QueueText(e.text);
        else Input::Queue(Input::EventKind(e.kind), e.point);
        return true;
    }
    // Checked before acting, so a result already on the screen moves the step on without another
    // tap.
    if (now >= nextTryAt_ && reached(step_)) {
        if (step_ == Step::Submit) submitted_ = true;
        step_ = Step(int(step_) + 1);
        if (step_ == Step::Over) return false;
        stepSince_ = now;
        acted_ = false;
        nextTryAt_ = now + 0.4; // a moment for the next screen to settle
        return true;
    }
    if (now - stepSince_ > kStepPatience) {
        // Indexed by Step, so the texts must keep the order of the enum; Over returns above and
        // needs none.
        static const char* what[] = {"the catalogue did not open", "the e-mail popup did not open", "the address field took nothing",
                                     "the confirmation field took nothing", "the request was not debited"};
        gaveUpAt_ = what[int(step_)];
        step_ = Step::Over;
        return false;
    }
    if (now >= nextTryAt_) {
        acted_ |= act(step_);
        nextTryAt_ = now + kRetryEvery;
    }
    return true;
}
