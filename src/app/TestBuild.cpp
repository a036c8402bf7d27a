/*
 * The answer is fixed at compile time; Android builds get false regardless.
 */
#include "app/TestBuild.h"

bool PlayerMayMoveEndpoints() {
#if defined(HEXMERGE_TEST_BUILD) && !defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}
