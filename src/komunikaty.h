// binpal's one voice: every failure, as the reader and the result module
// give it (skutek.h), made into the line the user reads, in komunikaty.cpp
// alone; its file and exit status are skutek.h's table.
#pragma once

#include "skutek.h"

#include <string>
#include <string_view>

// Text from outside the program (a path, as sciezkaTekstem gives it) as a
// message shows it, on one line and with nothing for the terminal to obey:
// valid UTF-8 stays as it is; a control character (C0, DEL, C1), a
// character that steers the rest of the line (the zero-width ones, the marks
// and overrides of direction, the line and paragraph separators, the
// byte-order mark) or is none (U+xFFFE, U+xFFFF), and a byte that is no part
// of valid UTF-8, are written \xHH, byte by byte; and where the backslash is
// no separator, it is written \\.
std::string naWidok(std::string_view tekst);

// What the message for `p` says after "binpal: FILE: ", in the language
// chosen, which is English until zglos has chosen one.
std::string tresc(const Skutek& p);

// Reports `p` as one line on standard error, in the user's language, chosen
// now if no message has chosen it yet, and returns its exit status.
int zglos(const Skutek& p);

// Reports running out of memory and ends the run with its status. It never
// chooses the language, which would allocate: the message is English unless
// an earlier one chose the user's.
[[noreturn]] void brakPamieci();
