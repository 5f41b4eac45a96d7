/*
 * Checks zlicz, which reads a given number of integers from a stream and counts the
 * almost-palindromes among them: numbers whose binary form is a palindrome once enough zeros are
 * put in front. Most cases pass text through policz, which gathers the status, count and message
 * for comparison with tables or with a count made straight from the numbers. The read-failure case
 * builds its own stream over a buffer that throws, because a string stream can only end, not fail.
 */
#include "oracle.h"
#include "tally.h"

#include <climits>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

struct Wynik {
    int kod;
    int suma;
    std::string blad;
};

// Both numbers start at -1, which is neither a status nor a count that these tests expect, so a
// result that zlicz leaves unset shows.
Wynik policz(const std::string& dane, int ile) {
    std::istringstream we(dane);
    Wynik w{-1, -1, ""};
    w.kod = zlicz(we, ile, w.suma, w.blad);
    return w;
}

// Works on the numbers themselves, with no text to parse, so a token misread by zlicz can make the
// two counts differ.
int policzBitowo(const std::vector<long long>& liczby) {
    int n = 0;
    for (const long long v : liczby) {
        n += czyPrawiePalindromBitowo(v) ? 1 : 0;
    }
    return n;
}

TEST(Zlicz, CountsAlmostPalindromes) {
    // `suma` is how many of the first `ile` numbers count. For example, 12 is 1100, which 001100
    // turns into a palindrome; 11 is 1011, and since it ends in 1, no leading zero can help.
    const struct {
        std::string dane;
        int ile;
        int suma;
    } przypadki[] = {
        {"5 9", 2, 2},                     // 101, 1001: palindromes
        {"6 10 12", 3, 3},                 // 110, 1010, 1100: almost-palindromes only
        {"11 13", 2, 0},                   // 1011, 1101: neither
        {"0 -1 -2147483648", 3, 3},        // the empty string is a palindrome
        {"+5 -0 +0 007", 4, 4},            // signs and leading zeros
        {"2147483647", 1, 1},              // 31 ones
        {"2147483646", 1, 1},              // 30 ones and a zero: tested as 01...10
        {"2147483645", 1, 0},              // 1...1101
        {"11 13 abc", 2, 0},               // what follows the last number is never read
        {"6\t10\n12\v9\f5\r\n11  ", 6, 5}, // every white-space byte of the C locale
        {"", 0, 0},
    };
    for (const auto& p : przypadki) {
        const auto w = policz(p.dane, p.ile);
        EXPECT_EQ(w.kod, 0) << p.dane << ": " << w.blad;
        EXPECT_EQ(w.suma, p.suma) << p.dane;
    }
}

TEST(Zlicz, AgreesWithBitsOnManyNumbersAcrossBlocks) {
    // Enough text to span several read blocks, with numbers of every length
    // and white space of varying width, so tokens straddle block boundaries.
    std::vector<long long> liczby;
    std::string dane;
    // A fixed start gives the same numbers on every run. It must not be zero: the shifts and XORs
    // below would then yield zero for ever.
    unsigned long long x = 88172645463325252ULL;
    for (int i = 0; i < 40000; ++i) {
        x ^= x << 13U;
        x ^= x >> 7U;
        x ^= x << 17U;
        // The cast to int keeps the low 32 bits, so every value is within the range that zlicz
        // accepts, negative ones included.
        const auto v = static_cast<long long>(static_cast<int>(x >> (i % 32)));
        liczby.push_back(v);
        dane += std::to_string(v);
        // One space, two newlines or three tabs in turn; never nothing, which would join two
        // numbers.
        dane += std::string(static_cast<std::size_t>(1 + i % 3), " \n\t"[i % 3]);
    }
    const auto w = policz(dane, static_cast<int>(liczby.size()));
    ASSERT_EQ(w.kod, 0) << w.blad;
    EXPECT_EQ(w.suma, policzBitowo(liczby));
}

TEST(Zlicz, TokenSplitAtTheBlockEdge) {
    // The reader fetches 64 KiB at a time; put a number across that edge.
    for (const std::size_t przed : {65533U, 65534U, 65535U, 65536U}) {
        // After 65533 spaces, 1011 fills offsets 65533 to 65536, so only its last digit falls in
        // the second block; after 65536 it starts that block. Of the two numbers only 6 (110)
        // counts.
        const auto w = policz(std::string(przed, ' ') + "1011 6", 2);
        EXPECT_EQ(w.kod, 0) << przed << ": " << w.blad;
        EXPECT_EQ(w.suma, 1) << przed;
    }
}

