#pragma once
#include "Ppc/listview/DynamicInfinityListRenderer.h"
#include "Ppc/listview/ExchangeRecordList.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <map>
#include <memory>
#include <string>

// A row of the request list: time, what was asked for, its status and, until the service took
// it, a word on its delivery.
class ExchangeRecordRender : public listview::DynamicInfinityItem {
public:
    // How one state is drawn: the pill's picture and the ink of its word.
    struct PillLook {
        engine::SpritePtr sprite;
        engine::Color ink;
    };
    engine::Ref<engine::Text> mTxtTime, mTxtBonus, mTxtStatus, mTxtDelivery;
    engine::Ref<engine::Image> mStatusPill, mDeliveryPill; // behind the status and the delivery words
    std::map<std::string, PillLook> pillLooks;             // by the state's word, the same on every list
    PillLook otherLook;                                    // a word without a look of its own
    void OnRenderer() override;

private:
    void dress(const engine::Ref<engine::Image>& pill, const engine::Ref<engine::Text>& word, const std::string& state);
};

// The list of every request made, newest first, read again each time its screen shows; its
// recycling list binds only the rows in view.
class ExchangeGift : public engine::Component {
public:
    engine::Ref<listview::DynamicInfinityListRenderer> VerticalScroll; // on the list content
    std::shared_ptr<const ExchangeRecordList> models;
    engine::Ref<engine::GameObject> emptyLine; // shown while no request was made

    void OnEnable() override;
};
