cmake_minimum_required(VERSION 3.25)

# The newest release in the metainfo (the first <release>) is the project's version:
# software centres show it, so bumping the version needs a release entry.
file(READ "${METAINFO}" text)
if(NOT text MATCHES "<release[^>]* version=\"([^\"]+)\"")
  message(FATAL_ERROR "${METAINFO} has no <release version=...>")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "The newest release in ${METAINFO} is ${CMAKE_MATCH_1}; the project is ${VERSION}. "
                      "Add a <release version=\"${VERSION}\" date=\"YYYY-MM-DD\"> entry at the top of <releases>.")
endif()
