// End-to-end: the language of the messages. English under the C locale,
// exactly as ever; the user's language under theirs (Polish here, from
// po/pl.po), with the same statuses and the same numbers in the message.

#include "przebieg.h"

#include <clocale>
#include <cstring>
#include <locale.h>
#include <unistd.h>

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

// What stands at the result's path before the run.
enum class Wynik { brak, katalog, tylkoDoOdczytu };

struct Przypadek {
    const char* co;
    std::string dane; // the data file's text; none at all if empty
    Wynik wynik;
    int status;
    std::string plik;
    std::string poAngielsku;
    std::string poPolsku;
};

// The same messages from binpal.exe, the catalogs being built into it; the
// system's reasons there are Windows' own words, in the same language.
TEST_F(E2e, SpeaksTheUsersLanguage) {
    if (!jestLokal(polski)) {
        GTEST_SKIP() << "no " << polski << " locale here (localedef -i pl_PL -f UTF-8 " << polski
                     << ")";
    }
    const bool wine = windowsowy();
    const auto powod = [&](const char* jezyk, int kod, const char* wWindows) {
        return wine ? std::string(wWindows) : powodPo(jezyk, kod);
    };
    const auto gdzie = wKomunikacie(szukany());
    const std::string dane = plikDanych();
    const Przypadek przypadki[] = {
        {"a missing data file", "", Wynik::brak, 66, dane,
         "cannot open: " + powod("C", ENOENT, "File not found") + " (looked for " + gdzie + ")" +
             doStartu,
         "nie można otworzyć: " + powod(polski, ENOENT, "Nie znaleziono pliku") +
             " (szukano pliku " + gdzie +
             "); program należy uruchomić w katalogu o dwa poziomy niżej niż katalog zawierający "
             "rqo2021"},
        {"a bad token", "1 2 x3\n", Wynik::brak, 65, dane,
         "number 3 (line 1): not an integer: \"x3\"",
         "wartość nr 3 (wiersz 1) nie jest liczbą całkowitą: \"x3\""},
        {"a Polish decimal", "1 3,5\n", Wynik::brak, 65, dane,
         "number 2 (line 1): not an integer: \"3,5\"; binpal reads whole numbers, separated by "
         "blanks or line ends",
         "wartość nr 2 (wiersz 1) nie jest liczbą całkowitą: \"3,5\"; program czyta tylko liczby "
         "całkowite oddzielone odstępami lub końcami wierszy"},
        {"numbers run together", "1 2;3\n", Wynik::brak, 65, dane,
         "number 2 (line 1): not an integer: \"2;3\"; separate numbers with blanks or line ends",
         "wartość nr 2 (wiersz 1) nie jest liczbą całkowitą: \"2;3\"; liczby oddziela się "
         "odstępami lub końcami wierszy"},
        {"a number out of range", "1\n\n99999999999 4", Wynik::brak, 65, dane,
         "number 2 (line 3): out of range: \"99999999999\" (integers from -2147483648 to "
         "2147483647)",
         "wartość nr 2 (wiersz 3) jest poza zakresem: \"99999999999\" (dozwolone są liczby "
         "całkowite od -2147483648 do 2147483647)"},
        {"UTF-16 data", "\xff\xfe"s + "1\0 \0"s, Wynik::brak, 65, dane,
         "the data is UTF-16LE text; save it as plain text (ANSI or UTF-8)",
         "dane są w kodowaniu UTF-16LE; zapisz je jako zwykły tekst (ANSI lub UTF-8)"},
        // Polish has three forms for a count of things: one, a few, many;
        // and 12 to 14 are many, 22 to 24 a few again.
        {"one number", "7\n", Wynik::brak, 65, dane, "too few numbers: 1 of 5000",
         "za mało liczb: wczytano 1 liczbę z 5000"},
        {"three numbers", "1 2 3\n", Wynik::brak, 65, dane, "too few numbers: 3 of 5000",
         "za mało liczb: wczytano 3 liczby z 5000"},
        {"five numbers", "1 2 3 4 5\n", Wynik::brak, 65, dane, "too few numbers: 5 of 5000",
         "za mało liczb: wczytano 5 liczb z 5000"},
        {"twelve numbers", zbuduj(losowe(12, 5)).tekst, Wynik::brak, 65, dane,
         "too few numbers: 12 of 5000", "za mało liczb: wczytano 12 liczb z 5000"},
        {"twenty-two numbers", zbuduj(losowe(22, 6)).tekst, Wynik::brak, 65, dane,
         "too few numbers: 22 of 5000", "za mało liczb: wczytano 22 liczby z 5000"},
        {"a result that cannot be created", zbuduj(losowe(5000, 3)).tekst, Wynik::katalog, 73,
         sciezkaWyniku, "cannot create: " + powodPo("C", EISDIR),
         "nie można utworzyć: " + powodPo(polski, EISDIR)},
        {"a read-only result", zbuduj(losowe(5000, 3)).tekst, Wynik::tylkoDoOdczytu, 73,
         sciezkaWyniku,
         "cannot replace: the file is not writable: " + powod("C", EACCES, "Access denied"),
         "nie można zastąpić: brak prawa zapisu do pliku: " +
             powod(polski, EACCES, "Odmówiono dostępu")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        if (p.wynik == Wynik::tylkoDoOdczytu && !wine && geteuid() == 0) {
            // The superuser may write it, and does.
            continue;
        }
        fs::remove(dane_);
        if (fs::exists(wynik())) {
            fs::permissions(wynik(), fs::perms::owner_write, fs::perm_options::add);
        }
        fs::remove_all(wynik());
        if (!p.dane.empty()) {
            zapiszPlik(dane_, p.dane);
        }
        if (p.wynik == Wynik::katalog) {
            fs::create_directory(wynik());
        } else if (p.wynik == Wynik::tylkoDoOdczytu) {
            zapiszPlik(wynik(), "kept");
            fs::permissions(wynik(), fs::perms::owner_read);
        }
        for (const bool poPolsku : {false, true}) {
            SCOPED_TRACE(poPolsku ? "LANG=pl_PL.UTF-8" : "LANG=C");
            const auto r =
                uruchom({}, Dziecko().usun("LC_ALL").ustaw("LANG", poPolsku ? polski : "C"));
            EXPECT_EQ(r.status, p.status);
            EXPECT_EQ(r.bledy,
                      "binpal: " + p.plik + ": " + (poPolsku ? p.poPolsku : p.poAngielsku) + "\n");
            EXPECT_EQ(r.wyjscie, "");
        }
        if (p.wynik == Wynik::tylkoDoOdczytu) {
            EXPECT_EQ(czytajPlik(wynik()), "kept");
        }
    }
    if (fs::exists(wynik())) {
        fs::permissions(wynik(), fs::perms::owner_write, fs::perm_options::add);
    }
}

// LANGUAGE picks the language under a locale other than C, and is ignored
// under C, where the messages stay English.
TEST_F(E2e, LanguageIsHonouredButNotUnderC) {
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
        EXPECT_EQ(r.status, 65);
        EXPECT_EQ(r.bledy, "binpal: " + plikDanych() + ": " + oczekiwany + "\n");
    }
}

