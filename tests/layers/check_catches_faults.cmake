cmake_minimum_required(VERSION 3.25)

# Runs check_layers.cmake on small engine trees, one per case, and fails unless
# it passes the sound tree and rejects each faulty one for the right reason.
#   cmake -DCHECK=<check_layers.cmake> -DWORK_DIR=<scratch folder> -P check_catches_faults.cmake

set(failures "")

# layer_case(name expected-output-regex|PASS [path content]...): every case has
# the layers "base" below "core" and a game folder beside the engine.
function(layer_case name expected)
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/engine/layers.txt" "# lowest first\nbase\n\ncore\n")
  file(WRITE "${root}/game/scene.h" "#pragma once\n")
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files path content)
    file(WRITE "${root}/${path}" "${content}\n")
  endwhile()
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DENGINE_DIR=${root}/engine" -P "${CHECK}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "PASS")
    if(NOT result EQUAL 0)
      list(APPEND failures "${name}: a sound tree was rejected:\n${output}")
    endif()
  elseif(result EQUAL 0)
    list(APPEND failures "${name}: the check passed a faulty tree")
  elseif(NOT output MATCHES "${expected}")
    list(APPEND failures "${name}: rejected, but without '${expected}':\n${output}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(sound_core "#include \"engine/core/b.h\"\n#include \"engine/base/a.h\"\n#include <vector>\n#  include <SDL.h>")

layer_case(sound PASS
  engine/base/a.h "#pragma once\n#include <string>"
  engine/core/b.cpp "${sound_core}")
layer_case(upward "engine/base/a.h: includes engine/core/b.h, of core above base"
  engine/base/a.h "#include \"engine/base/a2.h\"\n#include \"engine/core/b.h\""
  engine/core/b.cpp "${sound_core}")
layer_case(unlisted_target "engine/core/b.cpp: includes engine/extra/x.h, of a folder layers.txt does not list"
  engine/core/b.cpp "${sound_core}\n#include \"engine/extra/x.h\"")
layer_case(file_in_unlisted_folder "engine/extra/x.cpp: lies outside every folder"
  engine/extra/x.cpp "#include \"engine/base/a.h\"")
layer_case(file_beside_the_folders "engine/loose.cpp: lies outside every folder"
  engine/loose.cpp "")
layer_case(game_quoted "engine/core/b.cpp: includes game/scene.h, from outside the engine"
  engine/core/b.cpp "${sound_core}\n#include \"game/scene.h\"")
layer_case(game_bracketed "engine/core/b.cpp: includes game/scene.h, from outside the engine"
  engine/core/b.cpp "${sound_core}\n#include <game/scene.h>")
layer_case(upward_in_brackets "engine/base/a.h: includes engine/core/b.h, of core above base"
  engine/base/a.h "#include <engine/core/b.h>")

file(REMOVE_RECURSE "${WORK_DIR}/no_layers")
file(WRITE "${WORK_DIR}/no_layers/engine/base/a.h" "")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DENGINE_DIR=${WORK_DIR}/no_layers/engine" -P "${CHECK}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "layers.txt is missing")
  list(APPEND failures "no_layers: a tree without layers.txt was not rejected as such:\n${output}")
endif()

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
