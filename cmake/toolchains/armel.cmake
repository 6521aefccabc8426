# Debian armel: ARMv5 with software floating point.
set(BRIMLO_CROSS_TRIPLET arm-linux-gnueabi)
set(BRIMLO_CROSS_PROCESSOR arm)
set(BRIMLO_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
