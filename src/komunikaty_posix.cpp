// The system's reasons and standard error on POSIX systems: errno's text,
// and one write of the whole line; Linux says where the program is.

#include "komunikaty.h"

#include <iostream>

std::string powodOtwarcia(const char* /*sciezka*/, int kod) {
    return powodBledu(kod);
}

std::string sciezkaTekstem(const std::filesystem::path& sciezka) {
    return sciezka.string();
}

void wypisz(const std::string& linia) {
    // One insertion, so that the line never interleaves with another
    // process's.
    std::cerr << linia;
}

std::filesystem::path katalogProgramu() {
#ifdef __linux__
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        return program.parent_path();
    }
#endif
    return {};
}
