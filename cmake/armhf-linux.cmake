# 32-bit ARM with hardware floating point (a phone's armeabi-v7a), run under qemu-user
# (scripts/test-arm armhf).
set(HEXMERGE_CROSS_PROCESSOR arm)
set(HEXMERGE_CROSS_TRIPLE arm-linux-gnueabihf)
set(HEXMERGE_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
