# cmake -DDUMP=m4a-dump -DEMULATOR=... -DFIXTURES=dir -DWORK=dir -P dumpJapanesePath.cmake
# Copies a real track to a Japanese file name and runs m4a-dump on it there.
set(name "夜明けの歌.m4a")
file(COPY_FILE "${FIXTURES}/real/japanese.m4a" "${WORK}/${name}")
execute_process(COMMAND ${EMULATOR} "${DUMP}" "${name}"
                WORKING_DIRECTORY "${WORK}"
                OUTPUT_VARIABLE actual RESULT_VARIABLE status)
file(REMOVE "${WORK}/${name}")
set(expected "{\"file\":\"\\u591c\\u660e\\u3051\\u306e\\u6b4c.m4a\",\"result\":\"readOk\"")
string(FIND "${actual}" "${expected}" at)
if(NOT status EQUAL 0 OR NOT at EQUAL 0)
  message(FATAL_ERROR "m4a-dump ${name} ended with ${status} and printed:\n${actual}")
endif()
