# Builds the read-only district and school database "citys.sqlite" from the checked-in CSV files.
# Run as: cmake -DSQLITE3=<sqlite3> -DDATA_DIR=<resources/data> -DOUTPUT=<citys.sqlite> -P make-citys-db.cmake
foreach(var SQLITE3 DATA_DIR OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "make-citys-db: ${var} is not set")
  endif()
endforeach()

set(partial "${OUTPUT}.partial")
set(script "${OUTPUT}.sql")
file(REMOVE "${partial}")
file(WRITE "${script}" "
CREATE TABLE t_code_district (
  CODE_DISTRICT TEXT PRIMARY KEY,
  NAME_DISTRICT TEXT NOT NULL,
  LEV_DISTRICT INTEGER NOT NULL,
  CODE_PARENT TEXT
);
CREATE TABLE t_code_school (
  CODE_SCHOOL TEXT PRIMARY KEY,
  NAME_SCHOOL TEXT NOT NULL,
  CODE_DISTRICT TEXT NOT NULL,
  LOGOSRC TEXT
);
.import --csv --skip 1 '${DATA_DIR}/districts.csv' t_code_district
.import --csv --skip 1 '${DATA_DIR}/schools.csv' t_code_school
CREATE INDEX idx_school_district ON t_code_school (CODE_DISTRICT);
UPDATE t_code_district SET CODE_PARENT = NULL WHERE CODE_PARENT = '';
")
execute_process(
  COMMAND "${SQLITE3}" -bail "${partial}" ".read '${script}'"
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
file(REMOVE "${script}")
if(NOT result EQUAL 0)
  file(REMOVE "${partial}")
  message(FATAL_ERROR "make-citys-db: sqlite3 failed: ${errors}")
endif()
file(RENAME "${partial}" "${OUTPUT}")
