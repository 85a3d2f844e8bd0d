# Build-time generators: each writes to a temporary file and copies it over the output only when
# the content changed, so an unchanged input never forces a rebuild of what includes the output.

# tervalo_generate(OUTPUT <file> GENERATOR <target> ARGS <args...> DEPENDS <files...>)
# Runs the generator with "--output <file>.tmp" appended to its arguments.
function(tervalo_generate)
  cmake_parse_arguments(arg "" "OUTPUT;GENERATOR" "ARGS;DEPENDS" ${ARGN})
  get_filename_component(name ${arg_OUTPUT} NAME)
  add_custom_command(
    OUTPUT ${arg_OUTPUT}
    COMMAND ${arg_GENERATOR} ${arg_ARGS} --output ${arg_OUTPUT}.tmp
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${arg_OUTPUT}.tmp ${arg_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E remove ${arg_OUTPUT}.tmp
    DEPENDS ${arg_GENERATOR} ${arg_DEPENDS}
    COMMENT "Generating ${name}"
    VERBATIM)
endfunction()

# tervalo_embed_assets(OUTPUT <file.cpp> FUNCTION <ns::name> ASSETS <key>=<file> ...)
# Compiles the files into a constant asset table returned by the named function.
function(tervalo_embed_assets)
  cmake_parse_arguments(arg "" "OUTPUT;FUNCTION" "ASSETS" ${ARGN})
  set(args --function ${arg_FUNCTION})
  set(inputs)
  foreach(asset IN LISTS arg_ASSETS)
    string(FIND "${asset}" "=" eq)
    math(EXPR after "${eq} + 1")
    string(SUBSTRING "${asset}" ${after} -1 file)
    get_filename_component(file "${file}" ABSOLUTE)
    string(SUBSTRING "${asset}" 0 ${eq} key)
    list(APPEND args --asset "${key}=${file}")
    list(APPEND inputs "${file}")
  endforeach()
  tervalo_generate(OUTPUT ${arg_OUTPUT} GENERATOR embed_assets ARGS ${args} DEPENDS ${inputs})
endfunction()

# tervalo_embed_text(OUTPUT <file.cpp> FUNCTION <ns::name> INPUT <file>)
# Compiles one file's bytes as read-only data returned by the named function as a string_view.
function(tervalo_embed_text)
  cmake_parse_arguments(arg "" "OUTPUT;FUNCTION;INPUT" "" ${ARGN})
  get_filename_component(input "${arg_INPUT}" ABSOLUTE)
  tervalo_generate(OUTPUT ${arg_OUTPUT} GENERATOR embed_assets
                   ARGS --function ${arg_FUNCTION} --text ${input} DEPENDS ${input})
endfunction()
