# Reproducible builds: the same commit built in any folder gives the same bytes.
# Include before the first target is defined.
include_guard(GLOBAL)

option(BRIMLO_REPRODUCIBLE "Strip build paths and time stamps from everything the build produces" ON)

# The build time the package records: SOURCE_DATE_EPOCH when set, else the date of the
# last commit, so two builds of one commit agree. Read again at every configure.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(BRIMLO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(BRIMLO_SOURCE_DATE_EPOCH "")
  find_package(Git QUIET)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE BRIMLO_SOURCE_DATE_EPOCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(NOT BRIMLO_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  set(BRIMLO_SOURCE_DATE_EPOCH "")
endif()

if(BRIMLO_REPRODUCIBLE)
  # Source paths in debug information, __FILE__ and assertion texts become relative.
  # GCC applies the last matching map and Clang the longest, so with the build folder
  # inside the source folder both still map it to "build".
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
  # Any __DATE__, __TIME__ or __TIMESTAMP__ is reported (an error under BRIMLO_WERROR).
  add_compile_options(-Wdate-time)

  # Static libraries without time stamps, owners or modes in their members.
  foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
  endforeach()
endif()
