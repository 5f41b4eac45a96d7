// The limit: the least any program can do for this job, as a yardstick for
// binpal. One read(2) after another into a static block, a pointer parse,
// the test on the bits, and the result replaced as durably as binpal does
// it: the directory opened, a new file written and flushed, renamed over the
// result, the directory flushed. No streams, no heap, no checks beyond what
// keeps it from running off its buffer; linked statically.

#include "sciezki.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

char blok[1 << 16];

// Trailing zero bits dropped, the rest reversed in five swaps and compared.
bool czyPrawiePalindromBitowo(std::uint32_t x) {
    if (x == 0) {
        return true;
    }
    x >>= __builtin_ctz(x);
    std::uint32_t r = x;
    r = ((r >> 1U) & 0x55555555U) | ((r & 0x55555555U) << 1U);
    r = ((r >> 2U) & 0x33333333U) | ((r & 0x33333333U) << 2U);
    r = ((r >> 4U) & 0x0f0f0f0fU) | ((r & 0x0f0f0f0fU) << 4U);
    r = ((r >> 8U) & 0x00ff00ffU) | ((r & 0x00ff00ffU) << 8U);
    r = (r >> 16U) | (r << 16U);
    return (r >> static_cast<unsigned>(__builtin_clz(x))) == x;
}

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
    const int wy = open(".wyniki4_2.txt.limit", O_WRONLY | O_CREAT | O_EXCL, 0666);
    const bool zapisane = write(wy, k, static_cast<std::size_t>(tekst + sizeof tekst - k)) > 0 &&
                          fsync(wy) == 0 && close(wy) == 0 &&
                          rename(".wyniki4_2.txt.limit", "wyniki4_2.txt") == 0 && fsync(kat) == 0;
    return zapisane ? 0 : 1;
}
