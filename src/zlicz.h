// Reading the data stream and tallying its almost-palindromes.
#pragma once

#include "porazka.h"

#include <cstddef>
#include <iosfwd>

// The most the reader takes from the stream at a time.
inline constexpr std::size_t blokDomyslny = std::size_t{1} << 16U;

// How many bytes of a refused token its message shows.
inline constexpr std::size_t dlPokazu = 32;

// What a tally came to: the count, or what stopped it short.
struct Zliczenie {
    int suma = 0;
    Porazka porazka;
};

// Reads the first `ile` numbers of `we` and counts those whose binary digit
// string is an almost-palindrome, palindromes included. It takes what the
// stream has ready, at most `blok` bytes at a time, waits on the device only
// when nothing is ready, and stops as soon as the `ile`-th number and the
// byte after it are in.
//
// A number is an optional "+" or "-" and decimal digits, in the range of int,
// between white space of the C locale. On failure, says which: bad data
// (with the number, its line and at most dlPokazu bytes of the token), too
// few numbers, an encoding other than plain text, or a read error while more
// data was needed. A refused token is read no further than its message needs.
Zliczenie zlicz(std::istream& we, int ile, std::size_t blok = blokDomyslny);
