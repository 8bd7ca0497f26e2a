# Run by `cmake --install` (see Install.cmake): the desktop entry starts the program by its full
# path under the prefix given at install time, so a prefix whose bin folder is not on PATH (a home's
# ~/.local, /opt/...) still starts from the application menu.
#
# In: CAMPUS_DESKTOP_TEMPLATE (the entry with @CAMPUS_DESKTOP_EXEC@), CAMPUS_DESKTOP_STAGING (a
# folder of the build to configure it in), CAMPUS_DESKTOP_FILE (its installed name),
# CAMPUS_DESKTOP_BINDIR and CAMPUS_DESKTOP_DATADIR (relative to the prefix, or absolute).

set(_bindir "${CAMPUS_DESKTOP_BINDIR}")
if(NOT IS_ABSOLUTE "${_bindir}")
  set(_bindir "${CMAKE_INSTALL_PREFIX}/${_bindir}")
endif()
cmake_path(NORMAL_PATH _bindir)
set(_program "${_bindir}/campus")

# The Exec key's quoting: a path with a reserved character goes in double quotes, with ", `, $ and
# \ escaped by a backslash; the key's value then escapes each backslash once more; a literal % is
# written %%.
set(_exec "${_program}")
if(_exec MATCHES "[^A-Za-z0-9_./+,:=@-]")
  string(REPLACE "\\" "\\\\" _exec "${_exec}")
  string(REPLACE "\"" "\\\"" _exec "${_exec}")
  string(REPLACE "`" "\\`" _exec "${_exec}")
  string(REPLACE "$" "\\$" _exec "${_exec}")
  set(_exec "\"${_exec}\"")
  string(REPLACE "\\" "\\\\" _exec "${_exec}")
endif()
string(REPLACE "%" "%%" _exec "${_exec}")

# Each install configures the entry in a folder of its own: installs into two prefixes may run at
# once from one build (the install tests do), and a shared staging file would hand one of them the
# other's Exec line.
string(MD5 _prefix_tag "${CMAKE_INSTALL_PREFIX}")
string(RANDOM LENGTH 12 _run_tag)
set(_staging "${CAMPUS_DESKTOP_STAGING}/${_prefix_tag}-${_run_tag}")
set(CAMPUS_DESKTOP_EXEC "${_exec}")
configure_file("${CAMPUS_DESKTOP_TEMPLATE}" "${_staging}/${CAMPUS_DESKTOP_FILE}" @ONLY)

set(_datadir "${CAMPUS_DESKTOP_DATADIR}")
if(NOT IS_ABSOLUTE "${_datadir}")
  set(_datadir "${CMAKE_INSTALL_PREFIX}/${_datadir}")
endif()
file(INSTALL DESTINATION "${_datadir}/applications" TYPE FILE
     FILES "${_staging}/${CAMPUS_DESKTOP_FILE}")
file(REMOVE_RECURSE "${_staging}")