// A copy of binpal taken elsewhere, with no catalog beside it, finds the
// one where it was installed (here a binpal built to look for it in the
// build tree).
TEST_F(E2e, ACopyWithNoCatalogBesideItFindsTheInstalledOne) {
#ifndef BINPAL_PREFIKS_EXE
    GTEST_SKIP() << "a build without gettext has no catalog to find";
#else
    TYLKO_POSIX("catalogs installed apart from the program");
    SAM_BINPAL("the locales are the host's");
    if (!jestLokal(polski)) {
        GTEST_SKIP() << "no " << polski << " locale here";
    }
    zapiszPlik(dane_, "1 2 3\n");
    const auto kopia = korzen_ / "kopia" / "bin" / "binpal";
    fs::create_directories(kopia.parent_path());
    fs::copy_file(BINPAL_PREFIKS_EXE, kopia);
    ASSERT_FALSE(fs::exists(korzen_ / "kopia" / "share"));
    program_ = kopia.string();
    const auto r = uruchom({}, Dziecko().usun("LC_ALL").ustaw("LANG", polski));
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.bledy, "binpal: " + plikDanych() + ": za mało liczb: wczytano 3 liczby z 5000\n");
#endif
}

// A run that succeeds says nothing, so it chooses no language: under any
// locale it opens no locale file and no message catalog.
TEST_F(E2eStrace, ASuccessfulRunOpensNoLocaleOrCatalog) {
    zapiszPlik(dane_, zbuduj(losowe(5000, 4)).tekst);
    for (const char* lokal : {"C", "C.UTF-8", polski}) {
        SCOPED_TRACE(lokal);
        const auto r = podStrace({"-e", "trace=open,openat"},
                                 Dziecko().usun("LC_ALL").usun("LANGUAGE").ustaw("LANG", lokal));
        EXPECT_EQ(r.status, 0) << r.bledy;
        const auto otwarte = czytajPlik(slad());
        EXPECT_EQ(otwarte.find("locale"), std::string::npos) << otwarte;
        EXPECT_EQ(otwarte.find(".mo\""), std::string::npos) << otwarte;
        EXPECT_NE(otwarte.find("dane.txt"), std::string::npos) << otwarte;
    }
}

} // namespace
