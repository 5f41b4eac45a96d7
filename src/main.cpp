// binpal: counts the numbers of the data file whose binary digit string is an
// almost-palindrome, and writes that count to the result file.

#include "komunikaty.h"
#include "sciezki.h"
#include "skutek.h"
#include "system.h"
#include "zapis.h"
#include "zlicz.h"
#ifdef _WIN32
#include "zapis_windows.h"
#endif

#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

namespace {

// Out of memory is reported like any other failure, rather than as an
// exception that nothing here would catch. Installed here, before `dane` is
// constructed in this file's order: libc++'s file buffer allocates as it is
// made, and running out of memory there is reported as anywhere else. The
// handler it replaces is the default one, of no further use.
const std::new_handler zastany = std::set_new_handler(brakPamieci);

} // namespace

// The data stream is global, as it lives for the whole run and is made
// before main, where it was always made. The count goes out through the
// descriptor that created its file (zapis.h), never through a stream opened
// on a name.
std::fstream dane; // NOLINT(cert-err58-cpp): out of memory goes to brakPamieci

namespace {

// The data stream's own buffer, the one the reader takes its bytes from, in
// static storage rather than on the stack: one read of the device fills it.
std::array<char, std::size_t{1} << 16U> buforDanych;

// Whether the data's name is a directory, which is named for what it is:
// asked only once the run has failed, as only a failure needs it.
bool czyKatalogDanych() {
    std::error_code ec;
    return std::filesystem::is_directory(sciezkaDanych, ec);
}

// The target of a symbolic link to nothing that the data's path goes
// through, its own name or a directory on the way: the first part of the
// path that is missing, where that is a link. Empty where it is none.
std::string martweDowiazanie() {
    std::filesystem::path p;
    for (const auto& czesc : std::filesystem::path(sciezkaDanych)) {
        p /= czesc;
        std::error_code ec;
        if (czesc == ".." || std::filesystem::exists(p, ec)) {
            continue;
        }
        return ec ? std::string() : celDowiazania(p);
    }
    return {};
}

// Why the data could not be opened, `kod` being the errno the open left. A
// symbolic link to nothing is missing to the system, while a listing shows
// it: the message names the link's target.
Skutek nieOtwarte(int kod) {
    auto p = porazka(Rodzaj::otwarcie, powodOtwarcia(sciezkaDanych, kod));
    if (kod == ENOENT) {
        p.cel = martweDowiazanie();
    }
    return p;
}

} // namespace

int main() {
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
    const int kod = otworz(dane, sciezkaDanych);
    if (!dane.is_open()) {
        // The system short of memory to open it is out of memory, as
        // anywhere else.
        if (kod == ENOMEM) {
            return zglos(porazka(Rodzaj::pamiec, zErrno(kod)));
        }
        return zglos(czyKatalogDanych() ? porazka(Rodzaj::otwarcie, zErrno(EISDIR))
                                        : nieOtwarte(kod));
    }
    const auto z = zlicz(dane, ileLiczb);
    if (z.skutek.rodzaj != Rodzaj::sukces) {
        // A directory opens for reading on POSIX systems and fails at the
        // first read, or, on libc++, looks like no data at all.
        const bool nicNieWczytano = z.skutek.rodzaj == Rodzaj::odczyt ||
                                    (z.skutek.rodzaj == Rodzaj::zaMalo && z.skutek.wczytane == 0);
        return zglos(nicNieWczytano && czyKatalogDanych()
                         ? porazka(Rodzaj::otwarcie, zErrno(EISDIR))
                         : z.skutek);
    }
    // Written only now, so that a failed run leaves an earlier result intact;
    // see zapis.h for what a reader and an interrupted run can count on.
    const auto w = zapiszWynik(sciezkaWyniku, std::to_string(z.suma));
    return w.rodzaj == Rodzaj::sukces ? 0 : zglos(w);
}
