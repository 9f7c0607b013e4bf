# Install step that writes the menu entries. It runs at install time, not at configure time,
# because an entry's Exec= and Path= must be absolute paths under the prefix in effect then:
# /usr/local for a plain `cmake --install`, /usr inside the Debian package, or whatever
# --prefix names. The program opens "WMM.COF" by that relative name, so each entry starts it
# in the folder that holds the model it is for. Exec= names the program by its full path, so
# an entry works when the prefix's bin folder is not on PATH.
#
# Set by the install(CODE) line just before this script:
#   DECLIMAP_DESKTOP_ENTRIES  triples: template (with @DECLIMAP_DESKTOP_EXEC@ and
#                             @DECLIMAP_DESKTOP_PATH@ in it), installed file name, and the
#                             entry's folder relative to the program's data folder
#   DECLIMAP_DESKTOP_WORKDIR  a folder in the build tree for the filled-in entries
#   DECLIMAP_BINDIR           the program's folder, relative to the prefix or absolute
#   DECLIMAP_DATADIR          the data root, relative to the prefix or absolute

# absolute_install_dir(DIR OUT): DIR under the prefix in effect, normalised, no trailing /.
function(absolute_install_dir dir out)
  if(NOT IS_ABSOLUTE "${dir}")
    get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    set(dir "${prefix}/${dir}")
  endif()
  cmake_path(SET dir NORMALIZE "${dir}")
  string(REGEX REPLACE "/+$" "" dir "${dir}")
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# desktop_string(VALUE OUT): VALUE as a desktop-entry string, whose backslashes are escaped.
# An entry has no way to hold a line break in a path.
function(desktop_string value out)
  if(value MATCHES "[\n\r]")
    message(FATAL_ERROR "a menu entry cannot hold a path with a line break: ${value}")
  endif()
  string(REPLACE "\\" "\\\\" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# desktop_exec_argument(PATH OUT): PATH as one argument of Exec=. Exec has quoting of its own,
# under the string escapes: an argument with a reserved character goes in double quotes,
# inside which \ " ` and $ take a backslash; a literal % is written %% in or out of quotes.
function(desktop_exec_argument path out)
  string(REPLACE "%" "%%" argument "${path}")
  string(FIND "${argument}" "\\" backslash)
  if(NOT backslash EQUAL -1 OR argument MATCHES "[ \t\"'><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" argument "${argument}")
    string(REPLACE "\"" "\\\"" argument "${argument}")
    string(REPLACE "`" "\\`" argument "${argument}")
    string(REPLACE "$" "\\$" argument "${argument}")
    set(argument "\"${argument}\"")
  endif()
  desktop_string("${argument}" argument)
  set(${out} "${argument}" PARENT_SCOPE)
endfunction()

absolute_install_dir("${DECLIMAP_BINDIR}" bindir)
absolute_install_dir("${DECLIMAP_DATADIR}" datadir)
desktop_exec_argument("${bindir}/declimap" DECLIMAP_DESKTOP_EXEC)

# One set of filled-in entries per install prefix: a package build (/usr) and a plain install
# (/usr/local) may run at the same time on one build tree and must not write the same file.
string(MD5 key "${bindir}|${datadir}")

set(entries ${DECLIMAP_DESKTOP_ENTRIES})
while(entries)
  list(POP_FRONT entries template file_name folder)
  absolute_install_dir("${datadir}/declimap/${folder}" work_dir)
  desktop_string("${work_dir}" DECLIMAP_DESKTOP_PATH)
  set(entry "${DECLIMAP_DESKTOP_WORKDIR}/${key}/${file_name}")
  configure_file("${template}" "${entry}" @ONLY NO_SOURCE_PERMISSIONS)
  # file(INSTALL) rather than a plain copy: it honours DESTDIR, prints the usual
  # "-- Installing:" line and records the file in install_manifest.txt.
  file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
       FILES "${entry}")
endwhile()
