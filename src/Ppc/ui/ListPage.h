#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

// A list page laid over a screen: shown by its button, hidden by its own, and gone with the
// screen under it, so that the screen opens as it was made the next time.
class ListPage : public engine::Component {
public:
    void show() { gameObject()->SetActive(true); }
    void close() { gameObject()->SetActive(false); }
    void OnDisable() override { gameObject()->SetActive(false); }
};
