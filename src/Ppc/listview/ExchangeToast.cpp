/*
 * Shows a text and hides it through a sequence run by the owner component.
 */
#include "Ppc/listview/ExchangeToast.h"

namespace {
engine::Sequence hideLater(engine::Ref<engine::Text> toast) {
    co_await engine::Seconds(1);
    if (toast) toast->gameObject()->SetActive(false);
}
} // namespace

void ExchangeToast::Show(engine::Component* owner, const engine::Ref<engine::Text>& toast, const std::string& text) {
    if (!toast) return;
    toast->text = text;
    toast->gameObject()->SetActive(true);
    // Otherwise a toast shown at 0.6 s would vanish at 1.0 s, by the first one's timer.
    if (sequence_) owner->StopSequence(sequence_);
    sequence_ = owner->StartSequence(hideLater(toast));
}
