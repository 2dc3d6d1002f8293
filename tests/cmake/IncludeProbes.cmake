# cmake -DBUILD_DIR=<build tree> -DCASES=<file> [-DONLY=/fast] -P IncludeProbes.cmake
# Builds each probe target the file lists ("target library header YES|NO", one a line) and
# fails unless every one builds or fails as listed; a failure counts only when the compiler
# found no such header (any other error is the probe's own fault). Every wrong case is
# reported; any one fails the script.
file(STRINGS ${CASES} lines)
foreach(line ${lines})
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 target)
  list(GET fields 1 library)
  list(GET fields 2 header)
  list(GET fields 3 builds)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}${ONLY}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REPLACE "." "\\." pattern "${header}")
  # gcc: "fatal error: x/Y.h: No such file or directory"; clang: "fatal error: 'x/Y.h' file not found"
  set(missing "${pattern}(: No such file or directory|' file not found)")
  if(builds STREQUAL "YES" AND NOT result EQUAL 0)
    message(SEND_ERROR "${header} with ${library}: should build, but:\n${output}")
  elseif(builds STREQUAL "NO" AND result EQUAL 0)
    message(SEND_ERROR "${header} with ${library}: builds, but ${library} must not reach it")
  elseif(builds STREQUAL "NO" AND NOT output MATCHES "${missing}")
    message(SEND_ERROR "${header} with ${library}: fails, but not for want of the header:\n${output}")
  else()
    message(STATUS "${header} with ${library}: ${builds}, as it should")
  endif()
endforeach()
