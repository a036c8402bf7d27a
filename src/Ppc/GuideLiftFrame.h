#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

// Marks the card that rises above the guide's mask with any element inside it: the player
// reads the whole payout, not a button cut out of a dimmed card.
class GuideLiftFrame : public engine::Component {
public:
    // The object that takes the lift for `element`: its nearest marked ancestor, else itself.
    static engine::GameObject* For(engine::GameObject* element) {
        for (engine::GameObject* o = element; o; o = o->parent())
            if (o->GetComponent<GuideLiftFrame>()) return o;
        return element;
    }
};
