# Optional sanitizer instrumentation of every target: -DBRIMLO_SANITIZE=address,undefined.
include_guard(GLOBAL)

set(BRIMLO_SANITIZE "" CACHE STRING
    "Comma-separated -fsanitize= list applied to every target (for example address,undefined); empty for none")

if(BRIMLO_SANITIZE)
  # Any report ends the process with a failure instead of printing and going on;
  # frame pointers keep the reports' stacks complete.
  add_compile_options(-fsanitize=${BRIMLO_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${BRIMLO_SANITIZE})
endif()
