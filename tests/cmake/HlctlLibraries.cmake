# cmake -DPROGRAM=<hlctl> -DFOLDER=<scratch folder> [-DSTRACE=<strace>] -P HlctlLibraries.cmake
# Which shared objects hlctl maps, as the loader reports them (LD_DEBUG=libs: those it links
# and those loaded at run time, Qt's plug-ins and the sheet module). A command that draws
# nothing and writes no workbook maps neither Qt Gui nor libxlsxwriter, nor the sheet module
# that brings them, nor Qt's PostgreSQL driver on an SQLite archive; one that draws
# (timesheet into a PDF) maps Qt Gui through the module, so that the check is seen to see
# what is loaded at run time.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(TOUCH ${FOLDER}/archive.sqlite) # an empty file: the first command makes it an archive
set(never "libQt6Gui\\.so|libxlsxwriter\\.so|hlctl-sheets\\.so|libqsqlpsql\\.so|libEGL|libX11|libfontconfig")

# Runs hlctl with `args`; sets `mapped` to the objects whose initialisation the loader ran.
function(mapped_by out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs ${PROGRAM} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE log)
  string(REGEX MATCHALL "calling init: [^\n]*" lines "${log}")
  if(NOT lines MATCHES "libQt6Core\\.so")
    message(FATAL_ERROR "hlctl ${ARGN}: the loader named no Qt Core; no list to check:\n${log}")
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

foreach(command "--help" "archive;--archive;${FOLDER};names" "archive;--archive;${FOLDER};list"
                "archive;--archive;${FOLDER};summary")
  mapped_by(lines ${command})
  string(REGEX MATCHALL "[^/ ]*(${never})[^ ;]*" bad "${lines}")
  if(bad)
    list(REMOVE_DUPLICATES bad)
    message(FATAL_ERROR "hlctl ${command} maps ${bad}")
  endif()
  if(command MATCHES "archive" AND NOT lines MATCHES "libqsqlite\\.so")
    message(FATAL_ERROR "hlctl ${command} opened its archive without Qt's SQLite driver?\n${lines}")
  endif()
  message(STATUS "hlctl ${command}: none of ${never}")
endforeach()

mapped_by(lines archive --archive ${FOLDER} timesheet --month 01.2020 ${FOLDER}/januar.pdf)
foreach(wanted "hlctl-sheets\\.so" "libQt6Gui\\.so")
  if(NOT lines MATCHES "${wanted}")
    message(FATAL_ERROR "hlctl archive timesheet into a PDF did not map ${wanted}:\n${lines}")
  endif()
endforeach()
message(STATUS "hlctl archive timesheet into a PDF: the sheet module with Qt Gui")

# Qt's look-up of a driver by name reads every driver plug-in's file for its name without
# loading it as a library: only a trace of the files opened shows it.
if(STRACE)
  execute_process(COMMAND ${STRACE} -f -e trace=open,openat ${PROGRAM} archive --archive ${FOLDER} names
                  OUTPUT_QUIET ERROR_VARIABLE trace)
  if(NOT trace MATCHES "libqsqlite\\.so")
    message(STATUS "strace traced nothing here (${trace}); the driver files opened are not checked")
  elseif(trace MATCHES "libqsqlpsql")
    message(FATAL_ERROR "hlctl archive names opened Qt's PostgreSQL driver:\n${trace}")
  else()
    message(STATUS "hlctl archive names: no file of Qt's PostgreSQL driver opened")
  endif()
endif()
