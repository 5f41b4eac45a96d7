// What each platform family says and where it says it (system_posix.cpp,
// system_windows.cpp): the system's text for a reason, standard error, and
// the running program's directory. Texts are UTF-8 throughout.
#pragma once

#include "skutek.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// The system's text for `powod`, in the language chosen; an errno of 0,
// which names no failure, is taken for EIO. On Windows, a code of Windows'
// own is its text without its line end and full stop.
std::string tekstPowodu(const Powod& powod);

// The C library's text for the errno `kod`, EIO's for 0.
inline std::string tekstErrno(int kod) {
    return std::generic_category().message(kod != 0 ? kod : EIO);
}

// Whether `powod` says that nothing is at the path, or at a part of it.
bool czyBrak(const Powod& powod);

// Why `sciezka` could not be opened for reading, `kod` being the errno the
// failed open left. On Windows the system is asked again, for the reason in
// its own terms (a file held open by another program is named as such).
Powod powodOtwarcia(const char* sciezka, int kod);

// Opens `plik` as `f` for reading, and gives the errno that a failed open
// left. On Windows a file that another program holds open, sharing no
// reading, is waited for as a result held open is (odczekaj).
int otworz(std::fstream& f, const char* plik);

// The target of `sciezka`, as a message shows it, where `sciezka` is a
// symbolic link; empty where it is none or its target cannot be read.
std::string celDowiazania(const std::filesystem::path& sciezka);

// `sciezka` as a message shows it: as UTF-8 on Windows, as its own bytes
// elsewhere.
std::string sciezkaTekstem(const std::filesystem::path& sciezka);

// Writes `linia`, which ends in a line feed, to standard error in one piece:
// to a Windows console as wide text, elsewhere as UTF-8 bytes.
void wypisz(const std::string& linia);

// The directory that holds the running program, or an empty path where the
// system does not say.
std::filesystem::path katalogProgramu();

#ifdef _WIN32
// Waits before trying again at a file that another program may hold open
// for a moment (a virus scanner, the search indexer, another run), and says
// whether to try: `proba` counts the attempts made, from 1, and `od` holds
// when the first one failed (0 before it). Each wait is drawn at random up
// to twice the last, so that runs started together spread out, and the
// attempts end about a second after the first.
bool odczekaj(unsigned long long& od, int proba);
#endif
