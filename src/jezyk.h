// The language of binpal's messages, chosen once, just before the first
// message is made (komunikaty.cpp): a run that prints nothing never pays for it.
#pragma once

// Takes the user's language from the environment (LC_ALL, LC_MESSAGES, LANG,
// and LANGUAGE under any locale but C) and finds binpal's catalog: beside the
// program (../share/locale from its bin/), or else where it is installed.
// The data is read as before: the reader's white space and digits are the C
// locale's whatever the user's, and std::locale stays the classic one. A
// build without gettext speaks English, and this does nothing.
void ustawJezyk();
