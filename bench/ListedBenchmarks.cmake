# The benchmarks built on Google Benchmark, each asked for the list of what it runs
# (--benchmark_list_tests): each lists its own benchmarks and none of another's, as the program
# holds the functions of every benchmark and a run registers only those of the one it was asked
# for. A name the program does not know is refused with the exit status 2.
#
#   cmake -DBENCH=<campus_bench> -DRUNTIME=<a folder of its own> -P ListedBenchmarks.cmake

# The runtime folder the benchmarks' Qt uses is one of the run's own (without one, Qt makes it in
# the temporary folder, and leaves it there).
file(REMOVE_RECURSE "${RUNTIME}")
file(MAKE_DIRECTORY "${RUNTIME}")
file(CHMOD "${RUNTIME}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{XDG_RUNTIME_DIR} "${RUNTIME}")
set(platform_start BM_ApplicationToFirstFrame/iterations:5 bench::BM_EmptyQtWindowToFirstFrame/iterations:5)
set(app_start BM_ShellToFirstMainScreen/iterations:5 bench::BM_EmptyQtWindowToFirstFrame/iterations:5)
set(chat_screen BM_OpenConversationToFirstFrame/iterations:5 BM_PlainListViewToFirstFrame/iterations:5)
set(envelope
  BM_BareParse/100 BM_BareParse/500 BM_BareParse/2000 BM_BareParse/5000
  BM_Envelope/100 BM_Envelope/500 BM_Envelope/2000 BM_Envelope/5000
  BM_Getters/100 BM_Getters/2000 BM_BareFree/100 BM_BareFree/2000 BM_EnvelopeFree/100 BM_EnvelopeFree/2000)
set(thrift_codec BM_EncodeOurs BM_EncodeApache BM_DecodeOurs BM_DecodeApache)

set(failures "")
foreach(name platform_start app_start chat_screen envelope thrift_codec)
  execute_process(COMMAND ${BENCH} ${name} --benchmark_list_tests
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  # The names alone: a benchmark may print lines of its own around them.
  string(REGEX MATCHALL "(^|\n)(bench::)?BM_[^\n]*" lines "${out}")
  set(listed "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND listed "${line}")
  endforeach()
  if(NOT status EQUAL 0 OR NOT listed STREQUAL "${${name}}")
    string(APPEND failures "campus_bench ${name} --benchmark_list_tests: exit ${status}\n"
                           "  listed:   ${listed}\n  expected: ${${name}}\n${err}\n")
  endif()
endforeach()

execute_process(COMMAND ${BENCH} no_such_benchmark
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 2 OR NOT err MATCHES "no benchmark named \"no_such_benchmark\"")
  string(APPEND failures "campus_bench no_such_benchmark: exit ${status}, not refused\n${out}${err}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "every benchmark lists its own benchmarks alone")
