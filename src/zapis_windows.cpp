// The result's replacement on Windows: CreateFileW with CREATE_NEW beside the
// result, WriteFile through the handle it returns, then ReplaceFileW over an
// earlier result (which keeps its attributes and security, as the POSIX side
// keeps owner and bits), or MoveFileExW where there is none.

#include "zapis.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <random>
#include <system_error>
#include <windows.h>

namespace {

// The system's text for `kod`, without its line end and full stop.
std::string opis(DWORD kod) {
    char* tekst = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, kod, 0, reinterpret_cast<char*>(&tekst), 0, nullptr);
    std::string pom = n > 0 ? std::string(tekst, n) : "error " + std::to_string(kod);
    LocalFree(tekst);
    while (!pom.empty() &&
           (pom.back() == '\r' || pom.back() == '\n' || pom.back() == '.' || pom.back() == ' ')) {
        pom.pop_back();
    }
    return pom;
}

// Held by the writer from the temporary file's creation until it has
// replaced the result or been removed.
std::mutex okno;
std::atomic<bool> przerwano{false};

BOOL WINAPI naPrzerwanie(DWORD zdarzenie) {
    return naPrzerwanieKonsoli(zdarzenie);
}

bool piszWszystko(HANDLE h, std::string_view tresc) {
    while (!tresc.empty()) {
        DWORD n = 0;
        const auto ile = static_cast<DWORD>(std::min<std::size_t>(tresc.size(), 1U << 30U));
        if (WriteFile(h, tresc.data(), ile, &n, nullptr) == 0 || n == 0) {
            return false;
        }
        tresc.remove_prefix(n);
    }
    return true;
}

// A new file beside `plik`, created exclusively under a fresh name; another
// name is tried when one is taken.
HANDLE utworz(const std::filesystem::path& plik, std::wstring& nowy) {
    static constexpr wchar_t znaki[] =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device los;
    const auto wzor = plik.parent_path() / (L'.' + plik.filename().wstring() + L'.');
    for (int proba = 0; proba < 100; ++proba) {
        nowy = wzor.wstring();
        for (int i = 0; i < 6; ++i) {
            nowy += znaki[los() % (std::size(znaki) - 1)];
        }
        const HANDLE h = CreateFileW(nowy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return h;
        }
    }
    return INVALID_HANDLE_VALUE;
}

BladZapisu zastap(const std::string& plik, std::string_view tresc, std::string& powod,
                  Wtracenie wtracenie) {
    // Whole paths: Wine's ReplaceFileW takes no relative ones.
    std::error_code ec;
    const auto sciezka = std::filesystem::absolute(plik, ec);
    if (ec) {
        powod = opis(static_cast<DWORD>(ec.value()));
        return BladZapisu::utworzenie;
    }
    const std::wstring cel = sciezka.wstring();
    const DWORD atrybuty = GetFileAttributesW(cel.c_str());
    const bool jest = atrybuty != INVALID_FILE_ATTRIBUTES;
    if (jest && (atrybuty & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        powod = std::generic_category().message(EISDIR);
        return BladZapisu::utworzenie;
    }
    std::wstring nowy;
    const HANDLE h = utworz(sciezka, nowy);
    if (h == INVALID_HANDLE_VALUE) {
        powod = opis(GetLastError());
        return BladZapisu::utworzenie;
    }
    if (wtracenie != nullptr) {
        wtracenie(std::filesystem::path(nowy).string());
    }
    BladZapisu w = BladZapisu::brak;
    if (!piszWszystko(h, tresc)) {
        powod = opis(GetLastError());
        w = BladZapisu::zapis;
    }
    if (CloseHandle(h) == 0 && w == BladZapisu::brak) {
        powod = opis(GetLastError());
        w = BladZapisu::zapis;
    }
    if (w == BladZapisu::brak) {
        const bool zastapiony =
            jest ? ReplaceFileW(cel.c_str(), nowy.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                nullptr, nullptr) != 0
                 : MoveFileExW(nowy.c_str(), cel.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        if (!zastapiony) {
            powod = opis(GetLastError());
            w = BladZapisu::zastapienie;
        }
    }
    if (w != BladZapisu::brak) {
        (void)DeleteFileW(nowy.c_str());
    }
    return w;
}

} // namespace

// Ctrl-C, Ctrl-Break or the console's closing. The handler runs on a thread
// of its own and could not remove the temporary file, which the writer holds
// open unshared; so it waits until the writer has renamed or removed it, and
// then lets the system end the run as it would have.
int naPrzerwanieKonsoli(unsigned long /*zdarzenie*/) {
    przerwano = true;
    const std::lock_guard<std::mutex> czekaj(okno);
    return FALSE;
}

BladZapisu zapiszWynik(const std::string& plik, std::string_view tresc, std::string& powod,
                       Wtracenie wtracenie) {
    std::unique_lock<std::mutex> zamek(okno);
    (void)SetConsoleCtrlHandler(naPrzerwanie, TRUE);
    const auto w = zastap(plik, tresc, powod, wtracenie);
    zamek.unlock();
    (void)SetConsoleCtrlHandler(naPrzerwanie, FALSE);
    if (przerwano) {
        // As the system would have ended the run, had nothing held it back.
        ExitProcess(STATUS_CONTROL_C_EXIT);
    }
    return w;
}
