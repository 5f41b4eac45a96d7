# The Windows download: `cmake --workflow --preset windows` also makes
# build/windows/binpal-<version>-win64.zip, holding a stripped binpal.exe at
# its top, README.md, LICENSE and the manual pages rendered as HTML (binpal.html,
# and binpal.LANG.html for each translation). The
# program carries its version information and an application manifest,
# compiled by windres from the files configured here.

enable_language(RC)
configure_file(packaging/binpal.rc.in ${PROJECT_BINARY_DIR}/binpal.rc @ONLY)
configure_file(packaging/binpal.manifest.in ${PROJECT_BINARY_DIR}/binpal.manifest @ONLY)
target_sources(binpal PRIVATE ${PROJECT_BINARY_DIR}/binpal.rc)
set_property(SOURCE ${PROJECT_BINARY_DIR}/binpal.rc APPEND PROPERTY OBJECT_DEPENDS
             ${PROJECT_BINARY_DIR}/binpal.manifest)

# The PE header's link time would make every build differ.
include(CheckLinkerFlag)
check_linker_flag(CXX -Wl,--no-insert-timestamp BINPAL_HAS_NO_TIMESTAMP)
if(BINPAL_HAS_NO_TIMESTAMP)
  target_link_options(binpal PRIVATE -Wl,--no-insert-timestamp)
else()
  message(STATUS "-Wl,--no-insert-timestamp does not link here: binpal.exe records its link time")
endif()

install(TARGETS binpal RUNTIME DESTINATION .)
install(FILES README.md LICENSE DESTINATION .)
find_program(MANDOC mandoc NO_CMAKE_FIND_ROOT_PATH)
if(MANDOC)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/binpal.html
    COMMAND ${MANDOC} -Thtml ${PROJECT_SOURCE_DIR}/src/binpal.1 > ${PROJECT_BINARY_DIR}/binpal.html
    DEPENDS src/binpal.1
    VERBATIM)
  set(strony_html ${PROJECT_BINARY_DIR}/binpal.html)
  # The translated pages too, as binpal.LANG.html (cmake/Jezyki.cmake).
  foreach(jezyk ${BINPAL_JEZYKI_STRON})
    set(strona ${PROJECT_BINARY_DIR}/share/man/${jezyk}/man1/binpal.1)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/binpal.${jezyk}.html
      COMMAND ${MANDOC} -Thtml ${strona}
              > ${PROJECT_BINARY_DIR}/binpal.${jezyk}.html
      DEPENDS ${strona}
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
