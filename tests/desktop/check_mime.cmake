cmake_minimum_required(VERSION 3.25)

# Builds a MIME database from our package file alone, the way the desktop does
# after installing, and checks that "*.pgwr" files get the project type and
# that update-mime-database had nothing to complain about.
# DATA_DIR stands for a data directory such as ~/.local/share; it is made the
# only one searched, so that the tool does not note it is missing from the path.
set(WORK_DIR "${DATA_DIR}/mime")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/packages")
file(COPY "${MIME_XML}" DESTINATION "${WORK_DIR}/packages")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_HOME=${DATA_DIR}" "XDG_DATA_DIRS=${DATA_DIR}"
                        "${UPDATE_MIME_DATABASE}" "${WORK_DIR}"
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "update-mime-database failed (${rc}):\n${out}${err}")
endif()

function(expect_line file line)
  file(STRINGS "${WORK_DIR}/${file}" lines)
  list(FIND lines "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} lacks \"${line}\":\n${lines}")
  endif()
endfunction()
expect_line(globs2 "50:application/x-pagewright-project:*.pgwr")
expect_line(subclasses "application/x-pagewright-project text/plain")
expect_line(icons "application/x-pagewright-project:io.github.pagewright.Pagewright")
