cmake_minimum_required(VERSION 3.25)

# Writes the manual page of pagewright-cli (OUTPUT) from the program's own
# help: "pagewright-cli --help" gives the name line, the description and the
# list of commands, and each command's "--help" becomes a section of its own,
# shown as the program prints it. CLI is the built program, WORK_DIR an empty
# home folder it runs with (the help names the settings file inside the home
# folder, which the page writes as "~").

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(ENV{HOME} "${WORK_DIR}")
unset(ENV{XDG_CONFIG_HOME})
set(ENV{LC_ALL} C.UTF-8)
set(ENV{QT_QPA_PLATFORM} offscreen)

function(help_of out)
  execute_process(COMMAND "${CLI}" ${ARGN} --help
    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err TIMEOUT 30)
  if(NOT rc EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "pagewright-cli ${ARGN} --help failed (${rc}): ${err}")
  endif()
  string(REPLACE "${WORK_DIR}" "~" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text shown as printed: no filling, and every character that roff would
# read as markup escaped (a "-" stays a minus sign, so options can be copied).
function(verbatim text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  # An empty line in no-fill mode is a blank line; roff wants it as ".sp"
  # to keep the man checkers quiet.
  string(REGEX REPLACE "\n\n" "\n.sp\n" text "${text}")
  string(REGEX REPLACE "\n\n" "\n.sp\n" text "${text}")
  set(${out} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

help_of(general)
string(ASCII 31 semicolon)
string(REPLACE ";" "${semicolon}" general "${general}")

# The one-line description: the first paragraph after the usage lines.
if(NOT general MATCHES "^Usage: ([^\n]*)\n\n([^\n]+)\n")
  message(FATAL_ERROR "pagewright-cli --help does not start with \"Usage:\" and a description:\n${general}")
endif()
set(synopsis "${CMAKE_MATCH_1}")
set(summary "${CMAKE_MATCH_2}")
string(REGEX REPLACE "\\.$" "" summary "${summary}")
string(REGEX REPLACE "^pagewright-cli " "" synopsis "${synopsis}")

# The commands: the lines "  NAME  what it does" under "Commands:".
if(NOT general MATCHES "\nCommands:\n(([ ]+[^\n]+\n)+)")
  message(FATAL_ERROR "pagewright-cli --help lists no commands:\n${general}")
endif()
string(REGEX MATCHALL "\n  [a-z][a-z-]*" commands "\n${CMAKE_MATCH_1}")
string(REPLACE "\n  " "" commands "${commands}")
list(LENGTH commands command_count)
if(command_count LESS 2)
  message(FATAL_ERROR "pagewright-cli --help: too few commands found (${commands})")
endif()

string(REGEX REPLACE "^Usage: [^\n]*\n\n[^\n]+\n\n" "" description "${general}")
verbatim("${description}" description)

set(page ".\\\" Written by the build from the program's --help texts; change those, not this page.\n")
string(APPEND page ".TH PAGEWRIGHT\\-CLI 1 \"\" \"Pagewright ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\npagewright\\-cli \\- ${summary}\n")
string(REPLACE "-" "\\-" synopsis_roff "${synopsis}")
string(APPEND page ".SH SYNOPSIS\n.B pagewright\\-cli\n${synopsis_roff}\n")
string(APPEND page ".SH DESCRIPTION\n${description}")
string(APPEND page ".SH COMMANDS\n")
foreach(command IN LISTS commands)
  help_of(text ${command})
  string(REPLACE ";" "${semicolon}" text "${text}")
  verbatim("${text}" text)
  string(APPEND page ".SS ${command}\n${text}")
endforeach()
string(APPEND page ".SH FILES\n.TP\n.I ~/.config/Tallowby/Pagewright.conf\n"
  "the stored settings, shared with the window and the tray monitor\n")
string(APPEND page ".SH SEE ALSO\n.BR pagewright (1),\n.BR pagewrighttray (1)\n")
string(REPLACE "${semicolon}" ";" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
