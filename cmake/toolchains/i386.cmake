# Debian i386: the i686 baseline, whose doubles go through the x87 unit (no SSE2 may be assumed).
set(BRIMLO_CROSS_TRIPLET i686-linux-gnu)
set(BRIMLO_CROSS_PROCESSOR i686)
set(BRIMLO_CROSS_QEMU qemu-i386-static)
set(CMAKE_CXX_FLAGS_INIT "-march=i686 -mfpmath=387")
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
