# The public key the program trusts for its online update, chosen when the build is
# configured. The source tree holds a test key pair only; a release is configured with
# -DSTRIDON_UPDATE_PUBLIC_KEY=<file made by scripts/make-update-key>. A build that trusts
# the test key says so (in --version and in its update status).
set(STRIDON_TEST_UPDATE_KEY ${CMAKE_SOURCE_DIR}/resources/update-test-key/test-update-key.pub)
set(STRIDON_UPDATE_PUBLIC_KEY ${STRIDON_TEST_UPDATE_KEY} CACHE FILEPATH
  "Public key file whose signatures the online update accepts")

# The hexadecimal key of a key file: its first line that is not a comment.
function(stridon_read_key_file file out)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Update key file ${file} does not exist")
  endif()
  file(STRINGS ${file} lines)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^[0-9a-fA-F]+$")
      break()
    endif()
    string(LENGTH "${line}" length)
    if(NOT length EQUAL 64)
      break()
    endif()
    string(TOLOWER "${line}" line)
    set(${out} ${line} PARENT_SCOPE)
    return()
  endforeach()
  message(FATAL_ERROR "${file} holds no public key (64 hexadecimal digits)")
endfunction()

# Writes the source that holds the trusted key; its path goes to <out>.
function(stridon_update_key_source out)
  stridon_read_key_file(${STRIDON_UPDATE_PUBLIC_KEY} key)
  stridon_read_key_file(${STRIDON_TEST_UPDATE_KEY} test_key)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${STRIDON_UPDATE_PUBLIC_KEY} ${STRIDON_TEST_UPDATE_KEY})
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " UPDATE_KEY_BYTES "${key}")
  if(key STREQUAL test_key)
    set(UPDATE_KEY_IS_TEST_KEY true)
    message(STATUS "Online update: this build trusts the TEST key; it must not be released")
  else()
    set(UPDATE_KEY_IS_TEST_KEY false)
    message(STATUS "Online update: trusting the key in ${STRIDON_UPDATE_PUBLIC_KEY}")
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/update/BuiltInUpdateKey.cpp)
  configure_file(${CMAKE_SOURCE_DIR}/src/updater/checks/BuiltInUpdateKey.cpp.in ${source} @ONLY)
  set(${out} ${source} PARENT_SCOPE)
endfunction()
