# Cross-builds for Linux on ARM with Debian's cross compilers and the foreign architecture's
# libraries installed through dpkg multiarch (scripts/test-arm). The including toolchain file
# sets HEXMERGE_CROSS_PROCESSOR, HEXMERGE_CROSS_TRIPLE and HEXMERGE_CROSS_QEMU first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${HEXMERGE_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${HEXMERGE_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${HEXMERGE_CROSS_TRIPLE}-g++)
# The multiarch package's wrapper reads the target's .pc files only.
set(PKG_CONFIG_EXECUTABLE /usr/bin/${HEXMERGE_CROSS_TRIPLE}-pkg-config CACHE FILEPATH "")
set(CMAKE_LIBRARY_ARCHITECTURE ${HEXMERGE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${HEXMERGE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# Multiarch libraries live in /usr/lib/TRIPLE under the host's root, so the root is searched too.
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# The target's loader and libraries are where multiarch put them, so qemu needs no -L.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/${HEXMERGE_CROSS_QEMU})
