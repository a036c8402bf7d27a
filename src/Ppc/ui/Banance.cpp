/*
 * Loads the ledger the first time the screen shows and hands it to the recycling list, whose row
 * callback copies one model into three named texts.
 */
#include "Ppc/ui/Banance.h"

#include "engine/Graphic.h"

namespace {
void setText(engine::GameObject* row, const char* name, const std::string& text) {
    if (engine::GameObject* o = row->Find(name))
        if (auto* t = o->GetComponent<engine::Text>()) t->text = text;
}
} // namespace

void Banance::OnEnable() {
    if (loaded_) return;
    // Set before loading, so an empty ledger or a missing VerticalScroll also counts as loaded and
    // is not tried again.
    loaded_ = true;
    models = LedgerLines::Load();
    if (models->Count() == 0 || !VerticalScroll) return;
    VerticalScroll->InitRendererList(nullptr, [](BannaceDynamicInfinityItem* row) {
        const auto& model = row->GetData<PpcCoinModel>();
        setText(row->gameObject(), "Text_time", model.time);
        setText(row->gameObject(), "Text_from", model.from);
        setText(row->gameObject(), "Text_value", model.ppcCoin);
    });
    VerticalScroll->SetDataProvider(models);
}
