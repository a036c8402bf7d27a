#pragma once
#include "engine/GameObject.h"

#include <string>
#include <vector>

namespace content {

// Roots are built inactive and switched on together once wired, so Awake sees its fields.
struct SceneRoots {
    std::vector<engine::GameObject*> roots;
    engine::GameObject* Add(const std::string& name) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetActive(false);
        roots.push_back(o);
        return o;
    }
    void ActivateAll() {
        for (engine::GameObject* o : roots) o->SetActive(true);
    }
};

} // namespace content
