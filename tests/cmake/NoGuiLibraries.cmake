# cmake -DPROGRAM=<executable> -P NoGuiLibraries.cmake
# Fails when the program loads one of Qt's GUI libraries (Gui, Widgets, PrintSupport, Charts,
# OpenGL): the shared libraries that ldd resolves for it, those it names and theirs.
execute_process(COMMAND ldd ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE libraries ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed: ${error}")
endif()
# Without Qt Core this is no list of the program's libraries, and the check would pass for
# nothing.
if(NOT libraries MATCHES "libQt[0-9]*Core\\.so")
  message(FATAL_ERROR "ldd ${PROGRAM} lists no Qt Core:\n${libraries}")
endif()
string(REGEX MATCHALL "libQt[0-9]*(Gui|Widgets|PrintSupport|Charts|OpenGL)[A-Za-z]*\\.so[.0-9]*" gui "${libraries}")
if(gui)
  list(REMOVE_DUPLICATES gui)
  message(FATAL_ERROR "${PROGRAM} loads GUI libraries: ${gui}")
endif()
message(STATUS "${PROGRAM}: no GUI library")
