# Runs the layering check on the tree in layers/ with one manifest per case
# and compares whether it passes and what it names.
#   platform/low      low.cpp includes "low.h" beside it
#   core/mid          mid.h includes "platform/low/low.h"; only.h has no source
#   core/pair         two libraries: pair (pair.cpp), pair_ui (pair_ui.cpp includes "pair.h" beside it)
#   edition/top       top.cpp includes mid.h, only.h, pair_ui.h, a system header and a header of no library
cmake_minimum_required(VERSION 3.25)
set(low "low|src/platform/low|src/platform/low/low.cpp|")
set(mid "mid|src/core/mid|src/core/mid/mid.cpp|low")
set(pair "pair|src/core/pair|src/core/pair/pair.cpp|")
set(pair_ui "pair_ui|src/core/pair|src/core/pair/pair_ui.cpp|pair")
set(top_dir "top|src/edition/top|src/edition/top/top.cpp|")

# case name, the manifest's lines (joined by !), "pass" or a text the failure
# names, how many violations it lists
set(cases
  "all linked@${low}!${mid}!${pair}!${pair_ui}!${top_dir}mid,low,pair,pair_ui@pass@0"
  "a header without a source belongs to its folder's library@${low}!${mid}!${pair}!${pair_ui}!${top_dir}low,pair,pair_ui@top: src/edition/top/top.cpp includes \"core/mid/only.h\" of mid@2"
  "a folder of two libraries: the header's own source decides@${low}!${mid}!${pair}!${pair_ui}!${top_dir}mid,low,pair@includes \"core/pair/pair_ui.h\" of pair_ui, which top does not link@1"
  "a header beside the including file@${low}!${mid}!${pair}!pair_ui|src/core/pair|src/core/pair/pair_ui.cpp|!${top_dir}mid,low,pair,pair_ui@pair_ui: src/core/pair/pair_ui.cpp includes \"pair.h\" of pair@1"
  "a library's header is scanned with its source@${low}!mid|src/core/mid|src/core/mid/mid.cpp|!${pair}!${pair_ui}!${top_dir}mid,low,pair,pair_ui@mid: src/core/mid/mid.h includes \"platform/low/low.h\" of low@1"
  "a platform library links upwards@low|src/platform/low|src/platform/low/low.cpp|mid!${mid}!${pair}!${pair_ui}!${top_dir}mid,low,pair,pair_ui@low (platform) links mid@1"
)

set(failures 0)
file(MAKE_DIRECTORY ${WORK})
foreach(c IN LISTS cases)
  string(REPLACE "@" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 lines)
  list(GET parts 2 expect)
  list(GET parts 3 count)
  string(REPLACE "!" "\n" lines "${lines}")
  file(WRITE ${WORK}/manifest.txt "${lines}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${WORK}/manifest.txt -DROOT=${FIXTURE}/src -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")
  if(expect STREQUAL "pass")
    if(NOT rc EQUAL 0)
      message(SEND_ERROR "${name}: the check failed:\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${flat}" "${expect}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      message(SEND_ERROR "${name}: expected a failure naming '${expect}', got (${rc}):\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
    string(FIND "${flat}" "Layering: ${count} use(s)" counted)
    if(counted EQUAL -1)
      message(SEND_ERROR "${name}: expected ${count} violation(s):\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
