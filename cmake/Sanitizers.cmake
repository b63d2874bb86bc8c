# Builds with sanitizers for the runs of scripts/test-sanitized
# ("address,undefined") and scripts/test-threads ("thread"). Every target of
# the project gets them, the programs and libraries as much as the tests, so
# a fault in the app's code is seen wherever a test reaches it.
set(NORVELANTA_SANITIZE "" CACHE STRING
  "Sanitizers to build with: address,undefined or thread; empty for none")
if(NORVELANTA_SANITIZE)
  if(NOT NORVELANTA_SANITIZE MATCHES "^(address,undefined|undefined,address|address|undefined|thread)$")
    message(FATAL_ERROR "NORVELANTA_SANITIZE is address,undefined or thread, not ${NORVELANTA_SANITIZE}")
  endif()
  # A report ends the process, so a test cannot pass over one.
  add_compile_options(-fsanitize=${NORVELANTA_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${NORVELANTA_SANITIZE})
endif()

# norvelanta_sanitizer_bounds_exempt(<target> <source>...): GCC 12's bounds
# check miscompiles a call through a pointer to a member function read from
# an array (the program then jumps to a wrong address); those files are built
# without that one check. Clang has no such fault.
function(norvelanta_sanitizer_bounds_exempt target)
  if(NORVELANTA_SANITIZE MATCHES "undefined" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES
      COMPILE_OPTIONS -fno-sanitize=bounds SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
