// Reading the data stream and tallying its almost-palindromes.
#pragma once

#include <iosfwd>
#include <string>

// Exit statuses, with the values of the BSD sysexits convention.
inline constexpr int kodBladDanych = 65;   // EX_DATAERR: a bad token or too few numbers
inline constexpr int kodBrakDanych = 66;   // EX_NOINPUT: the data file cannot be opened
inline constexpr int kodNieUtworzono = 73; // EX_CANTCREAT: the result file cannot be created
inline constexpr int kodBladWeWy = 74;     // EX_IOERR: reading or writing failed

// Reads the first `ile` numbers of `we` and counts those whose binary digit
// string is an almost-palindrome, palindromes included. Nothing after the
// `ile`-th number is looked at, beyond one bounded read-ahead buffer.
//
// A number is an optional "+" or "-" and decimal digits, in the range of int,
// between white space of the C locale. Returns 0 and sets `suma`, or one of
// the statuses above and sets `blad` to a one-line, printable reason.
int zlicz(std::istream& we, int ile, int& suma, std::string& blad);

// The system's text for the errno value `kod`.
std::string opisBledu(int kod);
