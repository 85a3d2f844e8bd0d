# Sanitizer and fuzzing switches, applied to the whole host build.

set(TERVALO_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address;undefined")
option(TERVALO_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(TERVALO_SANITIZE)
  list(JOIN TERVALO_SANITIZE "," tervalo_sanitize_list)
  add_compile_options(-fsanitize=${tervalo_sanitize_list} -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${tervalo_sanitize_list})
endif()

if(TERVALO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TERVALO_FUZZ needs clang (use the fuzz preset)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
