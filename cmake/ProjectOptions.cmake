# Compiler warnings, ccache, debug information and unity builds.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Build cost. The sources of a target are compiled together as one batch (unity build), so the Qt
# headers are parsed, and the templates and inline functions they all use are compiled, once a
# target rather than once a source: the takeaway library took 42 s of CPU time as one batch
# against 82 s in batches of 16. The price is the rebuild after an edit, which compiles the whole
# target: -DCAMPUS_UNITY_BATCH_SIZE=16 gives smaller batches while working on one folder. The
# sources of a target therefore keep their file-local names apart (names in anonymous namespaces
# included). Measured here, a precompiled Qt header cost more
# to load for each source (a few hundred megabytes mapped each time) than it saved. Debug
# information is line tables only: backtraces and profiles keep file and line at a fraction of the
# size. Generated code has none (see campus_thrift_library). scripts/build-cost.sh measures a cold
# build.
option(CAMPUS_UNITY_BUILD "Compile each target's sources in batches" ON)
set(CMAKE_UNITY_BUILD ${CAMPUS_UNITY_BUILD})
set(CAMPUS_UNITY_BATCH_SIZE 0 CACHE STRING "Sources compiled together in one batch (0: a whole target)")
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${CAMPUS_UNITY_BATCH_SIZE})
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")

# Build folder size. Static libraries are thin archives: they name the objects beside them
# instead of holding a second copy. Linked programs keep their debug information (tests and
# benchmarks need it for backtraces) compressed with zlib, which debuggers, addr2line and
# backtrace libraries read as it is.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" CAMPUS_LINKER_COMPRESSES_DEBUG)
if(CAMPUS_LINKER_COMPRESSES_DEBUG)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# Link time. Programs and shared libraries link with gold where it is there: the shared library of
# the test programs linked in 2.6 s of CPU time instead of 6.5 s, a test program in 0.4 s instead of
# 3 s. The application itself links with the default linker, which packs its relocations
# (src/app/CMakeLists.txt). The sanitizer and fuzz builds keep the default linker: gold warns on
# every sanitizer helper a shared library would export.
check_linker_flag(CXX "-fuse-ld=gold" CAMPUS_LINKER_GOLD)
if(CAMPUS_LINKER_GOLD AND NOT CAMPUS_SANITIZE AND NOT CAMPUS_BUILD_FUZZ)
  add_link_options(-fuse-ld=gold)
endif()

add_library(campus_options INTERFACE)
target_compile_options(campus_options INTERFACE -Wall -Wextra -Wno-unused-parameter)

# Every library has an include root of its own in the build folder, holding links to exactly the
# headers it lists, under their path below src/ ("services/WQJSON.h"). A library sees the roots of
# the libraries it links and nothing else, so an include from a layer above (a widget header in a
# service, a shell header in the kit) fails to build.
set(CAMPUS_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include CACHE INTERNAL "")

