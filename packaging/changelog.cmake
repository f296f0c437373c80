# SPDX-License-Identifier: GPL-3.0-or-later
#
# Writes the package's changelog.gz from the release notes of the metainfo,
# so the notes are written once. Run at build time:
#   cmake -DMETAINFO=<configured metainfo> -DPACKAGE=<package name>
#         -DMAINTAINER="Name <address>" -DOUTPUT=<changelog.gz> -P changelog.cmake
#
# Each release of the metainfo becomes one entry in the Debian changelog
# format, newest first, one bullet for each <li> of its notes. The entry's
# time is the start of its release day in UTC, its weekday worked out here,
# since lintian checks it. The file is compressed as dh_installchangelogs
# does it (gzip -9n: the best compression, no name and no time in it), so
# the same notes always make the same bytes.

cmake_minimum_required(VERSION 3.25)

foreach(required METAINFO PACKAGE MAINTAINER OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "changelog.cmake: ${required} is not given")
  endif()
endforeach()

file(READ "${METAINFO}" metainfo)
# CMake's lists are split at semicolons; the notes' own stand in for one
# character that XML text cannot hold until the changelog is written.
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" metainfo "${metainfo}")

function(xml_text raw out)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${raw}")
  string(STRIP "${text}" text)
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  # The ampersand last, so that "&amp;lt;" stays the text "&lt;".
  string(REPLACE "&amp;" "&" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One bullet, wrapped at 78 columns: "  * " on its first line, four spaces on
# the others.
function(bullet text out)
  string(REPLACE " " ";" words "${text}")
  set(lines "")
  set(line "  *")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(length GREATER 78 AND NOT line STREQUAL "  *" AND NOT line STREQUAL "   ")
      string(APPEND lines "${line}\n")
      set(line "   ")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  set(${out} "${lines}${line}\n" PARENT_SCOPE)
endfunction()

# "Sun, 20 Dec 2026 00:00:00 +0000" for "2026-12-20"; the weekday by
# Sakamoto's method.
function(changelog_date date out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "changelog.cmake: the release date '${date}' is not YYYY-MM-DD")
  endif()
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  list(GET months ${index} month_name)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  list(GET weekdays ${weekday} weekday_name)
  set(${out} "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${CMAKE_MATCH_1} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

set(changelog "")
set(rest "${metainfo}")
while(TRUE)
  string(FIND "${rest}" "<release " start)
  if(start EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(FIND "${rest}" "</release>" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "changelog.cmake: a release of ${METAINFO} has no notes (no </release>)")
  endif()
  string(SUBSTRING "${rest}" 0 ${end} release)
  math(EXPR end "${end} + 10")
  string(SUBSTRING "${rest}" ${end} -1 rest)

  if(NOT release MATCHES "^<release version=\"([^\"]+)\" date=\"([^\"]+)\">")
    message(FATAL_ERROR "changelog.cmake: a release of ${METAINFO} does not open with version and date")
  endif()
  set(version "${CMAKE_MATCH_1}")
  changelog_date("${CMAKE_MATCH_2}" date)
  # Notes are plain text, one item each; markup inside an item would be lost.
  string(REGEX MATCHALL "<li>[^<]*</li>" items "${release}")
  string(REGEX MATCHALL "<li>" opened "${release}")
  list(LENGTH items plain_items)
  list(LENGTH opened all_items)
  if(plain_items EQUAL 0 OR NOT plain_items EQUAL all_items)
    message(FATAL_ERROR "changelog.cmake: release ${version} of ${METAINFO} needs its notes as <li> items of plain text")
  endif()

  if(NOT changelog STREQUAL "")
    string(APPEND changelog "\n")
  endif()
  string(APPEND changelog "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
  foreach(item IN LISTS items)
    string(REGEX REPLACE "^<li>(.*)</li>$" "\\1" item "${item}")
    xml_text("${item}" item)
    bullet("${item}" lines)
    string(APPEND changelog "${lines}")
  endforeach()
  string(APPEND changelog "\n -- ${MAINTAINER}  ${date}\n")
endwhile()
if(changelog STREQUAL "")
  message(FATAL_ERROR "changelog.cmake: ${METAINFO} names no release")
endif()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
string(REPLACE "${semicolon}" ";" changelog "${changelog}")
file(WRITE "${plain}" "${changelog}")
execute_process(COMMAND gzip -9nf "${plain}" WORKING_DIRECTORY "${output_dir}" COMMAND_ERROR_IS_FATAL ANY)
