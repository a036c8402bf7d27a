#pragma once
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Sequence.h"

#include <string>

// Fetches the current date and time from the server-time endpoint (setting
// "endpoint.serverTime"), so that daily allowances cannot be renewed by moving the device clock.
class ServerTime : public engine::Component {
public:
    static inline ServerTime* THIS = nullptr; // the live component
    // Raised after each fetch that ended with a time, in subscription order.
    static inline engine::Event<> OnDateReceived;

    static constexpr const char* kEndpointSetting = "endpoint.serverTime";

    engine::DateTime serverTime = engine::DateTime::FromCivil(1, 1, 1); // the minimum date until a fetch ends
    bool dateReceived = false;
    std::string TestDate; // when set, replaces the fetched time in desktop builds

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Starts another fetch; fetches are independent and may overlap.
    void GetServerTime();

private:
    engine::Sequence getTime();
};
