// The result's replacement on Windows: CreateFileW with CREATE_NEW beside the
// result, WriteFile and FlushFileBuffers through the handle it returns, then
// MoveFileExW over the result in one step, written through, whether or not
// a result is there. Nothing is ever removed by name: Wine's ReplaceFileW and
// DeleteFileW follow a Unix symbolic link and remove its target, so a failed
// new file is removed through its own handle.

#include "zapis_windows.h"

#include "zapis.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <random>
#include <windows.h>

namespace {

// Held by the writer from before the temporary file's creation until it has
// replaced the result or been removed.
std::mutex okno;
std::atomic<bool> przerwano{false};

// Ends the run as the console's own handler would, but without running the
// C library's exit: the main thread may hold its locks at any moment.
[[noreturn]] void zakonczPrzerwany() {
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    // TerminateProcess on the process itself does not return; were it ever
    // to fail, the run still ends, and the compiler knows it cannot return.
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

BOOL WINAPI naPrzerwanie(DWORD zdarzenie) {
    return naPrzerwanieKonsoli(zdarzenie);
}

bool piszWszystko(HANDLE h, std::string_view zawartosc) {
    while (!zawartosc.empty()) {
        DWORD n = 0;
        const auto ile = static_cast<DWORD>(std::min<std::size_t>(zawartosc.size(), 1U << 30U));
        if (WriteFile(h, zawartosc.data(), ile, &n, nullptr) == 0 || n == 0) {
            return false;
        }
        zawartosc.remove_prefix(n);
    }
    return true;
}

// A new file beside `plik`, created exclusively under a fresh name with the
// attributes given; another name is tried when one is taken. DELETE, and
// deletion shared, so that it can be moved while open and removed through
// this handle.
HANDLE utworz(const std::filesystem::path& plik, DWORD atrybuty, std::wstring& nowy) {
    static constexpr wchar_t znaki[] =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device los;
    const auto wzor = plik.parent_path() / (L'.' + plik.filename().wstring() + L'.');
    for (int proba = 0; proba < 100; ++proba) {
        nowy = wzor.wstring();
        for (int i = 0; i < 6; ++i) {
            nowy += znaki[los() % (std::size(znaki) - 1)];
        }
        const HANDLE h = CreateFileW(nowy.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                     nullptr, CREATE_NEW, atrybuty, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return h;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// Removes the file behind `h`, which is closed, never a name.
void usun(HANDLE h) {
    FILE_DISPOSITION_INFO d{};
    d.DeleteFile = TRUE;
    (void)SetFileInformationByHandle(h, FileDispositionInfo, &d, sizeof d);
    (void)CloseHandle(h);
}

// Whether the name leads to a device: Wine follows a Unix link there, and
// moving a file over it would not be what the link's owner meant.
bool urzadzenie(const std::wstring& cel) {
    const HANDLE h = CreateFileW(cel.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool tak = GetFileType(h) == FILE_TYPE_CHAR;
    (void)CloseHandle(h);
    return tak;
}

// Why the result could not be replaced, `kod` being a failed move's reason.
// Wine says access denied for a result that another program holds open;
// opening it for deletion, sharing everything, tells a holder that shares
// no deletion apart. One that shares it cannot be told from a refusal.
DWORD powodZastapienia(const std::wstring& cel, DWORD kod) {
    const HANDLE h =
        CreateFileW(cel.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_SHARING_VIOLATION) {
            kod = ERROR_SHARING_VIOLATION;
        }
    } else {
        (void)CloseHandle(h);
    }
    return kod;
}

// Moves the new file over the result, and gives 0 or the reason it could
// not. Another program that has the result open for a moment (a virus
// scanner, the search indexer, another run's look at it) makes the move fail
// as access denied or a sharing violation: it is tried again, each wait
// twice the last, about a second in all. A holder seen at any attempt is
// the reason given, as one that reopens the result may have let go just as
// the last attempt failed.
DWORD przenies(const std::wstring& nowy, const std::wstring& cel) {
    DWORD zajety = 0;
    for (DWORD czekaj = 1;; czekaj *= 2) {
        if (MoveFileExW(nowy.c_str(), cel.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
            return 0;
        }
        DWORD kod = GetLastError();
        if (kod == ERROR_ACCESS_DENIED) {
            kod = powodZastapienia(cel, kod);
        }
        if (kod == ERROR_SHARING_VIOLATION) {
            zajety = kod;
        }
        if (kod != ERROR_ACCESS_DENIED && kod != ERROR_SHARING_VIOLATION) {
            return kod;
        }
        if (czekaj > 512) {
            return zajety != 0 ? zajety : kod;
        }
        Sleep(czekaj);
    }
}

// The attributes that the new result keeps of the old one.
constexpr DWORD zachowane =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

Porazka zastap(const std::string& plik, std::string_view zawartosc, Wtracenie wtracenie) {
    std::error_code ec;
    const auto sciezka = std::filesystem::absolute(plik, ec);
    if (ec) {
        return porazka(Rodzaj::utworzenie, {static_cast<DWORD>(ec.value()), true});
    }
    const std::wstring cel = sciezka.wstring();
    const DWORD atrybuty = GetFileAttributesW(cel.c_str());
    const bool jest = atrybuty != INVALID_FILE_ATTRIBUTES;
    if (jest && (atrybuty & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return porazka(Rodzaj::utworzenie, zErrno(EISDIR));
    }
    // Windows' own move refuses both; Wine's would replace them.
    if (jest && (atrybuty & FILE_ATTRIBUTE_READONLY) != 0) {
        return porazka(Rodzaj::niezapisywalny, {ERROR_ACCESS_DENIED, true});
    }
    if (jest && urzadzenie(cel)) {
        return porazka(Rodzaj::zastapienie, {ERROR_ACCESS_DENIED, true});
    }
    const DWORD nowe =
        jest && (atrybuty & zachowane) != 0 ? atrybuty & zachowane : FILE_ATTRIBUTE_NORMAL;
    // Opened before the new file exists, to be flushed after the move where
    // the system allows it; the move is written through in any case.
    const HANDLE kat = CreateFileW(sciezka.parent_path().wstring().c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    std::wstring nowy;
    const HANDLE h = utworz(sciezka, nowe, nowy);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD kod = GetLastError();
        if (kat != INVALID_HANDLE_VALUE) {
            (void)CloseHandle(kat);
        }
        // The directory is what refused, not the result: say so.
        return porazka(kod == ERROR_ACCESS_DENIED || kod == ERROR_WRITE_PROTECT
                           ? Rodzaj::katalog
                           : Rodzaj::utworzenie,
                       {kod, true});
    }
    if (wtracenie != nullptr) {
        wtracenie(std::filesystem::path(nowy));
    }
    Porazka w;
    if (!piszWszystko(h, zawartosc) || FlushFileBuffers(h) == 0) {
        w = porazka(Rodzaj::zapis, {GetLastError(), true});
    } else if (const DWORD kod = przenies(nowy, cel); kod != 0) {
        w = porazka(Rodzaj::zastapienie, {kod, true});
    }
    // Held across the move, so that a failed one's file is removed through
    // it: removal by name would, under Wine, delete a link's target.
    if (w.rodzaj != Rodzaj::sukces) {
        usun(h);
    } else {
        // Flushed already: closing cannot lose the count. At once, so that
        // no other run's move meets it.
        (void)CloseHandle(h);
    }
    if (kat != INVALID_HANDLE_VALUE) {
        if (w.rodzaj == Rodzaj::sukces) {
            (void)FlushFileBuffers(kat);
        }
        (void)CloseHandle(kat);
    }
    return w;
}

} // namespace

// Ctrl-C, Ctrl-Break, the console's closing, logoff or shutdown. The handler
// runs on a thread of its own; during a replacement it waits until the
// writer has moved or removed its file.
int naPrzerwanieKonsoli(unsigned long zdarzenie) {
    switch (zdarzenie) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
        przerwano = true;
        const std::lock_guard<std::mutex> czekaj(okno);
        zakonczPrzerwany();
    }
    default:
        return FALSE;
    }
}

void przejmijPrzerwania() {
    (void)SetConsoleCtrlHandler(naPrzerwanie, TRUE);
}

Porazka zapiszWynik(const std::string& plik, std::string_view zawartosc, Wtracenie wtracenie) {
    std::unique_lock<std::mutex> zamek(okno);
    auto w = zastap(plik, zawartosc, wtracenie);
    if (przerwano) {
        // The handler waits for the lock; the run ends here, not later.
        zakonczPrzerwany();
    }
    zamek.unlock();
    return w;
}
