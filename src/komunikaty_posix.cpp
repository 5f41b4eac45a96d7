// The system's reasons and standard error on POSIX systems: strerror's
// text, and one write of the whole line.

#include "komunikaty.h"

#include <cerrno>
#include <iostream>
#include <system_error>

std::string powodBledu(int kod) {
    return std::generic_category().message(kod != 0 ? kod : EIO);
}

std::string powodOtwarcia(const char* /*sciezka*/, int kod) {
    return powodBledu(kod);
}

void wypisz(const std::string& linia) {
    // One insertion, so that the line never interleaves with another
    // process's.
    std::cerr << linia;
}
