# Debian s390x: 64-bit big-endian IBM Z.
set(BRIMLO_CROSS_TRIPLET s390x-linux-gnu)
set(BRIMLO_CROSS_PROCESSOR s390x)
set(BRIMLO_CROSS_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
