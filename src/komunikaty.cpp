// Every message binpal prints, and the one place that chooses their
// language: a run that succeeds never does. Each message is a whole phrase
// whose placeholders, %s, %d and %lld, sformatuj fills in; a catalog may
// reorder them (%2$s). The "binpal: FILE: " frame and a quoted token are
// never translated.

#include "komunikaty.h"

#include "jezyk.h"
#include "sciezki.h"
#include "system.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Whether the character `z` steers how the rest of a line is shown, or is
// none at all: C1 controls (U+0080 to U+009F); the zero-width ones and the
// marks of direction (U+200B to U+200F); the line and paragraph separators,
// which break a line in some viewers; the bidirectional embeddings and
// overrides (U+202A to U+202E) and isolates (U+2066 to U+2069), which
// reorder the rest of the line on a terminal; the byte-order mark; and the
// noncharacters at the end of each plane (U+xFFFE, U+xFFFF).
constexpr bool niewidoczny(char32_t z) {
    return (z >= 0x80 && z <= 0x9f) || (z >= 0x200b && z <= 0x200f) || z == 0x2028 || z == 0x2029 ||
           (z >= 0x202a && z <= 0x202e) || (z >= 0x2066 && z <= 0x2069) || z == 0xfeff ||
           (z & 0xfffeU) == 0xfffeU;
}

// Writes the byte `b` as \xHH, as every message shows a byte it escapes.
void dopiszBajt(std::string& pom, unsigned char b) {
    static constexpr std::string_view hex = "0123456789abcdef";
    pom += "\\x";
    pom += hex[b >> 4U];
    pom += hex[b & 0xfU];
}

} // namespace

std::string naWidok(std::string_view tekst) {
    const auto bajt = [&](std::size_t i) { return static_cast<unsigned char>(tekst[i]); };
    // The length of the valid UTF-8 sequence at `i` (overlong forms,
    // surrogates and values past U+10FFFF are not), or 0.
    const auto dlugosc = [&](std::size_t i) -> std::size_t {
        const unsigned b = bajt(i);
        std::size_t n = 0;
        unsigned dolna = 0x80;
        unsigned gorna = 0xbf;
        if (b >= 0xc2 && b <= 0xdf) {
            n = 2;
        } else if (b >= 0xe0 && b <= 0xef) {
            n = 3;
            dolna = b == 0xe0 ? 0xa0 : 0x80;
            gorna = b == 0xed ? 0x9f : 0xbf;
        } else if (b >= 0xf0 && b <= 0xf4) {
            n = 4;
            dolna = b == 0xf0 ? 0x90 : 0x80;
            gorna = b == 0xf4 ? 0x8f : 0xbf;
        } else {
            return 0;
        }
        if (i + n > tekst.size() || bajt(i + 1) < dolna || bajt(i + 1) > gorna) {
            return 0;
        }
        for (std::size_t k = 2; k < n; ++k) {
            if (bajt(i + k) < 0x80 || bajt(i + k) > 0xbf) {
                return 0;
            }
        }
        // The code point, for the characters that a terminal or viewer
        // obeys though they are no controls.
        char32_t z = b & (0x7fU >> n);
        for (std::size_t k = 1; k < n; ++k) {
            z = (z << 6U) | (bajt(i + k) & 0x3fU);
        }
        return niewidoczny(z) ? 0 : n;
    };
    std::string pom;
    for (std::size_t i = 0; i < tekst.size();) {
        const unsigned b = bajt(i);
        if (b >= 0x20 && b < 0x7f) {
            // Where \ is no separator, a name holding "\x1b" must not pass
            // for an escape.
            if (b == '\\' && fs::path::preferred_separator != '\\') {
                pom += '\\';
            }
            pom += tekst[i++];
        } else if (const auto n = b >= 0x80 ? dlugosc(i) : 0; n > 0) {
            pom.append(tekst.substr(i, n));
            i += n;
        } else {
            dopiszBajt(pom, static_cast<unsigned char>(b));
            ++i;
        }
    }
    return pom;
}

