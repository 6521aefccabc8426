# The toolkit for Windows: FLTK 1.3.8 built from its source archive with this build's cross compiler,
# once per archive and toolchain, into a cache outside the build tree. Defines FLTK::fltk and
# BRIMLO_FLTK_LICENSE (the toolkit's licence text, for the packages).
include_guard(GLOBAL)

# Upstream tag release-1.3.8, commit 3600522ae7d2244b69552458e4d82f869a36067b, as `git archive | gzip -9n`.
set(brimlo_fltk_sha256 135b5e713676126fc569aebd4e073c02146e00ef1eafc01aac2ab599641c877b)
# Raise when the recipe below changes, so that caches built by the old one are not used.
set(brimlo_fltk_recipe 1)

# The archive by name, or (empty) looked for where it usually is: see below.
if(DEFINED ENV{BRIMLO_FLTK_SOURCE} AND NOT "$ENV{BRIMLO_FLTK_SOURCE}" STREQUAL "")
  set(brimlo_fltk_default $ENV{BRIMLO_FLTK_SOURCE})
else()
  set(brimlo_fltk_default "")
endif()
set(BRIMLO_FLTK_SOURCE "${brimlo_fltk_default}" CACHE FILEPATH
    "FLTK 1.3.8 source archive for the Windows build (environment: BRIMLO_FLTK_SOURCE); empty: looked for")

# Beside the fresh-Debian check's cache where this user may write there, else in the home folder.
if(DEFINED ENV{BRIMLO_WINDOWS_CACHE} AND NOT "$ENV{BRIMLO_WINDOWS_CACHE}" STREQUAL "")
  set(brimlo_cache_default $ENV{BRIMLO_WINDOWS_CACHE})
