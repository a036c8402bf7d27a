#include "engine/Tween.h"

#include "engine/Math.h"
#include "engine/ProcessReset.h"
#include "engine/Settings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

float Eased(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::In: return t * t; // as a falling thing gathers speed
    case Ease::Out: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1, u = t - 1;
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::Bounce: return t >= 1 ? 0 : std::sin(3.14159265f * t); // back at its start exactly
    }
    return t;
}

namespace {

struct Active {
    Ref<Object> owner;
    const Object* key; // the owner's address, for a lookup after it may be gone
    std::string channel;
    Motion motion;
    Tween::Apply apply;
    Tween::Done done;
    float elapsed = 0;
    bool stopped = false;
};

std::vector<Active>& tweens() {
    static std::vector<Active> all;
    return all;
}

// Where it stands at `t`; at 1, its end (`to`, but `from` again for a bounce).
float valueAt(const Motion& m, float t) { return m.from + (m.to - m.from) * Eased(m.ease, t); }

} // namespace

// Asked at every tween's start: read again only when the settings changed.
bool Tween::MotionOn() {
    static unsigned long long readAt = 0;
    static bool on = true;
    if (readAt != Settings::Version()) {
        on = Settings::GetBool("motion", true);
        readAt = Settings::Version();
    }
    return on;
}

void Tween::Run(Ref<Object> owner, const std::string& channel, Motion motion, Apply apply, Done done) {
    const Object* key = owner.get();
    if (!key) return;
    Stop(key, channel);
    if (!MotionOn() || motion.seconds + motion.delay <= 0) {
        if (apply) apply(valueAt(motion, 1));
        if (done) done();
        return;
    }
    // A delayed tween shows its start until it moves.
    if (apply && motion.delay > 0) apply(valueAt(motion, 0));
    tweens().push_back({std::move(owner), key, channel, motion, std::move(apply), std::move(done)});
}

void Tween::Stop(const Object* owner, const std::string& channel) {
    for (auto& t : tweens())
        if (t.key == owner && t.channel == channel) t.stopped = true;
}

bool Tween::Running(const Object* owner, const std::string& channel) {
    for (auto& t : tweens())
        if (!t.stopped && t.key == owner && t.channel == channel && t.owner) return true;
    return false;
}

bool Tween::AnyRunning() {
    for (auto& t : tweens())
        if (!t.stopped && t.owner) return true;
    return false;
}

void Tween::Step(float seconds) {
    // Steps only what ran before this step; what an apply or a done starts moves from the next.
    const size_t count = tweens().size();
    std::vector<Done> finished;
    for (size_t i = 0; i < count; ++i) {
        Active& t = tweens()[i];
        if (t.stopped || !t.owner) {
            t.stopped = true;
            continue;
        }
        t.elapsed += seconds;
        const float moving = t.elapsed - t.motion.delay;
        if (moving < 0) continue;
        const bool end = moving >= t.motion.seconds;
        const float value = valueAt(t.motion, end || t.motion.seconds <= 0 ? 1 : moving / t.motion.seconds);
        // Taken out while it runs, as it may start tweens, which moves this list; moved, not
        // copied, so that a large apply costs no allocation a frame.
        Apply apply = std::move(t.apply);
        if (apply) apply(value);
        if (i < tweens().size()) tweens()[i].apply = std::move(apply);
        if (end) {
            Active& same = tweens()[i];
            if (!same.stopped && same.done) finished.push_back(std::move(same.done)); // not if replaced meanwhile
            same.stopped = true;
        }
    }
    auto& all = tweens();
    all.erase(std::remove_if(all.begin(), all.end(), [](const Active& t) { return t.stopped; }), all.end());
    for (auto& done : finished) done();
}

void Tween::Reset() { tweens().clear(); }

} // namespace engine

namespace {
const engine::ProcessReset resetTweens(engine::ProcessReset::kEngine, [] { engine::Tween::Reset(); });
} // namespace