namespace {

// Whether the user's language is in force: set once zglos has chosen it.
bool wybrany = false;

// The message `tekst` in the user's language.
[[gnu::format_arg(1)]] const char* tlumacz(const char* tekst) {
    return tlumaczenie(tekst);
}

// The message for `n` things: `jeden` or `wiele` in English, as many forms
// as the user's language has in a catalog.
[[gnu::format_arg(1), gnu::format_arg(2)]] const char*
tlumaczN(const char* jeden, const char* wiele, unsigned long n) {
    return tlumaczenieN(jeden, wiele, n);
}

// `wzor` with its placeholders filled in, as snprintf does it. C-variadic on
// purpose: so the compiler checks each call's arguments against the
// message's literal, which it cannot do for a template.
// NOLINTNEXTLINE(cert-dcl50-cpp)
[[gnu::format(printf, 1, 2)]] std::string sformatuj(const char* wzor, ...) {
    std::va_list a;
    va_start(a, wzor);
    std::va_list b;
    va_copy(b, a);
    const int n = std::vsnprintf(nullptr, 0, wzor, a);
    va_end(a);
    std::string s;
    if (n >= 0) {
        s.resize(static_cast<std::size_t>(n) + 1);
        (void)std::vsnprintf(s.data(), s.size(), wzor, b);
        s.resize(static_cast<std::size_t>(n));
    }
    va_end(b);
    return n >= 0 ? s : wzor;
}

// Quotes a token's bytes for a message, escaping every byte that is not
// printable ASCII, so that a data file can never put control bytes on the
// terminal; "..." after it says it went on.
std::string cytat(std::string_view a, bool obciety) {
    std::string pom = "\"";
    for (const char ch : a) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '"' || b == '\\') {
            pom += '\\';
            pom += ch;
        } else if (b >= 0x20 && b < 0x7f) {
            pom += ch;
        } else {
            dopiszBajt(pom, b);
        }
    }
    pom += '"';
    if (obciety) {
        pom += "...";
    }
    return pom;
}

// The reason, and a temporary file left behind, if any.
std::string przyczyna(const Skutek& p) {
    auto r = tekstPowodu(p.powod);
    if (!p.pozostaly.empty()) {
        r = sformatuj(tlumacz("%s, and could not remove %s: %s"), r.c_str(),
                      naWidok(p.pozostaly).c_str(), tekstPowodu(p.powodPozostalego).c_str());
    }
    return r;
}

// Where binpal looked for the data, as an absolute path: the working
// directory joined with the fixed path, the longest leading part of it that
// resolves resolved and the rest as written, so that a part that may not be
// searched or that loops still shows where the search stopped. The rest
// holds no "..", as the fixed path's come first, so taking it lexically is
// exact. Empty where there is no working directory to be had.
std::string szukany() {
    std::error_code ec;
    const auto roboczy = fs::current_path(ec);
    if (ec || roboczy.empty()) {
        return {};
    }
    const auto pelna = roboczy / sciezkaDanych;
    const std::vector<fs::path> czesci(pelna.begin(), pelna.end());
    for (auto n = czesci.size(); n > 0; --n) {
        fs::path pom;
        for (std::size_t i = 0; i < n; ++i) {
            pom /= czesci[i];
        }
        // A bare drive ("C:") would stand for that drive's working directory.
        if (!pom.has_root_directory()) {
            break;
        }
        auto pomoc = fs::canonical(pom, ec);
        if (!ec) {
            for (auto i = n; i < czesci.size(); ++i) {
                pomoc /= czesci[i];
            }
            return naWidok(sciezkaTekstem(pomoc.lexically_normal()));
        }
    }
    return naWidok(sciezkaTekstem(pelna.lexically_normal()));
}

// The folder that holds the result, as an absolute path that the user can
// act on; empty where the working directory cannot be had.
std::string katalogWyniku() {
    std::error_code ec;
    const auto p = fs::absolute(sciezkaWyniku, ec).parent_path();
    return ec || p.empty() ? std::string() : naWidok(sciezkaTekstem(p));
}

// What a refused token's message advises: nothing; what separates numbers,
// for a number run into the next over a separator that is no white space,
// as in "138,"; or that binpal reads whole numbers, for digits, a comma and
// a digit, as a Polish decimal is written ("3,5").
enum class Rada { zadna, oddzielaj, calkowite };

Rada rada(std::string_view t) {
    const auto cyfra = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    std::size_t i = t.starts_with('+') || t.starts_with('-') ? 1 : 0;
    const auto cyfry = i;
    while (cyfra(i)) {
        ++i;
    }
    if (i == cyfry || i == t.size() || (t[i] != ',' && t[i] != ';')) {
        return Rada::zadna;
    }
    return t[i] == ',' && cyfra(i + 1) ? Rada::calkowite : Rada::oddzielaj;
}

// The directory that holds the data's tree, the first part of the fixed
// path past its "..": binpal is started two levels below it.
std::string korzenDanych() {
    const std::string_view d = sciezkaDanych;
    const auto poczatek = d.find_first_not_of("./");
    return std::string(d.substr(poczatek, d.find('/', poczatek) - poczatek));
}

// The file a message names, as the user's shell spells it: with Windows'
// separator there, as cmd cannot use a "/".
std::string nazwaPliku(const char* plik) {
    std::string pom = plik;
    std::replace(pom.begin(), pom.end(), '/', static_cast<char>(fs::path::preferred_separator));
    return pom;
}

} // namespace

