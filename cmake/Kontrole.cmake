# Checks of what the build made and of the documents beside it, as CTest
# tests that need no GoogleTest: a build with the tests off (the release
# preset) still runs them. Each skips (status 77), saying why, where its tool
# is missing.
#
#   Hardening.*  the binary's hardening, read back from the file
#   Docs.*       the manual pages' lint; the message catalogs and the manual's
#                translations, complete and current; the Polish page's
#                typography; the manual quoting the
#                messages; the paths and count that the documents and scripts
#                state, against src/sciezki.h; CONTRIBUTING's list of CI
#                steps, against .ci/run --list

set(kontrole ${PROJECT_SOURCE_DIR}/tests/kontrole)

if(WIN32)
  add_test(NAME Hardening.TheExeNeedsNoDllAndIsHardened
           COMMAND sh ${kontrole}/utwardzenie_pe.sh $<TARGET_FILE:binpal> ${CMAKE_OBJDUMP})
elseif(NOT BINPAL_SANITIZE AND NOT BINPAL_FUZZ)
  add_test(NAME Hardening.TheBinaryIsHardened
           COMMAND sh ${kontrole}/utwardzenie_elf.sh $<TARGET_FILE:binpal>
                   ${PROJECT_BINARY_DIR}/compile_commands.json $<CONFIG> ${CMAKE_READELF}
                   ${CMAKE_OBJDUMP})
endif()

add_test(NAME Docs.TheManualPageLintsClean COMMAND sh ${kontrole}/podrecznik.sh
                                                   ${PROJECT_SOURCE_DIR}/src/binpal.1 ${BINPAL_STRONY})
add_test(NAME Docs.TheMessageCatalogsAreComplete
         COMMAND sh ${kontrole}/katalogi.sh ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
add_test(NAME Docs.TheManualTranslationsAreCurrent
         COMMAND sh ${kontrole}/strony.sh ${PROJECT_SOURCE_DIR})
# The manual's DIAGNOSTICS, in English and in each translation built, quote
# the messages as the program prints them.
find_program(BINPAL_PYTHON python3)
if(BINPAL_PYTHON)
  add_test(NAME Docs.TheManualQuotesTheMessages
           COMMAND ${BINPAL_PYTHON} ${kontrole}/komunikaty.py ${PROJECT_SOURCE_DIR}/po/binpal.pot
                   ${PROJECT_SOURCE_DIR}/src/binpal.1 msgid)
  foreach(jezyk ${BINPAL_JEZYKI_STRON})
    set(strona ${PROJECT_BINARY_DIR}/share/man/${jezyk}/man1/binpal.1)
    add_test(NAME Docs.TheManualQuotesTheMessages.${jezyk}
             COMMAND ${BINPAL_PYTHON} ${kontrole}/komunikaty.py ${PROJECT_SOURCE_DIR}/po/${jezyk}.po
                     ${strona} msgstr)
  endforeach()
endif()
# The Polish page's typography, as its renderers show it.
if("pl" IN_LIST BINPAL_JEZYKI_STRON)
  add_test(NAME Docs.ThePolishPageReadsAsPolish
           COMMAND sh ${kontrole}/polski.sh ${PROJECT_BINARY_DIR}/share/man/pl/man1/binpal.1)
endif()
add_test(NAME Docs.PathsAndCountMatchTheProgram COMMAND sh ${kontrole}/sciezki.sh
                                                        ${PROJECT_SOURCE_DIR})
add_test(NAME Docs.TheCiStepsAreListed COMMAND sh ${kontrole}/kroki.sh ${PROJECT_SOURCE_DIR})
get_property(kontrole_testy DIRECTORY PROPERTY TESTS)
set_tests_properties(${kontrole_testy} PROPERTIES SKIP_RETURN_CODE 77 LABELS kontrole)
