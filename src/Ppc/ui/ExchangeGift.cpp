#include "Ppc/ui/ExchangeGift.h"

#include "Ppc/ExchangeTimeline.h"
#include "Ppc/RequestOutbox.h"
#include "engine/RectTransform.h"

void ExchangeRecordRender::OnRenderer() {
    const auto& row = GetData<ExchangeRecordRow>();
    if (mTxtTime) mTxtTime->text = row.model.time;
    if (mTxtBonus) mTxtBonus->text = row.model.ppc;
    if (mTxtStatus) {
        mTxtStatus->text = row.model.status;
        const bool problem = row.model.status == RequestOutbox::kRefused || row.model.status == ExchangeTimeline::kUnreadable;
        mTxtStatus->color = problem ? problemColor : statusColor;
    }
    if (mTxtDelivery) {
        mTxtDelivery->text = row.delivery;
        mTxtDelivery->gameObject()->SetActive(!row.delivery.empty());
    }
}

void ExchangeGift::OnEnable() {
    models = ExchangeRecordList::Load();
    if (!VerticalScroll) return;
    VerticalScroll->InitRendererList(nullptr, nullptr);
    // The newest request is at the top, so the list opens there.
    engine::RectTransform::Of(VerticalScroll->gameObject())->anchoredPosition = {0, 0};
    VerticalScroll->SetDataProvider(models);
}
