# The Debian package: `cmake --workflow --preset deb` makes
# build/deb/binpal_<version>_<arch>.deb. Debian wants the manual page and the
# changelog gzipped, with no time stamp (-n) so that the package's contents
# do not depend on when it was built, and the copyright file in its
# machine-readable form.

find_program(GZIP gzip REQUIRED)
set(gzipped ${PROJECT_BINARY_DIR}/gzipped)
# The pages as installed (CMakeLists.txt: instalowane/).
foreach(plik ${BINPAL_INSTALOWANE}/man1/binpal.1 ${PROJECT_SOURCE_DIR}/packaging/changelog)
  get_filename_component(nazwa ${plik} NAME)
  add_custom_command(OUTPUT ${gzipped}/${nazwa}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gzipped}
    COMMAND ${GZIP} -9 -n -c ${plik} > ${gzipped}/${nazwa}.gz
    DEPENDS ${plik}
    VERBATIM)
  list(APPEND gzipped_files ${gzipped}/${nazwa}.gz)
endforeach()
# The translated pages (cmake/Jezyki.cmake), each as LANG/binpal.1.gz.
foreach(jezyk ${BINPAL_JEZYKI_STRON})
  set(strona ${BINPAL_INSTALOWANE}/${jezyk}/man1/binpal.1)
  add_custom_command(OUTPUT ${gzipped}/${jezyk}/binpal.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gzipped}/${jezyk}
    COMMAND ${GZIP} -9 -n -c ${strona} > ${gzipped}/${jezyk}/binpal.1.gz
    DEPENDS ${strona}
    VERBATIM)
  list(APPEND gzipped_files ${gzipped}/${jezyk}/binpal.1.gz)
  install(FILES ${gzipped}/${jezyk}/binpal.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${jezyk}/man1)
endforeach()
add_custom_target(gzipped ALL DEPENDS ${gzipped_files})

install(FILES ${gzipped}/binpal.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${gzipped}/changelog.gz packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME binpal)
set(CPACK_PACKAGE_VENDOR "The binpal authors")
set(CPACK_PACKAGE_CONTACT "The binpal authors <binpal@users.noreply.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "count binary almost-palindromes in a data file")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "binpal reads the first 5000 whitespace-separated integers of a data file at a
fixed relative path, turns each into its binary digit string, and counts the
numbers whose string is an almost-palindrome: one that reads the same both
ways once its run of trailing zeros is mirrored in front of it, palindromes
included. It writes that count to a result file, replacing an earlier result
in one step, and reports bad data with the number, line and token at fault.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(cmake/CzasZrodel.cmake)
include(CPack)
