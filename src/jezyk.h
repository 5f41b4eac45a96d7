// The language of binpal's messages, chosen once, just before the first
// message is made (komunikaty.cpp): a run that prints nothing never pays for
// it. One implementation a platform family: gettext's (jezyk_posix.cpp), and
// the catalogs built into the program on Windows (jezyk_windows.cpp).
#pragma once

// Takes the user's language from the environment (LC_ALL, LC_MESSAGES, LANG,
// and LANGUAGE under any locale but C) and finds binpal's catalog: on POSIX
// systems beside the program (../share/locale from its bin/), or else where
// it is installed; on Windows in the program itself, and where the
// environment names no locale, in the user's language of Windows. The data
// is read as before: the reader's white space and digits are the C locale's
// whatever the user's, and std::locale stays the classic one. A build
// without catalogs speaks English, and this does nothing.
void ustawJezyk();

// `tekst` in the language chosen, or `tekst` itself where no catalog has it.
const char* tlumaczenie(const char* tekst);

// The form for `n` things in the language chosen, or `jeden` for one and
// `wiele` for the rest where no catalog has it.
const char* tlumaczenieN(const char* jeden, const char* wiele, unsigned long n);

#ifdef _WIN32
// The language chosen, for the system's own texts: the language id that
// FormatMessageW takes, 0 (the user's own) until one is chosen or where no
// catalog matched.
unsigned short jezykSystemu();
#endif
