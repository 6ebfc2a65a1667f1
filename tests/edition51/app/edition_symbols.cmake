# Lists the functions defined in Velmora5 (EDITION51) and in Velmora
# (EDITION61) with the tool NM, and fails when Velmora5 holds anything of
# edition 6.1's namespace, or for each of a handful of edition 6.1's own
# functions that Velmora5 holds or that Velmora does not (a name that
# changed would let the check pass for nothing).
cmake_minimum_required(VERSION 3.25)
set(own61
  "velmora::edition61::buildLauncher("            # the launcher
  "velmora::edition61::runSettingsDialog("        # the settings dialog
  "velmora::edition61::readSettings("             # the settings record
  "velmora::edition61::GENER("                    # the editor window
  "velmora::edition61::APPTEST1("                 # the run row of the results tables
  "velmora::edition61::ResultsTablesSink::"       # the results sink writing them
  "velmora::edition61::Protocols61::"             # the protocols of an ended run
  "velmora::edition61::buildTestFile("            # the test builder
  "velmora::edition61::makeNewProject(")          # the project list's operations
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
# Edition 6.1's code is all in its own namespace: Velmora5 holds none of it.
string(REGEX MATCH " velmora::edition61::[^\n]*" any61 "${velmora5}")
if(any61)
  string(APPEND faults "Velmora5 holds${any61}, code of edition 6.1\n")
endif()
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
