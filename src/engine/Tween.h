#pragma once
#include "engine/Ref.h"

#include <functional>
#include <string>

namespace engine {

// How a tween's time maps onto its way from start to end (0 to 1 in, 0 to 1 out).
enum class Ease {
    Linear,
    In,      // accelerates: what leaves
    Out,     // decelerates: what arrives
    OutBack, // decelerates past the end and settles back (about 10 % of the way)
    Bounce,  // up and back: 0 at both ends, 1 half way (a pulse, a squash, a landing hop)
};
float Eased(Ease ease, float t);

// One value's way: from `from` to `to` in `seconds` of game time, after `delay` (a bounce goes
// to `to` half way and ends back at `from`).
struct Motion {
    float from = 0, to = 1;
    float seconds = 0;
    Ease ease = Ease::Out;
    float delay = 0;
};

// Decorative motion on game time: it stands still while game time does, and never holds up
// input. With the setting `motion` off, every tween lands at its end the moment it starts, so
// that frames are still.
class Tween {
public:
    using Apply = std::function<void(float)>;
    using Done = std::function<void()>;

    // Hands `apply` the eased value every frame until the end, which it always gets, then calls
    // `done`. A tween of the same owner and channel stops the one before it where it stands;
    // the owner's going away ends it unapplied. With motion off, `apply(to)` and `done` run now.
    static void Run(Ref<Object> owner, const std::string& channel, Motion motion, Apply apply, Done done = {});
    // Ends it where it stands, without its end or `done`.
    static void Stop(const Object* owner, const std::string& channel);
    static bool Running(const Object* owner, const std::string& channel);
    static bool AnyRunning();
    static bool MotionOn();

    // The frame loop's step, after Update and the sequences.
    static void Step(float seconds);
    static void Reset();
};

} // namespace engine
