# make install / make deb: the program and its tool in bin/, the runnable
# tree's data in share/gimbly3d/, and what the desktop needs to show it (the
# desktop entry, icons drawn by gimbly-icon, the AppStream file, the man page).
# `installable` builds all of it; `dist` alone stays enough for make run.
set(GIMBLY_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(GIMBLY_STAGED ${CMAKE_BINARY_DIR}/packaging)
set(GIMBLY_ICON_SIZES 48 128 256)

set(staged_files)
foreach(size ${GIMBLY_ICON_SIZES})
  set(icon ${GIMBLY_STAGED}/icons/${size}/gimbly3d.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GIMBLY_STAGED}/icons/${size}
    COMMAND gimbly-icon ${size} ${icon}
    DEPENDS gimbly-icon
    COMMENT "Drawing the ${size} pixel icon" VERBATIM)
  list(APPEND staged_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian wants man pages compressed, without a time stamp in the gzip header.
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${GIMBLY_STAGED}/gimbly3d.6.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GIMBLY_STAGED}
  COMMAND sh -c "${GZIP} -9n -c ${GIMBLY_PACKAGING}/gimbly3d.6 > ${GIMBLY_STAGED}/gimbly3d.6.gz"
  DEPENDS ${GIMBLY_PACKAGING}/gimbly3d.6
  COMMENT "Compressing the man page" VERBATIM)
list(APPEND staged_files ${GIMBLY_STAGED}/gimbly3d.6.gz)

add_custom_target(installable ALL DEPENDS dist ${staged_files})

install(TARGETS gimbly3d gimbly3d-modelinfo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${GIMBLY_DIST}/Gimbly3D.dat ${GIMBLY_DIST}/ZUX.dat ${CMAKE_SOURCE_DIR}/content/Gimbly3D.txt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/gimbly3d)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/data DESTINATION ${CMAKE_INSTALL_DATADIR}/gimbly3d
  PATTERN .keep EXCLUDE)
install(FILES ${GIMBLY_PACKAGING}/gimbly3d.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GIMBLY_PACKAGING}/io.github.gimbly3d.gimbly3d.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${GIMBLY_STAGED}/gimbly3d.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
