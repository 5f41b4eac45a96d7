// binpal: counts the numbers of the data file whose binary digit string is an
// almost-palindrome, and writes that count to the result file.

#include "tally.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <sysexits.h>
#include <system_error>
#include <unistd.h>

// The two streams live for the whole run; a default construction that throws
// is an out-of-memory start-up, which no handler here could mend.
std::fstream dane;  // NOLINT(cert-err58-cpp)
std::fstream wynik; // NOLINT(cert-err58-cpp)

namespace {

namespace fs = std::filesystem;

constexpr const char* sciezkaDanych = "../../rqo2021/Dane_PR2s/PR2s/dane.txt";
constexpr const char* sciezkaWyniku = "wyniki4_2.txt";
constexpr int ileLiczb = 5000;

// The data stream's own buffer, in static storage rather than on the stack,
// and as large as the reader's blocks, so that one read fills one block.
std::array<char, blokDomyslny> buforDanych;

std::string opisBledu(int kod) {
    return std::generic_category().message(kod != 0 ? kod : EIO);
}

int zglos(const char* plik, const std::string& co, int kod) {
    // One write, so that the line never interleaves with another process's.
    std::cerr << "binpal: " + std::string(plik) + ": " + co + "\n";
    return kod;
}

int nieUtworzono(int kod) {
    return zglos(sciezkaWyniku, "cannot create: " + opisBledu(kod), EX_CANTCREAT);
}

// The permission bits that any new file gets: 0666 less the umask.
mode_t trybNowego() {
    const mode_t maska = umask(0);
    umask(maska);
    return 0666 & ~maska;
}

// Writes the count to `plik` through `wynik`, reporting a failure under the
// result's own name.
int wypisz(const char* plik, int suma) {
    errno = 0;
    wynik.open(plik, std::ios::out);
    if (!wynik.is_open()) {
        return nieUtworzono(errno);
    }
    wynik << suma;
    errno = 0;
    // Closing flushes: a full disk or a file-size limit shows up only here.
    wynik.close();
    if (wynik.fail()) {
        return zglos(sciezkaWyniku, "write error: " + opisBledu(errno), EX_IOERR);
    }
    return 0;
}

// Replaces the result with a new file holding `suma`, written beside it and
// renamed over it, so that a reader or a failed run never sees it half made.
// A symbolic link there is replaced, never followed.
int zapisz(int suma) {
    std::error_code ec;
    const auto stary = fs::symlink_status(sciezkaWyniku, ec);
    if (fs::is_directory(stary)) {
        return nieUtworzono(EISDIR);
    }
    const bool zwykly = fs::is_regular_file(stary);
    std::string nowy = "." + std::string(sciezkaWyniku) + ".XXXXXX";
    const int fd = mkstemp(nowy.data());
    if (fd < 0) {
        // A directory that takes no new file may still hold a result that
        // may be written: that one is rewritten in place, as it always was.
        return zwykly ? wypisz(sciezkaWyniku, suma) : nieUtworzono(errno);
    }
    // The bits of the file replaced, or those any new file would get.
    const auto tryb =
        zwykly ? static_cast<mode_t>(stary.permissions() & fs::perms::all) : trybNowego();
    int kod = fchmod(fd, tryb) == 0 ? 0 : nieUtworzono(errno);
    close(fd);
    if (kod == 0) {
        kod = wypisz(nowy.c_str(), suma);
    }
    if (kod == 0 && std::rename(nowy.c_str(), sciezkaWyniku) != 0) {
        kod = nieUtworzono(errno);
    }
    if (kod != 0) {
        (void)std::remove(nowy.c_str());
    }
    return kod;
}

// Heap blocks for the digit strings. Every string longer than the short-
// string buffer asks for the same small block, and the run frees each before
// it makes the next, so a few freed blocks kept for reuse spare a malloc and
// a free for each: more than the rest of making a string costs.
constexpr std::size_t malyBlok = 32;
std::array<void*, 4> wolne{};
std::size_t ileWolnych = 0;

} // namespace

void* operator new(std::size_t n) {
    if (n <= malyBlok && ileWolnych > 0) {
        void* const p = wolne[--ileWolnych];
        return p;
    }
    // Every small request gets a whole small block, so that any may be reused.
    void* p = std::malloc(std::max(n, malyBlok)); // NOLINT(cppcoreguidelines-no-malloc)
    if (p == nullptr) {
        (void)std::fputs("binpal: out of memory\n", stderr);
        std::_Exit(EX_OSERR);
    }
    return p;
}

void operator delete(void* p) noexcept {
    std::free(p); // NOLINT(cppcoreguidelines-no-malloc)
}

void operator delete(void* p, std::size_t n) noexcept {
    if (p != nullptr && n <= malyBlok && ileWolnych < wolne.size()) {
        wolne[ileWolnych++] = p;
        return;
    }
    std::free(p); // NOLINT(cppcoreguidelines-no-malloc)
}

int main() {
    // A closed standard error or a file-size limit is then a failed write,
    // reported by status, instead of a signal that kills the run.
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);

    dane.rdbuf()->pubsetbuf(buforDanych.data(), buforDanych.size());
    errno = 0;
    dane.open(sciezkaDanych, std::ios::in);
    if (!dane.is_open()) {
        return zglos(sciezkaDanych, "cannot open: " + opisBledu(errno), EX_NOINPUT);
    }
    // A directory opens for reading here and only fails on the first read.
    std::error_code ec;
    if (fs::is_directory(sciezkaDanych, ec)) {
        return zglos(sciezkaDanych, "cannot open: " + opisBledu(EISDIR), EX_NOINPUT);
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
