// What went wrong in a run, as data: the reader and the result module say
// what failed and why, and komunikaty.cpp alone turns that into the message
// the user reads, in the user's language, and into the exit status.
#pragma once

#include <string>

// The system's reason for a failed step: an errno value or, where Windows
// said it in its own terms, one of its error codes (GetLastError).
struct Powod {
    unsigned long kod = 0;
    bool windows = false;
};

inline Powod zErrno(int kod) {
    return {static_cast<unsigned long>(kod), false};
}

// Which step failed, if any.
enum class Rodzaj {
    brak, // nothing: the run succeeded
    // The data file.
    otwarcie,     // it cannot be opened
    kodowanie,    // its first bytes are those of UTF-16 or UTF-32 text
    zaMalo,       // it ends before the count of numbers is in
    nieLiczba,    // a token is not an optional sign and decimal digits
    pozaZakresem, // a token is outside the range of int
    odczyt,       // reading it failed while more of it was needed
    // The result file.
    utworzenie,     // no new file could be made beside the result
    katalog,        // the result's directory refuses a new file (its permissions,
                    // or a read-only file system)
    niezapisywalny, // the result is there, and this process may not write it
    uprawnienia,    // the new file's permission bits could not be set
    zapis,          // writing, flushing or closing the new file failed
    zastapienie,    // the new file could not replace the result
    utrwalenie,     // the result holds the text, but its directory could not
                    // be flushed, so a power cut may yet undo the replacement
    // Neither.
    pamiec, // out of memory
};

// A failure, with what its message needs; only the fields of its kind are
// set.
struct Porazka {
    Rodzaj rodzaj = Rodzaj::brak;
    Powod powod;
    // The data: which number (from 1) and its line, or how many of how many
    // were read; the refused token's first bytes, and whether it went on
    // past them; the encoding the data is in.
    int nr = 0;
    int ile = 0;
    long long linia = 0;
    std::string token;
    bool obciety = false;
    const char* kodowanie = "";
    // Where the data's name is a symbolic link to nothing: the link's target.
    std::string cel;
    // The result: a temporary file that could not be removed, and why.
    std::string pozostaly;
    Powod powodPozostalego;
};

// A failure of kind `r` for the system's reason `powod`.
inline Porazka porazka(Rodzaj r, Powod powod) {
    Porazka p;
    p.rodzaj = r;
    p.powod = powod;
    return p;
}
