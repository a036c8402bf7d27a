/*
 * Declares the popup that onRender hands a tier to, with private ticking() and stop() for its
 * sequence and a separate pair of objects and a text for success.
 */
#pragma once
#include "Ppc/PanelContracts.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <string>

// The countdown of a requested cash tier to its next status, or its success.
class ExchangeDownCountTimePop : public engine::Component, public IExchangeCountdownPop {
public:
    engine::Ref<engine::Text> dollor, ppc, day, countTime;
    engine::Ref<engine::GameObject> sucCloseDay, sucCloseContent;
    engine::Ref<engine::Text> successTxt;
    ExchangeNew data;
    bool isRunCountTime = false;
    std::string mRecordTime;

    void onRender(const ExchangeNew& tier) override;
    void onSuccess();
    void reStartTime();
    void close() override;
    // Reached by any route off the screen, not just close(), so stop() runs however the popup is
    // hidden.
    void OnDisable() override { stop(); }

private:
    engine::Sequence ticking();
    void stop();
    int tickSequence_ = 0;
};
