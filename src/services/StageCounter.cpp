/*
 * Reads the saved stage number, counting a stored or absent 0 as stage 1.
 */
#include "services/StageCounter.h"

#include "engine/PlayerPrefs.h"

int StageCounter::Current() {
    int level = engine::PlayerPrefs::GetInt(kKey, 0);
    return level == 0 ? 1 : level;
}
