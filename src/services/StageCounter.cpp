#include "services/StageCounter.h"

#include "engine/PlayerPrefs.h"

#include <limits>

int StageCounter::Current() {
    int level = engine::PlayerPrefs::GetInt(kKey, 0);
    return level == 0 ? 1 : level;
}

int StageCounter::Next() {
    int stage = Current();
    return stage == std::numeric_limits<int>::max() ? stage : stage + 1;
}
