# Renders a translated manual page as HTML that says its language, which
# mandoc has no option for: the page's <html> gets lang="LANG".
# Its footer names binpal and its version (OS), not the build host's system.
#   cmake -DMANDOC=... -DSTRONA=page.1 -DJEZYK=pl -DOS="binpal 1.0.0" -DWYJSCIE=binpal.pl.html
#         -P JezykStrony.cmake
execute_process(COMMAND ${MANDOC} -Thtml -Ios=${OS} ${STRONA} OUTPUT_VARIABLE html
                RESULT_VARIABLE wynik)
if(NOT wynik EQUAL 0)
  message(FATAL_ERROR "mandoc -Thtml ${STRONA} failed: ${wynik}")
endif()
string(FIND "${html}" "<html>" gdzie)
if(gdzie LESS 0)
  message(FATAL_ERROR "mandoc wrote no <html> for ${STRONA}")
endif()
string(REPLACE "<html>" "<html lang=\"${JEZYK}\">" html "${html}")
file(WRITE ${WYJSCIE} "${html}")
