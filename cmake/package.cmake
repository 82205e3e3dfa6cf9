# The Linux program as a Debian package, built by CPack (scripts/package):
# the stripped hack in XScreenSaver's hack folder, its description for the
# settings dialog, a manual page in section 6, a screen-saver desktop entry as
# the other hacks ship, and the copyright and changelog files.
include(GNUInstallDirs)

find_program(GZIP_PROGRAM gzip REQUIRED)
set(MIRROWEN2_PACKAGE_FILES "${CMAKE_BINARY_DIR}/package")
file(MAKE_DIRECTORY "${MIRROWEN2_PACKAGE_FILES}")
configure_file(resources/linux/mirrowen2.6.in "${MIRROWEN2_PACKAGE_FILES}/mirrowen2.6" @ONLY)
configure_file(resources/linux/changelog "${MIRROWEN2_PACKAGE_FILES}/changelog" @ONLY)
configure_file(resources/linux/mirrowen2.desktop.in "${MIRROWEN2_PACKAGE_FILES}/mirrowen2.desktop" @ONLY)
# The command that adds the hack to a user's XScreenSaver list: the daemon finds
# hacks in its own folder by name, others by their whole path, which goes
# unquoted into the daemon's command line.
if(MIRROWEN2_HACK_DIR STREQUAL "/usr/libexec/xscreensaver")
  set(MIRROWEN2_HACK_COMMAND "mirrowen2 --root")
elseif(MIRROWEN2_HACK_DIR MATCHES "^/[A-Za-z0-9/._+-]*$")
  set(MIRROWEN2_HACK_COMMAND "${MIRROWEN2_HACK_DIR}/mirrowen2 --root")
else()
  message(FATAL_ERROR "MIRROWEN2_HACK_DIR must be an absolute path of letters, digits and /._+-")
endif()
configure_file(resources/linux/mirrowen2-add-to-xscreensaver.in
               "${MIRROWEN2_PACKAGE_FILES}/mirrowen2-add-to-xscreensaver" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
configure_file(resources/linux/mirrowen2-add-to-xscreensaver.1.in
               "${MIRROWEN2_PACKAGE_FILES}/mirrowen2-add-to-xscreensaver.1" @ONLY)
# Compressed without a name or a time in the header, so the package is the same each build.
foreach(page mirrowen2.6 mirrowen2-add-to-xscreensaver.1 changelog)
  add_custom_command(OUTPUT "${MIRROWEN2_PACKAGE_FILES}/${page}.gz"
    COMMAND "${GZIP_PROGRAM}" -9nfk "${MIRROWEN2_PACKAGE_FILES}/${page}"
    DEPENDS "${MIRROWEN2_PACKAGE_FILES}/${page}")
  list(APPEND MIRROWEN2_COMPRESSED "${MIRROWEN2_PACKAGE_FILES}/${page}.gz")
endforeach()
add_custom_target(mirrowen2_package_files ALL DEPENDS ${MIRROWEN2_COMPRESSED})

# A stripped install (CPack's) also drops the sections Debian's dh_strip drops.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}${MIRROWEN2_HACK_DIR}/mirrowen2\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(FILES "${MIRROWEN2_PACKAGE_FILES}/mirrowen2.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(PROGRAMS "${MIRROWEN2_PACKAGE_FILES}/mirrowen2-add-to-xscreensaver" DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${MIRROWEN2_PACKAGE_FILES}/mirrowen2-add-to-xscreensaver.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${MIRROWEN2_PACKAGE_FILES}/mirrowen2.desktop" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications/screensavers")
install(FILES resources/linux/copyright "${MIRROWEN2_PACKAGE_FILES}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/mirrowen2")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirrowen2)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tolvane")
set(CPACK_PACKAGE_CONTACT "Tolvane <mirrowen@tolvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "kaleidoscopic line-art screen saver for XScreenSaver")
set(CPACK_PACKAGE_DESCRIPTION
    "Mirrowen2 fills the screen with kaleidoscopic line art: a wandering segment,
curve, polygon, spiral or spirograph, repeated by rotation, mirrors and
mirrored tiles, in colours from a random palette of smooth ramps that cycle
as the picture grows. It runs as an XScreenSaver hack, in a window, full
screen, or draws pictures without a display.
.
XScreenSaver lists only the hacks named in ~/.xscreensaver: after
installing, each user runs mirrowen2-add-to-xscreensaver once, which adds
Mirrowen2 to that list (keeping the rest), then picks it in
xscreensaver-settings.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The command that adds the hack to a user's list is a Python script.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3")
set(CPACK_DEBIAN_PACKAGE_ENHANCES xscreensaver)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tolvane.example/")
include(CPack)
