#include "engine/ProcessReset.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct Registered {
    int order;
    std::function<void()> reset;
};
// Built on first use: registrations run during static initialisation, in any order.
std::vector<Registered>& registered() {
    static std::vector<Registered> all;
    return all;
}
} // namespace

ProcessReset::ProcessReset(int order, std::function<void()> reset) {
    registered().push_back({order, std::move(reset)});
}

void ProcessReset::ResetAll() {
    std::vector<Registered*> ordered;
    for (auto& r : registered()) ordered.push_back(&r);
    std::stable_sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (auto* r : ordered) r->reset();
}

} // namespace engine
