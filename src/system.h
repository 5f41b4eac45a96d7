// What each platform family says and where it says it (system_posix.cpp,
// system_windows.cpp): the system's text for a reason, standard error, and
// the running program's directory. Texts are UTF-8 throughout.
#pragma once

#include "porazka.h"

#include <filesystem>
#include <string>

// The system's text for `powod`, in the language chosen; an errno of 0,
// which names no failure, is taken for EIO. On Windows, a code of Windows'
// own is its text without its line end and full stop.
std::string tekstPowodu(const Powod& powod);

// Why `sciezka` could not be opened for reading, `kod` being the errno the
// failed open left. On Windows the system is asked again, for the reason in
// its own terms (a file held open by another program is named as such).
Powod powodOtwarcia(const char* sciezka, int kod);

// `sciezka` as a message shows it: as UTF-8 on Windows, as its own bytes
// elsewhere.
std::string sciezkaTekstem(const std::filesystem::path& sciezka);

// Writes `linia`, which ends in a line feed, to standard error in one piece:
// to a Windows console as wide text, elsewhere as UTF-8 bytes.
void wypisz(const std::string& linia);

// The directory that holds the running program, or an empty path where the
// system does not say.
std::filesystem::path katalogProgramu();
