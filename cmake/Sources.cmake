# The folders of src/ as the build's targets take them.
if(NOT DEFINED STRIDON_SOURCE_ROOT)
  set(STRIDON_SOURCE_ROOT ${CMAKE_SOURCE_DIR}/src)
endif()

# Every source and header directly in a folder of src/ belongs to the target whose list
# names that folder, so adding a file never needs an edit here. A folder named in a list
# that does not exist or holds nothing stops the configure step: a subsystem is never
# left out of the build unnoticed.
function(stridon_sources out)
  set(depends CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(depends) # the check of the folders runs as a script too
  endif()
  set(files)
  foreach(dir IN LISTS ARGN)
    set(path ${STRIDON_SOURCE_ROOT}/${dir})
    if(NOT IS_DIRECTORY ${path})
      message(FATAL_ERROR "src/${dir} is named as a source folder but does not exist")
    endif()
    file(GLOB found ${depends} ${path}/*.cpp ${path}/*.h)
    if(NOT found)
      message(FATAL_ERROR "src/${dir} is named as a source folder but holds no sources")
    endif()
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
