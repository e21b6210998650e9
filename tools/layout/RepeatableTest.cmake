# Runs tandora_layout twice on the shipped level list, then remakes one level alone over the
# first result, and expects the three files to be the same byte for byte.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(run first second)
    execute_process(COMMAND "${TOOL}" "${LEVELS}" "${WORK}/${run}.json" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "tandora_layout failed (${result}) on its ${run} run")
    endif()
endforeach()
file(COPY_FILE "${WORK}/first.json" "${WORK}/one-level.json")
execute_process(COMMAND "${TOOL}" --level level-07 "${LEVELS}" "${WORK}/one-level.json"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "tandora_layout --level level-07 failed (${result})")
endif()
foreach(other second one-level)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/first.json"
                            "${WORK}/${other}.json" RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "tandora_layout wrote ${other}.json differently from first.json")
    endif()
endforeach()
