# The libraries of this tree and the layering the build enforces.
#
# hl_library(NAME <target> FOLDER <folder> [SOURCES <file>...] [HEADERS <header>...]
#            [LINKS <target>...])
#
# Headers are included by their path from the top of the tree ("link/TerminalLink.h"), but the
# top is on no include path. Each library has an include directory of its own in the build
# tree, <build>/include/<target>, in which <folder> is a link to the source folder; it is the
# library's PUBLIC include directory. So "x/Y.h" resolves in the library itself and in every
# target that links it, directly or through another library's PUBLIC link, and nowhere else: a
# header of a library outside a target's dependencies (docs/architecture.md) fails to build.
#
# HEADERS: the library owns only these headers of a folder it shares with another library
# (the widget-free part of docview/, the header-only part of terminal/); only these are
# linked. SOURCES without a .cpp file make a header-only (INTERFACE) library. LINKS are
# PUBLIC: a library's headers may use the headers of what it links.
function(hl_library)
  cmake_parse_arguments(L "" "NAME;FOLDER" "SOURCES;HEADERS;LINKS" ${ARGN})
  if(NOT L_NAME OR NOT L_FOLDER OR L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "hl_library: NAME and FOLDER are needed (unknown: ${L_UNPARSED_ARGUMENTS})")
  endif()

  # Made anew at every configuration, so that a header or folder the library no longer owns
  # is not reachable through a link left from before. Removing a link never follows it.
  set(include_dir ${CMAKE_BINARY_DIR}/include/${L_NAME})
  file(REMOVE_RECURSE ${include_dir})
  set(source_folder ${CMAKE_SOURCE_DIR}/${L_FOLDER})
  if(L_HEADERS)
    file(MAKE_DIRECTORY ${include_dir}/${L_FOLDER})
    foreach(header ${L_HEADERS})
      if(NOT EXISTS ${source_folder}/${header})
        message(FATAL_ERROR "hl_library(${L_NAME}): no header ${L_FOLDER}/${header}")
      endif()
      file(CREATE_LINK ${source_folder}/${header} ${include_dir}/${L_FOLDER}/${header} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${include_dir}/${L_FOLDER} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${source_folder} ${include_dir}/${L_FOLDER} SYMBOLIC)
  endif()

  set(compiled ${L_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${L_NAME} STATIC ${L_SOURCES})
    target_compile_options(${L_NAME} PRIVATE ${HL_WARNINGS})
    target_include_directories(${L_NAME} PUBLIC ${include_dir})
    target_link_libraries(${L_NAME} PUBLIC ${L_LINKS})
  else()
    add_library(${L_NAME} INTERFACE ${L_SOURCES})
    target_include_directories(${L_NAME} INTERFACE ${include_dir})
    target_link_libraries(${L_NAME} INTERFACE ${L_LINKS})
  endif()
endfunction()
