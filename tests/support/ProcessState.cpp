#include "support/ProcessState.h"

#include "engine/ProcessReset.h"
#include "engine/Random.h"

namespace testing_support {

// Each process-wide state registers its own reset where it is defined (engine::ProcessReset);
// the shuffled run of the test programs finds one that does not.
void ResetProcessState() {
    engine::ProcessReset::ResetAll();
    engine::Random::Seed(kRandomSeed);
}

} // namespace testing_support
