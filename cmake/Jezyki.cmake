# binpal in its users' languages: the messages through gettext, with a
# catalog for each language in po/LINGUAS, and the manual page translated with
# po4a. The build tree lays them out as an install does, beside bin/binpal:
#   share/locale/LANG/LC_MESSAGES/binpal.mo, share/man/LANG/man1/binpal.1
# so that the tests run the built binpal in each language. On Windows, which
# has no gettext, the same catalogs are built into the program instead
# (po/katalog.awk). Where gettext or po4a is missing, binpal builds in
# English, and this says so.
#
# Targets: `pot` writes po/binpal.pot from the sources; `po-update` brings
# po/*.po and po/man/* up to date with the sources and the English page.

file(STRINGS ${PROJECT_SOURCE_DIR}/po/LINGUAS jezyki REGEX "^[a-zA-Z_@]+$")
# Quietly: what is missing is said once, below.
find_package(Intl QUIET)
find_package(Gettext QUIET)
find_program(BINPAL_XGETTEXT xgettext)
find_program(BINPAL_PO4A po4a)

find_program(BINPAL_AWK NAMES awk mawk gawk)
find_program(BINPAL_MSGATTRIB msgattrib)

set(BINPAL_NLS OFF)
if(WIN32)
  # Each catalog checked as msgfmt checks it, its translated entries sorted
  # by msgattrib, and all of them written as one C++ table that
  # src/jezyk_windows.cpp includes.
  if(GETTEXT_MSGFMT_EXECUTABLE AND BINPAL_MSGATTRIB AND BINPAL_AWK)
    set(wbudowane ${PROJECT_BINARY_DIR}/katalogi)
    set(posortowane)
    set(kroki)
    foreach(jezyk ${jezyki})
      list(APPEND posortowane ${wbudowane}/${jezyk}.po)
      list(APPEND kroki
        COMMAND ${GETTEXT_MSGFMT_EXECUTABLE} --check -o ${wbudowane}/${jezyk}.mo
                ${PROJECT_SOURCE_DIR}/po/${jezyk}.po
        COMMAND ${BINPAL_MSGATTRIB} --translated --no-fuzzy --no-obsolete --no-wrap --sort-output
                -o ${wbudowane}/${jezyk}.po ${PROJECT_SOURCE_DIR}/po/${jezyk}.po)
    endforeach()
    list(TRANSFORM jezyki PREPEND ${PROJECT_SOURCE_DIR}/po/ OUTPUT_VARIABLE zrodla)
    list(TRANSFORM zrodla APPEND .po)
    add_custom_command(OUTPUT ${wbudowane}/katalogi.inc
      COMMAND ${CMAKE_COMMAND} -E make_directory ${wbudowane}
      ${kroki}
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${BINPAL_AWK} -f ${PROJECT_SOURCE_DIR}/po/katalog.awk
              ${posortowane} > ${wbudowane}/katalogi.inc
      DEPENDS ${zrodla} ${PROJECT_SOURCE_DIR}/po/katalog.awk
      COMMENT "Building the message catalogs into binpal.exe"
      VERBATIM)
    add_custom_target(katalogi DEPENDS ${wbudowane}/katalogi.inc)
    add_dependencies(binpal_core katalogi)
    target_include_directories(binpal_core PRIVATE ${wbudowane})
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/jezyk_windows.cpp APPEND PROPERTY
                 OBJECT_DEPENDS ${wbudowane}/katalogi.inc)
  else()
    message(STATUS "gettext's tools not found (msgfmt, msgattrib) or no awk: binpal.exe speaks English only")
  endif()
elseif(Intl_FOUND AND GETTEXT_MSGFMT_EXECUTABLE)
  set(BINPAL_NLS ON)
  target_compile_definitions(binpal_core PUBLIC BINPAL_NLS=1
                             BINPAL_LOCALEDIR="${CMAKE_INSTALL_FULL_LOCALEDIR}")
  target_link_libraries(binpal_core PUBLIC Intl::Intl)
  set(katalogi)
  foreach(jezyk ${jezyki})
    set(mo ${PROJECT_BINARY_DIR}/share/locale/${jezyk}/LC_MESSAGES/binpal.mo)
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/share/locale/${jezyk}/LC_MESSAGES
      COMMAND ${GETTEXT_MSGFMT_EXECUTABLE} --check -o ${mo} ${PROJECT_SOURCE_DIR}/po/${jezyk}.po
      DEPENDS ${PROJECT_SOURCE_DIR}/po/${jezyk}.po
      COMMENT "Compiling the ${jezyk} message catalog"
      VERBATIM)
    list(APPEND katalogi ${mo})
    install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${jezyk}/LC_MESSAGES)
  endforeach()
  add_custom_target(katalogi ALL DEPENDS ${katalogi})
  add_dependencies(binpal katalogi)
