# Renders a manual page as HTML that reads as a page and says its language,
# which mandoc has no option for:
#   - <html> gets lang="LANG";
#   - the permalinks that mandoc makes of every heading and of the example
#     table's cells look like the text they are (mandoc's own stylesheet
#     styles them so, and the page's inline style has no rule for them);
#   - where mandoc spells a heading's id otherwise than the links to it (a
#     heading with a letter outside ASCII: the id stops at the letter, the
#     link escapes it), the id is given the links' spelling; then every
#     internal link must lead to an id, or the build stops.
# Its footer names binpal and its version (OS), not the build host's system.
#   cmake -DMANDOC=... -DSTRONA=page.1 -DJEZYK=pl -DOS="binpal 1.0.0" -DWYJSCIE=binpal.pl.html
#         -P JezykStrony.cmake
execute_process(COMMAND ${MANDOC} -Thtml -Ios=${OS} ${STRONA} OUTPUT_VARIABLE html
                RESULT_VARIABLE wynik)
if(NOT wynik EQUAL 0)
  message(FATAL_ERROR "mandoc -Thtml ${STRONA} failed: ${wynik}")
endif()
foreach(szukane "<html>" "</style>")
  string(FIND "${html}" "${szukane}" gdzie)
  if(gdzie LESS 0)
    message(FATAL_ERROR "mandoc wrote no ${szukane} for ${STRONA}")
  endif()
endforeach()
string(REPLACE "<html>" "<html lang=\"${JEZYK}\">" html "${html}")
string(REPLACE "</style>" "  h1.Sh, h2.Ss { font-size: 110%; }
    a.permalink { color: inherit; font: inherit; text-decoration: inherit; }
    a.permalink:hover { border-bottom: thin dotted; }
  </style>" html "${html}")

# A link to a heading spelt as mandoc spells a letter outside ASCII
# ("#KOD_ZAKO__u0143_CZENIA"), where the heading's id and permalink stop short
# at that letter ("KOD_ZAKO"): the heading takes the link's spelling.
string(REGEX MATCHALL "href=\"#[^\"]*__u[0-9A-F][0-9A-F][0-9A-F][0-9A-F]_[^\"]*\"" dalekie "${html}")
list(REMOVE_DUPLICATES dalekie)
foreach(l IN LISTS dalekie)
  string(REGEX REPLACE "^href=\"#(.*)\"$" "\\1" cel "${l}")
  string(REGEX REPLACE "__u[0-9A-F][0-9A-F][0-9A-F][0-9A-F]_.*$" "" krotki "${cel}")
  string(FIND "${html}" " id=\"${cel}\"" jest)
  if(jest LESS 0)
    string(REPLACE " id=\"${krotki}\"><a class=\"permalink\" href=\"#${krotki}\""
           " id=\"${cel}\"><a class=\"permalink\" href=\"#${cel}\"" html "${html}")
  endif()
endforeach()

# A ";" would split CMake's lists: it is checked as "%3B".
string(REPLACE ";" "%3B" sprawdzany "${html}")
string(REGEX MATCHALL "href=\"#[^\"]*\"" linki "${sprawdzany}")
string(REGEX MATCHALL " id=\"[^\"]*\"" idy "${sprawdzany}")
set(martwe)
foreach(l IN LISTS linki)
  string(REGEX REPLACE "^href=\"#(.*)\"$" " id=\"\\1\"" szukany "${l}")
  list(FIND idy "${szukany}" gdzie)
  if(gdzie LESS 0)
    list(APPEND martwe "${l}")
  endif()
endforeach()
if(martwe)
  list(REMOVE_DUPLICATES martwe)
  message(FATAL_ERROR "${STRONA}: links to no id: ${martwe}")
endif()
file(WRITE ${WYJSCIE} "${html}")
