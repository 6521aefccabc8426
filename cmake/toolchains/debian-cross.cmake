# Shared part of the cross toolchains: Debian's cross compiler for a triplet, and qemu-user to run what it builds.
# A target's file sets BRIMLO_CROSS_TRIPLET, BRIMLO_CROSS_PROCESSOR and BRIMLO_CROSS_QEMU, then includes this.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${BRIMLO_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${BRIMLO_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BRIMLO_CROSS_TRIPLET}-g++)

# Foreign programs (tests, and tools run during the build) go through the
# emulator, which finds the target's loader and libraries under -L.
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRIMLO_CROSS_QEMU};-L;/usr/${BRIMLO_CROSS_TRIPLET})

# Target libraries come from the cross compiler's tree; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${BRIMLO_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
