# Debian armhf: ARMv7 with hardware floating point.
set(BRIMLO_CROSS_TRIPLET arm-linux-gnueabihf)
set(BRIMLO_CROSS_PROCESSOR arm)
set(BRIMLO_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
