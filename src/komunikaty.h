// The system's reasons for a failure, and the one line on standard error
// that reports it: each platform family its own way (komunikaty_posix.cpp,
// komunikaty_windows.cpp). Texts are UTF-8 throughout.
#pragma once

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

// The text of the errno value `kod`, the same on every system; 0, which
// names no failure, is taken for EIO.
inline std::string powodBledu(int kod) {
    return std::generic_category().message(kod != 0 ? kod : EIO);
}

// Why `sciezka` could not be opened for reading, `kod` being the errno the
// failed open left. On Windows the system is asked again, for the reason in
// its own words (a file held open by another program is named as such).
std::string powodOtwarcia(const char* sciezka, int kod);

#ifdef _WIN32
// The system's own text for the Windows error `kod`, in the user's
// language, without its line end and full stop.
std::string powodSystemu(unsigned long kod);
#endif

// `sciezka` as a message shows it: as UTF-8 on Windows, as its own bytes
// elsewhere.
std::string sciezkaTekstem(const std::filesystem::path& sciezka);

// Writes `linia`, which ends in a line feed, to standard error in one piece:
// to a Windows console as wide text, elsewhere as UTF-8 bytes.
void wypisz(const std::string& linia);

// The directory that holds the running program, or an empty path where the
// system does not say.
std::filesystem::path katalogProgramu();
