// The result's replacement on POSIX systems: the directory opened, mkstemp
// beside the result, write(2), fchmod and fsync through the descriptor it
// returns, rename over the result, fsync of the directory.

#include "zapis.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool piszWszystko(int fd, std::string_view zawartosc) {
    while (!zawartosc.empty()) {
        const auto n = write(fd, zawartosc.data(), zawartosc.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that wrote nothing, and said nothing, failed all the
            // same; errno may hold an earlier call's word.
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        zawartosc.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// To stable storage. macOS's fsync stops at the drive's cache; F_FULLFSYNC
// goes through it, where the file system takes it.
int utrwal(int fd) {
#ifdef F_FULLFSYNC
    if (fcntl(fd, F_FULLFSYNC) == 0) {
        return 0;
    }
#endif
    return fsync(fd);
}

// The bits any new file gets: 0666 less the umask.
mode_t trybNowego() {
    const mode_t maska = umask(0);
    umask(maska);
    return 0666 & ~maska;
}

// Gives the new file what the old one had, where that was a regular file;
// copying from anything else would hand root's new file to whoever planted
// it there. The owner and group go first, as a change of owner may clear
// bits. Where the process may not give them, it quietly keeps its own.
bool kopiujPrawa(int fd, const struct stat& stary, bool zwykly) {
    if (!zwykly) {
        return fchmod(fd, trybNowego()) == 0;
    }
    // The owner and the group where allowed, else the group alone; neither
    // is a failure, as a user may not give a file away.
    if (fchown(fd, stary.st_uid, stary.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), stary.st_gid) != 0) {
        // It keeps the process's own owner and group.
    }
    return fchmod(fd, stary.st_mode & 0777) == 0;
}

Skutek porazka(Rodzaj r, int kod) {
    return porazka(r, zErrno(kod));
}

// The steps from the look at the result to the directory's flush, with the
// signals held back by the caller.
Skutek zastap(const std::string& plik, const std::string& katalog, std::string_view zawartosc,
              Wtracenie wtracenie) {
    struct stat stary {};
    const bool jest = lstat(plik.c_str(), &stary) == 0;
    if (!jest && errno != ENOENT) {
        // Whatever is there, nothing may be decided about it unseen.
        return porazka(Rodzaj::zastapienie, errno);
    }
    if (jest && S_ISDIR(stary.st_mode)) {
        return porazka(Rodzaj::utworzenie, EISDIR);
    }
    // A result its owner has write-protected is kept, as a stream opened on
    // it for writing would fail. Only a plain refusal decides: a read-only
    // file system or a sandbox that will not answer leaves the run as it
    // was. This only looks; what replaces the result is the file made below.
    if (jest && S_ISREG(stary.st_mode) &&
        faccessat(AT_FDCWD, plik.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
        errno == EACCES) {
        return porazka(Rodzaj::niezapisywalny, EACCES);
    }
    // Opened before the new file exists, so that nothing is left to fail
    // between the rename and its flush but the flush itself. A directory
    // that may be written but not read cannot be opened: there the result
    // is replaced without the flush.
    const int kat = open(katalog.empty() ? "." : katalog.c_str(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (kat < 0 && errno != EACCES) {
        return porazka(Rodzaj::utworzenie, errno);
    }
    std::string nowy = katalog + "." + plik.substr(katalog.size()) + ".XXXXXX";
    // mkstemp's 0600 is cut by the umask, perhaps to nothing; the file is
    // written through this descriptor, which needs no permission bits.
    const int fd = mkstemp(nowy.data());
    if (fd < 0) {
        const int kod = errno;
        if (kat >= 0) {
            (void)close(kat);
        }
        // The directory is what refused, not the result: say so.
        return porazka(kod == EACCES || kod == EPERM || kod == EROFS ? Rodzaj::katalog
                                                                     : Rodzaj::utworzenie,
                       kod);
    }
    if (wtracenie != nullptr) {
        wtracenie(nowy);
    }
    Skutek w;
    // The first failure is the one named; errno is read at once.
    const auto nieudane = [&](Rodzaj r) {
        if (w.rodzaj == Rodzaj::sukces) {
            w = porazka(r, errno);
        }
    };
    if (!piszWszystko(fd, zawartosc)) {
        nieudane(Rodzaj::zapis);
    } else if (!kopiujPrawa(fd, stary, jest && S_ISREG(stary.st_mode))) {
        nieudane(Rodzaj::uprawnienia);
    }
    // Without this, a power cut after the rename may leave the name pointing
    // at a file whose content never reached the disk.
    if (w.rodzaj == Rodzaj::sukces && utrwal(fd) != 0) {
        nieudane(Rodzaj::zapis);
    }
    // Some file systems report a failed write only when the file is closed.
    if (close(fd) != 0) {
        nieudane(Rodzaj::zapis);
    }
    if (w.rodzaj == Rodzaj::sukces && std::rename(nowy.c_str(), plik.c_str()) != 0) {
        nieudane(Rodzaj::zastapienie);
    }
    if (w.rodzaj != Rodzaj::sukces) {
        // Gone already is as good as removed; anything else is said.
        if (unlink(nowy.c_str()) != 0 && errno != ENOENT) {
            w.pozostaly = nowy;
            w.powodPozostalego = zErrno(errno);
        }
    } else if (kat >= 0 && utrwal(kat) != 0 && errno != EINVAL) {
        // EINVAL: a file system that cannot flush a directory at all.
        nieudane(Rodzaj::utrwalenie);
    }
    if (kat >= 0) {
        (void)close(kat);
    }
    return w;
}

} // namespace

Skutek zapiszWynik(const std::string& plik, std::string_view zawartosc, Wtracenie wtracenie) {
    const auto ukosnik = plik.rfind('/');
    const auto katalog = ukosnik == std::string::npos ? std::string() : plik.substr(0, ukosnik + 1);
    // Held back until the directory is flushed or the temporary file
    // removed; a pending one then ends the run as it would have, and an
    // ignored one stays ignored, as the dispositions are left as they are.
    // A fault in binpal itself must not wait: blocking those is undefined.
    sigset_t wstrzymane;
    sigset_t poprzednie;
    sigfillset(&wstrzymane);
    for (const int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) {
        sigdelset(&wstrzymane, s);
    }
    (void)sigprocmask(SIG_BLOCK, &wstrzymane, &poprzednie);
    auto w = zastap(plik, katalog, zawartosc, wtracenie);
    (void)sigprocmask(SIG_SETMASK, &poprzednie, nullptr);
    return w;
}
