#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class GameObject;
struct WorldTeardown;

// Position, rotation about z (degrees) and scale, relative to the parent.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;

    Vec3 position() const;          // world position
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float rotation() const;         // world rotation about z
    void SetRotation(float degrees);
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    GameObject* gameObject() const { return owner_; }

private:
    GameObject* owner_;
};

class GameObject : public Object {
public:
    // A new object under `parent`, or a root of the current scene when there is none.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Destroys at the end of the frame, or `delay` seconds of game time later.
    static void Destroy(GameObject* object, float delay = 0);
    static void Destroy(Component* component);
    // The first active object anywhere with this name, or a path "Root/child/grandchild".
    static GameObject* FindAnywhere(const std::string& nameOrPath);
    // Keeps a root object across scene loads.
    static void DontDestroyOnLoad(GameObject* root);

    ~GameObject() override;

    std::string name;
    Transform transform{this};
    int layer = 0;

    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* newParent, bool keepWorldPosition = false);
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int siblingIndex() const;
    void SetAsLastSibling();
    void SetSiblingIndex(int index);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroying() const { return destroying_; }

    // A descendant by "a/b/c"; none when missing.
    GameObject* Find(const std::string& path) const;
    // The same, with an error line naming the missing path when it is not there.
    GameObject* FindOrReport(const std::string& path) const;
    std::string Path() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    // The first component that is a T. The answer is kept until the components change: the
    // frame asks every interface object for the same few types.
    template <typename T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookups_.push_back({type, found});
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto p = GetComponent<T>()) return p;
        for (auto& child : children_)
            if (auto p = child->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto p = o->GetComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend struct WorldTeardown;
    friend class Component;
    explicit GameObject(std::string n) : name(std::move(n)) {}
    void attach(std::unique_ptr<Component> component);
    void refreshActive(bool parentActive);
    template <typename T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (auto& child : children_) child->collectInChildren<T>(out, includeInactive);
    }

    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    struct Lookup {
        const std::type_info* type;
        void* found; // a T*, or none
    };
    mutable std::vector<Lookup> lookups_; // emptied whenever components_ changes
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
};

} // namespace engine
