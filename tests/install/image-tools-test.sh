#!/bin/sh
# The build's image readers on hand-made files: embed-image.cmake and brimlo-png-writer accept
# well-formed images byte for byte and stop on any header or size that does not fit.
# Usage: image-tools-test.sh CMAKE EMBED_SCRIPT PNG_WRITER WORK_DIR [EMULATOR...]
# The PNG writer runs through EMULATOR and its arguments when given: a cross build's qemu-user.
set -u
cmake=$1 embed=$2 writer=$3 work=$4
shift 4
mkdir -p "$work"
failures=0 passed=0

check() {  # NAME STATUS: report one case
  if [ "$2" -eq 0 ]; then passed=$((passed + 1)); else failures=$((failures + 1)); echo "FAILED: $1"; fi
}

# embed NAME FILE WIDTH HEIGHT DEPTH: runs the embedder, leaves its output in $out
embed() {
  out=$("$cmake" -DINPUT="$work/$2" -DOUTPUT="$work/$1.cpp" -DSOURCE_NAME="$2" -DHEADER=h.h \
        -DNAMESPACE=n -DSYMBOL=s -DWIDTH="$3" -DHEIGHT="$4" -DDEPTH="$5" -P "$embed" 2>&1)
}

expect_embedded() {  # NAME FILE W H D BYTES
  rm -f "$work/$1.cpp"
  embed "$1" "$2" "$3" "$4" "$5"
  status=$?
  if [ $status -ne 0 ]; then echo "$out"; check "$1" 1; return; fi
  tr -d ' \n' < "$work/$1.cpp" | grep -q "s\[$(($3 * $4 * $5))\]={$6};"
  check "$1" $?
}

expect_refused() {  # NAME FILE W H D MESSAGE
  embed "$1" "$2" "$3" "$4" "$5"
  status=$?
  if [ $status -eq 0 ]; then echo "$1: accepted"; check "$1" 1; return; fi
  printf '%s\n' "$out" | tr '\n' ' ' | grep -q -- "$6"
  status=$?
  [ $status -eq 0 ] || printf '%s\n' "$out"
  check "$1" $status
}

# Pixels that trip text handling: NUL, ';', newline, backslash, '#', 0xff.
printf 'P6\n# drawn by hand\n2 1\n255\n\000;\n\\#\377' > "$work/comment.ppm"
printf 'P7\nWIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n\001\002\003\000' > "$work/one.pam"
printf 'P6\n2 1\n255\n\001\002\003\004\005' > "$work/short.ppm"
printf 'P6\n2 1\n255\n\001\002\003\004\005\006\007' > "$work/long.ppm"
printf 'P6\n1 1\n65535\n\001\002\003\004\005\006' > "$work/deep.ppm"
printf 'P7\nWIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\n\001\002\003\004' > "$work/open.pam"
printf 'hello\n' > "$work/text.ppm"

expect_embedded p6_with_comment_and_binary_pixels comment.ppm 2 1 3 "0x00,0x3b,0x0a,0x5c,0x23,0xff,"
expect_embedded pam_with_alpha one.pam 1 1 4 "0x01,0x02,0x03,0x00,"
expect_refused other_size comment.ppm 1 2 3 "2 x 1 x 3 where 1 x 2 x 3 is needed"
expect_refused other_depth one.pam 1 1 3 "1 x 1 x 4 where 1 x 1 x 3 is needed"
expect_refused truncated short.ppm 2 1 3 "5 bytes of pixels where"
expect_refused trailing_bytes long.ppm 2 1 3 "7 bytes of pixels where"
expect_refused sixteen_bit deep.ppm 1 1 3 "must be 8-bit"
expect_refused pam_without_end open.pam 1 1 4 "without ENDHDR"
expect_refused not_an_image text.ppm 1 1 3 "neither a binary PPM"

# The PNG writer: the same readers' rules, and a PNG signature on success.
"$@" "$writer" "$work/comment.ppm" "$work/comment.png" && head -c 8 "$work/comment.png" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$'
check png_writer_accepts_comment $?
for bad in short.ppm long.ppm deep.ppm open.pam text.ppm; do
  if "$@" "$writer" "$work/$bad" "$work/bad.png" 2>/dev/null; then check "png_writer_refuses_$bad" 1; else check "png_writer_refuses_$bad" 0; fi
done

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
