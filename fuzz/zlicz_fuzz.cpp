// libFuzzer target: arbitrary bytes as the data stream of zlicz. The first
// byte picks how many bytes each refill of the stream's buffer hands out (0
// for all at once, else 1 to 255), so that tokens, line ends and the first
// bytes are split at every place; the rest is the data. ctest replays
// fuzz/corpus through the same check (tests/korpus.cpp).
//
// The oracle parses the data on its own (split on C-locale white space, each
// token an optional sign and decimal digits) and counts with bit operations.
// When the first `ile` tokens are all valid integers the counts must agree;
// otherwise zlicz must refuse the data for the first offending token, or for
// too few numbers, with the kind and the fields that its message is made of.
// Data that begins as UTF-16 or UTF-32 does must be refused by name, and a
// UTF-8 byte-order mark at the start is skipped: the reader's own table
// says which marks those are.

#include "komunikaty.h"
#include "porcje.h"
#include "sciezki.h"
#include "wzorzec.h"
#include "zlicz.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <string>
#include <string_view>

namespace {

bool czyBialyWzor(char c) {
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

constexpr bool czyCyfraWzor(char c) {
    return c >= '0' && c <= '9';
}

// What zlicz should make of `tekst`: the count, or the failure.
struct Oczekiwanie {
    int suma = 0;
    Skutek skutek;
};

// How a refused token is judged: by the bytes read of it, which are its
// first 33 or up to the byte that refused it, whichever is more.
Rodzaj werdykt(std::string_view token, std::uint64_t granica) {
    const bool znak = token[0] == '+' || token[0] == '-';
    std::size_t r = token.size() - 1;
    std::uint64_t v = 0;
    for (std::size_t i = znak ? 1 : 0; i < token.size(); ++i) {
        if (!czyCyfraWzor(token[i])) {
            r = i;
            break;
        }
        v = v * 10 + static_cast<unsigned>(token[i] - '0');
        if (v > granica) {
            r = i;
            break;
        }
    }
    const auto czytane = token.substr(0, std::max<std::size_t>(r + 1, dlPokazu + 1));
    const auto cyfry = czytane.substr(znak ? 1 : 0);
    const bool obce = !std::all_of(cyfry.begin(), cyfry.end(), czyCyfraWzor);
    return obce || cyfry.empty() ? Rodzaj::nieLiczba : Rodzaj::pozaZakresem;
}

Oczekiwanie wzorzec(std::string_view tekst, int ile) {
    Oczekiwanie o;
    std::size_t p = 0;
    for (const auto& [znacznik, kodowanie] : inneKodowania) {
        if (ile > 0 && tekst.starts_with(znacznik)) {
            o.skutek = wKodowaniu(kodowanie);
            return o;
        }
    }
    if (ile > 0 && tekst.starts_with(znacznikUtf8)) {
        p = znacznikUtf8.size();
    }
    long long linia = 1;
    for (int i = 0; i < ile; ++i) {
        // LF, CR LF and a lone CR each end one line.
        for (char przed = 0; p < tekst.size() && czyBialyWzor(tekst[p]); przed = tekst[p++]) {
            linia += tekst[p] == '\r' || (tekst[p] == '\n' && przed != '\r') ? 1 : 0;
        }
        if (p == tekst.size()) {
            o.skutek = zaMaloLiczb(i, ile);
            return o;
        }
        std::size_t k = p;
        while (k < tekst.size() && !czyBialyWzor(tekst[k])) {
            ++k;
        }
        const auto token = tekst.substr(p, k - p);
        p = k;

        const bool znak = token[0] == '+' || token[0] == '-';
        const auto cyfry = token.substr(znak ? 1 : 0);
        const std::uint64_t granica = token[0] == '-' ? 2147483648U : 2147483647U;
        std::uint64_t modul = 0;
        const auto [koniec, ec] = std::from_chars(cyfry.data(), cyfry.data() + cyfry.size(), modul);
        if (cyfry.empty() || ec != std::errc{} || koniec != cyfry.data() + cyfry.size() ||
            modul > granica) {
            o.skutek = zlyToken(werdykt(token, granica), i + 1, linia,
                                std::string(token.substr(0, dlPokazu)), token.size() > dlPokazu);
            return o;
        }
        const auto v =
            token[0] == '-' ? -static_cast<long long>(modul) : static_cast<long long>(modul);
        o.suma += czyPrawiePalindromBitowo(v) ? 1 : 0;
    }
    return o;
}

// What in zlicz's answer differs from the oracle's, or nullptr.
const char* roznica(std::string_view tekst, int ile, std::size_t porcja) {
    Porcje bufor{std::string(tekst), porcja};
    std::istream we(&bufor);
    const auto z = zlicz(we, ile);
    const auto o = wzorzec(tekst, ile);
    const auto& f = z.skutek;
    const auto& g = o.skutek;
    if (f.rodzaj != g.rodzaj) {
        return "the kind of failure";
    }
    if (f.rodzaj == Rodzaj::sukces) {
        return z.suma != o.suma ? "the count" : nullptr;
    }
    if (f.nr != g.nr || f.linia != g.linia || f.wczytane != g.wczytane || f.ile != g.ile) {
        return "the number, the count or the line";
    }
    if (f.token != g.token || f.obciety != g.obciety) {
        return "the token shown";
    }
    if (std::string_view(f.kodowanie) != g.kodowanie) {
        return "the encoding";
    }
    // One printable line, whatever bytes the data held.
    const auto blad = tresc(f);
    if (!std::all_of(blad.begin(), blad.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) {
        return "a message that is not one printable line";
    }
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    if (rozmiar == 0) {
        return 0;
    }
    const std::string_view tekst(reinterpret_cast<const char*>(dane + 1), rozmiar - 1);
    // A short count reaches the success path on small inputs too.
    for (const int ile : {ileLiczb, 7}) {
        if (const char* r = roznica(tekst, ile, dane[0])) {
            (void)std::fprintf(stderr, "zlicz and the oracle differ in %s (%d numbers)\n", r, ile);
            std::abort();
        }
    }
    return 0;
}
