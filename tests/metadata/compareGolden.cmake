# cmake -DDUMP=m4a-dump -DEMULATOR=... -DFIXTURES=dir -DTRACK=real/x.m4a [-DMODE=any-mp4]
#       -P compareGolden.cmake
# Runs m4a-dump on one real track from the fixtures folder, so that the path
# it prints is real/<name>, and compares its line with golden/<name>.json,
# or with MODE=any-mp4 (m4a-dump --any-mp4) golden/any-mp4/<name>.json.
# GOLDEN=folder takes the golden line from <folder>/<name>.json instead.
get_filename_component(name "${TRACK}" NAME)
set(flags)
set(golden "${FIXTURES}/golden/${name}.json")
if(MODE STREQUAL "any-mp4")
  set(flags --any-mp4)
  set(golden "${FIXTURES}/golden/any-mp4/${name}.json")
endif()
if(DEFINED GOLDEN)
  set(golden "${FIXTURES}/${GOLDEN}/${name}.json")
endif()
execute_process(COMMAND ${EMULATOR} "${DUMP}" ${flags} "${TRACK}"
                WORKING_DIRECTORY "${FIXTURES}"
                OUTPUT_VARIABLE actual RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "m4a-dump ${TRACK} ended with ${status}")
endif()
file(READ "${golden}" expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "m4a-dump ${TRACK}\n  printed:  ${actual}\n  expected: ${expected}")
endif()
