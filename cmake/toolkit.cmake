# The toolkit: FLTK 1.4.5 built from its source archive with this build's compilers, static, once per
# archive, compilers and options, into a cache outside the build tree; the same release on Linux and
# for Windows. Defines FLTK::fltk and BRIMLO_FLTK_LICENSE (the toolkit's licence text, for the packages).
include_guard(GLOBAL)
enable_language(C)

set(brimlo_fltk_version 1.4.5)
# Upstream tag release-1.4.5, as `git archive --prefix=fltk-1.4.5/ release-1.4.5 | gzip -9n`; the
# second hash is that of the tar inside, which a copy made from the commit by `git archive` has too.
set(brimlo_fltk_commit a9b1113516ffd15fc7602a6d425a317df30f4720)
set(brimlo_fltk_sha256 5613ac7880f2c53af25f800abf5b69141a3ab889431933a03733d223b74cad74)
set(brimlo_fltk_tar_sha256 dec11d25adbb78efb0697909f8ce94cd9c3f12fe4860647ef39ed3114e8b4514)
set(brimlo_fltk_repository https://github.com/fltk/fltk.git)
# Raise when the recipe below changes, so that caches built by the old one are not used.
set(brimlo_fltk_recipe 1)

# The archive by name, or (empty) looked for where it usually is: see below.
if(DEFINED ENV{BRIMLO_FLTK_SOURCE} AND NOT "$ENV{BRIMLO_FLTK_SOURCE}" STREQUAL "")
  set(brimlo_fltk_default $ENV{BRIMLO_FLTK_SOURCE})
else()
  set(brimlo_fltk_default "")
endif()
set(BRIMLO_FLTK_SOURCE "${brimlo_fltk_default}" CACHE FILEPATH
    "FLTK ${brimlo_fltk_version} source archive (environment: BRIMLO_FLTK_SOURCE); empty: looked for")
option(BRIMLO_FLTK_FETCH "Without a copy of the toolkit's source, fetch its pinned commit from upstream" ON)

# Beside the fresh-Debian check's cache where this user may write there, else in the home folder.
if(DEFINED ENV{BRIMLO_TOOLKIT_CACHE} AND NOT "$ENV{BRIMLO_TOOLKIT_CACHE}" STREQUAL "")
  set(brimlo_cache_default $ENV{BRIMLO_TOOLKIT_CACHE})
else()
  set(brimlo_cache_default /var/cache/brimlo-rate-calculator/toolkit)
  execute_process(COMMAND sh -c "mkdir -p \"$1\" && test -w \"$1\"" sh ${brimlo_cache_default}
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
      set(brimlo_cache_default $ENV{XDG_CACHE_HOME}/brimlo-rate-calculator/toolkit)
    else()
      set(brimlo_cache_default $ENV{HOME}/.cache/brimlo-rate-calculator/toolkit)
    endif()
  endif()
endif()
set(BRIMLO_TOOLKIT_CACHE ${brimlo_cache_default} CACHE PATH
    "Where the toolkit's build is kept between builds (environment: BRIMLO_TOOLKIT_CACHE)")

# --- What is built, and what a program then links ------------------------------------------------
# The core library only (no fluid, images, forms or GL library), no image file formats: the window
# loads no files. Backends: Windows' own; on Linux X11 with Xft fonts and, unless BRIMLO_WAYLAND is
# off, Wayland beside it (one program for both, chosen when it starts).
option(BRIMLO_WAYLAND "On Linux, build the toolkit with its Wayland backend beside the X11 one" ON)
# Changes to the source, as patch files applied in this order after the archive's hash check.
set(brimlo_fltk_patches)
set(brimlo_fltk_options
  -DCMAKE_BUILD_TYPE=Release -DFLTK_BUILD_SHARED_LIBS=OFF -DFLTK_BUILD_TEST=OFF -DFLTK_BUILD_EXAMPLES=OFF
  -DFLTK_BUILD_FLUID=OFF -DFLTK_BUILD_FLTK_OPTIONS=OFF -DFLTK_BUILD_GL=OFF -DFLTK_BUILD_FORMS=OFF
  -DFLTK_OPTION_SVG=OFF -DFLTK_USE_SYSTEM_LIBJPEG=OFF -DFLTK_USE_SYSTEM_LIBPNG=OFF -DFLTK_USE_SYSTEM_ZLIB=OFF
  -DFLTK_BUILD_HTML_DOCS=OFF -DFLTK_BUILD_PDF_DOCS=OFF)
if(WIN32)
  set(brimlo_fltk_target mingw-x64)
  set(brimlo_fltk_flags -O2 -DNDEBUG)
  # What a static link of the Windows port needs from Windows itself.
  set(brimlo_fltk_links ole32 uuid comctl32 gdi32 gdiplus ws2_32 winspool comdlg32 shell32)
  # Its headers pick the Windows port by WIN32, which the compiler predefines only outside strict ISO mode.
  set(brimlo_fltk_definitions WIN32)
else()
  set(brimlo_fltk_target linux-${CMAKE_SYSTEM_PROCESSOR})
  if(BRIMLO_WAYLAND)
    # Wayland draws text with Pango on Cairo, and so does X11 then; this X11 port always takes
    # Xinerama and Xcursor. The title bar is drawn by the bundled libdecor with Cairo: its GTK
    # plugin would be linked in, and with it GTK.
    list(APPEND brimlo_fltk_options
      -DFLTK_BACKEND_X11=ON -DFLTK_BACKEND_WAYLAND=ON -DFLTK_USE_PANGO=ON -DFLTK_USE_XFT=ON
      -DFLTK_USE_SYSTEM_LIBDECOR=OFF -DFLTK_USE_LIBDECOR_GTK=OFF -DFLTK_USE_DBUS=OFF)
  else()
    list(APPEND brimlo_fltk_options
      -DFLTK_BACKEND_X11=ON -DFLTK_BACKEND_WAYLAND=OFF -DFLTK_USE_PANGO=OFF -DFLTK_USE_XFT=ON
      -DFLTK_USE_XINERAMA=OFF -DFLTK_USE_XCURSOR=OFF -DFLTK_USE_DBUS=OFF)
  endif()
  # Position-independent and hardened as the programs it goes into (what this compiler offers of it).
  set(brimlo_fltk_flags -O2 -DNDEBUG -fPIC -fstack-protector-strong -D_FORTIFY_SOURCE=2)
  include(CheckCCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "BRIMLO_C_HAS${flag}" flag_var)
    check_c_compiler_flag(${flag} ${flag_var})
    if(${flag_var})
      list(APPEND brimlo_fltk_flags ${flag})
    endif()
  endforeach()
  find_package(Threads REQUIRED)
  set(brimlo_fltk_links Xft fontconfig Xrender Xext Xfixes X11 ${CMAKE_DL_LIBS} Threads::Threads m)
  if(BRIMLO_WAYLAND)
    find_package(PkgConfig REQUIRED)
    set(brimlo_wayland_modules wayland-client wayland-cursor xkbcommon pangocairo pangoxft pangoft2 cairo
                               xinerama xcursor)
    pkg_check_modules(BRIMLO_WAYLAND_LIBS QUIET IMPORTED_TARGET GLOBAL ${brimlo_wayland_modules})
    if(NOT BRIMLO_WAYLAND_LIBS_FOUND)
      string(CONCAT message "The toolkit's Wayland backend needs ${brimlo_wayland_modules} (pkg-config): install "
                            "libwayland-dev, libxkbcommon-dev, wayland-protocols, libpango1.0-dev, libcairo2-dev, "
                            "libxinerama-dev and libxcursor-dev (scripts/setup.sh does), or configure with -DBRIMLO_WAYLAND=OFF.")
      message(FATAL_ERROR "${message}")
    endif()
    list(PREPEND brimlo_fltk_links PkgConfig::BRIMLO_WAYLAND_LIBS)
    # Drawing at the compositor's fractional scale: the header of the patch says what and why.
    list(APPEND brimlo_fltk_patches ${CMAKE_CURRENT_LIST_DIR}/patches/fltk-wayland-fractional-scale.patch)
  endif()
  set(brimlo_fltk_definitions "")
endif()

# --- The source: there, and the pinned one ---------------------------------------------------------
# Unless named, it is shared/third_party/fltk-1.4.5.tar.gz beside this repository or beside a folder
# above it, else the copy an earlier build kept in the cache; a clone elsewhere (a CI run in a
# temporary folder) then still finds it. It is needed only while the cache has no build of it.
string(SUBSTRING ${brimlo_fltk_sha256} 0 16 source_key)
set(brimlo_fltk_kept ${BRIMLO_TOOLKIT_CACHE}/sources/fltk-${brimlo_fltk_version}-${source_key}.tar.gz)
set(brimlo_fltk_fetched ${BRIMLO_TOOLKIT_CACHE}/sources/fltk-${brimlo_fltk_version}-${brimlo_fltk_commit}.tar)
if(BRIMLO_FLTK_SOURCE)
  set(brimlo_fltk_candidates ${BRIMLO_FLTK_SOURCE})
else()
  set(brimlo_fltk_candidates)
  cmake_path(ABSOLUTE_PATH PROJECT_SOURCE_DIR NORMALIZE OUTPUT_VARIABLE dir)
  cmake_path(GET dir PARENT_PATH parent)
  while(NOT parent STREQUAL dir)
    cmake_path(APPEND parent shared third_party fltk-${brimlo_fltk_version}.tar.gz OUTPUT_VARIABLE candidate)
    list(APPEND brimlo_fltk_candidates ${candidate})
    set(dir ${parent})
    cmake_path(GET dir PARENT_PATH parent)
  endwhile()
  list(APPEND brimlo_fltk_candidates ${brimlo_fltk_kept} ${brimlo_fltk_fetched})
endif()
string(CONCAT brimlo_fltk_hint
  "Put the archive at ../shared/third_party/fltk-${brimlo_fltk_version}.tar.gz beside this tree, or name it "
  "with -DBRIMLO_FLTK_SOURCE=/path/fltk-${brimlo_fltk_version}.tar.gz or the environment variable "
  "BRIMLO_FLTK_SOURCE: the toolkit's tag release-${brimlo_fltk_version} (commit ${brimlo_fltk_commit}) as "
  "`git archive --prefix=fltk-${brimlo_fltk_version}/ release-${brimlo_fltk_version} | gzip -9n`, "
  "SHA-256 ${brimlo_fltk_sha256}.")

# The SHA-256 of the file, and for a plain tar (a copy fetched from the commit) that of the tar.
function(brimlo_fltk_check archive)
  file(SHA256 ${archive} found)
  if(archive MATCHES "[.]tar$")
    set(want ${brimlo_fltk_tar_sha256})
  else()
    set(want ${brimlo_fltk_sha256})
  endif()
  if(NOT found STREQUAL want)
    message(FATAL_ERROR "${archive} is not the FLTK ${brimlo_fltk_version} source archive this build expects: "
                        "its SHA-256 is ${found}. ${brimlo_fltk_hint}")
  endif()
endfunction()

set(brimlo_fltk_archive "")
foreach(candidate IN LISTS brimlo_fltk_candidates)
  if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
    set(brimlo_fltk_archive ${candidate})
    break()
  endif()
endforeach()
if(brimlo_fltk_archive)
  brimlo_fltk_check(${brimlo_fltk_archive})
  if(NOT brimlo_fltk_archive MATCHES "[.]tar$" AND NOT EXISTS ${brimlo_fltk_kept})
    file(MAKE_DIRECTORY ${BRIMLO_TOOLKIT_CACHE}/sources)
    file(COPY_FILE ${brimlo_fltk_archive} ${brimlo_fltk_kept}.part)
    file(RENAME ${brimlo_fltk_kept}.part ${brimlo_fltk_kept})
  endif()
endif()
list(JOIN brimlo_fltk_candidates ", " brimlo_fltk_looked)

# Without a copy: the pinned commit from upstream, as a tar that git writes from it.
function(brimlo_fltk_fetch result_var)
  set(${result_var} "" PARENT_SCOPE)
  find_package(Git QUIET)
  if(NOT BRIMLO_FLTK_FETCH OR NOT GIT_EXECUTABLE)
    return()
  endif()
  set(clone ${BRIMLO_TOOLKIT_CACHE}/sources/fetch.part)
  file(REMOVE_RECURSE ${clone})
  message(STATUS "FLTK: fetching commit ${brimlo_fltk_commit} from ${brimlo_fltk_repository}")
  execute_process(COMMAND ${GIT_EXECUTABLE} init -q ${clone} RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(NOT failed)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${clone} fetch -q --depth 1 ${brimlo_fltk_repository}
                            ${brimlo_fltk_commit}
                    RESULT_VARIABLE failed TIMEOUT 600 OUTPUT_QUIET ERROR_VARIABLE error)
  endif()
  if(NOT failed)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${clone} rev-parse FETCH_HEAD^{commit}
                    OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  endif()
  if(failed OR NOT got STREQUAL brimlo_fltk_commit)
    file(REMOVE_RECURSE ${clone})
    message(STATUS "FLTK: could not fetch it: ${error}")
    return()
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${clone} archive --format=tar
                          --prefix=fltk-${brimlo_fltk_version}/ -o ${brimlo_fltk_fetched}.part FETCH_HEAD
                  RESULT_VARIABLE failed)
  file(REMOVE_RECURSE ${clone})
  if(failed)
    return()
  endif()
  file(RENAME ${brimlo_fltk_fetched}.part ${brimlo_fltk_fetched})
  brimlo_fltk_check(${brimlo_fltk_fetched})
  set(${result_var} ${brimlo_fltk_fetched} PARENT_SCOPE)
endfunction()

# --- The compilers' fingerprint: what the toolkit's objects depend on ------------------------------
string(JOIN " " brimlo_fltk_flags_text ${brimlo_fltk_flags})
set(brimlo_fingerprint "recipe ${brimlo_fltk_recipe}\n${brimlo_fltk_options}\n${brimlo_fltk_flags_text}\n")
# The patches too, by name and content: a change to one builds the toolkit into a new entry of the cache.
foreach(patch IN LISTS brimlo_fltk_patches)
  file(SHA256 ${patch} patch_hash)
  cmake_path(GET patch FILENAME patch_name)
  string(APPEND brimlo_fingerprint "patch ${patch_name} ${patch_hash}\n")
endforeach()
set(fingerprint_files ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER} ${CMAKE_AR})
foreach(compiler C CXX)
  if(CMAKE_${compiler}_COMPILER_ID STREQUAL "GNU")
    foreach(program cc1 cc1plus)
      execute_process(COMMAND ${CMAKE_${compiler}_COMPILER} -print-prog-name=${program}
                      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
      list(APPEND fingerprint_files ${path})
    endforeach()
  endif()
endforeach()
if(WIN32)
  list(APPEND fingerprint_files ${CMAKE_FIND_ROOT_PATH}/include/_mingw.h)
else()
  # The system's headers that the X11 port compiles against.
  set(headers X11/Xlib.h X11/Xft/Xft.h X11/extensions/Xrender.h X11/extensions/Xfixes.h fontconfig/fontconfig.h
              features.h)
  if(BRIMLO_WAYLAND)
    # And those of the Wayland port, with the protocols it generates code from.
    list(APPEND headers wayland-client.h wayland-cursor.h xkbcommon/xkbcommon.h pango-1.0/pango/pango.h
                        cairo/cairo.h X11/extensions/Xinerama.h X11/Xcursor/Xcursor.h)
    find_program(brimlo_wayland_scanner wayland-scanner NO_CACHE)
    pkg_get_variable(brimlo_wayland_protocols wayland-protocols pkgdatadir)
    if(NOT brimlo_wayland_scanner OR NOT brimlo_wayland_protocols)
      message(FATAL_ERROR "The toolkit's Wayland port needs wayland-scanner and wayland-protocols: install "
                          "libwayland-dev and wayland-protocols (scripts/setup.sh does).")
    endif()
    file(GLOB_RECURSE protocols ${brimlo_wayland_protocols}/*.xml)
    list(APPEND fingerprint_files ${brimlo_wayland_scanner} ${protocols})
  endif()
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER "brimlo_header_${header}" var)
    find_file(${var} ${header} PATHS /usr/include NO_CACHE)
    if(NOT ${var})
      string(CONCAT message "The toolkit needs ${header}: install libx11-dev, libxext-dev, libxft-dev, "
                            "libxfixes-dev and libxrender-dev, and for Wayland libwayland-dev, libxkbcommon-dev, "
                            "libpango1.0-dev, libcairo2-dev, libxinerama-dev and libxcursor-dev (scripts/setup.sh does).")
      message(FATAL_ERROR "${message}")
    endif()
    list(APPEND fingerprint_files ${${var}})
  endforeach()
endif()
list(REMOVE_DUPLICATES fingerprint_files)
foreach(file IN LISTS fingerprint_files)
  if(EXISTS ${file})
    file(REAL_PATH ${file} file)
    file(SHA256 ${file} file_hash)
    string(APPEND brimlo_fingerprint "${file} ${file_hash}\n")
  endif()
endforeach()
string(SHA256 brimlo_toolchain_hash "${brimlo_fingerprint}")
string(SUBSTRING ${brimlo_toolchain_hash} 0 16 toolchain_key)
set(brimlo_fltk_dir
    ${BRIMLO_TOOLKIT_CACHE}/fltk-${brimlo_fltk_version}-${source_key}-${brimlo_fltk_target}-${toolchain_key})

# --- Built once: under a lock, in a folder of its own that is renamed into place when complete -------
file(MAKE_DIRECTORY ${BRIMLO_TOOLKIT_CACHE})
file(LOCK ${brimlo_fltk_dir}.lock TIMEOUT 1800 RESULT_VARIABLE lock_result)
if(NOT lock_result STREQUAL "0")
  message(FATAL_ERROR "Cannot lock ${brimlo_fltk_dir}.lock: ${lock_result}")
endif()
if(EXISTS ${brimlo_fltk_dir}/lib/libfltk.a)
  message(STATUS "FLTK ${brimlo_fltk_version}: ${brimlo_fltk_dir}")
else()
  if(NOT brimlo_fltk_archive AND NOT BRIMLO_FLTK_SOURCE)
    brimlo_fltk_fetch(brimlo_fltk_archive)
  endif()
  if(NOT brimlo_fltk_archive)
    file(LOCK ${brimlo_fltk_dir}.lock RELEASE)
    if(BRIMLO_FLTK_FETCH AND NOT BRIMLO_FLTK_SOURCE)
      set(fetch_note ", and it could not be fetched from ${brimlo_fltk_repository}")
    else()
      set(fetch_note "")
    endif()
    message(FATAL_ERROR "The build needs the source archive of FLTK ${brimlo_fltk_version}. There is none at "
                        "${brimlo_fltk_looked}${fetch_note}. ${brimlo_fltk_hint}")
  endif()
  message(STATUS "FLTK ${brimlo_fltk_version}: building it once into ${brimlo_fltk_dir}")
  set(work ${brimlo_fltk_dir}.part)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  file(ARCHIVE_EXTRACT INPUT ${brimlo_fltk_archive} DESTINATION ${work})
  set(src ${work}/fltk-${brimlo_fltk_version})
  if(NOT EXISTS ${src}/FL/Fl.H)
    message(FATAL_ERROR "${brimlo_fltk_archive} holds no fltk-${brimlo_fltk_version}/FL/Fl.H")
  endif()
  if(brimlo_fltk_patches)
    # git applies them as patch(1) would, where no repository is found above the source.
    find_package(Git QUIET)
    if(NOT GIT_EXECUTABLE)
      message(FATAL_ERROR "Patching the toolkit's source needs git: install git (the README's first line does).")
    endif()
    foreach(patch IN LISTS brimlo_fltk_patches)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env GIT_CEILING_DIRECTORIES=${work}
                              ${GIT_EXECUTABLE} -C ${src} apply --whitespace=nowarn ${patch}
                      RESULT_VARIABLE failed ERROR_VARIABLE error)
      if(failed)
        message(FATAL_ERROR "FLTK ${brimlo_fltk_version}: ${patch} does not apply: ${error}")
      endif()
    endforeach()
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
  if(CMAKE_TOOLCHAIN_FILE)
    set(compilers -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
  else()
    set(compilers -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
                  -DCMAKE_AR=${CMAKE_AR})
  endif()
  string(JOIN " " flags ${brimlo_fltk_flags} -ffile-prefix-map=${work}=fltk)
  foreach(step configure build)
    if(step STREQUAL configure)
      # The environment's compiler flags are left out: the cache's build must not depend on them.
      set(command ${CMAKE_COMMAND} -E env --unset=CFLAGS --unset=CXXFLAGS --unset=LDFLAGS --unset=CPPFLAGS
          ${CMAKE_COMMAND} -S ${src} -B ${work}/build -G "Unix Makefiles" ${compilers} ${brimlo_fltk_options}
          "-DCMAKE_C_FLAGS_RELEASE=${flags}" "-DCMAKE_CXX_FLAGS_RELEASE=${flags}")
    else()
      set(command ${CMAKE_COMMAND} --build ${work}/build --target fltk -j ${cores})
    endif()
    execute_process(COMMAND ${command} OUTPUT_FILE ${work}/${step}.log ERROR_FILE ${work}/${step}.log
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "FLTK ${brimlo_fltk_version}: the ${step} step failed, see ${work}/${step}.log")
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${work}/out/include/FL ${work}/out/lib)
  file(GLOB headers ${src}/FL/*.H ${src}/FL/*.h ${work}/build/FL/*.h)
  file(COPY ${headers} DESTINATION ${work}/out/include/FL)
  file(COPY ${work}/build/lib/libfltk.a DESTINATION ${work}/out/lib)
  file(COPY_FILE ${src}/COPYING ${work}/out/COPYING)
  file(WRITE ${work}/out/fingerprint.txt "${brimlo_fingerprint}")
  file(RENAME ${work}/out ${brimlo_fltk_dir})
  file(REMOVE_RECURSE ${work})
endif()
file(LOCK ${brimlo_fltk_dir}.lock RELEASE)

# Include directories of an imported target are system directories: the project's warnings do not
# fire on the toolkit's headers.
add_library(FLTK::fltk STATIC IMPORTED GLOBAL)
set_target_properties(FLTK::fltk PROPERTIES
  IMPORTED_LOCATION ${brimlo_fltk_dir}/lib/libfltk.a
  INTERFACE_INCLUDE_DIRECTORIES ${brimlo_fltk_dir}/include
  INTERFACE_COMPILE_DEFINITIONS "${brimlo_fltk_definitions}"
  INTERFACE_LINK_LIBRARIES "${brimlo_fltk_links}")
set(BRIMLO_FLTK_LICENSE ${brimlo_fltk_dir}/COPYING)
