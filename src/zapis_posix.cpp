// The result's replacement on POSIX systems: mkstemp beside the result,
// write(2) and fchmod through the descriptor it returns, rename over the
// result.

#include "zapis.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string opis(int kod) {
    return std::generic_category().message(kod != 0 ? kod : EIO);
}

bool piszWszystko(int fd, std::string_view tresc) {
    while (!tresc.empty()) {
        const auto n = write(fd, tresc.data(), tresc.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        tresc.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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
bool przejmij(int fd, const struct stat& stary, bool zwykly) {
    if (!zwykly) {
        return fchmod(fd, trybNowego()) == 0;
    }
    const bool dany = fchown(fd, stary.st_uid, stary.st_gid) == 0 ||
                      fchown(fd, static_cast<uid_t>(-1), stary.st_gid) == 0;
    (void)dany;
    return fchmod(fd, stary.st_mode & 0777) == 0;
}

// The steps from the temporary file's creation to the rename, with the
// signals that would end the run held back by the caller.
BladZapisu zastap(const std::string& plik, const std::string& katalog, std::string_view tresc,
                  std::string& powod, Wtracenie wtracenie) {
    struct stat stary {};
    const bool jest = lstat(plik.c_str(), &stary) == 0;
    if (jest && S_ISDIR(stary.st_mode)) {
        powod = opis(EISDIR);
        return BladZapisu::utworzenie;
    }
    std::string nowy = katalog + "." + plik.substr(katalog.size()) + ".XXXXXX";
    // mkstemp's 0600 is cut by the umask, perhaps to nothing; the file is
    // written through this descriptor, which needs no permission bits.
    const int fd = mkstemp(nowy.data());
    if (fd < 0) {
        powod = opis(errno);
        return BladZapisu::utworzenie;
    }
    if (wtracenie != nullptr) {
        wtracenie(nowy);
    }
    BladZapisu w = BladZapisu::brak;
    if (!piszWszystko(fd, tresc)) {
        powod = opis(errno);
        w = BladZapisu::zapis;
    } else if (!przejmij(fd, stary, jest && S_ISREG(stary.st_mode))) {
        powod = opis(errno);
        w = BladZapisu::utworzenie;
    }
    // Some file systems report a failed write only when the file is closed.
    if (close(fd) != 0 && w == BladZapisu::brak) {
        powod = opis(errno);
        w = BladZapisu::zapis;
    }
    if (w == BladZapisu::brak && std::rename(nowy.c_str(), plik.c_str()) != 0) {
        powod = opis(errno);
        w = BladZapisu::zastapienie;
    }
    if (w != BladZapisu::brak) {
        (void)unlink(nowy.c_str());
    }
    return w;
}

} // namespace

BladZapisu zapiszWynik(const std::string& plik, std::string_view tresc, std::string& powod,
                       Wtracenie wtracenie) {
    const auto ukosnik = plik.rfind('/');
    const auto katalog = ukosnik == std::string::npos ? std::string() : plik.substr(0, ukosnik + 1);
    // Held back until the temporary file is renamed or removed; a pending
    // one then ends the run as it would have, and an ignored one stays
    // ignored, as the dispositions are left as they are.
    sigset_t wstrzymane;
    sigset_t poprzednie;
    sigemptyset(&wstrzymane);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&wstrzymane, s);
    }
    (void)sigprocmask(SIG_BLOCK, &wstrzymane, &poprzednie);
    const auto w = zastap(plik, katalog, tresc, powod, wtracenie);
    (void)sigprocmask(SIG_SETMASK, &poprzednie, nullptr);
    return w;
}
