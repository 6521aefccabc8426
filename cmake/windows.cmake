# Windows programs from MinGW-w64: runtimes linked in, no DLL beyond Windows' own, the same bytes every build.
# Include before the first target is defined, in place of cmake/packaging.cmake.
include_guard(GLOBAL)
enable_language(RC)

# The C and C++ runtimes (libstdc++, libgcc, winpthreads) linked in: a program needs no DLL beyond Windows' own.
add_link_options(-static)
# No link time in the PE header: two builds of one commit give the same program.
add_link_options(LINKER:--no-insert-timestamp)
# Release programs without their symbol table: they are what the packages ship.
add_link_options($<$<CONFIG:Release>:-s>)
