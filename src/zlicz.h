// Reading the data stream and tallying its almost-palindromes.
#pragma once

#include "skutek.h"

#include <cstddef>
#include <iosfwd>
#include <string_view>

// How many bytes of a refused token its message shows.
inline constexpr std::size_t dlPokazu = 32;

// Text that an editor saved in an encoding other than plain text, told by
// its first bytes and refused by name; the longer of two that begin alike
// comes first.
struct Znacznik {
    std::string_view bajty;
    const char* kodowanie;
};
inline constexpr Znacznik inneKodowania[] = {
    {{"\xff\xfe\0\0", 4}, "UTF-32LE"},
    {{"\0\0\xfe\xff", 4}, "UTF-32BE"},
    {{"\xff\xfe", 2}, "UTF-16LE"},
    {{"\xfe\xff", 2}, "UTF-16BE"},
};
// UTF-8's byte-order mark, as Windows editors write it: skipped at the start.
inline constexpr std::string_view znacznikUtf8 = "\xef\xbb\xbf";

// What a tally came to: the count, or what stopped it short.
struct Zliczenie {
    int suma = 0;
    Skutek skutek;
};

// Reads the first `ile` numbers of `we` and counts those whose binary digit
// string is an almost-palindrome, palindromes included. It takes its bytes
// from the stream's own buffer, one at a time, and has the stream refill it
// only when it needs another byte: what one read of the device delivers, so
// that a pipe never makes it wait for more than is there. It stops as soon
// as the `ile`-th number and the byte after it are in.
//
// A number is an optional "+" or "-" and decimal digits, in the range of int,
// between white space of the C locale. On failure, says which: bad data
// (with the number, its line and at most dlPokazu bytes of the token), too
// few numbers, an encoding other than plain text, or a read error while more
// data was needed. A refused token is read no further than its message needs.
Zliczenie zlicz(std::istream& we, int ile);
