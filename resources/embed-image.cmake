# Turns one binary PPM (P6) or PAM (P7) image into a C++ source file defining its pixel array.
#
# cmake -DINPUT=art/logo.ppm -DOUTPUT=logo_rgb.cpp -DSOURCE_NAME=resources/art/logo.ppm
#       -DHEADER=resources/pixels.h -DNAMESPACE=resources -DSYMBOL=logo_rgb
#       -DWIDTH=252 -DHEIGHT=34 -DDEPTH=3 -P embed-image.cmake
# The image must have exactly the expected width, height and depth, and 8-bit samples.

cmake_policy(VERSION 3.25)

foreach(var INPUT OUTPUT SOURCE_NAME HEADER NAMESPACE SYMBOL WIDTH HEIGHT DEPTH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed-image.cmake: ${var} is not set")
  endif()
endforeach()

# The header is ASCII; reading a bounded prefix as text is enough to parse it.
file(READ "${INPUT}" prefix LIMIT 512)
set(ws "[ \t\r\n]")

if(prefix MATCHES "^P6(${ws}|#[^\r\n]*[\r\n])+[0-9]+(${ws}|#[^\r\n]*[\r\n])+[0-9]+(${ws}|#[^\r\n]*[\r\n])+[0-9]+${ws}")
  # Netpbm P6: magic, width, height, maxval, then exactly one white-space byte.
  set(header "${CMAKE_MATCH_0}")
  string(REGEX REPLACE "#[^\r\n]*" " " tokens "${header}")
  string(REGEX MATCHALL "[0-9]+" tokens "${tokens}")
  list(GET tokens 1 width)
  list(GET tokens 2 height)
  list(GET tokens 3 maxval)
  set(depth 3)
elseif(prefix MATCHES "^P7\n")
  # PAM: "KEY value" lines up to ENDHDR.
  string(FIND "${prefix}" "\nENDHDR\n" end)
  if(end LESS 0)
    message(FATAL_ERROR "${SOURCE_NAME}: PAM header without ENDHDR")
  endif()
  math(EXPR header_length "${end} + 8")
  string(SUBSTRING "${prefix}" 0 ${header_length} header)
  foreach(key WIDTH HEIGHT DEPTH MAXVAL)
    if(NOT header MATCHES "\n${key}[ \t]+([0-9]+)\n")
      message(FATAL_ERROR "${SOURCE_NAME}: PAM header without ${key}")
    endif()
    string(TOLOWER ${key} name)
    set(${name} ${CMAKE_MATCH_1})
  endforeach()
else()
  message(FATAL_ERROR "${SOURCE_NAME}: neither a binary PPM (P6) nor a PAM (P7) image")
endif()

if(NOT maxval EQUAL 255)
  message(FATAL_ERROR "${SOURCE_NAME}: samples must be 8-bit (MAXVAL 255), not ${maxval}")
endif()
if(NOT width EQUAL WIDTH OR NOT height EQUAL HEIGHT OR NOT depth EQUAL DEPTH)
  message(FATAL_ERROR "${SOURCE_NAME}: ${width} x ${height} x ${depth} where "
                      "${WIDTH} x ${HEIGHT} x ${DEPTH} is needed")
endif()

string(LENGTH "${header}" offset)
file(READ "${INPUT}" pixels OFFSET ${offset} HEX)
string(LENGTH "${pixels}" hex_digits)
math(EXPR expected "${WIDTH} * ${HEIGHT} * ${DEPTH}")
math(EXPR found "${hex_digits} / 2")
if(NOT found EQUAL expected)
  message(FATAL_ERROR "${SOURCE_NAME}: ${found} bytes of pixels where "
                      "${WIDTH} * ${HEIGHT} * ${DEPTH} = ${expected} are needed")
endif()

# Sixteen bytes to a line (CMake's regular expressions have no {n} repeat).
string(REPEAT "[0-9a-f][0-9a-f]" 16 line)
string(REGEX REPLACE "(${line})" "\\1\n" pixels "${pixels}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," pixels "${pixels}")
string(REGEX REPLACE "([^\n]+)" "    \\1" pixels "${pixels}")
if(NOT pixels MATCHES "\n$")
  string(APPEND pixels "\n")
endif()

file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${SOURCE_NAME} by resources/embed-image.cmake; edit the image, not this file.\n"
  "#include \"${HEADER}\"\n"
  "\n"
  "namespace ${NAMESPACE} {\n"
  "\n"
  "// ${WIDTH} x ${HEIGHT} pixels, ${DEPTH} bytes each, rows from top to bottom.\n"
  "const unsigned char ${SYMBOL}[${expected}] = {\n"
  "${pixels}"
  "};\n"
  "\n"
  "}  // namespace ${NAMESPACE}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
