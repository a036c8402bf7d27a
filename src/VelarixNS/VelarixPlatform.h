#pragma once

// The bridge implementation of this build. The device build (Android) gets VelarixAndroid,
// which calls the plugin's static Java methods through JNI; every other build stands in
// for the plugin itself.
#if defined(__ANDROID__)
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
