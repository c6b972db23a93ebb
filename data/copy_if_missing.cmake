# cmake -DSRC=file -DDST=file -P copy_if_missing.cmake
if(NOT EXISTS "${DST}")
  get_filename_component(dir "${DST}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  configure_file("${SRC}" "${DST}" COPYONLY)
  message(STATUS "Copied ${SRC} to ${DST}")
endif()
