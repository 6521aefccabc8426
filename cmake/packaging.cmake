# The Debian package (CPack DEB), its documentation files, and the hardening of optimised builds.
# Include before the first target is defined, after cmake/reproducible.cmake.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# --- Hardening: what Debian's own packages are built with ------------------------------
option(BRIMLO_HARDEN "Build with stack protection, fortified libc calls, full RELRO and PIE" ON)
if(BRIMLO_HARDEN)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "BRIMLO_HAS${flag}" flag_var)
    check_cxx_compiler_flag(${flag} ${flag_var})
    if(${flag_var})
      add_compile_options(${flag})
    endif()
  endforeach()
  # glibc warns that fortification needs optimisation (an error under -Werror), and the
  # sanitizers replace the very calls it checks: optimised, unsanitized builds only.
  # The last -O of the build type's flags decides, so an -O0 put there turns it off too.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  string(REGEX MATCHALL "(^| )-O[^ ]*" opt_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
  list(POP_BACK opt_flags last_opt)
  string(STRIP "${last_opt}" last_opt)
  set(BRIMLO_FORTIFY OFF)
  if(NOT BRIMLO_SANITIZE AND last_opt AND NOT last_opt STREQUAL "-O0")
    set(BRIMLO_FORTIFY ON)
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# --- Files Debian wants beside the program --------------------------------------------
set(BRIMLO_PACKAGE_NAME brimlo-rate-calculator)
set(BRIMLO_PACKAGE_MAINTAINER "Brimlo Developers <dev@brimlo.invalid>" CACHE STRING
    "Maintainer of the Debian package, as Name <address>")
set(brimlo_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${BRIMLO_PACKAGE_NAME})

# gzip -n leaves out the file name and time stamp, -9 is what lintian asks for.
find_program(BRIMLO_GZIP gzip REQUIRED)
set(brimlo_pkg_out ${PROJECT_BINARY_DIR}/packaging)
# A manual page for each program: the window's and the command line's.
set(brimlo_man_pages ${BRIMLO_PACKAGE_NAME} brimlo-rate)
set(brimlo_man_outputs "")
foreach(page IN LISTS brimlo_man_pages)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${page}.1.in ${brimlo_pkg_out}/${page}.1 @ONLY)
  add_custom_command(
    OUTPUT ${brimlo_pkg_out}/${page}.1.gz
    COMMAND ${BRIMLO_GZIP} -n -9 -c ${page}.1 > ${page}.1.gz
    DEPENDS ${brimlo_pkg_out}/${page}.1
    WORKING_DIRECTORY ${brimlo_pkg_out}
    VERBATIM)
  list(APPEND brimlo_man_outputs ${brimlo_pkg_out}/${page}.1.gz)
endforeach()
add_custom_command(
  OUTPUT ${brimlo_pkg_out}/changelog.gz
  COMMAND ${BRIMLO_GZIP} -n -9 -c ${PROJECT_SOURCE_DIR}/packaging/changelog > changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  WORKING_DIRECTORY ${brimlo_pkg_out}
  VERBATIM)
add_custom_target(brimlo_package_docs ALL DEPENDS ${brimlo_man_outputs} ${brimlo_pkg_out}/changelog.gz)

install(FILES ${brimlo_man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Debian's bash-completion layout: loaded on demand by the command's name. The folder comes from
# bash-completion's pkg-config file when it is installed, else it is the fixed one below the prefix.
set(BRIMLO_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(brimlo_completions_dir bash-completion completionsdir)
  # Only a folder below /usr can be followed below another prefix.
  if(brimlo_completions_dir MATCHES "^/usr/(.+)$")
    set(BRIMLO_BASH_COMPLETION_DIR ${CMAKE_MATCH_1})
  endif()
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/bash-completion/brimlo-rate DESTINATION ${BRIMLO_BASH_COMPLETION_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${brimlo_pkg_out}/changelog.gz
        DESTINATION ${brimlo_docdir})

# Installed folders are 0755 whatever the umask; the program carries no RPATH.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_SKIP_INSTALL_RPATH ON)

# --- CPack -----------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${BRIMLO_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR Brimlo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BRIMLO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${BRIMLO_HOME_URL})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for video and audio data rates and storage")
# Lines are joined into the Debian long description; an empty line becomes " .".
set(CPACK_PACKAGE_DESCRIPTION [[
Brimlo Data Rate Calculator is a small desktop tool for planning the capture
and storage of video and audio. Pick a video preset, or a frame size, frame
rate and compression, and an audio sample rate, sample size and channel count:
the window shows at once how many bytes per second the video and the audio
streams need.

Choose a duration and a multiplier, and it shows how much storage the
recording takes. Results use decimal prefixes (KBytes, MBytes, GBytes). The
program works in one fixed-size window and keeps no settings of its own; its
toolkit, FLTK, keeps a small options file of its own in the home folder
(~/.config/fltk.org), and when run as root also under /etc/fltk.

The command brimlo-rate computes the same texts from the command line, in
decimal, binary or bits units, for free frame sizes, rates and bitrates too;
it tells how long a recording fits a capacity, prints a table of every preset
and writes CSV or JSON.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/cpack-pre-build.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_DEBIAN_PACKAGE_NAME ${BRIMLO_PACKAGE_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BRIMLO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BRIMLO_HOME_URL})
# Depends comes from the ELF files through dpkg-shlibdeps, never from a hand-kept list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# Only what a source release needs, should anyone run `make package_source`.
set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/[.]git/" "/build[^/]*/" "/out/")

# cpack reads this file when it runs: the package's time stamps come from
# SOURCE_DATE_EPOCH, taken from the environment then or from the last commit here.
set(CPACK_PROJECT_CONFIG_FILE ${brimlo_pkg_out}/cpack-project-config.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [[
# Written by cmake/packaging.cmake: the package's time stamps for cpack.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "@BRIMLO_SOURCE_DATE_EPOCH@" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "@BRIMLO_SOURCE_DATE_EPOCH@")
endif()
]])

include(CPack)
