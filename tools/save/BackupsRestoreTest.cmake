# brimvale-save backups and restore on a migrated folder. Run with cmake -P and:
#   TOOL      the brimvale-save program
#   LEGACY    a folder of legacy files to migrate from
#   WORK      a scratch folder of this case
# The folder gets two backups: one of the cloud's values carrying only English, and one of an earlier
# build (no source named: the device's). The listing must say whose each is, and restoring the cloud's
# must change English only.

# A backup file as the game writes it: compact members, then the check value over them.
function(write_backup path body)
  string(SHA256 sum "${body}")
  string(REGEX REPLACE "}$" ",\"#sha256\":\"${sum}\"}" text "${body}")
  file(WRITE "${path}" "${text}\n")
endfunction()

set(data "${WORK}/data")
file(REMOVE_RECURSE "${WORK}")
set(ENV{XDG_CONFIG_HOME} "${WORK}/config")
execute_process(COMMAND "${TOOL}" migrate "${LEGACY}" "${data}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "migrate into ${data} failed (${rc}): ${err}")
endif()

set(english [[{\"English\":{\"coin\":4321,\"lastSL\":{\"stageIdx\":1,\"levelIdx\":2},\"hintInfo\":[],\"isAllClear\":false}}]])
write_backup("${data}/cloudBackup-1.json" "{\"source\":\"cloud\",\"UserInfo\":\"${english}\"}")
write_backup("${data}/cloudBackup-2.json" "{\"UserInfo\":\"${english}\"}")

execute_process(COMMAND "${TOOL}" backups "${data}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "cloudBackup-1.json  cloud:[^\n]*\ncloudBackup-2.json  device:")
  message(FATAL_ERROR "backups exited ${rc} and did not say whose each is:\n${out}\n${err}")
endif()

execute_process(COMMAND "${TOOL}" restore cloudBackup-1.json "${data}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "restore exited ${rc}:\n${err}")
endif()
# English from the backup, Korean (1200 coins in the legacy set) as the device had it.
if(NOT out MATCHES "\"English\": {\n *\"coin\": 4321" OR NOT out MATCHES "\"Korean\": {\n *\"coin\": 1200")
  message(FATAL_ERROR "restore did not take English alone from the backup:\n${out}")
endif()
