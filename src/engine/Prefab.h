#pragma once
#include "engine/GameObject.h"

#include <functional>
#include <string>

namespace engine {

// A template object: code that builds a fresh copy. Instantiate builds the copy
// inactive, so that its fields are set before Awake, then activates it.
struct Prefab {
    std::string name;
    std::function<void(GameObject*)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
    GameObject* Instantiate(GameObject* parent = nullptr, Vec3 position = {}) const {
        GameObject* object = GameObject::Create(name, parent);
        object->SetActive(false);
        if (build) build(object);
        object->transform.SetPosition(position);
        object->SetActive(true);
        return object;
    }
};

} // namespace engine
