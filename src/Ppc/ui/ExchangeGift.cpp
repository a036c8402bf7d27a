/*
 * Fills the request list and draws its rows. When the screen is enabled, ExchangeGift loads the
 * records, toggles the empty line and hands the records to the scroll, which has the rows bound
 * through OnRenderer.
 */
#include "Ppc/ui/ExchangeGift.h"

#include "Ppc/listview/ListWords.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

using engine::GameObject;

void ExchangeRecordRender::dress(const engine::Ref<engine::Image>& pill, const engine::Ref<engine::Text>& word,
                                 const std::string& state) {
    // The state's own word is the key, so a word absent from the map gets otherLook but is still
    // written out as it stands.
    auto at = pillLooks.find(state);
    const PillLook& look = at == pillLooks.end() ? otherLook : at->second;
    if (pill) pill->sprite = look.sprite;
    if (word) {
        word->text = state;
        word->color = look.ink;
    }
}

void ExchangeRecordRender::OnRenderer() {
    const auto& row = GetData<ExchangeRecordRow>();
    if (mTxtTime) mTxtTime->text = ListWords::Date(row.model.time);
    if (mTxtBonus) mTxtBonus->text = row.model.ppc;
    dress(mStatusPill, mTxtStatus, row.model.status);
    dress(mDeliveryPill, mTxtDelivery, row.delivery);
    // Set both ways on every bind, because a recycled row may have been hidden by the record it
    // showed before.
    for (GameObject* delivery : {mDeliveryPill ? mDeliveryPill->gameObject() : nullptr, mTxtDelivery ? mTxtDelivery->gameObject() : nullptr})
        if (delivery) delivery->SetActive(!row.delivery.empty());
}

void ExchangeGift::OnEnable() {
    models = ExchangeRecordList::Load();
    if (emptyLine) emptyLine->SetActive(models->Count() == 0);
    // Tested after the empty line is set, so that line is right even without a scroll.
    if (!VerticalScroll) return;
    VerticalScroll->InitRendererList(nullptr, nullptr);
    // The newest request is at the top, so the list opens there.
    engine::RectTransform::Of(VerticalScroll->gameObject())->anchoredPosition = {0, 0};
    VerticalScroll->SetDataProvider(models);
}
