// What went wrong in a run, as data: the reader and the result module say
// what failed and why, and komunikaty.cpp alone turns that into the message
// the user reads, in the user's language. Each kind's file and exit status
// are in the table below, beside the kinds.
#pragma once

#include "sciezki.h"
#include "statusy.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

// The system's reason for a failed step: an errno value or, where Windows
// said it in its own terms, one of its error codes (GetLastError).
struct Powod {
    unsigned long kod = 0;
    bool windows = false;
};

inline Powod zErrno(int kod) {
    return {static_cast<unsigned long>(kod), false};
}

// How the run ended: in success, or at the step that failed.
enum class Rodzaj {
    sukces, // the result holds the count
    // The data file.
    otwarcie,     // it cannot be opened
    kodowanie,    // its first bytes are those of UTF-16 or UTF-32 text
    zaMalo,       // it ends before the count of numbers is in
    nieLiczba,    // a token is not an optional sign and decimal digits
    pozaZakresem, // a token is outside the range of int
    odczyt,       // reading it failed while more of it was needed
    // The result file.
    utworzenie,     // no new file could be made beside the result
    katalog,        // the result's directory refuses a new file (its
                    // permissions, or a read-only file system)
    niezapisywalny, // the result is there, and this process may not write it
    uprawnienia,    // the new file's permission bits could not be set
    zapis,          // writing, flushing or closing the new file failed
    zastapienie,    // the new file could not replace the result
    utrwalenie,     // the result holds the text, but its directory could not
                    // be flushed, so a power cut may yet undo the replacement
    // Neither.
    pamiec, // out of memory
};

// What the message of a kind names and how the run then ends: the file
// (none for success and for out of memory), and the exit status, from
// <sysexits.h>. In the order of Rodzaj.
struct CechyRodzaju {
    const char* plik;
    int status;
};
inline constexpr CechyRodzaju cechyRodzajow[] = {
    {nullptr, 0},                  // sukces
    {sciezkaDanych, EX_NOINPUT},   // otwarcie
    {sciezkaDanych, EX_DATAERR},   // kodowanie
    {sciezkaDanych, EX_DATAERR},   // zaMalo
    {sciezkaDanych, EX_DATAERR},   // nieLiczba
    {sciezkaDanych, EX_DATAERR},   // pozaZakresem
    {sciezkaDanych, EX_IOERR},     // odczyt
    {sciezkaWyniku, EX_CANTCREAT}, // utworzenie
    {sciezkaWyniku, EX_CANTCREAT}, // katalog
    {sciezkaWyniku, EX_CANTCREAT}, // niezapisywalny
    {sciezkaWyniku, EX_CANTCREAT}, // uprawnienia
    {sciezkaWyniku, EX_IOERR},     // zapis
    {sciezkaWyniku, EX_CANTCREAT}, // zastapienie
    {sciezkaWyniku, EX_IOERR},     // utrwalenie
    {nullptr, EX_OSERR},           // pamiec
};
static_assert(std::size(cechyRodzajow) == static_cast<std::size_t>(Rodzaj::pamiec) + 1,
              "a row for each kind");

constexpr const CechyRodzaju& cechy(Rodzaj r) {
    return cechyRodzajow[static_cast<std::size_t>(r)];
}

// How a run or one of its steps ended: in success, or in a failure with what
// its message needs. Only the fields of its kind are set, each by the one
// function below that makes that kind.
struct Skutek {
    Rodzaj rodzaj = Rodzaj::sukces;
    Powod powod;
    // The data: which number (from 1) and its line, for a refused token, with
    // its first bytes and whether it went on past them; how many numbers
    // were read of how many, for too few; the encoding the data is in.
    int nr = 0;
    long long linia = 0;
    std::string token;
    bool obciety = false;
    int wczytane = 0;
    int ile = 0;
    const char* kodowanie = "";
    // Where the data's name is a symbolic link to nothing: the link's target.
    std::string cel;
    // The result: a temporary file that could not be removed, and why.
    std::string pozostaly;
    Powod powodPozostalego;
};

// A failure of kind `r` for the system's reason `powod`: opening or reading
// the data, any step of the result's replacement.
inline Skutek porazka(Rodzaj r, Powod powod) {
    Skutek p;
    p.rodzaj = r;
    p.powod = powod;
    return p;
}

// The data is text in `kodowanie`, which names an encoding.
inline Skutek wKodowaniu(const char* kodowanie) {
    Skutek p;
    p.rodzaj = Rodzaj::kodowanie;
    p.kodowanie = kodowanie;
    return p;
}

// The data ended after `wczytane` numbers of `ile`.
inline Skutek zaMaloLiczb(int wczytane, int ile) {
    Skutek p;
    p.rodzaj = Rodzaj::zaMalo;
    p.wczytane = wczytane;
    p.ile = ile;
    return p;
}

// The `nr`-th number, on line `linia`, is refused as `r` (nieLiczba or
// pozaZakresem); `token` is its head, and `obciety` says it went on.
inline Skutek zlyToken(Rodzaj r, int nr, long long linia, std::string token, bool obciety) {
    Skutek p;
    p.rodzaj = r;
    p.nr = nr;
    p.linia = linia;
    p.token = std::move(token);
    p.obciety = obciety;
    return p;
}
