#pragma once

namespace engine {

// Four floats, as a shader's vector property takes them.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Vec4&) const = default;
};

} // namespace engine
