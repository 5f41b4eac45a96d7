// End-to-end: the language of the messages. English under the C locale,
// exactly as ever; the user's language under theirs (Polish here, from
// po/pl.po), with the same statuses and the same numbers in the message.

#include "przebieg.h"

#include <clocale>
#include <cstring>
#include <locale.h>

using namespace std::string_literals;

namespace {

const char* const polski = "pl_PL.UTF-8";

// The C library's own text for `kod` under `jezyk`: glibc's Polish texts come
// with its translations (Debian: libc-l10n), which a machine may lack.
std::string powodPo(const char* jezyk, int kod) {
    const locale_t l = newlocale(LC_ALL_MASK, jezyk, nullptr);
    std::string pom = strerror_l(kod, l);
    freelocale(l);
    return pom;
}

struct Przypadek {
    const char* co;
    std::string dane; // the data file's text; none at all if empty
    bool wynikKatalogiem;
    int kod;
    std::string plik;
    std::string poAngielsku;
    std::string poPolsku;
};

TEST_F(E2e, SpeaksTheUsersLanguage) {
    TYLKO_POSIX("gettext in its toolchain: binpal.exe speaks English");
    if (!jestLokal(polski)) {
        GTEST_SKIP() << "no " << polski << " locale here (localedef -i pl_PL -f UTF-8 " << polski
                     << ")";
    }
    const std::string dane = sciezkaDanych;
    const Przypadek przypadki[] = {
        {"a missing data file", "", false, 66, dane,
         "cannot open: " + powodPo("C", ENOENT) + " (looked for " + szukany() + ")",
         "nie można otworzyć: " + powodPo(polski, ENOENT) + " (szukano pliku " + szukany() + ")"},
        {"a bad token", "1 2 x3\n", false, 65, dane, "number 3 (line 1): not an integer: \"x3\"",
         "wartość nr 3 (wiersz 1) nie jest liczbą całkowitą: \"x3\""},
        {"numbers run together", "1 2,3\n", false, 65, dane,
         "number 2 (line 1): not an integer: \"2,3\"; separate numbers with blanks or line ends",
         "wartość nr 2 (wiersz 1) nie jest liczbą całkowitą: \"2,3\"; liczby oddziela się "
         "odstępami lub końcami wierszy"},
        {"a number out of range", "1\n\n99999999999 4", false, 65, dane,
         "number 2 (line 3): out of range: \"99999999999\" (integers from -2147483648 to "
         "2147483647)",
         "wartość nr 2 (wiersz 3) jest poza zakresem: \"99999999999\" (dozwolone są liczby "
         "całkowite od -2147483648 do 2147483647)"},
        // Polish has three forms for a count of things: one, a few, many.
        {"one number", "7\n", false, 65, dane, "too few numbers: 1 of 5000",
         "za mało liczb: wczytano 1 liczbę z 5000"},
        {"three numbers", "1 2 3\n", false, 65, dane, "too few numbers: 3 of 5000",
         "za mało liczb: wczytano 3 liczby z 5000"},
        {"twelve numbers", "1 2 3 4 5 6 7 8 9 10 11 12\n", false, 65, dane,
         "too few numbers: 12 of 5000", "za mało liczb: wczytano 12 liczb z 5000"},
        {"a result that cannot be created", zbuduj(losowe(5000, 3)).tekst, true, 73, sciezkaWyniku,
         "cannot create: " + powodPo("C", EISDIR),
         "nie można utworzyć: " + powodPo(polski, EISDIR)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        fs::remove(dane_);
        fs::remove_all(wynik());
        if (!p.dane.empty()) {
            zapiszPlik(dane_, p.dane);
        }
        if (p.wynikKatalogiem) {
            fs::create_directory(wynik());
        }
        for (const bool poPolsku : {false, true}) {
            SCOPED_TRACE(poPolsku ? "LANG=pl_PL.UTF-8" : "LANG=C");
            const auto r =
                uruchom({}, Dziecko().usun("LC_ALL").ustaw("LANG", poPolsku ? polski : "C"));
            EXPECT_EQ(r.kod, p.kod);
            EXPECT_EQ(r.bledy,
                      "binpal: " + p.plik + ": " + (poPolsku ? p.poPolsku : p.poAngielsku) + "\n");
            EXPECT_EQ(r.wyjscie, "");
        }
    }
}

// LANGUAGE picks the language under a locale other than C, and is ignored
// under C, where the messages stay English.
TEST_F(E2e, LanguageIsHonouredButNotUnderC) {
    TYLKO_POSIX("gettext in its toolchain: binpal.exe speaks English");
    // qemu-user gives a cross build the host's locale files, which are in the
    // host's byte order: setlocale fails there, and binpal stays in C.
    SAM_BINPAL("the locales are the host's");
    zapiszPlik(dane_, "1 2 3\n");
    const std::pair<const char*, std::string> jezyki[] = {
        {"C.UTF-8", "za mało liczb: wczytano 3 liczby z 5000"},
        {"C", "too few numbers: 3 of 5000"},
    };
    for (const auto& [lokal, oczekiwany] : jezyki) {
        SCOPED_TRACE(lokal);
        const auto r = uruchom({}, Dziecko().ustaw("LC_ALL", lokal).ustaw("LANGUAGE", "pl"));
        EXPECT_EQ(r.kod, 65);
        EXPECT_EQ(r.bledy, "binpal: "s + sciezkaDanych + ": " + oczekiwany + "\n");
    }
}

// A run that succeeds says nothing, so it chooses no language: under any
// locale it opens no locale file and no message catalog.
TEST_F(E2eStrace, ASuccessfulRunOpensNoLocaleOrCatalog) {
    zapiszPlik(dane_, zbuduj(losowe(5000, 4)).tekst);
    for (const char* lokal : {"C", "C.UTF-8", polski}) {
        SCOPED_TRACE(lokal);
        const auto r = podStrace({"-e", "trace=open,openat"},
                                 Dziecko().usun("LC_ALL").usun("LANGUAGE").ustaw("LANG", lokal));
        EXPECT_EQ(r.kod, 0) << r.bledy;
        const auto otwarte = czytajPlik(slad());
        EXPECT_EQ(otwarte.find("locale"), std::string::npos) << otwarte;
        EXPECT_EQ(otwarte.find(".mo\""), std::string::npos) << otwarte;
        EXPECT_NE(otwarte.find("dane.txt"), std::string::npos) << otwarte;
    }
}

} // namespace
