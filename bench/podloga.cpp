// The floor: what any program of binpal's shape pays. The same two
// namespace-scope streams on the same paths, 5000 formatted reads, and one
// number written; no digit strings and no checks at all. It leaves out the
// durable write: its result goes through a stream opened on the name, never
// flushed to the disk nor renamed into place, so its wall time is below what
// a program that keeps an earlier result whole can reach.

#include "sciezki.h"

#include <fstream>

std::fstream dane;  // NOLINT(cert-err58-cpp)
std::fstream wynik; // NOLINT(cert-err58-cpp)

int main() {
    dane.open(sciezkaDanych, std::ios::in);
    wynik.open(sciezkaWyniku, std::ios::out);
    int liczba = 0;
    long long pom = 0;
    for (int i = 0; i < ileLiczb; ++i) {
        dane >> liczba;
        pom += liczba;
    }
    wynik << pom;
    return 0;
}
