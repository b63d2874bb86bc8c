# norvelanta_soname(VARIABLE LIBRARY): the name the dynamic loader knows the
# shared library LIBRARY (a path, symbolic link or not) by, for a library the
# app opens itself on first use instead of linking it.
function(norvelanta_soname variable library)
  get_filename_component(real "${library}" REALPATH)
  set(name "")
  if(CMAKE_OBJDUMP)
    execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${real}"
      OUTPUT_VARIABLE dump ERROR_QUIET RESULT_VARIABLE failed)
    if(NOT failed AND dump MATCHES "SONAME +([^\n ]+)")
      set(name "${CMAKE_MATCH_1}")
    endif()
  endif()
  if(name STREQUAL "")
    message(FATAL_ERROR "Cannot read the SONAME of ${library}")
  endif()
  set(${variable} "${name}" PARENT_SCOPE)
endfunction()
