# Reads the libraries each file needs at start (its dynamic section, with the
# tool READELF) and fails for each row of the table that does not hold: the
# programs start without the page engine and the media libraries, which only
# their modules need (a module that no longer needs them would let the check
# pass for nothing).
#   cmake -DREADELF=<tool> -DEDITION51=<Velmora5> -DEDITION61=<Velmora>
#         -DWEB_MODULE=<module> -DSOUND_MODULE=<module> -P program_needs.cmake
cmake_minimum_required(VERSION 3.25)
# file variable | library name pattern | needed at start (YES/NO)
set(table
  "EDITION51|libQt6WebEngine|NO"
  "EDITION51|libQt6Multimedia|NO"
  "EDITION51|libgstreamer|NO"
  "EDITION61|libQt6WebEngine|NO"
  "EDITION61|libQt6Multimedia|NO"
  "EDITION61|libgstreamer|NO"
  "WEB_MODULE|libQt6WebEngineWidgets|YES"
  "SOUND_MODULE|libQt6Multimedia|YES")
set(faults "")
foreach(row IN LISTS table)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 var)
  list(GET row 1 pattern)
  list(GET row 2 expected)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "program_needs: ${var} is not given")
  endif()
  set(file ${${var}})
  if(NOT DEFINED needed_${var})
    execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT text MATCHES "NEEDED")
      message(FATAL_ERROR "${READELF} could not read the libraries ${file} needs")
    endif()
    set(needed_${var} "${text}")
  endif()
  string(REGEX MATCH "\\[${pattern}[^]]*\\]" hit "${needed_${var}}")
  if(expected AND NOT hit)
    string(APPEND faults "${file} does not need ${pattern}: the list is out of date\n")
  elseif(NOT expected AND hit)
    string(APPEND faults "${file} needs ${hit} at start\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