std::string tresc(const Skutek& p) {
    switch (p.rodzaj) {
    case Rodzaj::sukces:
        return {};
    case Rodzaj::otwarcie: {
        // A link to nothing is "No such file or directory" to the system,
        // while a listing shows the name: say which it is.
        const auto r = p.cel.empty() ? przyczyna(p)
                                     : sformatuj(tlumacz("dangling symbolic link to %s"),
                                                 naWidok(p.cel).c_str());
        if (const auto gdzie = szukany(); !gdzie.empty()) {
            // Not there at all: most often binpal was started elsewhere.
            if (p.cel.empty() && czyBrak(p.powod)) {
                return sformatuj(tlumacz("cannot open: %s (looked for %s); start binpal two levels "
                                         "below the folder that holds %s"),
                                 r.c_str(), gdzie.c_str(), korzenDanych().c_str());
            }
            return sformatuj(tlumacz("cannot open: %s (looked for %s)"), r.c_str(), gdzie.c_str());
        }
        return sformatuj(tlumacz("cannot open: %s"), r.c_str());
    }
    case Rodzaj::kodowanie:
        return sformatuj(tlumacz("the data is %s text; save it as plain text (ANSI or UTF-8)"),
                         p.kodowanie);
    case Rodzaj::zaMalo:
        return sformatuj(tlumaczN("too few numbers: %d of %d", "too few numbers: %d of %d",
                                  static_cast<unsigned long>(p.wczytane)),
                         p.wczytane, p.ile);
    case Rodzaj::nieLiczba:
        switch (rada(p.token)) {
        case Rada::oddzielaj:
            return sformatuj(tlumacz("number %d (line %lld): not an integer: %s; separate numbers "
                                     "with blanks or line ends"),
                             p.nr, p.linia, cytat(p.token, p.obciety).c_str());
        case Rada::calkowite:
            return sformatuj(tlumacz("number %d (line %lld): not an integer: %s; binpal reads "
                                     "whole numbers, separated by blanks or line ends"),
                             p.nr, p.linia, cytat(p.token, p.obciety).c_str());
        case Rada::zadna:
            break;
        }
        return sformatuj(tlumacz("number %d (line %lld): not an integer: %s"), p.nr, p.linia,
                         cytat(p.token, p.obciety).c_str());
    case Rodzaj::pozaZakresem:
        return sformatuj(
            tlumacz("number %d (line %lld): out of range: %s (integers from %d to %d)"), p.nr,
            p.linia, cytat(p.token, p.obciety).c_str(), std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max());
    case Rodzaj::odczyt:
        return sformatuj(tlumacz("read error: %s"), przyczyna(p).c_str());
    case Rodzaj::utworzenie:
        return sformatuj(tlumacz("cannot create: %s"), przyczyna(p).c_str());
    case Rodzaj::katalog:
        if (const auto k = katalogWyniku(); !k.empty()) {
            return sformatuj(tlumacz("cannot create a file in %s: %s"), k.c_str(),
                             przyczyna(p).c_str());
        }
        return sformatuj(tlumacz("cannot create: %s"), przyczyna(p).c_str());
    case Rodzaj::niezapisywalny:
        return sformatuj(tlumacz("cannot replace: the file is not writable: %s"),
                         przyczyna(p).c_str());
    case Rodzaj::uprawnienia:
        return sformatuj(tlumacz("cannot set permissions: %s"), przyczyna(p).c_str());
    case Rodzaj::zapis:
        return sformatuj(tlumacz("write error: %s"), przyczyna(p).c_str());
    case Rodzaj::zastapienie:
        return sformatuj(tlumacz("cannot replace: %s"), przyczyna(p).c_str());
    case Rodzaj::utrwalenie:
        return sformatuj(tlumacz("write error: %s (the result is replaced, but may not survive a "
                                 "power cut)"),
                         przyczyna(p).c_str());
    case Rodzaj::pamiec:
        return tlumacz("out of memory");
    }
    return {};
}

int zglos(const Skutek& p) {
    if (!wybrany) {
        ustawJezyk();
        wybrany = true;
    }
    const auto& c = cechy(p.rodzaj);
    wypisz("binpal: " + (c.plik != nullptr ? nazwaPliku(c.plik) + ": " : std::string()) + tresc(p) +
           "\n");
    return c.status;
}

void brakPamieci() {
    // No allocation here: the handler runs when there is no memory.
    (void)std::fprintf(stderr, "binpal: %s\n",
                       wybrany ? tlumacz("out of memory") : "out of memory");
    std::_Exit(EX_OSERR);
}
