#pragma once
#include "engine/GameObject.h"

namespace Tessaro::Hex {

// Removes its object lifeTime seconds after it starts (pop effects).
class AutoDestroy : public engine::Component {
public:
    float lifeTime = 1.0f;
    void Start() override { engine::GameObject::Destroy(gameObject(), lifeTime); }
};

} // namespace Tessaro::Hex
