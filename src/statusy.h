// The exit statuses of <sysexits.h>, with the same numbers on systems that
// lack the header.
#pragma once

#if __has_include(<sysexits.h>)
#include <sysexits.h>
#else
inline constexpr int EX_USAGE = 64;
inline constexpr int EX_DATAERR = 65;
inline constexpr int EX_NOINPUT = 66;
inline constexpr int EX_OSERR = 71;
inline constexpr int EX_CANTCREAT = 73;
inline constexpr int EX_IOERR = 74;
#endif
