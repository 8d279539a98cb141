# build_info.h for the program: its version, which build it is (the git
# commit and its date, or the build date outside git) and the installed data
# folder. Rewritten on every build, touched only when it changes.
set(GIMBLY_GENERATED ${CMAKE_BINARY_DIR}/generated)
add_custom_target(build_info
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DOUT=${GIMBLY_GENERATED}/build_info.h
          -DVERSION=${PROJECT_VERSION} -DDATA_DIR=${CMAKE_INSTALL_FULL_DATADIR}/gimbly3d
          -P ${CMAKE_SOURCE_DIR}/cmake/write_build_info.cmake
  BYPRODUCTS ${GIMBLY_GENERATED}/build_info.h
  COMMENT "Noting the build" VERBATIM)
