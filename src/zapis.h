// Replacing the result file in one step. One implementation per platform
// family (zapis_posix.cpp, zapis_windows.cpp), with one contract:
//   - the text goes into a file created exclusively beside the result,
//     written through the handle that created it, never through its name,
//     and flushed to stable storage before it takes the result's place;
//   - that file then replaces the result in one step, so a reader sees the
//     earlier result or the new one, whole; the directory is flushed after
//     the step, so that a power cut or crash at any moment leaves the
//     earlier result or the new one, whole, and once zapiszWynik has
//     returned no failure, the new one;
//   - after any failure the earlier result stays byte for byte, but for
//     utrwalenie, the one failure that leaves the new result in place; and
//     no temporary file is left, but one that the system will not let us
//     remove (an append-only directory), which the failure names;
//   - the run cannot be cut short in between: on POSIX systems every signal
//     but those reporting a fault in binpal itself (SIGSEGV, SIGBUS, SIGFPE,
//     SIGILL, SIGTRAP, SIGSYS) is held back from before the temporary file's
//     creation until the directory's flush or the temporary file's removal,
//     and a pending one then ends the run as it would have, with its
//     disposition untouched (an ignored one stays ignored). SIGKILL,
//     SIGSTOP and the C library's own internal signals cannot wait: SIGKILL
//     may leave a temporary file, .wyniki4_2.txt.XXXXXX, which is safe to
//     delete. On Windows, Ctrl-C, Ctrl-Break and the console's closing,
//     logoff and shutdown wait in the same way (zapis_windows.h).
//
// Where the power-cut promise stops: a directory that may be written but not
// read (mode 0300) cannot be opened to be flushed, so there the result is
// replaced without that flush; a file system that cannot flush a directory
// (EINVAL: /proc, some FUSE and network ones) is taken at its word.
#pragma once

#include "skutek.h"

#include <filesystem>
#include <string>
#include <string_view>

// For tests: called with the temporary file's name once it exists, before
// anything is written to it, so that a test can meddle with the name.
using Wtracenie = void (*)(const std::filesystem::path& tymczasowy);

// Replaces the file `plik` with one holding `zawartosc`, and says which step
// failed, if any (the result's kinds of skutek.h), with the system's
// reason; a failure removes the temporary file, or names it where it
// cannot.
//
// POSIX: what the new file keeps of the one it replaces, where that was a
// regular file: its permission bits (not set-user-ID, set-group-ID or
// sticky) and, where the process may give them, its owner and group. Anything else at the
// path (a link, FIFO, socket or device) is replaced by a file with the bits
// that any new file gets.
//
// Windows: the new file keeps the old one's hidden, system and
// not-content-indexed attributes; its owner and ACL are what the directory
// gives any new file. A link to a file, or a dangling one, is replaced and
// its target left alone; a directory, a link to one, a device and a result
// that another program holds open are refused, and the earlier result stays.
//
// Everywhere: a read-only result (one that the process may not write) is
// refused before anything is created, and stays as it was.
Skutek zapiszWynik(const std::string& plik, std::string_view zawartosc,
                   Wtracenie wtracenie = nullptr);
