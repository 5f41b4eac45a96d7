# The Windows download: `cmake --workflow --preset windows` also makes
# build/windows/binpal-<version>-win64.zip, holding a stripped binpal.exe at
# its top, README.txt, LICENSE.txt and the manual pages rendered as HTML (binpal.html,
# and binpal.LANG.html for each translation). The
# program carries its version information and an application manifest,
# compiled by windres from the files configured here.

enable_language(RC)
configure_file(packaging/binpal.rc.in ${PROJECT_BINARY_DIR}/binpal.rc @ONLY)
configure_file(packaging/binpal.manifest.in ${PROJECT_BINARY_DIR}/binpal.manifest @ONLY)
# windres hands its input and include paths to the preprocessor through a
# shell, unquoted: it runs here in the build tree, on names relative to it
# and with no include path, so that the tree may lie under any path.
set(zasoby ${PROJECT_BINARY_DIR}/binpal_zasoby.o)
add_custom_command(OUTPUT ${zasoby}
  COMMAND ${CMAKE_RC_COMPILER} -O coff binpal.rc binpal_zasoby.o
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  DEPENDS ${PROJECT_BINARY_DIR}/binpal.rc ${PROJECT_BINARY_DIR}/binpal.manifest
  COMMENT "Compiling binpal.exe's version information and manifest"
  VERBATIM)
set_source_files_properties(${zasoby} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
target_sources(binpal PRIVATE ${zasoby})

# The PE header's link time would make every build differ.
include(CheckLinkerFlag)
check_linker_flag(CXX -Wl,--no-insert-timestamp BINPAL_HAS_NO_TIMESTAMP)
if(BINPAL_HAS_NO_TIMESTAMP)
  target_link_options(binpal PRIVATE -Wl,--no-insert-timestamp)
else()
  message(STATUS "-Wl,--no-insert-timestamp does not link here: binpal.exe records its link time")
endif()

install(TARGETS binpal RUNTIME DESTINATION .)
# A README of its own, which speaks only of what the zip holds; it and the
# licence named .txt, which a double click opens in Notepad, and with
# Windows' line ends, which Notepad before Windows 10 needs.
configure_file(packaging/README-windows.md ${PROJECT_BINARY_DIR}/zip/README.txt @ONLY
               NEWLINE_STYLE CRLF)
configure_file(LICENSE ${PROJECT_BINARY_DIR}/zip/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/zip/README.txt ${PROJECT_BINARY_DIR}/zip/LICENSE.txt
        DESTINATION .)
find_program(MANDOC mandoc NO_CMAKE_FIND_ROOT_PATH)
if(MANDOC)
  # Each page rendered to read as a page, in its language (cmake/JezykStrony.cmake).
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/binpal.html
    COMMAND ${CMAKE_COMMAND} -DMANDOC=${MANDOC} -DSTRONA=${PROJECT_SOURCE_DIR}/src/binpal.1
            -DJEZYK=en "-DOS=binpal ${PROJECT_VERSION}" -DWYJSCIE=${PROJECT_BINARY_DIR}/binpal.html
            -P ${PROJECT_SOURCE_DIR}/cmake/JezykStrony.cmake
    DEPENDS src/binpal.1 ${PROJECT_SOURCE_DIR}/cmake/JezykStrony.cmake
    VERBATIM)
  set(strony_html ${PROJECT_BINARY_DIR}/binpal.html)
  # The translated pages too, as binpal.LANG.html (cmake/Jezyki.cmake).
  foreach(jezyk ${BINPAL_JEZYKI_STRON})
    set(strona ${PROJECT_BINARY_DIR}/share/man/${jezyk}/man1/binpal.1)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/binpal.${jezyk}.html
      COMMAND ${CMAKE_COMMAND} -DMANDOC=${MANDOC} -DSTRONA=${strona} -DJEZYK=${jezyk}
              "-DOS=binpal ${PROJECT_VERSION}"
              -DWYJSCIE=${PROJECT_BINARY_DIR}/binpal.${jezyk}.html
              -P ${PROJECT_SOURCE_DIR}/cmake/JezykStrony.cmake
      DEPENDS ${strona} ${PROJECT_SOURCE_DIR}/cmake/JezykStrony.cmake
      VERBATIM)
    list(APPEND strony_html ${PROJECT_BINARY_DIR}/binpal.${jezyk}.html)
  endforeach()
  add_custom_target(manual_html ALL DEPENDS ${strony_html})
  install(FILES ${strony_html} DESTINATION .)
else()
  message(STATUS "mandoc not found: the zip has no manual page")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME binpal)
set(CPACK_PACKAGE_FILE_NAME binpal-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(cmake/CzasZrodel.cmake)
include(CPack)
