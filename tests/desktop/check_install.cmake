cmake_minimum_required(VERSION 3.25)

# Installs the "desktop" component into an empty prefix and checks that what a
# desktop looks up by name is there: every launcher's icon in the hicolor theme
# (the program icon also as PNG in each size, really of that size), the
# launcher the metainfo names, the MIME type's icon; then lets appstreamcli
# check the installed tree as a whole.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component desktop --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}${err}")
endif()

set(share "${PREFIX}/share")
set(apps "${share}/icons/hicolor")
set(failures "")
macro(fail text)
  string(APPEND failures "${text}\n")
endmacro()

function(icon_name_of file out)
  file(STRINGS "${file}" lines REGEX "^Icon=")
  string(REPLACE "Icon=" "" name "${lines}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# Launchers and their icons.
file(GLOB entries "${share}/applications/*.desktop")
list(LENGTH entries count)
if(NOT count EQUAL 2)
  fail("expected 2 launchers in share/applications, found: ${entries}")
endif()
foreach(entry IN LISTS entries)
  icon_name_of("${entry}" icon)
  if(icon STREQUAL "" OR NOT EXISTS "${apps}/scalable/apps/${icon}.svg")
    fail("${entry}: icon \"${icon}\" is not in hicolor/scalable/apps")
  endif()
endforeach()
if(NOT EXISTS "${apps}/scalable/apps/io.github.pagewright.PagewrightTray.svg")
  fail("the tray icon is not in hicolor/scalable/apps")
endif()

# The program icon in every fixed size.
foreach(size 16 24 32 48 64 128 256)
  set(png "${apps}/${size}x${size}/apps/io.github.pagewright.Pagewright.png")
  if(NOT EXISTS "${png}")
    fail("missing ${png}")
    continue()
  endif()
  file(READ "${png}" ihdr OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${ihdr}" 0 8 w)
  string(SUBSTRING "${ihdr}" 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL size OR NOT h EQUAL size)
    fail("${png} is ${w}x${h}; run scripts/render-desktop-icons.sh")
  endif()
endforeach()

# The metainfo: named after its id, and its launcher is installed.
set(metainfo "${share}/metainfo/io.github.pagewright.Pagewright.metainfo.xml")
if(NOT EXISTS "${metainfo}")
  fail("missing ${metainfo}")
else()
  file(READ "${metainfo}" text)
  if(NOT text MATCHES "<launchable type=\"desktop-id\">([^<]+)</launchable>")
    fail("the metainfo names no launcher")
  elseif(NOT EXISTS "${share}/applications/${CMAKE_MATCH_1}")
    fail("the metainfo's launcher ${CMAKE_MATCH_1} is not installed")
  endif()
endif()

# The MIME type's icon.
file(READ "${share}/mime/packages/io.github.pagewright.Pagewright-mime.xml" mime)
if(NOT mime MATCHES "<icon name=\"([^\"]+)\"")
  fail("the project file type names no icon")
elseif(NOT EXISTS "${apps}/scalable/apps/${CMAKE_MATCH_1}.svg")
  fail("the project file type's icon ${CMAKE_MATCH_1} is not in hicolor/scalable/apps")
endif()

execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("appstreamcli validate-tree:\n${out}${err}")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
