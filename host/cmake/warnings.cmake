# Compiler warnings shared by every target of the host.

# Gives a target the project's warning set; with TERVALO_WERROR the warnings fail the build.
function(tervalo_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough)
  if(TERVALO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