# campus_expose_headers(target [BASE dir]): links the target's listed headers (.h, .inc) into its
# include root, named by their path below BASE (default: src/).
function(campus_expose_headers target)
  cmake_parse_arguments(ARG "" "BASE" "" ${ARGN})
  set(base ${PROJECT_SOURCE_DIR}/src)
  if(ARG_BASE)
    set(base ${ARG_BASE})
  endif()
  set(root ${CAMPUS_INCLUDE_ROOTS}/${target})
  file(REMOVE_RECURSE ${root})
  get_target_property(sources ${target} SOURCES)
  set(exposed FALSE)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(h|inc)$" AND NOT source MATCHES "^${CMAKE_BINARY_DIR}/")
      get_filename_component(abs ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(RELATIVE_PATH rel ${base} ${abs})
      get_filename_component(dir ${root}/${rel} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(CREATE_LINK ${abs} ${root}/${rel} SYMBOLIC)
      set(exposed TRUE)
    endif()
  endforeach()
  if(NOT exposed)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# campus_library(name [BASE dir] SOURCES ... LIBS ...)
# A static library of the project with its options and its include root (campus_expose_headers,
# with headers named by their path below BASE, default src/). LIBS are linked publicly: a library
# passes on what it links to the layers above it.
function(campus_library name)
  cmake_parse_arguments(ARG "" "BASE" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC campus_options ${ARG_LIBS})
  # Test programs link every library of the project through one shared library (tests/).
  set_property(GLOBAL APPEND PROPERTY CAMPUS_LIBRARIES ${name})
  # Its headers below src/, but for the services' and the interfaces', in the include check
  # (campus_list_features()): none includes a generated structure.
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(abs ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(abs MATCHES "^${PROJECT_SOURCE_DIR}/src/.*\\.h$"
       AND NOT abs MATCHES "^${PROJECT_SOURCE_DIR}/src/(services|interfaces)/")
      set_property(GLOBAL APPEND PROPERTY CAMPUS_LIBRARY_HEADERS ${abs})
    endif()
  endforeach()
  if(ARG_BASE)
    campus_expose_headers(${name} BASE ${ARG_BASE})
  else()
    campus_expose_headers(${name})
  endif()
endfunction()

# The feature libraries, one a line, for the include check below: written once every library of
# src/ is configured (campus_list_features() after them), rewritten only when the list changes.
# Every feature library's sources, and the headers of the other libraries (as library "-": only
# the rule of the headers applies to them), are checked in one step, which each feature library
# waits for: one run that reads the include roots once, instead of one a library
# (docs/build-cost.md).
set(CAMPUS_FEATURE_LIST ${CMAKE_BINARY_DIR}/campus-features.txt CACHE INTERNAL "")
function(campus_list_features)
  get_property(features GLOBAL PROPERTY CAMPUS_FEATURES)
  list(JOIN features "\n" lines)
  file(CONFIGURE OUTPUT ${CAMPUS_FEATURE_LIST} CONTENT "${lines}\n")
  get_property(sources GLOBAL PROPERTY CAMPUS_FEATURE_SOURCES)
  get_property(headers GLOBAL PROPERTY CAMPUS_LIBRARY_HEADERS)
  set(files "")
  set(lines "")
  foreach(entry IN LISTS sources)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 library)
    list(GET entry 1 file)
    list(APPEND files ${file})
    string(APPEND lines "${library} ${file}\n")
  endforeach()
  # The other libraries' headers (a feature's are listed above, with their library).
  foreach(header IN LISTS headers)
    if(NOT header IN_LIST files)
      list(APPEND files ${header})
      string(APPEND lines "- ${header}\n")
    endif()
  endforeach()
  set(list ${CMAKE_BINARY_DIR}/campus-feature-sources.txt)
  file(CONFIGURE OUTPUT ${list} CONTENT "${lines}")
  set(stamp ${CMAKE_BINARY_DIR}/campus-features.includes-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-feature-includes.sh --include-roots ${CAMPUS_INCLUDE_ROOTS}
            --features ${CAMPUS_FEATURE_LIST} --list ${list}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/check-feature-includes.sh
            ${PROJECT_SOURCE_DIR}/src/platform/CMakeLists.txt ${CAMPUS_FEATURE_LIST} ${list} ${files}
    COMMENT "Checking that no feature includes another, no screen the network, JSON, SQL or gloox and no header the Thrift structures"
    VERBATIM)
  add_custom_target(campus_feature_includes_checked DEPENDS ${stamp})
endfunction()

# campus_check_includes(target feature source...): before the target compiles, and again whenever
# one of the sources changes, scripts/check-feature-includes.sh fails the build on a source that
# includes another feature than the feature library named (docs/layers.md, "Features never include
# each other") and on a screen among the sources that includes the network, JSON reading, SQL or
# gloox ("Screens and the wire"). Sources are relative to the current source folder or absolute.
# For a target checked on its own (the layer probes); the feature libraries are checked together.
function(campus_check_includes target feature)
  set(files "")
  foreach(source IN LISTS ARGN)
    get_filename_component(abs ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND files ${abs})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-feature-includes.sh --feature ${feature}
            --include-roots ${CAMPUS_INCLUDE_ROOTS} --features ${CAMPUS_FEATURE_LIST} ${files}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/check-feature-includes.sh
            ${PROJECT_SOURCE_DIR}/src/platform/CMakeLists.txt ${CAMPUS_FEATURE_LIST} ${files}
    COMMENT "Checking that ${target} includes no other feature and its screens no network, JSON, SQL or gloox"
    VERBATIM)
  target_sources(${target} PRIVATE ${stamp})
endfunction()

# campus_feature(name SOURCES ... LIBS ...)
# A feature folder's library campus_<name>: its screens link the kit, the link router and the
# services; LIBS adds the floors it builds on (libraries no feature owns; see docs/layers.md).
function(campus_feature name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(libs campus_router campus_kit campus_services ${ARG_LIBS})
  if(ARG_SOURCES)
    campus_library(campus_${name} SOURCES ${ARG_SOURCES} LIBS ${libs})
    # Its sources in the include check of every feature (campus_list_features()).
    foreach(source IN LISTS ARG_SOURCES)
      get_filename_component(abs ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      set_property(GLOBAL APPEND PROPERTY CAMPUS_FEATURE_SOURCES "campus_${name}|${abs}")
    endforeach()
    add_dependencies(campus_${name} campus_feature_includes_checked)
    # Every feature is probed against every other one (tests/layers).
    set_property(GLOBAL APPEND PROPERTY CAMPUS_FEATURES campus_${name})
  else()
    # A folder whose first screens are still to come.
    add_library(campus_${name} INTERFACE)
    target_link_libraries(campus_${name} INTERFACE ${libs})
  endif()
endfunction()
