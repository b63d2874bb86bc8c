# Warning flags shared by every target of the project.
add_library(norvelanta_warnings INTERFACE)
target_compile_options(norvelanta_warnings INTERFACE -Wall -Wextra)
if(NORVELANTA_WERROR)
  target_compile_options(norvelanta_warnings INTERFACE -Werror)
endif()
if(NORVELANTA_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A batch includes each .cpp file, so GCC takes a file's own anonymous
  # namespace types for a header's and warns about them; one file per object
  # keeps the warning meaningful there.
  target_compile_options(norvelanta_warnings INTERFACE -Wno-subobject-linkage)
endif()
