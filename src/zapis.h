// Replacing the result file in one step. One implementation per platform
// family (zapis_posix.cpp, zapis_windows.cpp), with one contract:
//   - the text goes into a file created exclusively beside the result,
//     written through the handle that created it, never through its name;
//   - that file then replaces the result in one step, so a reader sees the
//     earlier result or the new one, whole;
//   - after any failure the earlier result stays byte for byte and no
//     temporary file is left, also when the run is interrupted (SIGINT,
//     SIGTERM, SIGHUP; Ctrl-C, Ctrl-Break): the interruption takes effect
//     once the result is replaced or the temporary file removed.
#pragma once

#include <string>
#include <string_view>

// Which step failed, if any.
enum class BladZapisu {
    brak,        // the result holds the text
    utworzenie,  // no new file could be made beside the result
    zapis,       // writing or closing the new file failed
    zastapienie, // the new file could not replace the result
};

// For tests: called with the temporary file's name once it exists, before
// anything is written to it, so that a test can meddle with the name.
using Wtracenie = void (*)(const std::string& tymczasowy);

// Replaces the file `plik` with one holding `tresc`. On failure sets `powod`
// to the system's reason, and removes the temporary file.
//
// What the new file keeps of the one it replaces, where that was a regular
// file: its permission bits (not set-user-ID or set-group-ID) and, where the
// process may give them, its owner and group. Anything else at the path (a
// link, FIFO, socket or device) is replaced by a file with the bits that any
// new file gets.
BladZapisu zapiszWynik(const std::string& plik, std::string_view tresc, std::string& powod,
                       Wtracenie wtracenie = nullptr);

#ifdef _WIN32
// What the console's handler does, on a thread of its own, for Ctrl-C,
// Ctrl-Break or the console's closing; a test may call it as the console
// would. During a replacement it waits for the replacement to end, which
// then ends the run as Ctrl-C does.
int naPrzerwanieKonsoli(unsigned long zdarzenie);
#endif
