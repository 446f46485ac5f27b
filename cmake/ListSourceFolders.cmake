# Lists the sources of folders as a target would take them; the test of the folder check.
#   cmake -DSTRIDON_SOURCE_ROOT=<root> -DFOLDERS=<a,b> -P ListSourceFolders.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Sources.cmake)
string(REPLACE "," ";" folders "${FOLDERS}")
stridon_sources(found ${folders})
foreach(file IN LISTS found)
  cmake_path(GET file FILENAME name)
  message(STATUS "source ${name}")
endforeach()
