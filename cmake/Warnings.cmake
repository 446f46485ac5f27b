# Warnings for our own targets; third-party headers come in as system includes.
function(stridon_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
  if(STRIDON_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
