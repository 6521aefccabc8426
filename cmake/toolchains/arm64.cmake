# Debian arm64.
set(BRIMLO_CROSS_TRIPLET aarch64-linux-gnu)
set(BRIMLO_CROSS_PROCESSOR aarch64)
set(BRIMLO_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
