# Builds every feature-pair probe listed in MANIFEST ("probe header" a line) in one run of the build
# tool that goes on past failures, and fails unless each probe failed on its one include.
# cmake -DBUILD_DIR=... -DGENERATOR=... -DMANIFEST=... -P FeaturePairs.cmake
file(STRINGS ${MANIFEST} lines)
set(targets "")
foreach(line IN LISTS lines)
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 probe)
  list(APPEND targets ${probe})
endforeach()
list(LENGTH targets count)
if(count EQUAL 0)
  message(FATAL_ERROR "No feature-pair probes: is no feature library configured?")
endif()
# Ninja's "-k 0" keeps going after any number of failures; make's "-k" does the same.
if(GENERATOR MATCHES "Ninja")
  set(keep_going -k 0)
else()
  set(keep_going -k)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} -j 3 --target ${targets} -- ${keep_going}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
set(seen "")
foreach(line IN LISTS lines)
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 probe)
  list(GET fields 1 header)
  string(REPLACE "." "\\." file "${header}")
  # GCC's words, then Clang's (the sanitizer build).
  if(NOT output MATCHES "${probe}\\.cpp:1:[0-9]+: fatal error: ${file}: No such file or directory"
     AND NOT output MATCHES "${probe}\\.cpp:1:[0-9]+: fatal error: '${file}' file not found")
    string(REGEX REPLACE "^pair_(.*)_sees_(.*)$" "\\1 sees \\2 (${header})" what ${probe})
    list(APPEND seen "${what}")
  endif()
endforeach()
if(seen)
  list(LENGTH seen failures)
  list(JOIN seen "\n  " listed)
  message(FATAL_ERROR "${failures} of ${count} feature pairs see each other (a header of the second "
                      "found from the first). A feature never links, includes or casts another "
                      "feature: move what both need to a floor, open screens through the screen "
                      "registry (docs/layers.md, \"Features never include each other\"):\n  ${listed}")
endif()
message(STATUS "${count} feature pairs: no feature sees another's header.")
