# A dump must only look. Run with cmake -P and:
#   TOOL      the brimvale-save program
#   LEGACY    a folder of legacy files to migrate from (the good data folder is made by the tool itself)
#   WORK      a scratch folder of this case
#   DAMAGE    none | cut | cut_unmigrated | edit | text | folder: what to do to FILE before the dump
#             (cut_unmigrated also takes "migrateDone" away, so a start would read FILE again)
#   FILE      the file of the data folder to damage
#   EXPECT    the reason the dump must give for FILE (a regular expression); for DAMAGE none and a legacy
#             FILE the folder is good: the line the dump must say instead
# The folder's listing and every file's bytes must be the same before and after the dump.

function(snapshot dir out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${dir}" "${dir}/*")
  list(SORT entries)
  set(text "")
  foreach(e IN LISTS entries)
    if(IS_DIRECTORY "${dir}/${e}")
      string(APPEND text "${e}/\n")
    else()
      file(SHA256 "${dir}/${e}" sum)
      string(APPEND text "${e} ${sum}\n")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(data "${WORK}/data")
file(REMOVE_RECURSE "${WORK}")
set(ENV{XDG_CONFIG_HOME} "${WORK}/config")
execute_process(COMMAND "${TOOL}" migrate "${LEGACY}" "${data}"
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "migrate into ${data} failed (${rc}): ${err}")
endif()

set(target "${data}/${FILE}")
if(DAMAGE STREQUAL "cut_unmigrated")
  file(REMOVE "${data}/migrateDone" "${data}/migrateDone.bak")
  set(DAMAGE cut)
  set(unmigrated TRUE)
endif()
if(DAMAGE STREQUAL "cut")
  # A write torn by a crash: only the first 100 bytes landed (head, as legacy files hold NUL bytes).
  file(RENAME "${target}" "${WORK}/whole")
  execute_process(COMMAND head -c 100 "${WORK}/whole" OUTPUT_FILE "${target}" RESULT_VARIABLE cut)
  if(NOT cut EQUAL 0)
    message(FATAL_ERROR "cannot cut ${FILE} short")
  endif()
elseif(DAMAGE STREQUAL "edit")
  # A hand edit that keeps the JSON well-formed but not the check value.
  file(READ "${target}" text)
  string(REPLACE "\"coin\":345" "\"coin\":99999" edited "${text}")
  if(edited STREQUAL text)
    message(FATAL_ERROR "${FILE} holds no coin count of 345 to edit")
  endif()
  file(WRITE "${target}" "${edited}")
elseif(DAMAGE STREQUAL "text")
  file(WRITE "${target}" "this is not a save file\n")
elseif(DAMAGE STREQUAL "folder")
  # Something the tool cannot read as a file, even as root.
  file(REMOVE "${target}")
  file(MAKE_DIRECTORY "${target}")
elseif(NOT DAMAGE STREQUAL "none")
  message(FATAL_ERROR "unknown DAMAGE ${DAMAGE}")
endif()

snapshot("${data}" before)
execute_process(COMMAND "${TOOL}" dump "${data}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
snapshot("${data}" after)

if(NOT before STREQUAL after)
  message(FATAL_ERROR "the dump changed the data folder\nbefore:\n${before}\nafter:\n${after}")
endif()
# A file the system will not read stops the game's start, so there is no dump to show, only the file.
if(NOT DAMAGE STREQUAL "folder" AND NOT out MATCHES "\"userInfo\"")
  message(FATAL_ERROR "no dump on stdout:\n${out}\n${err}")
endif()
if(DAMAGE STREQUAL "none" OR (FILE MATCHES "\\.bin$" AND NOT unmigrated))
  # Good: no file named damaged, the legacy line said once.
  string(REGEX MATCHALL "[^\n]+" lines "${err}")
  list(LENGTH lines count)
  if(NOT rc EQUAL 0 OR NOT count EQUAL 1 OR NOT err MATCHES "brimvale-save: ${EXPECT}\n$")
    message(FATAL_ERROR "dump of a good folder exited ${rc}, or did not say only \"${EXPECT}\":\n${err}")
  endif()
else()
  if(rc EQUAL 0)
    message(FATAL_ERROR "dump of a folder with a damaged ${FILE} exited 0:\n${err}")
  endif()
  if(NOT err MATCHES "${data}/${FILE}: ${EXPECT}")
    message(FATAL_ERROR "stderr does not name ${FILE} with \"${EXPECT}\":\n${err}")
  endif()
endif()
