#include "engine/Stretch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// One output column or row: the first of its two source pixels and the weight of the second
// (0..256).
struct Tap {
    int first;
    uint32_t weight;
};

Tap tapFor(int outIndex, float offset, float scale, int sourceSize) {
    const float s = (outIndex + 0.5f - offset) / scale - 0.5f;
    const float clamped = std::clamp(s, 0.f, float(sourceSize - 1));
    int first = std::min(int(clamped), std::max(0, sourceSize - 2));
    uint32_t weight = uint32_t(std::lround((clamped - first) * 256));
    if (sourceSize == 1) first = 0, weight = 0;
    return {first, std::min(weight, 256u)};
}

// A pixel's four channels spread over 16-bit lanes, so one multiply weighs them all.
inline uint64_t spread(uint32_t p) { return (p & 0x00FF00FFull) | (uint64_t(p & 0xFF00FF00u) << 24); }
inline uint32_t pack(uint64_t v) { return uint32_t(v & 0x00FF00FF) | uint32_t((v >> 24) & 0xFF00FF00); }
inline uint64_t mix(uint64_t a, uint64_t b, uint32_t w) {
    return ((a * (256 - w) + b * w) >> 8) & 0x00FF00FF00FF00FFull;
}

#if defined(__SSE2__)
// The same sums as mix() above, two pixels' channels to a register: each 16-bit lane holds
// at most 255 * 256, so the lanes never carry into each other and the result is bit for bit
// the scalar one.
struct Weights {
    __m128i lanes;
};
inline __m128i weights(uint32_t w) {
    const auto a = short(256 - w), b = short(w);
    return _mm_set_epi16(b, b, b, b, a, a, a, a);
}
// The lower and upper pixel of `pair` (8 x 16 bits) weighed by `w`, in the low four lanes.
inline __m128i mixPair(__m128i pair, __m128i w) {
    const __m128i p = _mm_mullo_epi16(pair, w);
    return _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_si128(p, 8)), 8);
}
inline __m128i loadPair(const uint32_t* at) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), _mm_setzero_si128());
}

void stretchRow(const uint32_t* top, const uint32_t* bottom, uint32_t rowWeight, const std::vector<Tap>& columns,
                const std::vector<Weights>& columnWeights, uint32_t* dst) {
    const __m128i vertical = weights(rowWeight);
    for (size_t i = 0; i < columns.size(); ++i) {
        const int first = columns[i].first;
        const __m128i upper = mixPair(loadPair(top + first), columnWeights[i].lanes);
        const __m128i lower = mixPair(loadPair(bottom + first), columnWeights[i].lanes);
        const __m128i mixed = mixPair(_mm_unpacklo_epi64(upper, lower), vertical);
        dst[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed)));
    }
}
#endif

} // namespace

PixelRect StretchArea(const PixelView& design, const PixelView& out, Placement p, Rect area) {
    // The output pixels whose two-by-two source footprint can reach into the area.
    const float s = p.scale;
    int x0 = int(std::floor(p.offset.x + (area.x - 1) * s)), x1 = int(std::ceil(p.offset.x + (area.x + area.w + 1) * s));
    int y0 = int(std::floor(p.offset.y + (area.y - 1) * s)), y1 = int(std::ceil(p.offset.y + (area.y + area.h + 1) * s));
    // ... and only those the picture covers.
    x0 = std::max({x0, 0, int(std::floor(p.offset.x))});
    y0 = std::max({y0, 0, int(std::floor(p.offset.y))});
    x1 = std::min({x1, out.width, int(std::ceil(p.offset.x + design.width * s))});
    y1 = std::min({y1, out.height, int(std::ceil(p.offset.y + design.height * s))});
    if (x1 <= x0 || y1 <= y0 || s <= 0) return {};
    if (s == 1 && p.offset.x == std::floor(p.offset.x) && p.offset.y == std::floor(p.offset.y)) {
        const int dx = int(p.offset.x), dy = int(p.offset.y);
        for (int y = y0; y < y1; ++y)
            std::memcpy(out.row(y) + x0, design.row(y - dy) + (x0 - dx), size_t(x1 - x0) * 4);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    std::vector<Tap> columns(size_t(x1 - x0));
    for (int x = x0; x < x1; ++x) columns[size_t(x - x0)] = tapFor(x, p.offset.x, s, design.width);
#if defined(__SSE2__)
    if (design.width > 1) { // each tap reads two neighbours at once
        std::vector<Weights> columnWeights(columns.size());
        for (size_t i = 0; i < columns.size(); ++i) columnWeights[i].lanes = weights(columns[i].weight);
        for (int y = y0; y < y1; ++y) {
            const Tap row = tapFor(y, p.offset.y, s, design.height);
            const uint32_t* top = design.row(row.first);
            const uint32_t* bottom = design.height > 1 ? design.row(row.first + 1) : top;
            stretchRow(top, bottom, row.weight, columns, columnWeights, out.row(y) + x0);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
#endif
    for (int y = y0; y < y1; ++y) {
        const Tap row = tapFor(y, p.offset.y, s, design.height);
        const uint32_t* top = design.row(row.first);
        const uint32_t* bottom = design.height > 1 ? design.row(row.first + 1) : top;
        uint32_t* dst = out.row(y);
        const int step = design.width > 1 ? 1 : 0;
        for (int x = x0; x < x1; ++x) {
            const Tap& c = columns[size_t(x - x0)];
            const uint64_t upper = mix(spread(top[c.first]), spread(top[c.first + step]), c.weight);
            const uint64_t lower = mix(spread(bottom[c.first]), spread(bottom[c.first + step]), c.weight);
            dst[x] = pack(mix(upper, lower, row.weight));
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace engine
