#pragma once
#include "Ppc/listview/DynamicInfinityListRenderer.h"
#include "Ppc/listview/ExchangeRecordList.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <memory>

// A row of the request list: time, what was asked for, its status and, until the service took
// it, a word on its delivery.
class ExchangeRecordRender : public listview::DynamicInfinityItem {
public:
    engine::Ref<engine::Text> mTxtTime, mTxtBonus, mTxtStatus, mTxtDelivery;
    engine::Color statusColor, problemColor; // of the status: a step of the timeline; refused or unreadable
    void OnRenderer() override;
};

// The list of every request made, newest first, read again each time its screen shows; its
// recycling list binds only the rows in view.
class ExchangeGift : public engine::Component {
public:
    engine::Ref<listview::DynamicInfinityListRenderer> VerticalScroll; // on the list content
    std::shared_ptr<const ExchangeRecordList> models;

    void OnEnable() override;
};