TEST(Zlicz, RefusesBadData) {
    const struct {
        std::string dane;
        int ile;
        std::string blad;
    } przypadki[] = {
        {"", 3, "too few numbers: 0 of 3"},
        {" \n\t ", 3, "too few numbers: 0 of 3"},
        {"1 2", 3, "too few numbers: 2 of 3"},
        {"abc", 1, R"(number 1 (line 1): not an integer: "abc")"},
        {"1\n2\n\n3.5 4", 4, R"(number 3 (line 4): not an integer: "3.5")"},
        {"7 12abc", 2, R"(number 2 (line 1): not an integer: "12abc")"},
        {"-", 1, R"(number 1 (line 1): not an integer: "-")"},
        {"+ 1", 1, R"(number 1 (line 1): not an integer: "+")"},
        {"--5", 1, R"(number 1 (line 1): not an integer: "--5")"},
        {"+-5", 1, R"(number 1 (line 1): not an integer: "+-5")"},
        {"5-", 1, R"(number 1 (line 1): not an integer: "5-")"},
        {"0x10", 1, R"(number 1 (line 1): not an integer: "0x10")"},
        {"\xef\xbb\xbf"
         "12",
         1, R"(number 1 (line 1): not an integer: "\xef\xbb\xbf12")"},
        {"1\0"s, 1, R"(number 1 (line 1): not an integer: "1\x00")"},
        {"\x1b[2J\"\\", 1, R"(number 1 (line 1): not an integer: "\x1b[2J\"\\")"},
        {std::string(100, '9') + "x", 1,
         "number 1 (line 1): not an integer: \"" + std::string(32, '9') + "\"..."},
        {"2147483648", 1, R"(number 1 (line 1): out of range: "2147483648")"},
        {"-2147483649", 1, R"(number 1 (line 1): out of range: "-2147483649")"},
        {"1 +99999999999999999999999", 2,
         R"(number 2 (line 1): out of range: "+99999999999999999999999")"},
        {std::string(40, '1'), 1,
         "number 1 (line 1): out of range: \"" + std::string(32, '1') + "\"..."},
    };
    for (const auto& p : przypadki) {
        const auto w = policz(p.dane, p.ile);
        EXPECT_EQ(w.kod, kodBladDanych) << p.blad;
        EXPECT_EQ(w.blad, p.blad);
    }
}

TEST(Zlicz, AcceptsTheIntLimits) {
    // The last number has more digits than the limit but the same value: leading zeros must not
    // make it out of range.
    const auto w = policz("2147483647 -2147483648 +2147483647 -000000000002147483648", 4);
    EXPECT_EQ(w.kod, 0) << w.blad;
    EXPECT_EQ(w.suma, 4);
}

// A stream whose device fails after handing out `dane`.
class ZepsutyBufor : public std::streambuf {
  public:
    // The stream reads straight from `dane_`, so that string must stay unchanged while the buffer
    // is in use, and the buffer must not be copied.
    explicit ZepsutyBufor(std::string dane) : dane_(std::move(dane)) {
        setg(dane_.data(), dane_.data(), dane_.data() + dane_.size());
    }

  protected:
    // Called once the text is used up, or at the first read if it is empty.
    int_type underflow() override {
        throw std::ios_base::failure("device failed");
    }

  private:
    std::string dane_;
};

TEST(Zlicz, ReportsReadErrors) {
    // Each text holds fewer than the five numbers asked for, so zlicz has to reach the failure,
    // and must not report it as too few numbers. "1 2 3" fails with its last token still open.
    for (const std::string dane : {"", "1 2", "1 2 3"}) {
        ZepsutyBufor bufor(dane);
        std::istream we(&bufor);
        int suma = -1;
        std::string blad;
        EXPECT_EQ(zlicz(we, 5, suma, blad), kodBladWeWy) << '"' << dane << '"';
        // Only the start is compared, as the reason after it is not fixed here.
        EXPECT_EQ(blad.rfind("read error: ", 0), 0U) << blad;
        EXPECT_EQ(suma, -1);
    }
}

} // namespace
