# 64-bit ARM (a phone's arm64-v8a), run under qemu-user (scripts/test-arm arm64).
set(HEXMERGE_CROSS_PROCESSOR aarch64)
set(HEXMERGE_CROSS_TRIPLE aarch64-linux-gnu)
set(HEXMERGE_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
