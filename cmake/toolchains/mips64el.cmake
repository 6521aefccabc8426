# Debian mips64el: 64-bit little-endian MIPS.
set(BRIMLO_CROSS_TRIPLET mips64el-linux-gnuabi64)
set(BRIMLO_CROSS_PROCESSOR mips64)
set(BRIMLO_CROSS_QEMU qemu-mips64el-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
