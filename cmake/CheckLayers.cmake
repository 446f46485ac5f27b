# Checks that the sources below src/ include only downwards. The folders form layers,
# from the top: the program beside main.cpp, ui, update, device, archive, app and the
# updater side by side, platform, state. A file may include a header of its own folder
# or of a lower layer, never one of a higher layer or of a folder on its own level.
#
#   cmake -DSOURCE_DIR=<checkout>/src -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# Layer of each top folder; the files directly in src/ are the program itself.
set(LAYER_state 0)
set(LAYER_platform 1)
set(LAYER_app 2)
set(LAYER_updater 2)
set(LAYER_archive 3)
set(LAYER_device 4)
set(LAYER_update 5)
set(LAYER_ui 6)
set(PROGRAM_LAYER 7)

# The top folder of a path relative to src/, or "" for a file directly in src/.
function(top_folder relative out)
  string(FIND "${relative}" "/" slash)
  if(slash EQUAL -1)
    set(${out} "" PARENT_SCOPE)
  else()
    string(SUBSTRING "${relative}" 0 ${slash} folder)
    set(${out} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(violations 0)
foreach(file IN LISTS sources)
  top_folder("${file}" folder)
  if(folder STREQUAL "")
    set(layer ${PROGRAM_LAYER})
  elseif(DEFINED LAYER_${folder})
    set(layer ${LAYER_${folder}})
  else()
    message(SEND_ERROR "src/${file}: the folder ${folder} has no place in the layers")
    math(EXPR violations "${violations} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    top_folder("${included}" target)
    if(target STREQUAL "" AND EXISTS ${SOURCE_DIR}/${included})
      set(target_layer ${PROGRAM_LAYER}) # a header beside main.cpp
    elseif(DEFINED LAYER_${target})
      set(target_layer ${LAYER_${target}})
    else()
      continue() # a generated file or one outside src/
    endif()
    if(target STREQUAL folder)
      continue()
    endif()
    if(NOT target_layer LESS layer)
      message(SEND_ERROR "src/${file} includes ${included}, which is not below it")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the layers")
endif()
list(LENGTH sources count)
message(STATUS "${count} files include only downwards")
