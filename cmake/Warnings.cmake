# Warning flags shared by every target of the project.
add_library(norvelanta_warnings INTERFACE)
target_compile_options(norvelanta_warnings INTERFACE -Wall -Wextra)
if(NORVELANTA_WERROR)
  target_compile_options(norvelanta_warnings INTERFACE -Werror)
endif()
# In a batch the sources are included files, which GCC holds to the rules of
# headers: a coroutine whose frame keeps a value of a type private to its
# source would be reported, though nothing is shared between batches.
if(NORVELANTA_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(norvelanta_warnings INTERFACE -Wno-subobject-linkage)
endif()
