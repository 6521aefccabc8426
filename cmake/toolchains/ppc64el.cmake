# Debian ppc64el: 64-bit little-endian POWER.
set(BRIMLO_CROSS_TRIPLET powerpc64le-linux-gnu)
set(BRIMLO_CROSS_PROCESSOR ppc64le)
set(BRIMLO_CROSS_QEMU qemu-ppc64le-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
