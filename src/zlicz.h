// Reading the data stream and tallying its almost-palindromes.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

// What stopped a tally short, if anything.
enum class Porazka {
    brak,        // nothing: the count is in
    zleDane,     // a token that is not a number in the range of int, or too few numbers
    bladOdczytu, // the stream failed while more data was needed
};

// The most the reader takes from the stream at a time.
inline constexpr std::size_t blokDomyslny = std::size_t{1} << 16U;

// Reads the first `ile` numbers of `we` and counts those whose binary digit
// string is an almost-palindrome, palindromes included. It takes what the
// stream has ready, at most `blok` bytes at a time, waits on the device only
// when nothing is ready, and stops as soon as the `ile`-th number and the
// byte after it are in.
//
// A number is an optional "+" or "-" and decimal digits, in the range of int,
// between white space of the C locale. Sets `suma` and returns brak, or sets
// `blad` to a one-line, printable reason and says what went wrong. A refused
// token is read no further than its message needs.
Porazka zlicz(std::istream& we, int ile, int& suma, std::string& blad,
              std::size_t blok = blokDomyslny);
