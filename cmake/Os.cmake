# Writes a manual page as it is installed: the page's empty .Os, which its
# lint wants left empty and which a renderer would fill in with the build
# host's system, becomes ".Os binpal VERSION".
#   cmake -DSTRONA=page.1 -DWERSJA=1.0.0 -DWYJSCIE=out.1 -P Os.cmake
file(READ ${STRONA} tresc)
string(REGEX REPLACE "\n\\.Os\n" "\n.Os binpal ${WERSJA}\n" nowa "${tresc}")
if(nowa STREQUAL tresc)
  message(FATAL_ERROR "${STRONA} has no empty .Os line")
endif()
file(WRITE ${WYJSCIE} "${nowa}")
