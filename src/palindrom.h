// Binary digit strings and the palindrome tests run on them.
#pragma once

#include <string>

// The binary digit string of `a`: most significant digit first, no leading
// zeros. Empty for 0 and for every negative number.
std::string naBin(int a);

// True if `a` reads the same forwards and backwards, byte for byte.
bool czyPalindrom(std::string a);

// True if `a` reads the same both ways once its run of trailing "0"
// characters is mirrored in front of it. Every palindrome without a leading
// "0" qualifies; "010" does not, as it is tested as "0010".
bool czyPrawiePalindrom(std::string a);
