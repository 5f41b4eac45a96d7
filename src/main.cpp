// binpal: counts the numbers of the data file whose binary digit string is an
// almost-palindrome, and writes that count to the result file.

#include "jezyk.h"
#include "komunikaty.h"
#include "sciezki.h"
#include "statusy.h"
#include "tlumaczenie.h"
#include "zapis.h"
#include "zlicz.h"
#ifdef _WIN32
#include "zapis_windows.h"
#endif

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

namespace {

// Out of memory is reported like any other failure, rather than as an
// exception that nothing here would catch.
[[noreturn]] void brakPamieci() {
    (void)std::fprintf(stderr, "binpal: %s\n", tlumacz("out of memory"));
    std::_Exit(EX_OSERR);
}

// Installed before `dane` is constructed, in this file's order: libc++'s
// file buffer allocates as it is made, and running out of memory there is
// reported as anywhere else.
const std::new_handler zastany = std::set_new_handler(brakPamieci);

} // namespace

// The data stream is global, as it lives for the whole run and is made
// before main, where it was always made. The count goes out through the
// descriptor that created its file (zapis.h), never through a stream opened
// on a name.
std::fstream dane; // NOLINT(cert-err58-cpp): out of memory goes to brakPamieci

namespace {

namespace fs = std::filesystem;

// The data stream's own buffer, in static storage rather than on the stack,
// and as large as the reader's blocks, so that one read fills one block.
std::array<char, blokDomyslny> buforDanych;

int zglos(const char* plik, const std::string& co, int kod) {
    wypisz("binpal: " + std::string(plik) + ": " + co + "\n");
    return kod;
}

// The message `wzor`, whose one placeholder is the system's reason `powod`.
int zglos(const char* plik, const char* wzor, const std::string& powod, int kod) {
    return zglos(plik, sformatuj(wzor, powod.c_str()), kod);
}

// The folder that holds the result, as an absolute path that the user can
// act on; empty where the working directory cannot be had.
std::string katalogWyniku() {
    std::error_code ec;
    const auto p = fs::absolute(sciezkaWyniku, ec).parent_path();
    return ec ? std::string() : sciezkaTekstem(p);
}

// The data file that could not be opened, reported with the place that
// binpal looked in: the fixed path is relative to a working directory that
// the user may not have meant. The part of it that exists is resolved.
int nieOtwarto(const std::string& powod) {
    std::error_code ec;
    const auto p = fs::weakly_canonical(fs::absolute(sciezkaDanych, ec), ec);
    if (ec) {
        return zglos(sciezkaDanych, tlumacz("cannot open: %s"), powod, EX_NOINPUT);
    }
    return zglos(sciezkaDanych,
                 sformatuj(tlumacz("cannot open: %s (looked for %s)"), powod.c_str(),
                           sciezkaTekstem(p).c_str()),
                 EX_NOINPUT);
}

// Replaces the result with a file holding `suma`; see zapis.h for what a
// reader and a failed or interrupted run can count on.
int zapisz(int suma) {
    std::string powod;
    switch (zapiszWynik(sciezkaWyniku, std::to_string(suma), powod)) {
    case BladZapisu::brak:
        return 0;
    case BladZapisu::utworzenie:
        return zglos(sciezkaWyniku, tlumacz("cannot create: %s"), powod, EX_CANTCREAT);
    case BladZapisu::katalog:
        if (const auto k = katalogWyniku(); !k.empty()) {
            return zglos(
                sciezkaWyniku,
                sformatuj(tlumacz("cannot create a file in %s: %s"), k.c_str(), powod.c_str()),
                EX_CANTCREAT);
        }
        return zglos(sciezkaWyniku, tlumacz("cannot create: %s"), powod, EX_CANTCREAT);
    case BladZapisu::uprawnienia:
        return zglos(sciezkaWyniku, tlumacz("cannot set permissions: %s"), powod, EX_CANTCREAT);
    case BladZapisu::zapis:
        return zglos(sciezkaWyniku, tlumacz("write error: %s"), powod, EX_IOERR);
    case BladZapisu::zastapienie:
        return zglos(sciezkaWyniku, tlumacz("cannot replace: %s"), powod, EX_CANTCREAT);
    case BladZapisu::utrwalenie:
        return zglos(sciezkaWyniku,
                     tlumacz("write error: %s (the result is replaced, but may not survive a "
                             "power cut)"),
                     powod, EX_IOERR);
    }
    return EX_SOFTWARE;
}

} // namespace

int main() {
    ustawJezyk();
#ifdef _WIN32
    // Ctrl-C and its kin end the run with their own status, never as success.
    przejmijPrzerwania();
#endif
    // A closed standard error or a file-size limit is then a failed write,
    // reported by status, instead of a signal that kills the run.
#ifdef SIGPIPE
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    (void)std::signal(SIGXFSZ, SIG_IGN);
#endif

    dane.rdbuf()->pubsetbuf(buforDanych.data(), buforDanych.size());
    errno = 0;
    dane.open(sciezkaDanych, std::ios::in);
    const int kod = errno;
    // A directory opens for reading on POSIX systems and fails only on the
    // first read; on Windows it fails to open, as access denied. Either way
    // it is named for what it is.
    std::error_code ec;
    if (fs::is_directory(sciezkaDanych, ec)) {
        return nieOtwarto(powodBledu(EISDIR));
    }
    if (!dane.is_open()) {
        return nieOtwarto(powodOtwarcia(sciezkaDanych, kod));
    }

    int suma = 0;
    std::string blad;
    switch (zlicz(dane, ileLiczb, suma, blad)) {
    case Porazka::brak:
        break;
    case Porazka::zleDane:
        return zglos(sciezkaDanych, blad, EX_DATAERR);
    case Porazka::bladOdczytu:
        return zglos(sciezkaDanych, blad, EX_IOERR);
    }
    // Written only now, so that a failed run leaves an earlier result intact.
    return zapisz(suma);
}
