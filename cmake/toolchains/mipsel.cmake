# Debian mipsel: 32-bit little-endian MIPS.
set(BRIMLO_CROSS_TRIPLET mipsel-linux-gnu)
set(BRIMLO_CROSS_PROCESSOR mips)
set(BRIMLO_CROSS_QEMU qemu-mipsel-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
