// The messages in process: how text from outside is shown, what a failed
// open is put down to, and the advice a message gives.

#include "komunikaty.h"
#include "pliki.h"
#include "system.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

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
        Porazka f;
        f.rodzaj = p.rodzaj;
        f.nr = 1;
        f.linia = 2;
        f.token = p.token;
        EXPECT_EQ(tresc(f), p.tresc);
    }
}

TEST(Powody, ANonzeroErrnoIsTheSystemsTextAndZeroIsAnIOError) {
    EXPECT_EQ(tekstPowodu(zErrno(ENOENT)), std::generic_category().message(ENOENT));
    EXPECT_EQ(tekstPowodu(zErrno(0)), std::generic_category().message(EIO));
}

#ifdef _WIN32
// Another program holds the data file open, sharing nothing: the C library
// calls that EACCES, "Permission denied"; the system names it for what it
// is, in its own words (compared as it says them, in any language).
TEST(Powody, AFileHeldOpenByAnotherProgramIsNamedAsSuch) {
    const auto plik = fs::temp_directory_path() / "binpal-powody-held.txt";
    zapiszPlik(plik, "1 2 3");
    const HANDLE h = CreateFileW(plik.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const auto powod = tekstPowodu(powodOtwarcia(plik.string().c_str(), EACCES));
    CloseHandle(h);
    fs::remove(plik);
    const auto zajety = tekstPowodu({ERROR_SHARING_VIOLATION, true});
    EXPECT_EQ(powod, zajety);
    EXPECT_NE(powod, tekstPowodu(zErrno(EACCES)));
    const auto brak = tekstPowodu({ERROR_FILE_NOT_FOUND, true});
    EXPECT_EQ(tekstPowodu(powodOtwarcia(plik.string().c_str(), ENOENT)), brak);
}
#endif

} // namespace
