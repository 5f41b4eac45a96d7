#include "komunikaty.h"
#include "losowanie.h"
#include "porcje.h"
#include "wzorzec.h"
#include "zlicz.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <istream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// What a tally came to, with the failure's message as the user reads it
// (in English, as these tests choose no language).
struct Wynik {
    Rodzaj rodzaj;
    int suma;
    std::string blad;
};

Wynik wynik(const Zliczenie& z) {
    return {z.skutek.rodzaj, z.skutek.rodzaj == Rodzaj::sukces ? z.suma : -1, tresc(z.skutek)};
}

// The data handed out `blok` bytes per refill of the stream's buffer, or, at
// 0, all at once.
Wynik policz(const std::string& dane, int ile, std::size_t blok = 0) {
    Porcje bufor(dane, blok);
    std::istream we(&bufor);
    return wynik(zlicz(we, ile));
}

// Every table runs at these refill sizes, so that each token, each line end
// and the first bytes are also split across refills at every place.
constexpr std::size_t bloki[] = {1, 2, 3, 7, 0};

int policzBitowo(const std::vector<long long>& liczby) {
    int n = 0;
    for (const long long v : liczby) {
        n += czyPrawiePalindromBitowo(v) ? 1 : 0;
    }
    return n;
}

TEST(Zlicz, CountsAlmostPalindromes) {
    const struct {
        std::string dane;
        int ile;
        int suma;
    } przypadki[] = {
        {"5 9", 2, 2},                       // 101, 1001: palindromes
        {"6 10 12", 3, 3},                   // 110, 1010, 1100: almost-palindromes only
        {"11 13", 2, 0},                     // 1011, 1101: neither
        {"0 -1 -2147483648", 3, 3},          // the empty string is a palindrome
        {"+5 -0 +0 007", 4, 4},              // signs and leading zeros
        {std::string(100, '0') + "6", 1, 1}, // leading zeros are read on, however many
        {"2147483647", 1, 1},                // 31 ones
        {"2147483646", 1, 1},                // 30 ones and a zero: tested as 01...10
        {"2147483645", 1, 0},                // 1...1101
        {"11 13 abc", 2, 0},                 // what follows the last number is never read
        {"6\t10\n12\v9\f5\r\n11  ", 6, 5},   // every white-space byte of the C locale
        {"", 0, 0},
    };
    for (const auto blok : bloki) {
        for (const auto& p : przypadki) {
            const auto w = policz(p.dane, p.ile, blok);
            EXPECT_EQ(w.rodzaj, Rodzaj::sukces) << p.dane << " (block " << blok << "): " << w.blad;
            EXPECT_EQ(w.suma, p.suma) << p.dane << " (block " << blok << ")";
        }
    }
}

TEST(Zlicz, AgreesWithBitsOnManyNumbersAcrossBlocks) {
    // Enough text to span several read blocks, with numbers of every length
    // and white space of varying width, so tokens straddle block boundaries.
    std::vector<long long> liczby;
    std::string dane;
    std::mt19937 los(88);
    for (std::size_t i = 0; i < 40000; ++i) {
        const auto v = nastepnaZeZnakiem(los, i);
        liczby.push_back(v);
        dane += std::to_string(v);
        dane += std::string(static_cast<std::size_t>(1 + i % 3), " \n\t"[i % 3]);
    }
    for (const auto blok : {std::size_t{7}, std::size_t{1} << 16U, std::size_t{0}}) {
        const auto w = policz(dane, static_cast<int>(liczby.size()), blok);
        ASSERT_EQ(w.rodzaj, Rodzaj::sukces) << w.blad;
        EXPECT_EQ(w.suma, policzBitowo(liczby)) << "block " << blok;
    }
}

// The byte after the last number ends the reading: the stream is asked to
// refill its buffer only while a byte is wanted, never to look ahead, which
// on a pipe would wait for the writer.
TEST(Zlicz, RefillsOnlyForTheBytesItTakes) {
    for (const std::size_t porcja : {1U, 2U, 3U, 4U}) {
        Porcje bufor("1 2 3 4", porcja);
        std::istream we(&bufor);
        const auto z = zlicz(we, 2);
        EXPECT_EQ(z.skutek.rodzaj, Rodzaj::sukces);
        EXPECT_EQ(z.suma, 2); // 1 and 10, both counted
        // "1 2 " is four bytes: as many refills as it takes to hand them out.
        EXPECT_EQ(bufor.refille(), (4 + porcja - 1) / porcja) << porcja << " bytes a refill";
    }
}

