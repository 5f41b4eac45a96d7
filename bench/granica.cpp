// The limit: the least any program can do for this job, as a yardstick for
// binpal. One read(2) after another into a static block, a pointer parse,
// the test on the bits (the tests' own, tools/wzorzec.h), and the result
// replaced as durably as binpal does it: the directory opened, a new file
// under a fresh name written and flushed, renamed over the result, the
// directory flushed. No streams, no heap, no checks beyond what
// keeps it from running off its buffer; linked statically.

#include "sciezki.h"
#include "wzorzec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

char blok[1 << 16];

} // namespace

int main() {
    const int fd = open(sciezkaDanych, O_RDONLY);
    int ile = 0;
    int suma = 0;
    bool wLiczbie = false;
    bool ujemna = false;
    std::uint32_t v = 0;
    for (ssize_t n = 0; ile < ileLiczb && (n = read(fd, blok, sizeof blok)) > 0;) {
        for (const char* p = blok; p != blok + n && ile < ileLiczb; ++p) {
            const auto d = static_cast<unsigned>(*p - '0');
            if (d <= 9) {
                v = v * 10 + d;
                wLiczbie = true;
            } else if (*p == '-') {
                ujemna = true;
            } else if (*p != '+' && wLiczbie) {
                suma += ujemna || czyPrawiePalindromBitowo(v) ? 1 : 0;
                ++ile;
                v = 0;
                wLiczbie = ujemna = false;
            }
        }
    }
    if (wLiczbie && ile < ileLiczb) {
        suma += ujemna || czyPrawiePalindromBitowo(v) ? 1 : 0;
    }
    char tekst[12];
    char* k = tekst + sizeof tekst;
    do {
        *--k = static_cast<char>('0' + suma % 10);
        suma /= 10;
    } while (suma != 0);
    const int kat = open(".", O_RDONLY | O_DIRECTORY);
    // A name of its own each run, as binpal's, so that a run killed before
    // its rename stops no later one.
    char nowy[] = ".wyniki4_2.txt.XXXXXX";
    const int wy = mkstemp(nowy);
    const bool zapisane =
        wy >= 0 && write(wy, k, static_cast<std::size_t>(tekst + sizeof tekst - k)) > 0 &&
        fsync(wy) == 0 && close(wy) == 0 && rename(nowy, "wyniki4_2.txt") == 0 && fsync(kat) == 0;
    return zapisane ? 0 : 1;
}
