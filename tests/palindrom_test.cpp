/*
 * Checks the conversion of ints to binary digits, the two palindrome predicates and the dump of
 * byte codes by calling them directly. Tables of chosen cases pin the edges, then sweeps with
 * fixed seeds cover thousands of ints, so a failing value turns up again on the next run. One
 * sweep chains naBin into czyPrawiePalindrom and compares the answer with
 * czyPrawiePalindromBitowo, which takes the int itself. The tests share no state, but the last one
 * borrows the buffer of std::cout and has to give it back.
 */
#include "palindrom.h"
#include "wyswietlASCII.h"
#include "wzorzec.h"

#include <climits>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Zero and negative ints give an empty string, not "0" or a sign. INT_MAX gives the longest
// result, 31 digits.
TEST(NaBin, DigitStrings) {
    const struct {
        int a;
        std::string bin;
    } przypadki[] = {
        {0, ""},
        {-1, ""},
        {INT_MIN, ""},
        {1, "1"},
        {2, "10"},
        {6, "110"},
        {12, "1100"},
        {255, "11111111"},
        {256, "100000000"},
        {32767, std::string(15, '1')},
        {32768, "1" + std::string(15, '0')},
        {0x40000001, "1" + std::string(29, '0') + "1"},
        {INT_MAX, std::string(31, '1')},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(naBin(p.a), p.bin) << "a = " << p.a;
    }
}

TEST(NaBin, AgreesWithBitsOverARange) {
    std::mt19937 los(7);
    for (int i = 0; i < 20000; ++i) {
        // The shift leaves 31 bits, so the cast cannot give a negative int, for which naBin
        // returns no digits to compare.
        const int a = i < 10000 ? i : static_cast<int>(los() >> 1U);
        const std::string s = naBin(a);
        unsigned long long w = 0;
        // Rebuilds the value from the highest digit down: "110" gives 1, 3, 6. An empty string
        // leaves 0, which matches a = 0.
        for (const char c : s) {
            ASSERT_TRUE(c == '0' || c == '1');
            w = w * 2 + static_cast<unsigned>(c - '0');
        }
        EXPECT_EQ(w, static_cast<unsigned long long>(a));
        if (!s.empty()) {
            EXPECT_EQ(s.front(), '1') << "leading zero for " << a;
        }
    }
}

TEST(CzyPalindrom, ComparesBytes) {
    const struct {
        std::string a;
        bool wynik;
    } przypadki[] = {
        {"", true},
        {"1", true},
        {"0", true},
        {"101", true},
        {"1001", true},
        {"010", true},
        {"10", false},
        {"1011", false},
        {"110", false},
        {"abba", true},
        {"abca", false},
        {"\xff\x00\xff"s, true},
        {"\xff\x00\xfe"s, false},
        {"\x80z\x80", true},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(czyPalindrom(p.a), p.wynik) << '"' << p.a << '"';
    }
}

// Palindromes of every length up to 40, of bytes of every value: each stays
// one with its middle byte changed, and stops being one with any other
// byte changed.
TEST(CzyPalindrom, FindsADifferenceAtAnyPlaceOfALongString) {
    for (std::size_t dl = 0; dl <= 40; ++dl) {
        std::string a(dl, '\0');
        for (std::size_t i = 0; i < (dl + 1) / 2; ++i) {
            // Writes both ends of a pair at once; at an odd length the last step writes the middle
            // byte to itself.
            a[i] = a[dl - 1 - i] = static_cast<char>(37 * i + 200);
        }
        EXPECT_TRUE(czyPalindrom(a)) << "length " << dl;
        for (std::size_t i = 0; i < dl; ++i) {
            auto b = a;
            // Flipping the top bit always changes the byte, so it no longer equals its mirror.
            b[i] = static_cast<char>(b[i] ^ 0x80);
            // At length 5 only byte 2 may change freely; length 4 has no middle, so every change
            // must break it.
            EXPECT_EQ(czyPalindrom(b), dl % 2 == 1 && i == dl / 2)
                << "length " << dl << ", byte " << i << " changed";
        }
    }
}

TEST(CzyPrawiePalindrom, MirrorsTrailingZeros) {
    const struct {
        std::string a;
        bool wynik;
    } przypadki[] = {
        {"", true},                                    // tested as ""
        {"0", true},                                   // as "00"
        {"000", true},                                 // as "000000"
        {"1", true},      {"101", true}, {"10", true}, // as "010"
        {"110", true},                                 // as "0110"
        {"1010", true},                                // as "01010"
        {"1100", true},                                // as "001100"
        {"1011", false},                               // no trailing zero and not a palindrome
        {"1101", false},                               // no trailing zero and not a palindrome
        {"010", false},                                // a palindrome, but tested as "0010"
        {"0110", false},                               // as "00110"
        {"abcba0", true},                              // any bytes, not only digits
        {"ab0", false},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(czyPrawiePalindrom(p.a), p.wynik) << '"' << p.a << '"';
    }
}

TEST(CzyPrawiePalindrom, AgreesWithBitsOnDigitStrings) {
    std::mt19937 los(11);
    for (int i = 0; i < 40000; ++i) {
        // The first half starts at -100, so the bitwise version must also accept negatives and
        // zero, as the empty string is accepted.
        const int a = i < 20000 ? i - 100 : static_cast<int>(los() >> 1U);
        EXPECT_EQ(czyPrawiePalindrom(naBin(a)), czyPrawiePalindromBitowo(a)) << "a = " << a;
    }
}

TEST(WyswietlASCII, WritesAllCodesRaw) {
    std::ostringstream bufor;
    auto* stary = std::cout.rdbuf(bufor.rdbuf());
    wyswietlASCII();
    // Restored before any check, since bufor dies with this test and std::cout must not keep
    // pointing to it.
    std::cout.rdbuf(stary);
    const std::string s = bufor.str();

    // 256 lines of "i.\t", the byte i and a line end: 10 + 90 * 2 + 156 * 3
    // digits in all, plus four bytes a line.
    EXPECT_EQ(s.size(), 10 + 90 * 2 + 156 * 3 + 256 * 4U);
    // The s suffix keeps the zero byte, where a plain literal would end.
    EXPECT_EQ(s.substr(0, 5), "0.\t\0\n"s);
    EXPECT_EQ(s.substr(5, 5), "1.\t\x01\n"s);
    // Code 10 is itself a line feed, so two stand in a row.
    EXPECT_NE(s.find("10.\t\n\n"s), std::string::npos);
    EXPECT_EQ(s.substr(s.size() - 7), "255.\t\xff\n"s);
    EXPECT_EQ(s.substr(s.size() - 14, 7), "254.\t\xfe\n"s);
}

} // namespace