TEST(Zlicz, TokenSplitAtTheBlockEdge) {
    // Put a number across the edge of a 64 KiB refill, as binpal's own
    // stream buffer makes.
    for (const std::size_t przed : {65533U, 65534U, 65535U, 65536U}) {
        const auto w = policz(std::string(przed, ' ') + "1011 6", 2, std::size_t{1} << 16U);
        EXPECT_EQ(w.rodzaj, Rodzaj::sukces) << przed << ": " << w.blad;
        EXPECT_EQ(w.suma, 1) << przed;
    }
}

TEST(Zlicz, RefusesBadData) {
    std::string sto;
    for (int i = 0; i < 100; ++i) {
        sto += "1 ";
    }
    const std::string zakres = " (integers from -2147483648 to 2147483647)";
    const struct {
        std::string dane;
        int ile;
        std::string blad;
    } przypadki[] = {
        {"", 3, "too few numbers: 0 of 3"},
        {" \n\t ", 3, "too few numbers: 0 of 3"},
        {"1 2", 3, "too few numbers: 2 of 3"},
        {"1 2\r", 3, "too few numbers: 2 of 3"},
        {"abc", 1, R"(number 1 (line 1): not an integer: "abc")"},
        {"1\n2\n\n3.5 4", 4, R"(number 3 (line 4): not an integer: "3.5")"},
        // A line ends at LF, CR LF or a lone CR, each counted once.
        {"1\r2\r\r3.5 4", 4, R"(number 3 (line 4): not an integer: "3.5")"},
        {"1\r\n2\r\n\r\n3.5 4", 4, R"(number 3 (line 4): not an integer: "3.5")"},
        {"1\n\r2\r\n\n\rx", 3, R"(number 3 (line 6): not an integer: "x")"},
        {"1\r 2\n\r\r\n x", 3, R"(number 3 (line 5): not an integer: "x")"},
        {"7 12abc", 2, R"(number 2 (line 1): not an integer: "12abc")"},
        {"-", 1, R"(number 1 (line 1): not an integer: "-")"},
        {"+ 1", 1, R"(number 1 (line 1): not an integer: "+")"},
        {"--5", 1, R"(number 1 (line 1): not an integer: "--5")"},
        {"+-5", 1, R"(number 1 (line 1): not an integer: "+-5")"},
        {"5-", 1, R"(number 1 (line 1): not an integer: "5-")"},
        {"0x10", 1, R"(number 1 (line 1): not an integer: "0x10")"},
        // The bytes just outside '0' to '9', after a digit.
        {"12: 5", 2, R"(number 1 (line 1): not an integer: "12:")"},
        {"9?", 1, R"(number 1 (line 1): not an integer: "9?")"},
        {"7/", 1, R"(number 1 (line 1): not an integer: "7/")"},
        {"3@ 1", 2, R"(number 1 (line 1): not an integer: "3@")"},
        {"12345678:", 1, R"(number 1 (line 1): not an integer: "12345678:")"},
        {"1\0"s, 1, R"(number 1 (line 1): not an integer: "1\x00")"},
        {"\x1b[2J\"\\", 1, R"(number 1 (line 1): not an integer: "\x1b[2J\"\\")"},
        {"1\x7f\x80\xff", 1, R"(number 1 (line 1): not an integer: "1\x7f\x80\xff")"},
        // The last control byte before the printable ones.
        {"1\x1f", 1, R"(number 1 (line 1): not an integer: "1\x1f")"},
        // Punctuation or a control byte before the digits is no sign, well
        // into the data too.
        {sto + "#6", 101, R"(number 101 (line 1): not an integer: "#6")"},
        {sto + "(6", 101, R"(number 101 (line 1): not an integer: "(6")"},
        {sto + "\x01"
               "7",
         101, R"(number 101 (line 1): not an integer: "\x017")"},
        // Exactly as much as is shown is shown whole; one byte more is cut.
        {std::string(31, 'a') + "b", 1,
         "number 1 (line 1): not an integer: \"" + std::string(31, 'a') + "b\""},
        {std::string(32, 'a') + "b", 1,
         "number 1 (line 1): not an integer: \"" + std::string(32, 'a') + "\"..."},
        {"x" + std::string(31, '1') + " 5", 1,
         "number 1 (line 1): not an integer: \"x" + std::string(31, '1') + "\""},
        {"2147483648", 1, R"(number 1 (line 1): out of range: "2147483648")" + zakres},
        // A digit past the range is no foreign byte.
        {"21474836470", 1, R"(number 1 (line 1): out of range: "21474836470")" + zakres},
        {"-21474836480", 1, R"(number 1 (line 1): out of range: "-21474836480")" + zakres},
        {"-2147483649", 1, R"(number 1 (line 1): out of range: "-2147483649")" + zakres},
        {"1 +99999999999999999999999", 2,
         R"(number 2 (line 1): out of range: "+99999999999999999999999")" + zakres},
        // Past 2^64, where a 64-bit value would wrap round to a small one.
        {"18446744073709551617", 1,
         R"(number 1 (line 1): out of range: "18446744073709551617")" + zakres},
        {std::string(33, '9') + "x", 1,
         "number 1 (line 1): out of range: \"" + std::string(32, '9') + "\"..." + zakres},
        {std::string(40, '1'), 1,
         "number 1 (line 1): out of range: \"" + std::string(32, '1') + "\"..." + zakres},
        // Past the range, a byte that no digit is still makes it no integer,
        // punctuation next to the digits too.
        {"99999999999/", 1, R"(number 1 (line 1): not an integer: "99999999999/")"},
        {"99999999999:", 1, R"(number 1 (line 1): not an integer: "99999999999:")"},
        // A backspace is no white space.
        {"6\b6", 1, R"(number 1 (line 1): not an integer: "6\x086")"},
        // A token is judged on what is read of it: up to the shown head, or
        // the byte that refused it, whichever comes later.
        {"2147483648x", 1, R"(number 1 (line 1): not an integer: "2147483648x")"},
        {"2147483647x", 1, R"(number 1 (line 1): not an integer: "2147483647x")"},
        {"-2147483648x", 1, R"(number 1 (line 1): not an integer: "-2147483648x")"},
        {std::string(100, '9') + "x", 1,
         "number 1 (line 1): out of range: \"" + std::string(32, '9') + "\"..." + zakres},
        {std::string(40, '0') + "x9", 1,
         "number 1 (line 1): not an integer: \"" + std::string(32, '0') + "\"..."},
        {std::string(40, '0') + "2147483648", 1,
         "number 1 (line 1): out of range: \"" + std::string(32, '0') + "\"..." + zakres},
        // Out of range past the shown head: the byte after is never read.
        {std::string(130, '0') + "8014748364\x08", 1,
         "number 1 (line 1): out of range: \"" + std::string(32, '0') + "\"..." + zakres},
    };
    for (const auto blok : bloki) {
        for (const auto& p : przypadki) {
            const auto w = policz(p.dane, p.ile, blok);
            EXPECT_EQ(cechy(w.rodzaj).status, 65) << p.blad << " (block " << blok << ")";
            EXPECT_EQ(w.blad, p.blad) << "block " << blok;
        }
    }
}

// What an editor saves: a UTF-8 byte-order mark first is skipped, and the
// numbers and lines are counted as without it; UTF-16 and UTF-32, told by
// their first bytes only, are refused by name. Anywhere else those bytes are
// part of a bad token.
TEST(Zlicz, TellsTheEncodingByTheFirstBytes) {
    const std::string zamiast = "; save it as plain text (ANSI or UTF-8)";
    const struct {
        std::string dane;
        int ile;
        bool odrzucone;
        int suma;
        std::string blad;
    } przypadki[] = {
        {"\xef\xbb\xbf"
         "12",
         1, false, 1, ""},
        {"\xef\xbb\xbf"
         "6 11\r\n13 5",
         4, false, 2, ""},
        {"\xef\xbb\xbf"
         "\n5\n5x",
         2, true, 0, R"(number 2 (line 3): not an integer: "5x")"},
        {"\xef\xbb\xbf", 1, true, 0, "too few numbers: 0 of 1"},
        {"\xef\xbb\xbf\xef\xbb\xbf"
         "5",
         1, true, 0, R"(number 1 (line 1): not an integer: "\xef\xbb\xbf5")"},
        {"5 \xef\xbb\xbf"
         "5",
         2, true, 0, R"(number 2 (line 1): not an integer: "\xef\xbb\xbf5")"},
        {"\xef\xbb"
         "5",
         1, true, 0, R"(number 1 (line 1): not an integer: "\xef\xbb5")"},
        {"\xff\xfe"
         "5\0 \0"
         "6\0"s,
         2, true, 0, "the data is UTF-16LE text" + zamiast},
        {"\xfe\xff\0"
         "5\0 \0"
         "6"s,
         2, true, 0, "the data is UTF-16BE text" + zamiast},
        {"\xff\xfe\0\0"
         "5\0\0\0"s,
         1, true, 0, "the data is UTF-32LE text" + zamiast},
        {"\0\0\xfe\xff\0\0\0"
         "5"s,
         1, true, 0, "the data is UTF-32BE text" + zamiast},
        {"\xff\xfe", 1, true, 0, "the data is UTF-16LE text" + zamiast},
        // One zero byte, not two, after the UTF-16 mark: UTF-16, not UTF-32.
        {"\xff\xfe\0\x01"s, 1, true, 0, "the data is UTF-16LE text" + zamiast},
        {"\xfe\xff\x01\0"s, 1, true, 0, "the data is UTF-16BE text" + zamiast},
        // Half a mark, then a digit: a bad token.
        {"\xff"
         "5",
         1, true, 0, R"(number 1 (line 1): not an integer: "\xff5")"},
        {"\xfe"
         "5",
         1, true, 0, R"(number 1 (line 1): not an integer: "\xfe5")"},
        {"5 \xff\xfe"
         "6",
         2, true, 0, R"(number 2 (line 1): not an integer: "\xff\xfe6")"},
        {"\0\0\xfe"s, 1, true, 0, R"(number 1 (line 1): not an integer: "\x00\x00\xfe")"},
    };
    for (const auto blok : bloki) {
        for (const auto& p : przypadki) {
            const auto w = policz(p.dane, p.ile, blok);
            EXPECT_EQ(cechy(w.rodzaj).status, p.odrzucone ? 65 : 0)
                << p.blad << " (block " << blok << ")";
            EXPECT_EQ(w.blad, p.blad) << "block " << blok;
            if (!p.odrzucone) {
                EXPECT_EQ(w.suma, p.suma) << "block " << blok;
            }
        }
    }
}

// The bounds of the call itself: a stream with no buffer is a read error; a
// count of none reads nothing, not even the first bytes' mark.
TEST(Zlicz, NoBufferIsAReadErrorAndNoNumbersReadNothing) {
    std::istream bezBufora(nullptr);
    EXPECT_EQ(zlicz(bezBufora, 3).skutek.rodzaj, Rodzaj::odczyt);
    for (const int ile : {0, -1}) {
        SCOPED_TRACE(ile);
        const auto w = policz("\xff\xfe"
                              "5\0"s,
                              ile);
        EXPECT_EQ(w.rodzaj, Rodzaj::sukces) << w.blad;
        EXPECT_EQ(w.suma, 0);
    }
    const auto w = policz("\xff\xfe"
                          "5\0"s,
                          1);
    EXPECT_EQ(w.rodzaj, Rodzaj::kodowanie);
}

// The largest and smallest int with a foreign byte right after them, with a
// block edge at each of their bytes in turn.
TEST(Zlicz, RefusesTheIntLimitsFollowedByAForeignByteWhereverABlockEnds) {
    for (const std::string token : {"2147483647x", "-2147483648x", "+2147483647\x01"}) {
        for (std::size_t przed = 0; przed < token.size(); ++przed) {
            const auto w = policz(std::string(przed, ' ') + token + " 5", 1, token.size());
            EXPECT_EQ(w.rodzaj, Rodzaj::nieLiczba) << token << " after " << przed << " blanks";
            EXPECT_EQ(w.blad,
                      "number 1 (line 1): not an integer: " +
                          (token.back() == 'x' ? "\"" + token + "\"" : "\"+2147483647\\x01\""))
                << token << " after " << przed << " blanks";
        }
    }
}

TEST(Zlicz, AcceptsTheIntLimits) {
    for (const auto blok : bloki) {
        const auto w = policz("2147483647 -2147483648 +2147483647 -000000000002147483648", 4, blok);
        EXPECT_EQ(w.rodzaj, Rodzaj::sukces) << w.blad;
        EXPECT_EQ(w.suma, 4);
    }
}

// A device that hands out the data, and then fails on the next read.
TEST(Zlicz, ReadErrorsOnlyWhenMoreDataIsNeeded) {
    const struct {
        std::string dane;
        int ile;
        bool blad;
        int suma;
    } przypadki[] = {
        {"", 5, true, 0},
        // Fewer bytes than tell the encoding, all white space.
        {"\n", 5, true, 0},
        {" ", 1, true, 0},
        {"1 2 3", 5, true, 0},
        // The third number could go on past what was delivered.
        {"1 2 3", 3, true, 0},
        {"1 2 3 ", 3, false, 3},
        {"6 ", 1, false, 1},
        {"11\n", 1, false, 0},
        // A token refused by what was delivered is reported as such.
        {"1 2x", 2, false, 0},
    };
    for (const auto blok : bloki) {
        for (const auto& p : przypadki) {
            Porcje bufor(p.dane, blok, true);
            std::istream we(&bufor);
            const auto w = wynik(zlicz(we, p.ile));
            SCOPED_TRACE('"' + p.dane + "\" block " + std::to_string(blok));
            if (p.blad) {
                EXPECT_EQ(w.rodzaj, Rodzaj::odczyt);
                EXPECT_EQ(w.blad.rfind("read error: ", 0), 0U) << w.blad;
            } else if (p.dane.back() == 'x') {
                EXPECT_EQ(w.rodzaj, Rodzaj::nieLiczba);
                EXPECT_EQ(w.blad, R"(number 2 (line 1): not an integer: "2x")");
            } else {
                EXPECT_EQ(w.rodzaj, Rodzaj::sukces) << w.blad;
                EXPECT_EQ(w.suma, p.suma);
            }
        }
    }
}

// A device that never ends: `wzor` over and over, after `poczatek`. It counts
// what it hands out.
class BezKonca : public std::streambuf {
  public:
    BezKonca(std::string poczatek, char wzor)
        : poczatek_(std::move(poczatek)), blok_(std::size_t{1} << 20U, wzor) {
        setg(poczatek_.data(), poczatek_.data(), poczatek_.data() + poczatek_.size());
        wydane_ = poczatek_.size();
    }

    [[nodiscard]] std::size_t wydane() const {
        return wydane_;
    }

  protected:
    int_type underflow() override {
        setg(blok_.data(), blok_.data(), blok_.data() + blok_.size());
        wydane_ += blok_.size();
        return traits_type::to_int_type(blok_[0]);
    }

  private:
    std::string poczatek_;
    std::string blok_;
    std::size_t wydane_ = 0;
};

TEST(Zlicz, ARefusedTokenIsReadNoFurtherThanItsMessage) {
    const struct {
        std::string poczatek;
        char wzor;
        std::string blad;
        std::string koniec = "\"...";
    } przypadki[] = {
        {"1 2 ", '\0', R"(number 3 (line 1): not an integer: "\x00\x00)"},
        {"1\n", 'x', R"(number 2 (line 2): not an integer: "xxx)"},
        {"7 -", '9', R"(number 2 (line 1): out of range: "-999)",
         "\"... (integers from -2147483648 to 2147483647)"},
        {"12", 'a', R"(number 1 (line 1): not an integer: "12aa)"},
    };
    for (const auto& p : przypadki) {
        BezKonca bufor(p.poczatek, p.wzor);
        std::istream we(&bufor);
        const auto w = wynik(zlicz(we, 5000));
        EXPECT_EQ(cechy(w.rodzaj).status, 65);
        EXPECT_EQ(w.blad.rfind(p.blad, 0), 0U) << w.blad;
        EXPECT_TRUE(w.blad.ends_with(p.koniec)) << w.blad;
        // One block of the device, whatever the stream holds beyond it.
        EXPECT_LE(bufor.wydane(), p.poczatek.size() + (std::size_t{1} << 20U));
    }
}

TEST(Zlicz, CountsLinesPastTheIntRange) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "2 GiB of line feeds take minutes here; the optimised build runs it";
#endif
    // 2^31 + 2 line feeds, then a bad token; the count must not wrap.
    class Linie : public std::streambuf {
      public:
        Linie() : blok_(std::size_t{1} << 20U, '\n') {}

      protected:
        int_type underflow() override {
            if (zostalo_ == 0) {
                if (koniec_) {
                    return traits_type::eof();
                }
                koniec_ = true;
                setg(ogon_.data(), ogon_.data(), ogon_.data() + ogon_.size());
                return traits_type::to_int_type(ogon_[0]);
            }
            const auto n = std::min(zostalo_, blok_.size());
            zostalo_ -= n;
            setg(blok_.data(), blok_.data(), blok_.data() + n);
            return traits_type::to_int_type('\n');
        }

      private:
        std::string blok_;
        std::string ogon_ = "x";
        std::size_t zostalo_ = (std::size_t{1} << 31U) + 2;
        bool koniec_ = false;
    } bufor;
    std::istream we(&bufor);
    const auto w = wynik(zlicz(we, 1));
    EXPECT_EQ(w.rodzaj, Rodzaj::nieLiczba);
    EXPECT_EQ(w.blad, R"(number 1 (line 2147483651): not an integer: "x")");
}

} // namespace
