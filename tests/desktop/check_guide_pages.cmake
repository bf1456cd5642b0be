cmake_minimum_required(VERSION 3.25)

# The program's own pages in share/guide: the main window opens them with fixed
# anchors and reads commands from their "pagewright:" links, and the pages must
# not load or lead to anything outside their folder (they are shown in the
# program's browser pane, offline). Checks:
# - the four pages exist, with the anchors and the element the program uses;
# - every link or source is an anchor of an existing page of the folder, or a
#   command the program understands;
# - no id is given twice in a page (a link would land on the first);
# - the style sheet imports nothing and loads no url().
# Each page also in German ("_de"), named by the German texts of the page paths.
set(pages Welcome.html SeoGuide.html Empty.html MonitoringOff.html
          Welcome_de.html SeoGuide_de.html Empty_de.html MonitoringOff_de.html)
set(commands "pagewright:enable-monitoring")
set(failures "")
macro(fail text)
  string(APPEND failures "${text}\n")
endmacro()

# attributes_of(<page> <names regex> <out>): the attributes of the page's tags
# (not of markup shown as text, which is written with "&lt;") with those names.
function(attributes_of page names out)
  file(READ "${GUIDE_DIR}/${page}" text)
  string(REPLACE ";" "," text "${text}")
  string(REGEX MATCHALL "<[A-Za-z][^>]*>" tags "${text}")
  set(found "")
  foreach(tag IN LISTS tags)
    string(REGEX MATCHALL "[ \t\r\n](${names})=\"[^\"]*\"" attrs "${tag}")
    list(APPEND found ${attrs})
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# ids_of(<page> <out>): the id and name attributes of a page of the folder.
function(ids_of page out)
  attributes_of(${page} "id|name" attrs)
  set(ids "")
  foreach(attr IN LISTS attrs)
    string(REGEX REPLACE "^[ \t\r\n](id|name)=\"([^\"]*)\"$" "\\2" id "${attr}")
    list(APPEND ids "${id}")
  endforeach()
  set(${out} "${ids}" PARENT_SCOPE)
endfunction()

function(expect_ids page)
  ids_of(${page} ids)
  foreach(id IN LISTS ARGN)
    if(NOT id IN_LIST ids)
      set(failures "${failures}${page} has no element with id \"${id}\"\n" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

foreach(page IN LISTS pages)
  if(NOT EXISTS "${GUIDE_DIR}/${page}")
    message(FATAL_ERROR "missing ${GUIDE_DIR}/${page}")
  endif()
endforeach()

# What the main window relies on.
foreach(language "" "_de")
  expect_ids(Welcome${language}.html recentprojects)
  expect_ids(SeoGuide${language}.html Select_the_web_page Choose_keywords competitors)
  file(READ "${GUIDE_DIR}/MonitoringOff${language}.html" text)
  if(NOT text MATCHES "href=\"pagewright:enable-monitoring\"")
    fail("MonitoringOff${language}.html has no link to pagewright:enable-monitoring")
  endif()
endforeach()

file(GLOB all_pages RELATIVE "${GUIDE_DIR}" "${GUIDE_DIR}/*.html")
foreach(page IN LISTS all_pages)
  ids_of(${page} ids)
  set(seen "")
  foreach(id IN LISTS ids)
    if(id IN_LIST seen)
      fail("${page}: id \"${id}\" is given twice")
    endif()
    list(APPEND seen "${id}")
  endforeach()

  attributes_of(${page} "href|src|srcset|action|poster|data|xlink:href" refs)
  foreach(ref IN LISTS refs)
    string(REGEX REPLACE "^[ \t\r\n][a-z:]+=\"([^\"]*)\"$" "\\1" target "${ref}")
    if(target IN_LIST commands)
      continue()
    endif()
    if(target MATCHES "^[A-Za-z][A-Za-z0-9+.-]*:" OR target MATCHES "^/" OR target MATCHES "\\.\\.")
      fail("${page}: \"${target}\" leads outside the folder or is not a command the program knows")
      continue()
    endif()
    set(file "${page}")
    set(fragment "")
    if(target MATCHES "^([^#]*)#(.*)$")
      if(NOT CMAKE_MATCH_1 STREQUAL "")
        set(file "${CMAKE_MATCH_1}")
      endif()
      set(fragment "${CMAKE_MATCH_2}")
    elseif(NOT target STREQUAL "")
      set(file "${target}")
    endif()
    if(NOT EXISTS "${GUIDE_DIR}/${file}" OR IS_DIRECTORY "${GUIDE_DIR}/${file}")
      fail("${page}: \"${target}\" names a file that is not in the folder")
    elseif(NOT fragment STREQUAL "")
      ids_of("${file}" target_ids)
      if(NOT fragment IN_LIST target_ids)
        fail("${page}: \"${target}\" names an anchor that ${file} does not have")
      endif()
    endif()
  endforeach()
endforeach()

file(GLOB sheets "${GUIDE_DIR}/*.css")
foreach(sheet IN LISTS sheets)
  file(READ "${sheet}" text)
  if(text MATCHES "@import|url\\(")
    fail("${sheet}: loads another file (@import or url())")
  endif()
endforeach()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