else()
  set(brimlo_cache_default /var/cache/brimlo-rate-calculator/windows)
  execute_process(COMMAND sh -c "mkdir -p \"$1\" && test -w \"$1\"" sh ${brimlo_cache_default}
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
      set(brimlo_cache_default $ENV{XDG_CACHE_HOME}/brimlo-rate-calculator/windows)
    else()
      set(brimlo_cache_default $ENV{HOME}/.cache/brimlo-rate-calculator/windows)
    endif()
  endif()
endif()
set(BRIMLO_WINDOWS_CACHE ${brimlo_cache_default} CACHE PATH
    "Where the Windows toolkit build is kept between builds (environment: BRIMLO_WINDOWS_CACHE)")

# --- The source: there, and the pinned one ---------------------------------------------------
# Unless named, it is shared/third_party/fltk-1.3.8.tar.gz beside this repository or beside a folder
# above it, else the copy an earlier build kept in the cache; a clone elsewhere (a CI run in a
# temporary folder) then still finds it. It is needed only while the cache has no build of it.
string(SUBSTRING ${brimlo_fltk_sha256} 0 16 source_key)
set(brimlo_fltk_kept ${BRIMLO_WINDOWS_CACHE}/sources/fltk-1.3.8-${source_key}.tar.gz)
if(BRIMLO_FLTK_SOURCE)
  set(brimlo_fltk_candidates ${BRIMLO_FLTK_SOURCE})
else()
  set(brimlo_fltk_candidates)
  cmake_path(ABSOLUTE_PATH PROJECT_SOURCE_DIR NORMALIZE OUTPUT_VARIABLE dir)
  cmake_path(GET dir PARENT_PATH parent)
  while(NOT parent STREQUAL dir)
    cmake_path(APPEND parent shared third_party fltk-1.3.8.tar.gz OUTPUT_VARIABLE candidate)
    list(APPEND brimlo_fltk_candidates ${candidate})
    set(dir ${parent})
    cmake_path(GET dir PARENT_PATH parent)
  endwhile()
  list(APPEND brimlo_fltk_candidates ${brimlo_fltk_kept})
endif()
string(CONCAT brimlo_fltk_hint "Give the archive with -DBRIMLO_FLTK_SOURCE=/path/fltk-1.3.8.tar.gz or the environment "
                     "variable BRIMLO_FLTK_SOURCE: the toolkit's tag release-1.3.8 "
                     "(commit 3600522ae7d2244b69552458e4d82f869a36067b) as `git archive "
                     "--prefix=fltk-1.3.8/ release-1.3.8 | gzip -9n`, SHA-256 ${brimlo_fltk_sha256}.")
set(brimlo_fltk_archive "")
foreach(candidate IN LISTS brimlo_fltk_candidates)
  if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
    set(brimlo_fltk_archive ${candidate})
    break()
  endif()
endforeach()
if(brimlo_fltk_archive)
  file(SHA256 ${brimlo_fltk_archive} brimlo_fltk_found)
  if(NOT brimlo_fltk_found STREQUAL brimlo_fltk_sha256)
    message(FATAL_ERROR "${brimlo_fltk_archive} is not the FLTK 1.3.8 source archive this build expects: "
                        "its SHA-256 is ${brimlo_fltk_found}. ${brimlo_fltk_hint}")
  endif()
  if(NOT EXISTS ${brimlo_fltk_kept})
    file(MAKE_DIRECTORY ${BRIMLO_WINDOWS_CACHE}/sources)
    file(COPY_FILE ${brimlo_fltk_archive} ${brimlo_fltk_kept}.part)
    file(RENAME ${brimlo_fltk_kept}.part ${brimlo_fltk_kept})
  endif()
endif()
list(JOIN brimlo_fltk_candidates ", " brimlo_fltk_looked)

# --- The toolchain's fingerprint: what the toolkit's objects depend on -------------------------
set(brimlo_fltk_options
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
  -DOPTION_USE_GL=OFF -DFLTK_BUILD_TEST=OFF -DFLTK_BUILD_EXAMPLES=OFF -DOPTION_USE_THREADS=OFF
  -DOPTION_USE_SYSTEM_ZLIB=OFF -DOPTION_USE_SYSTEM_LIBPNG=OFF -DOPTION_USE_SYSTEM_LIBJPEG=OFF
  -DOPTION_BUILD_HTML_DOCUMENTATION=OFF -DOPTION_BUILD_PDF_DOCUMENTATION=OFF -DOPTION_CAIRO=OFF
  -DOPTION_BUILD_SHARED_LIBS=OFF)
set(brimlo_fingerprint "recipe ${brimlo_fltk_recipe}\n${brimlo_fltk_options}\n")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=cc1plus OUTPUT_VARIABLE cc1plus
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=cc1 OUTPUT_VARIABLE cc1
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(brimlo_mingw_header ${CMAKE_FIND_ROOT_PATH}/include/_mingw.h)
foreach(file ${CMAKE_CXX_COMPILER} ${CMAKE_AR} ${cc1plus} ${cc1} ${brimlo_mingw_header})
  if(EXISTS ${file})
    file(REAL_PATH ${file} file)
    file(SHA256 ${file} file_hash)
    string(APPEND brimlo_fingerprint "${file} ${file_hash}\n")
  endif()
endforeach()
string(SHA256 brimlo_toolchain_hash "${brimlo_fingerprint}")
string(SUBSTRING ${brimlo_toolchain_hash} 0 16 toolchain_key)
set(brimlo_fltk_dir ${BRIMLO_WINDOWS_CACHE}/fltk-1.3.8-${source_key}-mingw-x64-${toolchain_key})

# --- Built once: under a lock, in a folder of its own that is renamed into place when complete ---
file(MAKE_DIRECTORY ${BRIMLO_WINDOWS_CACHE})
file(LOCK ${brimlo_fltk_dir}.lock TIMEOUT 1800 RESULT_VARIABLE lock_result)
if(NOT lock_result STREQUAL "0")
  message(FATAL_ERROR "Cannot lock ${brimlo_fltk_dir}.lock: ${lock_result}")
endif()
if(EXISTS ${brimlo_fltk_dir}/lib/libfltk.a)
  message(STATUS "FLTK for Windows: ${brimlo_fltk_dir}")
else()
  if(NOT brimlo_fltk_archive)
    file(LOCK ${brimlo_fltk_dir}.lock RELEASE)
    message(FATAL_ERROR "The Windows build needs the FLTK 1.3.8 source archive, and there is none of it at "
                        "${brimlo_fltk_looked}. ${brimlo_fltk_hint}")
  endif()
  message(STATUS "FLTK for Windows: building it once into ${brimlo_fltk_dir}")
  set(work ${brimlo_fltk_dir}.part)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  file(ARCHIVE_EXTRACT INPUT ${brimlo_fltk_archive} DESTINATION ${work})
  set(src ${work}/fltk-1.3.8)
  if(NOT EXISTS ${src}/FL/Fl.H)
    message(FATAL_ERROR "${brimlo_fltk_archive} holds no fltk-1.3.8/FL/Fl.H")
  endif()
  # As many jobs as this process may use cores (nproc heeds the affinity mask), or JOBS.
  if(DEFINED ENV{JOBS} AND "$ENV{JOBS}" MATCHES "^[1-9][0-9]*$")
    set(cores $ENV{JOBS})
  else()
    execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT cores MATCHES "^[1-9][0-9]*$")
      set(cores 1)
    endif()
  endif()
  foreach(step configure build)
    if(step STREQUAL configure)
      set(command ${CMAKE_COMMAND} -S ${src} -B ${work}/build -G "Unix Makefiles"
          -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} ${brimlo_fltk_options}
          "-DCMAKE_C_FLAGS=-ffile-prefix-map=${work}=fltk"
          "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=${work}=fltk")
    else()
      # The core library only: no fluid, no image or forms libraries.
      set(command ${CMAKE_COMMAND} --build ${work}/build --target fltk -j ${cores})
    endif()
    execute_process(COMMAND ${command} OUTPUT_FILE ${work}/${step}.log ERROR_FILE ${work}/${step}.log
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "FLTK for Windows: the ${step} step failed, see ${work}/${step}.log")
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${work}/out/include/FL ${work}/out/lib)
  file(GLOB headers ${src}/FL/*.H ${src}/FL/*.h ${work}/build/FL/*.h)
  file(COPY ${headers} DESTINATION ${work}/out/include/FL)
  file(COPY ${work}/build/lib/libfltk.a ${src}/COPYING DESTINATION ${work}/out/lib)
  file(RENAME ${work}/out/lib/COPYING ${work}/out/COPYING)
  file(WRITE ${work}/out/fingerprint.txt "${brimlo_fingerprint}")
  file(RENAME ${work}/out ${brimlo_fltk_dir})
  file(REMOVE_RECURSE ${work})
endif()
file(LOCK ${brimlo_fltk_dir}.lock RELEASE)

# What a static link of the toolkit's Windows port needs from Windows itself. Its headers pick the
# Windows port by WIN32, which the compiler predefines only outside strict ISO mode.
add_library(FLTK::fltk STATIC IMPORTED GLOBAL)
set_target_properties(FLTK::fltk PROPERTIES
  IMPORTED_LOCATION ${brimlo_fltk_dir}/lib/libfltk.a
  INTERFACE_INCLUDE_DIRECTORIES ${brimlo_fltk_dir}/include
  INTERFACE_COMPILE_DEFINITIONS WIN32
  INTERFACE_LINK_LIBRARIES "ole32;uuid;comctl32;gdi32;ws2_32;winspool;comdlg32")
set(BRIMLO_FLTK_LICENSE ${brimlo_fltk_dir}/COPYING)
