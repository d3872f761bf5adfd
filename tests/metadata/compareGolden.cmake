# cmake -DDUMP=m4a-dump -DEMULATOR=... -DFIXTURES=dir -DTRACK=real/x.m4a -P compareGolden.cmake
# Runs m4a-dump on one real track from the fixtures folder, so that the path
# it prints is real/<name>, and compares its line with golden/<name>.json.
# GOLDEN names the folder of the golden lines (golden unless given).
if(NOT DEFINED GOLDEN)
  set(GOLDEN golden)
endif()
get_filename_component(name "${TRACK}" NAME)
execute_process(COMMAND ${EMULATOR} "${DUMP}" "${TRACK}"
                WORKING_DIRECTORY "${FIXTURES}"
                OUTPUT_VARIABLE actual RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "m4a-dump ${TRACK} ended with ${status}")
endif()
file(READ "${FIXTURES}/${GOLDEN}/${name}.json" expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "m4a-dump ${TRACK}\n  printed:  ${actual}\n  expected: ${expected}")
endif()
