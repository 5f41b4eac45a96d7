// The messages in process: how text from outside is shown, and the advice
// a message gives.

#include "jezyk.h"
#include "komunikaty.h"

#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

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
        // Four bytes, the last code point that is a character, and U+FFFD
        // as Windows gives a lone surrogate.
        {"\xf0\x9f\x98\x80\xf4\x8f\xbf\xbd", "\xf0\x9f\x98\x80\xf4\x8f\xbf\xbd"},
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

// Each bound that the check draws, with a case on either side: a sequence
// shown as it is, or every byte of it escaped.
TEST(NaWidok, DrawsEachBoundWhereUtf8AndUnicodeDraw) {
    const struct {
        const char* co;
        std::string tekst;
        bool jakJest;
        // What it shows as, where only a part of it is escaped.
        const char* widok = nullptr;
    } przypadki[] = {
        {"the last C0 control", "\x1f", false},
        {"a space", " ", true},
        {"a tilde", "~", true},
        {"DEL", "\x7f", false},
        {"U+0080", "\xc2\x80", false},
        {"U+009F", "\xc2\x9f", false},
        {"U+00A0", "\xc2\xa0", true},
        {"U+07FF, the last of two bytes", "\xdf\xbf", true},
        {"U+0800, the first of three", "\xe0\xa0\x80", true},
        {"e0 80 80, overlong", "\xe0\x80\x80", false},
        {"e0 9f bf, overlong", "\xe0\x9f\xbf", false},
        {"e1 80 80", "\xe1\x80\x80", true},
        {"U+D7FF, the last before the surrogates", "\xed\x9f\xbf", true},
        {"ed a0 80, a surrogate", "\xed\xa0\x80", false},
        {"f0 80 80 80, overlong", "\xf0\x80\x80\x80", false},
        {"f0 8f bf bf, overlong", "\xf0\x8f\xbf\xbf", false},
        {"U+10000, the first of four", "\xf0\x90\x80\x80", true},
        {"U+10FFFD", "\xf4\x8f\xbf\xbd", true},
        {"f4 90 80 80, past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"f8 88 80 80, five bytes", "\xf8\x88\x80\x80", false},
        {"c3 c0, a bad second byte", "\xc3\xc0", false},
        {"e2 82 41, a bad third byte", "\xe2\x82\x41", false, "\\xe2\\x82A"},
        {"f1 7f 80 80, a bad second byte", "\xf1\x7f\x80\x80", false},
        {"f1 c0 80 80, a bad second byte", "\xf1\xc0\x80\x80", false},
        {"f1 80 c0 80, a bad third byte", "\xf1\x80\xc0\x80", false},
        {"f1 80 80 c0, a bad fourth byte", "\xf1\x80\x80\xc0", false},
        // The characters that steer a line though they are no controls.
        {"U+200A", "\xe2\x80\x8a", true},
        {"U+200B, zero width space", "\xe2\x80\x8b", false},
        {"U+200F, right-to-left mark", "\xe2\x80\x8f", false},
        {"U+2010", "\xe2\x80\x90", true},
        {"U+2027", "\xe2\x80\xa7", true},
        {"U+2028, line separator", "\xe2\x80\xa8", false},
        {"U+2029, paragraph separator", "\xe2\x80\xa9", false},
        {"U+202A, left-to-right embedding", "\xe2\x80\xaa", false},
        {"U+202E, right-to-left override", "\xe2\x80\xae", false},
        {"U+202F", "\xe2\x80\xaf", true},
        {"U+2065", "\xe2\x81\xa5", true},
        {"U+2066, left-to-right isolate", "\xe2\x81\xa6", false},
        {"U+2069, pop directional isolate", "\xe2\x81\xa9", false},
        {"U+206A", "\xe2\x81\xaa", true},
        {"U+FEFE", "\xef\xbb\xbe", true},
        {"U+FEFF, the byte-order mark", "\xef\xbb\xbf", false},
        {"U+FF00", "\xef\xbc\x80", true},
        {"U+FFFD", "\xef\xbf\xbd", true},
        {"U+FFFE", "\xef\xbf\xbe", false},
        {"U+FFFF", "\xef\xbf\xbf", false},
        {"U+1FFFD", "\xf0\x9f\xbf\xbd", true},
        {"U+1FFFE", "\xf0\x9f\xbf\xbe", false},
        {"U+10FFFF", "\xf4\x8f\xbf\xbf", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        std::string uciekniety;
        for (const char c : p.tekst) {
            static constexpr char hex[] = "0123456789abcdef";
            const auto b = static_cast<unsigned char>(c);
            uciekniety += {'\\', 'x', hex[b >> 4U], hex[b & 0xfU]};
        }
        if (p.widok != nullptr) {
            uciekniety = p.widok;
        }
        EXPECT_EQ(naWidok("a" + p.tekst + "b"), "a" + (p.jakJest ? p.tekst : uciekniety) + "b");
    }
}

// A refused token says what is wrong with it and, where a number ran into
// the next over a separator that is no white space, what separates numbers.
TEST(Tresc, ARefusedTokenSaysWhatToDoWhereItCan) {
    const std::string rada = "; separate numbers with blanks or line ends";
    const std::string calkowite = "; binpal reads whole numbers, separated by blanks or line ends";
    const struct {
        Rodzaj rodzaj;
        std::string token;
        std::string tresc;
    } przypadki[] = {
        {Rodzaj::nieLiczba, "138,", R"(number 1 (line 2): not an integer: "138,")" + rada},
        {Rodzaj::nieLiczba, "-7;8", R"(number 1 (line 2): not an integer: "-7;8")" + rada},
        {Rodzaj::nieLiczba, "12abc", R"(number 1 (line 2): not an integer: "12abc")"},
        // A digit either side of a comma: a decimal fraction, as Polish writes it.
        {Rodzaj::nieLiczba, "3,5", R"(number 1 (line 2): not an integer: "3,5")" + calkowite},
        {Rodzaj::nieLiczba, "+5,6", R"(number 1 (line 2): not an integer: "+5,6")" + calkowite},
        {Rodzaj::nieLiczba, "9,1", R"(number 1 (line 2): not an integer: "9,1")" + calkowite},
        {Rodzaj::nieLiczba, "0,5", R"(number 1 (line 2): not an integer: "0,5")" + calkowite},
        {Rodzaj::nieLiczba, "3,x", R"(number 1 (line 2): not an integer: "3,x")" + rada},
        {Rodzaj::nieLiczba, "3;5", R"(number 1 (line 2): not an integer: "3;5")" + rada},
        {Rodzaj::nieLiczba, "5/,6", R"(number 1 (line 2): not an integer: "5/,6")"},
        {Rodzaj::nieLiczba, "5:,6", R"(number 1 (line 2): not an integer: "5:,6")"},
        {Rodzaj::nieLiczba, "5+,6", R"(number 1 (line 2): not an integer: "5+,6")"},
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

#ifdef _WIN32
// binpal.exe's language, with no gettext: the variables as gettext reads
// them, else the user's language of Windows; the system's reasons asked for
// in the language chosen (English for C, the user's own where no catalog
// matched).
TEST(Jezyk, ChosenAsGettextWouldOrAsWindowsDoes) {
    const bool polskiWindows = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_POLISH;
    const unsigned short pl = MAKELANGID(LANG_POLISH, SUBLANG_POLISH_POLAND);
    const unsigned short en = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    const struct {
        const char* co;
        std::vector<std::pair<const char*, const char*>> zmienne;
        bool polski;
        unsigned short system;
    } przypadki[] = {
        {"LC_ALL", {{"LC_ALL", "pl_PL.UTF-8"}}, true, pl},
        {"LANG", {{"LANG", "pl_PL.UTF-8"}}, true, pl},
        {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "pl_PL"}, {"LANG", "C"}}, true, pl},
        {"LC_ALL before LC_MESSAGES", {{"LC_ALL", "C"}, {"LC_MESSAGES", "pl_PL"}}, false, en},
        {"an empty LC_ALL is none", {{"LC_ALL", ""}, {"LANG", "pl_PL.UTF-8"}}, true, pl},
        {"LANGUAGE, not asked under C", {{"LANG", "C"}, {"LANGUAGE", "pl"}}, false, en},
        {"LANGUAGE, not asked under POSIX", {{"LANG", "POSIX"}, {"LANGUAGE", "pl"}}, false, en},
        {"LANGUAGE under C.UTF-8", {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "pl"}}, true, pl},
        {"C.UTF-8 alone", {{"LC_ALL", "C.UTF-8"}}, false, en},
        {"LANGUAGE's first with a catalog",
         {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:pl"}},
         true,
         pl},
        {"LANGUAGE with none", {{"LANG", "pl_PL.UTF-8"}, {"LANGUAGE", "de:fr"}}, false, 0},
        {"LANGUAGE with an empty part", {{"LANG", "C.UTF-8"}, {"LANGUAGE", ":pl"}}, true, pl},
        {"a language with no catalog", {{"LANG", "de_DE.UTF-8"}}, false, 0},
        {"the language alone", {{"LANG", "pl"}}, true, pl},
        {"a modifier", {{"LANG", "pl_PL@euro"}}, true, pl},
        {"Windows' spelling", {{"LANG", "pl-PL"}}, true, pl},
        {"a territory with no catalog of its own", {{"LANG", "pl_XX.UTF-8"}}, true, pl},
        {"a language that only begins alike", {{"LANG", "plx_PL"}}, false, 0},
        {"none set: the user's language of Windows",
         {},
         polskiWindows,
         static_cast<unsigned short>(polskiWindows ? pl : 0)},
    };
    const char* const nazwy[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        for (const char* n : nazwy) {
            ASSERT_EQ(_putenv_s(n, ""), 0);
        }
        for (const auto& [n, w] : p.zmienne) {
            ASSERT_EQ(_putenv_s(n, w), 0);
        }
        ustawJezyk();
        EXPECT_EQ(std::string(tlumaczenie("out of memory")),
                  p.polski ? "brak pamięci" : "out of memory");
        EXPECT_EQ(
            std::string(tlumaczenieN("too few numbers: %d of %d", "too few numbers: %d of %d", 22)),
            p.polski ? "za mało liczb: wczytano %d liczby z %d" : "too few numbers: %d of %d");
        EXPECT_EQ(jezykSystemu(), p.system);
    }
    for (const char* n : nazwy) {
        (void)_putenv_s(n, "");
    }
    ustawJezyk();
}

// The catalog's plural rule, compiled from its Plural-Forms: one, a few
// (2 to 4, but not 12 to 14), many; and a message with no plural.
TEST(Jezyk, PolishCountsInThreeForms) {
    ASSERT_EQ(_putenv_s("LANGUAGE", ""), 0);
    ASSERT_EQ(_putenv_s("LC_ALL", "pl_PL.UTF-8"), 0);
    ustawJezyk();
    const char* const jeden = "za mało liczb: wczytano %d liczbę z %d";
    const char* const kilka = "za mało liczb: wczytano %d liczby z %d";
    const char* const wiele = "za mało liczb: wczytano %d liczb z %d";
    for (const auto& [n, forma] :
         {std::pair{0UL, wiele}, std::pair{1UL, jeden}, std::pair{2UL, kilka},
          std::pair{4UL, kilka}, std::pair{5UL, wiele}, std::pair{11UL, wiele},
          std::pair{12UL, wiele}, std::pair{14UL, wiele}, std::pair{21UL, wiele},
          std::pair{22UL, kilka}, std::pair{24UL, kilka}, std::pair{25UL, wiele},
          std::pair{112UL, wiele}, std::pair{122UL, kilka}}) {
        SCOPED_TRACE(n);
        EXPECT_STREQ(tlumaczenieN("too few numbers: %d of %d", "too few numbers: %d of %d", n),
                     forma);
    }
    // Not in the catalog: English, by the count.
    EXPECT_STREQ(tlumaczenieN("%d thing", "%d things", 1), "%d thing");
    EXPECT_STREQ(tlumaczenieN("%d thing", "%d things", 2), "%d things");
    EXPECT_STREQ(tlumaczenie("Is a directory"), "Jest katalogiem");
    EXPECT_STREQ(tlumaczenie("no such message"), "no such message");
    (void)_putenv_s("LC_ALL", "");
    ustawJezyk();
}
#endif

} // namespace
