cmake_minimum_required(VERSION 3.25)

# Fails when a file in the engine includes a folder above its own, a folder
# that layers.txt does not list, or anything of the game around the engine.
#   cmake -DENGINE_DIR=<path to engine/> -P check_layers.cmake
# layers.txt names the folders lowest first; a file may include its own folder
# and the ones listed before it. Includes name engine headers from the project
# root ("engine/core/node.h"); an include of another folder beside engine/ is
# the game's. System headers (<vector>, <SDL.h>) are not checked.

# Reasons go out as they stand: an error message would be re-wrapped.
macro(refuse reason)
  message("${reason}")
  message(FATAL_ERROR "the engine's layers do not hold")
endmacro()

if(NOT IS_DIRECTORY "${ENGINE_DIR}")
  refuse("ENGINE_DIR '${ENGINE_DIR}' is not a folder")
endif()
if(NOT EXISTS "${ENGINE_DIR}/layers.txt")
  refuse("${ENGINE_DIR}/layers.txt is missing")
endif()

file(STRINGS "${ENGINE_DIR}/layers.txt" lines)
set(layers "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" layer)
  if(layer STREQUAL "" OR layer MATCHES "^#")
    continue()
  endif()
  if(layer IN_LIST layers)
    refuse("layers.txt lists '${layer}' twice")
  endif()
  list(APPEND layers "${layer}")
endforeach()

get_filename_component(project_dir "${ENGINE_DIR}/.." ABSOLUTE)
file(GLOB beside_engine LIST_DIRECTORIES true RELATIVE "${project_dir}" "${project_dir}/*")

set(faults "")
file(GLOB_RECURSE sources RELATIVE "${ENGINE_DIR}" "${ENGINE_DIR}/*.h" "${ENGINE_DIR}/*.hpp"
     "${ENGINE_DIR}/*.cpp" "${ENGINE_DIR}/*.cc")
list(SORT sources)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+/" folder "${source}")
  string(REGEX REPLACE "/$" "" folder "${folder}")
  list(FIND layers "${folder}" own)
  if(own LESS 0)
    list(APPEND faults "engine/${source}: lies outside every folder of layers.txt")
    continue()
  endif()
  file(STRINGS "${ENGINE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*).*$" "\\1\\2" target "${include}")
    string(SUBSTRING "${target}" 0 1 bracket)
    string(SUBSTRING "${target}" 1 -1 path)
    if(path MATCHES "^engine/([^/]+)/")
      set(target_folder "${CMAKE_MATCH_1}")
      list(FIND layers "${target_folder}" below)
      if(below LESS 0)
        list(APPEND faults "engine/${source}: includes ${path}, of a folder layers.txt does not list")
      elseif(below GREATER own)
        list(APPEND faults "engine/${source}: includes ${path}, of ${target_folder} above ${folder}")
      endif()
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" first "${path}")
    if(bracket STREQUAL "\"" OR (path MATCHES "/" AND first IN_LIST beside_engine))
      list(APPEND faults "engine/${source}: includes ${path}, from outside the engine (engine headers are named engine/<folder>/...)")
    endif()
  endforeach()
endforeach()

list(LENGTH faults count)
if(count GREATER 0)
  list(JOIN faults "\n" report)
  refuse("${report}\n${count} include(s) break the engine's layers (see engine/layers.txt)")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} engine files keep to the layers of engine/layers.txt")
