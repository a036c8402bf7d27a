#pragma once
#include "Ppc/PpcCoinModel.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"

#include <vector>

// The list of every request made, newest first, built each time its screen shows.
class ExchangeGift : public engine::Component {
public:
    engine::Prefab item; // the row; its texts "Text_time", "Text_bonus", "Text_status"
    int startPosX = 0, startPosY = 0;
    engine::Ref<engine::GameObject> parent; // the list content ("Content")
    engine::Vec3 itemLocalPos;
    engine::Vec2 contentSize;
    float itemHeight = 100;
    std::vector<engine::Ref<engine::GameObject>> messages;
    std::vector<PpcCoinExchangeModel> models;

    void OnEnable() override;
    void OnDisable() override;
};
