# The sources of the test programs (tests/) and of the benchmark program (bench/) compile together
# in one batch a program, as the libraries' sources do. Each keeps its file-local names (helpers,
# fixtures, stand-ins, using-directives) in a namespace of its own,
# `namespace { namespace CAMPUS_TEST_FILE { ... } }`: in a batch CMake defines CAMPUS_TEST_FILE to a
# name of its own for every source; a source compiled alone (a build with -DCAMPUS_UNITY_BUILD=OFF)
# leaves it undefined and its namespace is called CAMPUS_TEST_FILE. scripts/wrap-test-sources.py
# wraps the test sources, and the build checks every source of these programs (below).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The interpreter itself, not a launcher in front of it: a version manager's shim (a shell script
# that looks up which Python to run) took 1.2 s of a check's 1.4 s, the interpreter 0.2 s.
execute_process(COMMAND ${Python3_EXECUTABLE} -c "import sys; print(sys.executable)"
  OUTPUT_VARIABLE CAMPUS_PYTHON OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE python_found)
if(NOT python_found EQUAL 0 OR NOT EXISTS "${CAMPUS_PYTHON}")
  set(CAMPUS_PYTHON ${Python3_EXECUTABLE})
endif()

# campus_batch_test_sources(target files): the target's sources under tests/ or bench/ compile in
# batches, each source in its per-file namespace; sets files to those sources (absolute). Sources
# from outside those folders (a tool's parser) compile on their own.
function(campus_batch_test_sources target files_var)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(files "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(abs ${source} ABSOLUTE BASE_DIR ${source_dir})
    if(abs MATCHES "^(${PROJECT_SOURCE_DIR}|${PROJECT_BINARY_DIR})/(tests|bench)/")
      list(APPEND files ${abs})
    else()
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_UNIQUE_ID CAMPUS_TEST_FILE)
  # moc sees the per-file namespace as one more anonymous namespace: a Q_OBJECT class keeps its
  # plain name (a stand-in is found by the class name of the screen it stands in for), and its moc
  # output, included at the end of the per-file namespace, names this file's class.
  set_property(TARGET ${target} APPEND PROPERTY AUTOMOC_MOC_OPTIONS -DCAMPUS_TEST_FILE=)
  set(${files_var} ${files} PARENT_SCOPE)
endfunction()

# The build fails on a source of these programs that keeps code outside its per-file namespace or
# a macro past its end (scripts/wrap-test-sources.py --check; docs/screens.md, Tests), before the
# program that compiles it, and again whenever the source changes. The sources of every such
# program are checked in one step, which each program waits for (campus_test_sources_checked): one
# run of the checker instead of one a program, and after an edit it reads only the sources changed
# since they last passed (the record beside its stamp).
set(CAMPUS_TEST_SOURCE_LIST ${PROJECT_BINARY_DIR}/program-sources.txt)
set(CAMPUS_TEST_SOURCES_STAMP ${PROJECT_BINARY_DIR}/program-sources.checked)

# campus_check_program_sources(target): the target's sources compile in one batch and join the one
# check. Called once the target's sources are all given (sources added with target_sources count
# too when the call is deferred to the end of the folder).
function(campus_check_program_sources target)
  campus_batch_test_sources(${target} files)
  set_property(GLOBAL APPEND PROPERTY CAMPUS_TEST_PROGRAM_SOURCES ${files})
  add_dependencies(${target} campus_test_sources_checked)
endfunction()

# The one check of the programs' sources: called at the top once tests/ and bench/ are done.
function(campus_check_all_program_sources)
  get_property(files GLOBAL PROPERTY CAMPUS_TEST_PROGRAM_SOURCES)
  list(REMOVE_DUPLICATES files)
  list(JOIN files "\n" lines)
  # Rewritten only when the list changes.
  file(CONFIGURE OUTPUT ${CAMPUS_TEST_SOURCE_LIST} CONTENT "${lines}\n")
  add_custom_command(OUTPUT ${CAMPUS_TEST_SOURCES_STAMP}
    COMMAND ${CAMPUS_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/wrap-test-sources.py --check
            --list ${CAMPUS_TEST_SOURCE_LIST} --stamp ${CAMPUS_TEST_SOURCES_STAMP}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/wrap-test-sources.py ${CAMPUS_TEST_SOURCE_LIST} ${files}
    COMMENT "Checking that each test and benchmark source keeps its code in its per-file namespace"
    VERBATIM)
  add_custom_target(campus_test_sources_checked DEPENDS ${CAMPUS_TEST_SOURCES_STAMP})
endfunction()
