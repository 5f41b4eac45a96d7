// The system's reasons and standard error on POSIX systems: errno's text,
// and one write of the whole line.

#include "komunikaty.h"

#include <iostream>

std::string powodOtwarcia(const char* /*sciezka*/, int kod) {
    return powodBledu(kod);
}

void wypisz(const std::string& linia) {
    // One insertion, so that the line never interleaves with another
    // process's.
    std::cerr << linia;
}
