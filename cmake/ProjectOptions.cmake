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

# campus_pch(target with_widgets): the precompiled Qt header for one target.
function(campus_pch target with_widgets)
  if(with_widgets)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_widgets.h)
  else()
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_core.h)
  endif()
endfunction()
