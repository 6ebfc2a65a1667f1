# Helpers shared by every folder of the build.

# Adds every folder below ROOT that holds a CMakeLists.txt and whose parent
# folders do not (those add their own children).
function(velmora_add_subdirs root)
  file(GLOB_RECURSE lists RELATIVE ${CMAKE_SOURCE_DIR}/${root}
       CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(f IN LISTS lists)
    get_filename_component(dir ${f} DIRECTORY)
    # skip folders whose parent (below root) has its own CMakeLists.txt
    set(parent ${dir})
    set(owned FALSE)
    while(parent MATCHES "/")
      get_filename_component(parent ${parent} DIRECTORY)
      if(EXISTS ${CMAKE_SOURCE_DIR}/${root}/${parent}/CMakeLists.txt)
        set(owned TRUE)
      endif()
    endwhile()
    if(NOT owned)
      add_subdirectory(${root}/${dir} ${CMAKE_BINARY_DIR}/${root}/${dir})
    endif()
  endforeach()
endfunction()

# velmora_library(name SOURCES ... [LIBS ...])
# A static library whose headers are included as "platform/text/cp1251.h" etc.
function(velmora_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(A_LIBS)
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  endif()
endfunction()

# velmora_module(name FOR library SOURCES ... [LIBS ...])
# A module `library` loads at run time (platform/sys/modules.h) rather than
# linking what it holds, so the programs start without loading its large
# libraries. It is built with `library` into the build tree's module folder,
# which every test and benchmark linking `library` finds on its run path.
# The programs (velmora_program) carry no run path into the build tree: they
# find their modules beside themselves, where the layout puts them. It takes
# only the outside libraries it glues: a copy of one of the project's
# libraries in it would be a second copy of that library's state.
function(velmora_module name)
  cmake_parse_arguments(A "" "FOR" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  add_dependencies(${A_FOR} ${name})
  target_link_options(${A_FOR} INTERFACE
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:VELMORA_PROGRAM>>>:-Wl,-rpath,${CMAKE_BINARY_DIR}/modules>")
endfunction()

# velmora_program(name SOURCES ... LIBS ...): a program a program folder
# ships. It finds its modules beside itself, never in the build tree.
function(velmora_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES VELMORA_PROGRAM TRUE SKIP_BUILD_RPATH TRUE)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()

# velmora_gtest(name SOURCES ... [LIBS ...] [ENV ...])
# A GoogleTest program whose cases are registered with CTest one by one.
# Tests run with the source tree's tests/data at VELMORA_TEST_DATA.
function(velmora_gtest name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VELMORA_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    VELMORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;${A_ENV}")
endfunction()

# velmora_fuzzer(name SOURCES ... LIBS ...): a libFuzzer target with ASan and UBSan.
function(velmora_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()

# velmora_gtests_in_folder(LIBS ...): one test program per *_test.cpp here.
function(velmora_gtests_in_folder)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(t IN LISTS tests)
    get_filename_component(n ${t} NAME_WE)
    velmora_gtest(${n} SOURCES ${t} LIBS ${A_LIBS})
  endforeach()
endfunction()

# velmora_engine_test(name SOURCES ... LIBS ... [TIMEOUT s] [MAIN file]): a
# GoogleTest program that starts the page engine. The engine starts once per
# program, so the program runs as one CTest test, under a lock that keeps two
# engines from competing under ctest -j. Its main (a file under tests/) is
# web_engine_main.cpp, offscreen, or desktop_engine_main.cpp, which runs the
# program under a window manager on a desktop of its own.
function(velmora_engine_test name)
  cmake_parse_arguments(A "" "TIMEOUT;MAIN" "SOURCES;LIBS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  if(NOT A_MAIN)
    set(A_MAIN web_engine_main.cpp)
  endif()
  add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/${A_MAIN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest Qt6::Widgets)
  target_compile_definitions(${name} PRIVATE
    VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VELMORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"
    RESOURCE_LOCK web_engine
    TIMEOUT ${A_TIMEOUT})
endfunction()

# velmora_link_closure(target out): the project's libraries (velmora_*) that
# `target` links, directly or through the libraries it links, sorted.
function(velmora_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${prop})
      if(NOT libs)
        continue()
      endif()
      foreach(l IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
        if(NOT l MATCHES "^velmora_" OR NOT TARGET ${l} OR l IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${l})
        list(APPEND todo ${l})
      endforeach()
    endforeach()
  endwhile()
  list(SORT seen)
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# velmora_check_layers(): after every library is defined, writes each
# library's source folder, sources and link closure to layers.txt and adds a
# build step that fails when a library includes a header of a library it
# does not link, or a platform library links one outside platform/
# (cmake/check_layers.cmake). The step runs again whenever a source changes.
function(velmora_check_layers)
  get_property(libraries GLOBAL PROPERTY VELMORA_LIBRARIES)
  set(manifest "")
  set(depends "")
  foreach(lib IN LISTS libraries)
    get_target_property(dir ${lib} SOURCE_DIR)
    get_target_property(sources ${lib} SOURCES)
    file(RELATIVE_PATH rel_dir ${CMAKE_SOURCE_DIR} ${dir})
    set(rel_sources "")
    foreach(s IN LISTS sources)
      if(NOT s MATCHES "\\.(cpp|cc|c)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${s})
        set(s ${dir}/${s})
      endif()
      if(EXISTS ${s})
        file(RELATIVE_PATH r ${CMAKE_SOURCE_DIR} ${s})
        list(APPEND rel_sources ${r})
      endif()
    endforeach()
    velmora_link_closure(${lib} links)
    string(REPLACE ";" "," rel_sources "${rel_sources}")
    string(REPLACE ";" "," links "${links}")
    string(APPEND manifest "${lib}|${rel_dir}|${rel_sources}|${links}\n")
  endforeach()
  file(GLOB_RECURSE depends CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt.new "${manifest}")
  file(COPY_FILE ${CMAKE_BINARY_DIR}/layers.txt.new ${CMAKE_BINARY_DIR}/layers.txt ONLY_IF_DIFFERENT)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/layers.checked
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/layers.txt -DROOT=${CMAKE_SOURCE_DIR}/src
            -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.checked
    DEPENDS ${depends} ${CMAKE_BINARY_DIR}/layers.txt ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking which libraries each library includes")
  add_custom_target(velmora_layers ALL DEPENDS ${CMAKE_BINARY_DIR}/layers.checked)
endfunction()
