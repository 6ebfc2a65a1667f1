# Lists the functions defined in Velmora5 (EDITION51) and in Velmora
# (EDITION61) with the tool NM, and fails for each of a handful of edition
# 6.1's own functions that Velmora5 holds or that Velmora does not (a name
# that changed would let the check pass for nothing).
cmake_minimum_required(VERSION 3.25)
set(own61
  "velmora::frame::buildLauncher("            # the launcher
  "velmora::frame::runSettingsDialog("        # the settings dialog
  "velmora::frame::readSettings("             # the settings record
  "velmora::editor::GENER("                   # the editor window
  "velmora::results::APPTEST1("               # the run row of the results tables
  "velmora::testing::ResultsTablesSink::"     # the results sink writing them
  "velmora::testing::Protocols61::"           # the protocols of an ended run
  "velmora::testfiles::buildTestFile("        # the test builder
  "velmora::testfiles::makeNewProject(")      # the project list's operations
function(defined_functions program out)
  execute_process(COMMAND ${NM} -C --defined-only ${program} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "${NM} could not list the functions of ${program}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
defined_functions(${EDITION51} velmora5)
defined_functions(${EDITION61} velmora)
set(faults "")
foreach(name IN LISTS own61)
  string(FIND "${velmora5}" " ${name}" at5)
  if(NOT at5 EQUAL -1)
    string(APPEND faults "Velmora5 holds ${name}, a function of edition 6.1 alone\n")
  endif()
  string(FIND "${velmora}" " ${name}" at61)
  if(at61 EQUAL -1)
    string(APPEND faults "Velmora does not hold ${name}: the list of edition 6.1's functions is out of date\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
