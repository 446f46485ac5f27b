# Run by the build (see ProgramNotes.cmake): writes ProgramNotes.cpp and BuildStamp.txt
# into OUTPUT_DIR, touching them only when their contents change.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(stamp "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE stamp RESULT_VARIABLE result
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT result EQUAL 0)
    set(stamp "")
  endif()
endif()
string(LENGTH "${stamp}" length)
if(NOT stamp MATCHES "^[0-9]+$" OR length GREATER 10 OR stamp GREATER 4294967295)
  message(WARNING "No commit time for the build stamp (set SOURCE_DATE_EPOCH); using 0")
  set(stamp 0)
endif()

string(REPLACE "." ";" numbers "${VERSION}")
list(GET numbers 0 V1)
list(GET numbers 1 V2)
list(GET numbers 2 V3)
list(GET numbers 3 V4)
set(STAMP ${stamp})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
configure_file(${TEMPLATE} ${OUTPUT_DIR}/ProgramNotes.cpp @ONLY)
file(WRITE ${OUTPUT_DIR}/BuildStamp.txt.new "${stamp}\n")
file(COPY_FILE ${OUTPUT_DIR}/BuildStamp.txt.new ${OUTPUT_DIR}/BuildStamp.txt ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT_DIR}/BuildStamp.txt.new)
