# Install step that writes the menu entry. It runs at install time, not at configure time,
# because the entry's Path= must be the absolute data folder under the prefix in effect then:
# /usr/local for a plain `cmake --install`, /usr inside the Debian package, or whatever
# --prefix names. The program opens "WMM.COF" by that relative name, so the menu entry has to
# start it in the folder that holds the shipped copy.
#
# Set by the install(CODE) line just before this script:
#   DECLIMAP_DESKTOP_TEMPLATE  the entry with @DECLIMAP_DESKTOP_PATH@ in it
#   DECLIMAP_DESKTOP_WORKDIR   a folder in the build tree for the filled-in entries
#   DECLIMAP_DATADIR           the data root, relative to the prefix or absolute

if(IS_ABSOLUTE "${DECLIMAP_DATADIR}")
  set(datadir "${DECLIMAP_DATADIR}")
else()
  get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  set(datadir "${prefix}/${DECLIMAP_DATADIR}")
endif()
cmake_path(SET datadir NORMALIZE "${datadir}")
string(REGEX REPLACE "/+$" "" datadir "${datadir}")

# A string value in a desktop entry escapes its backslashes.
string(REPLACE "\\" "\\\\" DECLIMAP_DESKTOP_PATH "${datadir}/declimap")

# One filled-in entry per data folder: a package build (/usr) and a plain install (/usr/local)
# may run at the same time on one build tree and must not write the same file.
string(MD5 key "${DECLIMAP_DESKTOP_PATH}")
set(entry "${DECLIMAP_DESKTOP_WORKDIR}/${key}/declimap.desktop")
configure_file("${DECLIMAP_DESKTOP_TEMPLATE}" "${entry}" @ONLY NO_SOURCE_PERMISSIONS)

# file(INSTALL) rather than a plain copy: it honours DESTDIR, prints the usual
# "-- Installing:" line and records the file in install_manifest.txt.
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${entry}")
