# cmake -DSOURCE=FILE -DDESTINATION=FOLDER -P copy_if_present.cmake
# Copies FILE into FOLDER when FILE exists (and differs); says nothing otherwise.
if(EXISTS "${SOURCE}")
  file(MAKE_DIRECTORY "${DESTINATION}")
  file(COPY "${SOURCE}" DESTINATION "${DESTINATION}")
endif()