else()
  message(STATUS "gettext not found (libintl or msgfmt): binpal speaks English only")
endif()

# The translated pages, where po4a is found. Any system gets them, since a
# Windows zip carries them rendered.
# BINPAL_STRONY: the translated pages built; BINPAL_JEZYKI_STRON, their
# languages, in the same order (each page is
# ${PROJECT_BINARY_DIR}/share/man/LANG/man1/binpal.1).
# The source tree as seen from the build tree, for tools that cannot take a
# path with a blank or a quote in it.
file(RELATIVE_PATH BINPAL_ZRODLA ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
if(BINPAL_ZRODLA STREQUAL "")
  set(BINPAL_ZRODLA .)
endif()
set(BINPAL_STRONY)
set(BINPAL_JEZYKI_STRON)
if(BINPAL_PO4A AND BINPAL_AWK)
  set(wejscia ${PROJECT_SOURCE_DIR}/src/binpal.1 ${PROJECT_SOURCE_DIR}/po/po4a.cfg
              ${PROJECT_SOURCE_DIR}/po/przelam.awk)
  set(kroki)
  foreach(jezyk ${jezyki})
    set(strona ${PROJECT_BINARY_DIR}/share/man/${jezyk}/man1/binpal.1)
    list(APPEND BINPAL_STRONY ${strona})
    list(APPEND BINPAL_JEZYKI_STRON ${jezyk})
    list(APPEND wejscia ${PROJECT_SOURCE_DIR}/po/man/${jezyk}.po)
    # po4a's lines laid out anew: a sentence a line, none too long for lint.
    list(APPEND kroki
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/share/man/${jezyk}/man1
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${BINPAL_AWK} -v jezyk=${jezyk} -f ${PROJECT_SOURCE_DIR}/po/przelam.awk
              ${PROJECT_BINARY_DIR}/po4a/share/man/${jezyk}/man1/binpal.1 > ${strona})
  endforeach()
  # --no-update: the build writes the pages alone, never po/man/ in the tree;
  # --force, as the build, not po4a, knows when a page is out of date.
  # From the build tree, with the sources named relative to it: po4a puts
  # the paths it is given into a shell command of its own unquoted, so a
  # tree whose path holds a blank or a quote would break it.
  # First what a translation lacks, named entry by entry (po4a itself would
  # only say how much of the page is translated); skipped (77) without the
  # tools it needs.
  add_custom_command(OUTPUT ${BINPAL_STRONY}
    COMMAND sh -c "sh \"$1\" \"$2\" || [ $? -eq 77 ]" strony
            ${PROJECT_SOURCE_DIR}/tests/kontrole/strony.sh ${BINPAL_ZRODLA}
    COMMAND ${CMAKE_COMMAND} -E make_directory po4a
    COMMAND ${BINPAL_PO4A} --no-update --force --srcdir ${BINPAL_ZRODLA} --destdir po4a
            ${BINPAL_ZRODLA}/po/po4a.cfg
    ${kroki}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DEPENDS ${wejscia} ${PROJECT_SOURCE_DIR}/tests/kontrole/strony.sh
            ${PROJECT_SOURCE_DIR}/tests/kontrole/braki.sh
    COMMENT "Translating the manual page"
    VERBATIM)
  add_custom_target(strony ALL DEPENDS ${BINPAL_STRONY})
else()
  message(STATUS "po4a not found: the manual page is in English only")
endif()

if(BINPAL_XGETTEXT)
  add_custom_target(pot
    COMMAND sh ${PROJECT_SOURCE_DIR}/po/xgettext.sh ${PROJECT_SOURCE_DIR}
            ${PROJECT_SOURCE_DIR}/po/binpal.pot ${PROJECT_VERSION}
    COMMENT "Writing po/binpal.pot"
    VERBATIM)
endif()
if(BINPAL_XGETTEXT AND GETTEXT_MSGMERGE_EXECUTABLE AND BINPAL_PO4A)
  set(odswiez)
  foreach(jezyk ${jezyki})
    list(APPEND odswiez COMMAND ${GETTEXT_MSGMERGE_EXECUTABLE} --quiet --update --backup=none
                        --no-wrap ${PROJECT_SOURCE_DIR}/po/${jezyk}.po ${PROJECT_SOURCE_DIR}/po/binpal.pot)
  endforeach()
  add_custom_target(po-update
    ${odswiez}
    COMMAND ${BINPAL_PO4A} --no-translations --srcdir ${BINPAL_ZRODLA} --destdir ${BINPAL_ZRODLA}
            ${BINPAL_ZRODLA}/po/po4a.cfg
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DEPENDS pot
    COMMENT "Bringing po/ up to date with the sources and the English page"
    VERBATIM)
endif()
