#pragma once
#include "VelarixNS/VelarixPlatform.h"

#include <atomic>

namespace VelarixNS {

// The bridge singleton, for the whole process.
class VelarixSDK : public VelarixPlatform {
public:
    // Read from any thread (the log-stream hook); set once, by the first GetInstance().
    static inline std::atomic<VelarixSDK*> Instance{nullptr};
    // Main thread only: creates the bridge, and its callback object, when missing.
    static VelarixSDK& GetInstance();
    static bool IsCreated() { return Instance.load() != nullptr; }

private:
    VelarixSDK() = default;
};

} // namespace VelarixNS
