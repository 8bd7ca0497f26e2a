# Compiler warnings, ccache and the precompiled Qt headers.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_library(campus_options INTERFACE)
target_compile_options(campus_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_include_directories(campus_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

# campus_library(name [WIDGETS] SOURCES ... LIBS ...)
# A static library of the project with its options, includes rooted at src/ and a Qt precompiled
# header (with QtWidgets when WIDGETS is given).
function(campus_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC campus_options ${ARG_LIBS})
  campus_pch(${name} ${ARG_WIDGETS})
endfunction()

# campus_pch(target with_widgets): the precompiled Qt header of a target. Every target reuses one of
# two headers built once (Qt Core, or Qt Core, Gui and Widgets) instead of compiling its own copy,
# which would cost a few hundred megabytes and several seconds of compiling per target. The headers
# are named with angle brackets so the generated header holds no absolute path and the compiler
# cache can share results between checkouts in other folders.
set(CAMPUS_PCH_CORE <QtCore/QtCore> <functional> <memory> <string> <vector>)
set(CAMPUS_PCH_WIDGETS ${CAMPUS_PCH_CORE} <QtGui/QtGui> <QtWidgets/QtWidgets>)

# campus_pch_hosts(): the two targets that build the shared headers; called once Qt is found.
function(campus_pch_hosts)
  add_library(campus_pch_core OBJECT ${PROJECT_SOURCE_DIR}/cmake/PchHost.cpp)
  target_link_libraries(campus_pch_core PRIVATE campus_options Qt6::Core)
  target_precompile_headers(campus_pch_core PRIVATE ${CAMPUS_PCH_CORE})
  add_library(campus_pch_widgets OBJECT ${PROJECT_SOURCE_DIR}/cmake/PchHost.cpp)
  target_link_libraries(campus_pch_widgets PRIVATE campus_options Qt6::Widgets)
  target_precompile_headers(campus_pch_widgets PRIVATE ${CAMPUS_PCH_WIDGETS})
endfunction()

function(campus_pch target with_widgets)
  if(with_widgets)
    target_precompile_headers(${target} REUSE_FROM campus_pch_widgets)
  else()
    target_precompile_headers(${target} REUSE_FROM campus_pch_core)
  endif()
endfunction()

# campus_feature(name LIBS ...)
# A feature folder's library campus_<name>: its sources are listed in sources.cmake beside the
# CMakeLists (FEATURE_SOURCES, FEATURE_LIBS); it links the kit and the services.
function(campus_feature name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(FEATURE_SOURCES)
  set(FEATURE_LIBS)
  include(${CMAKE_CURRENT_SOURCE_DIR}/sources.cmake OPTIONAL)
  if(FEATURE_SOURCES)
    campus_library(campus_${name} WIDGETS SOURCES ${FEATURE_SOURCES}
      LIBS campus_kit campus_services ${ARG_LIBS} ${FEATURE_LIBS})
  else()
    add_library(campus_${name} INTERFACE)
    target_link_libraries(campus_${name} INTERFACE campus_kit campus_services ${ARG_LIBS})
  endif()
endfunction()
