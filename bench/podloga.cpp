// The floor: what any program of binpal's shape pays. The same two
// namespace-scope streams on the same paths, 5000 formatted reads, and one
// number written; no digit strings and no checks at all.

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
