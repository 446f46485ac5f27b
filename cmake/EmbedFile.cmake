# Turns a file into a C++ source that holds its bytes, at build time, so that the
# program carries resources (the updater image, catalogue texts) without keeping a
# generated copy in the source tree.
#   stridon_embed(<out-var> <input-file> <symbol> [DEPENDS target])
function(stridon_embed out input symbol)
  cmake_parse_arguments(E "" "" "DEPENDS" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFileScript.cmake
    DEPENDS ${input} ${CMAKE_SOURCE_DIR}/cmake/EmbedFileScript.cmake ${E_DEPENDS}
    COMMENT "Embedding ${symbol}"
    VERBATIM)
  set(${out} ${output} PARENT_SCOPE)
endfunction()
