# The build stamp and version notes of the program file (src/updater/checks/ProgramNotes.h).
# The stamp is the commit time of the source: SOURCE_DATE_EPOCH when set, else the time
# of the last commit, so the same source always gives the same stamp. It is worked out
# on every build, and the generated files change only when it does.
#   stridon_program_notes(<out-var>)  the source to compile into the program
function(stridon_program_notes out)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/notes)
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(v "${PROJECT_VERSION_${part}}")
    if(v STREQUAL "")
      set(v 0)
    endif()
    list(APPEND version ${v})
  endforeach()
  list(JOIN version "." version)
  add_custom_target(stridon-program-notes
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT_DIR=${dir}
            -DVERSION=${version} -DTEMPLATE=${CMAKE_SOURCE_DIR}/cmake/ProgramNotes.cpp.in
            -P ${CMAKE_SOURCE_DIR}/cmake/ProgramNotesScript.cmake
    BYPRODUCTS ${dir}/ProgramNotes.cpp ${dir}/BuildStamp.txt
    COMMENT "Working out the build stamp"
    VERBATIM)
  set(${out} ${dir}/ProgramNotes.cpp PARENT_SCOPE)
endfunction()
