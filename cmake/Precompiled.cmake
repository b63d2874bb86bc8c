# Precompiled headers: the Qt, QCoro, JSON and standard headers nearly every
# file includes cost more than half of each file's compile time otherwise.
option(NORVELANTA_PCH "Precompile the headers most files include" ON)

# norvelanta_precompile(<target> common|ui|test): gives <target> its own
# precompiled header (cmake/precompiled/<kind>.h). Worth it for a target of
# three or more sources.
function(norvelanta_precompile target kind)
  if(NORVELANTA_PCH)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled/${kind}.h)
  endif()
endfunction()

# norvelanta_precompile_reuse(<target> <owner>): <target> uses the precompiled
# header of <owner>, which must compile with the same options. The compiler
# checks, and a header it cannot use only costs the time it would have saved.
function(norvelanta_precompile_reuse target owner)
  if(NORVELANTA_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()
