// The messages in process: how text from outside is shown, and the advice
// a message gives.

#include "komunikaty.h"

#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// Bytes from outside, as a path brings them, on one line and with nothing a
// terminal would obey; letters of any language stay letters.
TEST(NaWidok, ShowsLettersAndEscapesControlsAndInvalidBytes) {
    const bool ukosnikSeparatorem = fs::path::preferred_separator == '\\';
    const struct {
        std::string tekst;
        std::string widok;
    } przypadki[] = {
        {"/tmp/plain dir", "/tmp/plain dir"},
        {"zażółć gęślą jaźń", "zażółć gęślą jaźń"},
        {"\x1b]0;x\x07", "\\x1b]0;x\\x07"},
        {"a\nbinpal: forged", "a\\x0abinpal: forged"},
        {"\r\t\x7f"s + '\0', "\\x0d\\x09\\x7f\\x00"},
        // C1 controls as UTF-8 encodes them: U+0085 (NEL), U+009B (CSI).
        {"x\xc2\x85y\xc2\x9b", "x\\xc2\\x85y\\xc2\\x9b"},
        // U+00A0 is the first character past them.
        {"\xc2\xa0", "\xc2\xa0"},
        {"\xff\xfe", "\\xff\\xfe"},
        // Overlong, a surrogate, past U+10FFFF, cut short, a lone follower.
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"\xe2\x82", "\\xe2\\x82"},
        {"\x80", "\\x80"},
        // Four bytes, the last code point, and U+FFFD as Windows gives a
        // lone surrogate.
        {"\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf", "\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf"},
        {"\xef\xbf\xbd", "\xef\xbf\xbd"},
        // A name that holds the characters of an escape cannot pass for one
        // where the backslash is no separator.
        {"a\\x1b", ukosnikSeparatorem ? "a\\x1b" : "a\\\\x1b"},
        {"C:\\Users", ukosnikSeparatorem ? "C:\\Users" : "C:\\\\Users"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        EXPECT_EQ(naWidok(p.tekst), p.widok);
    }
}

// A refused token says what is wrong with it and, where a number ran into
// the next over a separator that is no white space, what separates numbers.
TEST(Tresc, ARefusedTokenSaysWhatToDoWhereItCan) {
    const std::string rada = "; separate numbers with blanks or line ends";
    const struct {
        Rodzaj rodzaj;
        std::string token;
        std::string tresc;
    } przypadki[] = {
        {Rodzaj::nieLiczba, "138,", R"(number 1 (line 2): not an integer: "138,")" + rada},
        {Rodzaj::nieLiczba, "-7;8", R"(number 1 (line 2): not an integer: "-7;8")" + rada},
        {Rodzaj::nieLiczba, "12abc", R"(number 1 (line 2): not an integer: "12abc")"},
        {Rodzaj::nieLiczba, "3.5", R"(number 1 (line 2): not an integer: "3.5")"},
        {Rodzaj::nieLiczba, ",5", R"(number 1 (line 2): not an integer: ",5")"},
        {Rodzaj::nieLiczba, "+,", R"(number 1 (line 2): not an integer: "+,")"},
        {Rodzaj::pozaZakresem, "2147483648",
         R"(number 1 (line 2): out of range: "2147483648" (integers from -2147483648 to 2147483647))"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.token);
        EXPECT_EQ(tresc(zlyToken(p.rodzaj, 1, 2, p.token, false)), p.tresc);
    }
}

// Out of memory is reported without choosing the language, which would
// allocate; once a message has chosen it, the report is in that language.
TEST(BrakPamieciDeathTest, SpeaksTheLanguageAnEarlierMessageChose) {
#if !BINPAL_NLS
    GTEST_SKIP() << "a build without gettext speaks English only";
#else
    const locale_t l = newlocale(LC_ALL_MASK, "pl_PL.UTF-8", nullptr);
    if (l == nullptr) {
        GTEST_SKIP() << "no pl_PL.UTF-8 locale here (localedef -i pl_PL -f UTF-8 pl_PL.UTF-8)";
    }
    freelocale(l);
    EXPECT_EXIT(
        {
            (void)setenv("LC_ALL", "pl_PL.UTF-8", 1);
            (void)zglos(zaMaloLiczb(1, 5000));
            brakPamieci();
        },
        ::testing::ExitedWithCode(71), "binpal: brak pamięci\n");
#endif
}

} // namespace
