# Builds the two Allegro datafiles from the text sources in fonts/ and icons/:
# ZUX.dat (the toolkit's font "_font_standard" and its named icons) and
# Gimbly3D.dat (the program's text font as object 0). gimbly-datagen turns each
# source into a BMP, Allegro's own dat tool grabs them. No display is needed.
find_program(ALLEGRO_DAT dat REQUIRED)

set(DATAFILE_WORK ${CMAKE_CURRENT_BINARY_DIR}/datafiles)
set(DATAGEN $<TARGET_FILE:gimbly-datagen>)
set(ICON_LEGEND ${CMAKE_CURRENT_SOURCE_DIR}/icons/palette.txt)
# Every dat call keeps insertion order (-n0), drops grabber notes such as the
# source path and date (-s1) so builds are reproducible, and compresses each
# object (-c1).
set(DAT ${ALLEGRO_DAT} -n0 -s1 -c1)

# Icon names in datafile order; all are 32x32 except the toolbar separator.
set(ZUX_ICONS character eyes ears nose mouth eyebrows moustache feet hat refresh exit
  seperator up down yes ngame multiplayer question server connect back cancel warning)
# The editor's saved-figure buttons and the load list.
list(APPEND ZUX_ICONS save load surprise undo redo delete)
set(ICON_SIZE_seperator 6 32)
# The editor's Screenshot and Export Figure buttons.
list(APPEND ZUX_ICONS camera export)
# The main menu's Options item.
list(APPEND ZUX_ICONS options)

# font_sheet(<name> <source> [extra datagen options]) -> ${DATAFILE_WORK}/<name>.bmp
function(font_sheet name source)
  add_custom_command(OUTPUT ${DATAFILE_WORK}/${name}.bmp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DATAFILE_WORK}
    COMMAND ${DATAGEN} font ${ARGN} ${source} ${DATAFILE_WORK}/${name}.bmp
    DEPENDS gimbly-datagen ${source}
    COMMENT "Drawing font sheet ${name}.bmp" VERBATIM)
endfunction()

font_sheet(standard ${CMAKE_CURRENT_SOURCE_DIR}/fonts/standard.txt)
font_sheet(program ${CMAKE_CURRENT_SOURCE_DIR}/fonts/standard.txt --bold)

set(ZUX_COMMANDS
  COMMAND ${CMAKE_COMMAND} -E remove -f ${DATAFILE_WORK}/ZUX.dat
  COMMAND ${DAT} -a -t FONT ${DATAFILE_WORK}/ZUX.dat ${DATAFILE_WORK}/standard.bmp
  COMMAND ${DAT} ${DATAFILE_WORK}/ZUX.dat STANDARD_BMP NAME=_font_standard)
set(ZUX_INPUTS ${DATAFILE_WORK}/standard.bmp)
foreach(icon ${ZUX_ICONS})
  set(size 32 32)
  if(DEFINED ICON_SIZE_${icon})
    set(size ${ICON_SIZE_${icon}})
  endif()
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/icons/${icon}.txt)
  set(bmp ${DATAFILE_WORK}/icon_${icon}.bmp)
  add_custom_command(OUTPUT ${bmp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DATAFILE_WORK}
    COMMAND ${DATAGEN} icon ${ICON_LEGEND} ${source} ${size} ${bmp}
    DEPENDS gimbly-datagen ${ICON_LEGEND} ${source}
    COMMENT "Drawing icon ${icon}" VERBATIM)
  # dat names an inserted file after it ("icon_up.bmp" -> ICON_UP_BMP); the
  # toolkit looks icons up by the NAME property, so rename right away.
  string(TOUPPER "ICON_${icon}_BMP" grabbed)
  list(APPEND ZUX_COMMANDS
    COMMAND ${DAT} -bpp 24 -a -t BMP ${DATAFILE_WORK}/ZUX.dat ${bmp}
    COMMAND ${DAT} ${DATAFILE_WORK}/ZUX.dat ${grabbed} NAME=${icon})
  list(APPEND ZUX_INPUTS ${bmp})
endforeach()

# Each datafile is assembled in the work folder and copied into dist only when
# complete, so a failed step never leaves a half-written datafile behind.
add_custom_command(OUTPUT ${GIMBLY_DIST}/ZUX.dat
  ${ZUX_COMMANDS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GIMBLY_DIST}
  COMMAND ${CMAKE_COMMAND} -E copy ${DATAFILE_WORK}/ZUX.dat ${GIMBLY_DIST}/ZUX.dat
  DEPENDS ${ZUX_INPUTS}
  COMMENT "Grabbing ZUX.dat" VERBATIM)

add_custom_command(OUTPUT ${GIMBLY_DIST}/Gimbly3D.dat
  COMMAND ${CMAKE_COMMAND} -E remove -f ${DATAFILE_WORK}/Gimbly3D.dat
  COMMAND ${DAT} -a -t FONT ${DATAFILE_WORK}/Gimbly3D.dat ${DATAFILE_WORK}/program.bmp
  COMMAND ${DAT} ${DATAFILE_WORK}/Gimbly3D.dat PROGRAM_BMP NAME=font
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GIMBLY_DIST}
  COMMAND ${CMAKE_COMMAND} -E copy ${DATAFILE_WORK}/Gimbly3D.dat ${GIMBLY_DIST}/Gimbly3D.dat
  DEPENDS ${DATAFILE_WORK}/program.bmp
  COMMENT "Grabbing Gimbly3D.dat" VERBATIM)

add_custom_target(datafiles DEPENDS ${GIMBLY_DIST}/ZUX.dat ${GIMBLY_DIST}/Gimbly3D.dat)
