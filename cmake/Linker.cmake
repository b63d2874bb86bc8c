# Links with mold where it is installed: some thirty executables link a few
# hundred megabytes of static libraries each, which GNU ld spends minutes on.
option(NORVELANTA_USE_MOLD "Link with mold when it is found" ON)
if(NORVELANTA_USE_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  find_program(NORVELANTA_MOLD mold)
  if(NORVELANTA_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()
