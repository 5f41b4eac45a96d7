// What Windows says: FormatMessageW's text in the user's language, as UTF-8;
// a console is written wide, with WriteConsoleW, so that it shows that text
// whatever its code page.

#include "jezyk.h"
#include "system.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <system_error>
#include <vector>
#include <windows.h>
#include <winioctl.h>

namespace {

std::string naUtf8(const wchar_t* w, int n) {
    const int ile = WideCharToMultiByte(CP_UTF8, 0, w, n, nullptr, 0, nullptr, nullptr);
    std::string pom(static_cast<std::size_t>(ile > 0 ? ile : 0), '\0');
    if (ile > 0) {
        (void)WideCharToMultiByte(CP_UTF8, 0, w, n, pom.data(), ile, nullptr, nullptr);
    }
    return pom;
}

std::wstring naSzerokie(const std::string& s) {
    const auto n = static_cast<int>(s.size());
    const int ile = MultiByteToWideChar(CP_UTF8, 0, s.data(), n, nullptr, 0);
    std::wstring pom(static_cast<std::size_t>(ile > 0 ? ile : 0), L'\0');
    if (ile > 0) {
        (void)MultiByteToWideChar(CP_UTF8, 0, s.data(), n, pom.data(), ile);
    }
    return pom;
}

// Windows' own text for the error `kod`, in the language of binpal's own
// words where Windows has it in that language, else in the user's.
std::string tekstWindows(unsigned long kod) {
    wchar_t* tekst = nullptr;
    DWORD n = 0;
    for (const DWORD jezyk : {DWORD{jezykSystemu()}, DWORD{0}}) {
        n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, kod, jezyk, reinterpret_cast<wchar_t*>(&tekst), 0, nullptr);
        if (n > 0 || jezyk == 0) {
            break;
        }
    }
    std::string pom = n > 0 ? naUtf8(tekst, static_cast<int>(n)) : "error " + std::to_string(kod);
    LocalFree(tekst);
    while (!pom.empty() &&
           (pom.back() == '\r' || pom.back() == '\n' || pom.back() == '.' || pom.back() == ' ')) {
        pom.pop_back();
    }
    return pom;
}

} // namespace

std::string tekstPowodu(const Powod& powod) {
    if (powod.windows) {
        return tekstWindows(powod.kod);
    }
    // Windows has no text of its own for a directory where a file should be
    // (the nearest, "The directory name is invalid", would mislead), and the
    // C runtime's are English only.
    const auto kod = static_cast<int>(powod.kod);
    if (kod == EISDIR) {
        return tlumaczenie("Is a directory");
    }
    return tekstErrno(kod);
}

std::string sciezkaTekstem(const std::filesystem::path& sciezka) {
    const auto& w = sciezka.native();
    return naUtf8(w.data(), static_cast<int>(w.size()));
}

bool czyBrak(const Powod& powod) {
    return powod.windows ? powod.kod == ERROR_FILE_NOT_FOUND || powod.kod == ERROR_PATH_NOT_FOUND
                         : powod.kod == ENOENT;
}

std::string celDowiazania(const std::filesystem::path& sciezka) {
    // The link itself, not where it leads: its attributes, then its reparse
    // data, the layout of a symbolic link's being Windows' documented one.
    const auto w = sciezka.wstring();
    const DWORD a = GetFileAttributesW(w.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return {};
    }
    const HANDLE h = CreateFileW(
        w.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::vector<unsigned char> b(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD n = 0;
    const bool ok = DeviceIoControl(h, FSCTL_GET_REPARSE_POINT, nullptr, 0, b.data(),
                                    static_cast<DWORD>(b.size()), &n, nullptr) != 0;
    (void)CloseHandle(h);
    // The tag, then at 12 the print name's offset and length in bytes, from
    // the names' buffer at 20.
    static constexpr std::size_t nazwy = 20;
    ULONG znacznik = 0;
    std::uint16_t od = 0;
    std::uint16_t dlugosc = 0;
    if (!ok || n < nazwy) {
        return {};
    }
    std::memcpy(&znacznik, b.data(), sizeof znacznik);
    std::memcpy(&od, b.data() + 12, sizeof od);
    std::memcpy(&dlugosc, b.data() + 14, sizeof dlugosc);
    if (znacznik != IO_REPARSE_TAG_SYMLINK || nazwy + od + dlugosc > n) {
        return {};
    }
    std::wstring cel(dlugosc / sizeof(wchar_t), L'\0');
    std::memcpy(cel.data(), b.data() + nazwy + od, cel.size() * sizeof(wchar_t));
    return naUtf8(cel.data(), static_cast<int>(cel.size()));
}

Powod powodOtwarcia(const char* sciezka, int kod) {
    // The C library maps every refusal to EACCES; the system knows better,
    // so it is asked once more, sharing as the stream's own open does.
    const HANDLE h =
        CreateFileW(naSzerokie(sciezka).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return {GetLastError(), true};
    }
    // It opens now: whatever stopped the first open has passed.
    (void)CloseHandle(h);
    return zErrno(kod);
}

int otworz(std::fstream& f, const char* plik) {
    unsigned long long od = 0;
    for (int proba = 1;; ++proba) {
        errno = 0;
        f.open(plik, std::ios::in);
        if (f.is_open()) {
            return 0;
        }
        const int kod = errno;
        // The C library says EACCES for a file held open; the system tells
        // it apart, asked as the stream's own open asks.
        const HANDLE h =
            CreateFileW(naSzerokie(plik).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        const bool zajety = h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
        if (h != INVALID_HANDLE_VALUE) {
            (void)CloseHandle(h);
        }
        if (!zajety || !odczekaj(od, proba)) {
            return kod;
        }
    }
}

bool odczekaj(unsigned long long& od, int proba) {
    static constexpr ULONGLONG budzet = 1000;
    const ULONGLONG teraz = GetTickCount64();
    if (od == 0) {
        od = teraz;
    }
    const ULONGLONG minelo = teraz - od;
    if (minelo >= budzet) {
        return false;
    }
    const ULONGLONG gorna =
        std::min<ULONGLONG>(ULONGLONG{1} << std::min(proba, 7), budzet - minelo);
    std::random_device los;
    Sleep(static_cast<DWORD>(std::uniform_int_distribution<ULONGLONG>(gorna / 2 + 1, gorna)(los)));
    return true;
}

void wypisz(const std::string& linia) {
    const HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    DWORD tryb = 0;
    if (h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &tryb) != 0) {
        const auto w = naSzerokie(linia);
        DWORD n = 0;
        (void)WriteConsoleW(h, w.data(), static_cast<DWORD>(w.size()), &n, nullptr);
        return;
    }
    // A file or pipe gets UTF-8, its line end made CR LF by text mode.
    std::cerr << linia;
}

std::filesystem::path katalogProgramu() {
    // Long enough for any path that Windows' long-path setting allows.
    std::wstring nazwa(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, nazwa.data(), static_cast<DWORD>(nazwa.size()));
    if (n == 0 || n >= nazwa.size()) {
        return {};
    }
    nazwa.resize(n);
    return std::filesystem::path(nazwa).parent_path();
}
