# Installing Stridon 2 as a desktop program (cmake --install), and its Debian package
# (cpack, scripts/package). The package puts everything below /usr.
include(GNUInstallDirs)

# The desktop's name for the program: its desktop file and AppStream metainfo, in the
# reverse form of the home page's address.
set(STRIDON_APP_ID com.example.Stridon2)
set(STRIDON_HOME_PAGE https://stridon2.example.com/)
set(packaging ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS stridon2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The updater as a file of its own. Nothing runs this copy: at exit the program writes out
# and starts the updater it carries inside itself, which is always the running build's
# (this copy would stay the first build's once an update has replaced the program), and
# a program the package manager installed hands nothing over at all.
install(TARGETS stridon2-updater RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/stridon2)
install(FILES ${CMAKE_SOURCE_DIR}/resources/${STRIDON_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/stridon2-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME stridon2.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/stridon2.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# udev reads its rules from /usr/lib/udev/rules.d (lib/, whatever the library folder).
install(FILES ${CMAKE_SOURCE_DIR}/resources/70-stridon2-q7.rules DESTINATION lib/udev/rules.d)

# The metainfo shows the pictures of docs/, published on the home page under the same
# names ("main-window.png" is the first, with the caption "Main window").
file(GLOB screenshots RELATIVE ${CMAKE_SOURCE_DIR}/docs CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/docs/*.png)
list(SORT screenshots)
list(REMOVE_ITEM screenshots main-window.png)
list(PREPEND screenshots main-window.png)
set(STRIDON_SCREENSHOTS "")
set(kind " type=\"default\"")
foreach(picture IN LISTS screenshots)
  get_filename_component(caption ${picture} NAME_WE)
  string(REPLACE "-" " " caption "${caption}")
  string(SUBSTRING "${caption}" 0 1 first)
  string(SUBSTRING "${caption}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  string(APPEND STRIDON_SCREENSHOTS
    "    <screenshot${kind}>\n"
    "      <caption>${first}${rest}</caption>\n"
    "      <image>${STRIDON_HOME_PAGE}screenshots/${picture}</image>\n"
    "    </screenshot>\n")
  set(kind "")
endforeach()
string(STRIP "${STRIDON_SCREENSHOTS}" STRIDON_SCREENSHOTS)
string(PREPEND STRIDON_SCREENSHOTS "    ")
# SOURCE_DATE_EPOCH, when set, makes the date that of the source.
string(TIMESTAMP STRIDON_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${CMAKE_SOURCE_DIR}/resources/${STRIDON_APP_ID}.metainfo.xml.in
  ${packaging}/${STRIDON_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packaging}/${STRIDON_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, compressed as Debian keeps them.
configure_file(${CMAKE_SOURCE_DIR}/resources/stridon2.1 ${packaging}/stridon2.1 @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${packaging}/stridon2.1.gz
  COMMAND ${GZIP} -9 -n -f -k ${packaging}/stridon2.1
  DEPENDS ${packaging}/stridon2.1
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(stridon-manual ALL DEPENDS ${packaging}/stridon2.1.gz)
install(FILES ${packaging}/stridon2.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package. It holds what was built (scripts/package builds first): packaging
# builds nothing, so that packaging in the middle of a test run never relinks the program.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stridon2)
set(CPACK_PACKAGE_VENDOR "Stridon 2")
set(CPACK_PACKAGE_CONTACT "Stridon 2 <stridon2@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion of the Q7 wrist pedometer")
# CPack puts the summary above the long description: one string (a list would bring its
# separators along), in lines short enough for a terminal.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Stridon 2 takes over the steps a Q7 wrist pedometer recorded when it is\n"
  "plugged in, keeps them in an archive of month files and shows month, week\n"
  "and day reports, totals, goals, the wearer's profile and the device's\n"
  "settings. Reports and the archive can be exported as CSV.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${STRIDON_HOME_PAGE})
# The libraries the programs link decide the dependencies. Qt's platform plugins are
# loaded at run time, and so is the update's network module, which the program carries
# inside itself; no installed file names their libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, libqt6network6 (>= ${Qt6Network_VERSION_MAJOR}.${Qt6Network_VERSION_MINOR})")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_SOURCE_DIR}/resources/debian/postinst ${CMAKE_SOURCE_DIR}/resources/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
