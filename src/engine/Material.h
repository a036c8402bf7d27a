#pragma once
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/Vec4.h"

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// A shader by name and the named properties it is drawn with. A graphic that carries one
// is drawn as before; the renderer may add the shader's effect when it knows the name.
class Material {
public:
    explicit Material(std::string shaderName = "") : shader(std::move(shaderName)) {}

    std::string shader;

    void SetFloat(const std::string& name, float value) { properties_[name] = value; }
    void SetColor(const std::string& name, Color value) { properties_[name] = value; }
    void SetVector(const std::string& name, Vec4 value) { properties_[name] = value; }
    void SetTexture(const std::string& name, SpritePtr value) { properties_[name] = std::move(value); }

    // The value when the property is set with that type; none otherwise.
    std::optional<float> GetFloat(const std::string& name) const { return get<float>(name); }
    std::optional<Color> GetColor(const std::string& name) const { return get<Color>(name); }
    std::optional<Vec4> GetVector(const std::string& name) const { return get<Vec4>(name); }
    SpritePtr GetTexture(const std::string& name) const { return get<SpritePtr>(name).value_or(nullptr); }

    bool HasProperty(const std::string& name) const { return properties_.count(name) != 0; }
    int propertyCount() const { return int(properties_.size()); }

private:
    using Value = std::variant<float, Color, Vec4, SpritePtr>;
    template <typename T>
    std::optional<T> get(const std::string& name) const {
        auto it = properties_.find(name);
        if (it == properties_.end()) return std::nullopt;
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return std::nullopt;
    }
    std::map<std::string, Value> properties_;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace engine
