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

# A test program's sources compile in batches of at most CAMPUS_TEST_BATCH_SIZE sources, each batch
# of one folder's sources (a program that took the sources of other folders keeps theirs apart), in
# the order they are listed: an edit of one source compiles its batch, not the whole program, while
# a batch still parses the headers once for several sources (docs/build-cost.md). 0: one batch a
# program.
set(CAMPUS_TEST_BATCH_SIZE 32 CACHE STRING "Sources of one folder compiled together in a test program's batch (0: the whole program)")

# campus_bound_test_batches(target files): the batches of the test program target, files being its
# sources that compile in batches (campus_batch_test_sources). A program whose sources are each
# dear to compile (the tours) sets a smaller bound as its property CAMPUS_TEST_BATCH_SIZE.
function(campus_bound_test_batches target files)
  if(NOT CAMPUS_TEST_BATCH_SIZE GREATER 0)
    return()
  endif()
  get_target_property(size ${target} CAMPUS_TEST_BATCH_SIZE)
  if(NOT size)
    set(size ${CAMPUS_TEST_BATCH_SIZE})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  set(folders "")
  foreach(file IN LISTS files)
    get_filename_component(folder ${file} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${size}")
    math(EXPR count_${key} "${count_${key}} + 1")
    get_filename_component(name ${folder} NAME)
    set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${name}_${batch}")
  endforeach()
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
