/*
 * Binds the configured gift cards to the list on each enabling. The rows are set up first, and the
 * cards are copied into a list of their own.
 */
#include "Ppc/listview/LoopListExchang.h"

#include "Ppc/PpcManager.h"
#include "Ppc/listview/ExchangeChannels.h"
#include "engine/Log.h"

void LoopListExchang::OnEnable() {
    if (!mDl) return;
    mDl->InitRendererList(
        [](listview::DynamicInfinityItem* item) {
            int num = item->GetData<Exchange>().num;
            auto channel = ExchangeChannels::ForNum(num);
            // A num without a channel is logged with "?" as its name.
            engine::Log::Debug("on select " + std::to_string(num) + " " + (channel ? channel->name : "?"));
        },
        nullptr);
    mDl->SetDataProvider(MakeDataList(PpcManager::Instance().getExchanges()));
}
