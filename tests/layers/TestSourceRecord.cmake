# The one check of the test programs' sources remembers what passed: after an edit it must still
# catch the edited source, and a failed run must leave the build's stamp as it was, so that the
# next build checks again. Runs the checker as the build does, on sources in a folder of its own.
# cmake -DPYTHON=... -DCHECKER=.../wrap-test-sources.py -DWORK=<folder> -P TestSourceRecord.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(stamp ${WORK}/sources.checked)
set(list ${WORK}/sources.txt)
file(WRITE ${list} "${WORK}/FirstTest.cpp\n${WORK}/SecondTest.cpp\n")

set(open "#include <gtest/gtest.h>\n\nnamespace {\nnamespace CAMPUS_TEST_FILE {\n\n")
set(close "\n}  // namespace CAMPUS_TEST_FILE\n}  // namespace\n")
set(wrapped "${open}TEST(Record, A) {}\n${close}")
set(unwrapped "#include <gtest/gtest.h>\n\nTEST(Record, A) {}\n")
set(code_after "${wrapped}\nint strayAfterTheWrap() { return 0; }\n")

# check(expectation): runs the checker; expectation is PASSES or the name of the source it must
# name in an error.
function(check step expectation)
  execute_process(COMMAND ${PYTHON} ${CHECKER} --check --list ${list} --stamp ${stamp}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expectation STREQUAL "PASSES")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${step}: the check failed:\n${output}")
    endif()
  elseif(result EQUAL 0 OR NOT output MATCHES "${expectation}:[0-9]+: error: ")
    message(FATAL_ERROR "${step}: the check did not name ${expectation} (exit ${result}):\n${output}")
  endif()
endfunction()

# A source that breaks the rule fails the first run, and the stamp is not made.
file(WRITE ${WORK}/FirstTest.cpp "${wrapped}")
file(WRITE ${WORK}/SecondTest.cpp "${unwrapped}")
check("a new source outside its namespace" SecondTest\\.cpp)
if(EXISTS ${stamp})
  message(FATAL_ERROR "a failed check made the build's stamp")
endif()
# It fails again until put right, though the other source passed and is remembered.
check("the same source again" SecondTest\\.cpp)
file(WRITE ${WORK}/SecondTest.cpp "${wrapped}")
check("both put right" PASSES)
if(NOT EXISTS ${stamp})
  message(FATAL_ERROR "a passed check left no stamp")
endif()

# A source that passed and is then edited to break the rule is read again and fails; the stamp
# keeps its time, older than the edit, so the build stays out of date.
file(TIMESTAMP ${stamp} before "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
file(WRITE ${WORK}/FirstTest.cpp "${code_after}")
check("an edit that breaks a source that passed" FirstTest\\.cpp)
file(TIMESTAMP ${stamp} after "%s")
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a failed check touched the build's stamp (${before} -> ${after})")
endif()
file(WRITE ${WORK}/FirstTest.cpp "${wrapped}")
check("the edit put right" PASSES)

# A character literal with a prefix (u'/') is a literal, not a digit separator: the check reads the
# source's lines as they are.
file(WRITE ${WORK}/FirstTest.cpp "${open}TEST(Record, A) {\n    EXPECT_EQ(std::u16string(u\"a/b\").find(u'/'), 1u);\n}\n${close}")
check("a character literal with a prefix" PASSES)
file(REMOVE_RECURSE ${WORK})
