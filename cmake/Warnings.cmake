# Warning flags shared by every target of the project.
add_library(norvelanta_warnings INTERFACE)
target_compile_options(norvelanta_warnings INTERFACE -Wall -Wextra)
if(NORVELANTA_WERROR)
  target_compile_options(norvelanta_warnings INTERFACE -Werror)
endif()
