// What POSIX systems say: errno's text, one write of the whole line, and on
// Linux where the program is.

#include "system.h"

#include <cerrno>
#include <iostream>
#include <system_error>

std::string tekstPowodu(const Powod& powod) {
    return tekstErrno(static_cast<int>(powod.kod));
}

bool czyBrak(const Powod& powod) {
    return powod.kod == ENOENT;
}

Powod powodOtwarcia(const char* /*sciezka*/, int kod) {
    return zErrno(kod);
}

int otworz(std::fstream& f, const char* plik) {
    errno = 0;
    f.open(plik, std::ios::in);
    return f.is_open() ? 0 : errno;
}

std::string celDowiazania(const std::filesystem::path& sciezka) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(sciezka, ec))) {
        return {};
    }
    const auto cel = std::filesystem::read_symlink(sciezka, ec);
    return ec ? std::string() : sciezkaTekstem(cel);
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
