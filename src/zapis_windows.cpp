// The result's replacement on Windows: CreateFileW with CREATE_NEW beside the
// result, WriteFile and FlushFileBuffers through the handle it returns, the
// handle closed, then MoveFileExW over the result in one step, written
// through, whether or not a result is there. A file that is open cannot be
// replaced, whatever its sharing, so no run keeps the result open while
// another may be moving its own over it: the result is looked at by its
// attributes, never opened but to learn why a move failed. Nothing is ever
// removed by a name alone: Wine's ReplaceFileW and DeleteFileW follow a Unix
// symbolic link and remove its target, so a failed new file is removed
// through a handle on it, the one that created it or, after the move's
// attempt, one that opens the same file again.

#include "zapis_windows.h"

#include "system.h"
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

// Removes the file behind `h`, named `nowy`, and closes `h`; gives 0 or the
// reason it could not (an append-only folder refuses). Windows refuses when
// asked, Wine only when it closes the file, saying nothing: there the name
// still standing is the refusal.
DWORD usun(HANDLE h, const std::wstring& nowy) {
    FILE_DISPOSITION_INFO d{};
    d.DeleteFile = TRUE;
    DWORD kod =
        SetFileInformationByHandle(h, FileDispositionInfo, &d, sizeof d) != 0 ? 0 : GetLastError();
    (void)CloseHandle(h);
    if (kod == 0 && GetFileAttributesW(nowy.c_str()) != INVALID_FILE_ATTRIBUTES) {
        kod = ERROR_ACCESS_DENIED;
    }
    return kod;
}

// Which file a handle is on: its volume and its index there.
struct Tozsamosc {
    DWORD wolumin = 0;
    DWORD gorna = 0;
    DWORD dolna = 0;
    bool operator==(const Tozsamosc&) const = default;
};

bool tozsamosc(HANDLE h, Tozsamosc& t) {
    BY_HANDLE_FILE_INFORMATION i{};
    if (GetFileInformationByHandle(h, &i) == 0) {
        return false;
    }
    t = {i.dwVolumeSerialNumber, i.nFileIndexHigh, i.nFileIndexLow};
    return true;
}

// Removes the new file after a move that failed, once its own handle is
// closed: opened again by its name, not following a link, and removed only
// if it is the file that binpal made. Gives 0, or the reason it is left.
DWORD usunNowy(const std::wstring& nowy, const Tozsamosc& t) {
    const HANDLE h =
        CreateFileW(nowy.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD kod = GetLastError();
        // Gone already is as good as removed.
        return kod == ERROR_FILE_NOT_FOUND || kod == ERROR_PATH_NOT_FOUND ? 0 : kod;
    }
    Tozsamosc ta;
    if (!tozsamosc(h, ta) || ta != t) {
        (void)CloseHandle(h);
        // Another file has taken its name: binpal's is gone, and that one is
        // not binpal's to remove.
        return 0;
    }
    return usun(h, nowy);
}

// Whether the name leads to a device: Wine follows a Unix link there, and
// moving a file over it would not be what the link's owner meant. Asked only
// of a name whose attributes cannot be had, as Wine's link to a device's
// cannot, so that a plain result is never opened.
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
// scanner, the search indexer, another run's look at why its move failed)
// makes the move fail as access denied or a sharing violation: it is tried
// again while odczekaj allows. A holder seen at any attempt is the reason
// given, as one that reopens the result may have let go just as the last
// attempt failed.
DWORD przenies(const std::wstring& nowy, const std::wstring& cel) {
    DWORD zajety = 0;
    unsigned long long od = 0;
    for (int proba = 1;; ++proba) {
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
        if (!odczekaj(od, proba)) {
            return zajety != 0 ? zajety : kod;
        }
    }
}

// The attributes that the new result keeps of the old one.
constexpr DWORD zachowane =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

Skutek zastap(const std::string& plik, std::string_view zawartosc, Wtracenie wtracenie) {
    std::error_code ec;
    const auto sciezka = std::filesystem::absolute(plik, ec);
    if (ec) {
        return porazka(Rodzaj::utworzenie, {static_cast<DWORD>(ec.value()), true});
    }
    const std::wstring cel = sciezka.wstring();
    WIN32_FILE_ATTRIBUTE_DATA stary{};
    const bool jest = GetFileAttributesExW(cel.c_str(), GetFileExInfoStandard, &stary) != 0;
    const DWORD brak = jest ? 0 : GetLastError();
    const DWORD atrybuty = stary.dwFileAttributes;
    if (jest && (atrybuty & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return porazka(Rodzaj::utworzenie, zErrno(EISDIR));
    }
    // Windows' own move refuses both; Wine's would replace them.
    if (jest && (atrybuty & FILE_ATTRIBUTE_READONLY) != 0) {
        return porazka(Rodzaj::niezapisywalny, {ERROR_ACCESS_DENIED, true});
    }
    if (!jest && brak != ERROR_FILE_NOT_FOUND && brak != ERROR_PATH_NOT_FOUND && urzadzenie(cel)) {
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
    Skutek w;
    DWORD pozostaje = 0;
    Tozsamosc t;
    if (!piszWszystko(h, zawartosc) || FlushFileBuffers(h) == 0 || !tozsamosc(h, t)) {
        w = porazka(Rodzaj::zapis, {GetLastError(), true});
        pozostaje = usun(h, nowy);
    } else {
        // Flushed already: closing cannot lose the count. Before the move,
        // so that this run never holds the result open.
        (void)CloseHandle(h);
        if (const DWORD kod = przenies(nowy, cel); kod != 0) {
            w = porazka(Rodzaj::zastapienie, {kod, true});
            pozostaje = usunNowy(nowy, t);
        }
    }
    if (pozostaje != 0) {
        // Named as the result is, beside it.
        w.pozostaly = sciezkaTekstem(std::filesystem::path(plik).parent_path() /
                                     std::filesystem::path(nowy).filename());
        w.powodPozostalego = {pozostaje, true};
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

Skutek zapiszWynik(const std::string& plik, std::string_view zawartosc, Wtracenie wtracenie) {
    std::unique_lock<std::mutex> zamek(okno);
    auto w = zastap(plik, zawartosc, wtracenie);
    if (przerwano) {
        // The handler waits for the lock; the run ends here, not later.
        zakonczPrzerwany();
    }
    zamek.unlock();
    return w;
}
