#pragma once

// The bridge implementation of this build. The phone's build (CMake option
// HEXMERGE_ANDROID_BRIDGE, on for Android) gets VelarixAndroid, which calls the plugin's
// static Java methods through JNI; every other build stands in for the plugin itself.
#if HEXMERGE_ANDROID_BRIDGE
#include "VelarixNS/VelarixAndroid.h"
namespace VelarixNS {
using VelarixPlatform = VelarixAndroid;
}
#else
#include "VelarixNS/VelarixDesktop.h"
namespace VelarixNS {
using VelarixPlatform = VelarixDesktop;
}
#endif
