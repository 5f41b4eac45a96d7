// The language of binpal's messages on Windows, which has no gettext: the
// catalogs of po/ are built into the program as sorted tables (katalogi.inc,
// which po/katalog.awk writes at build time, each language's plural rule
// compiled from its catalog's Plural-Forms), so that binpal.exe speaks its
// users' language with nothing beside it. The language is chosen by
// gettext's rules where the environment names a locale, and otherwise as
// Windows programs choose it: the user's language of Windows.

#include "jezyk.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <windows.h>

namespace {

// One message: its English, the English plural where it has one, and its
// forms in the catalog's language, as many as the language has (then null).
struct Wpis {
    const char* id;
    const char* mnogi;
    const char* formy[6];
};

// One language's catalog, sorted by the English as strcmp orders it.
struct Katalog {
    const char* jezyk;
    std::span<const Wpis> wpisy;
    unsigned long (*forma)(unsigned long n);
    unsigned long form;
};

#if __has_include("katalogi.inc")
#include "katalogi.inc"
#else
// A build without gettext's tools has no catalogs, and speaks English.
constexpr std::array<Katalog, 0> katalogi{};
#endif

constexpr bool posortowany(const Katalog& k) {
    return std::ranges::is_sorted(k.wpisy, {},
                                  [](const Wpis& w) { return std::string_view(w.id); });
}
static_assert(std::ranges::all_of(katalogi, posortowany), "each catalog sorted, for the lookup");

const Katalog* wybrany = nullptr;
unsigned short jezykPowodow = 0;

// The catalog for a locale or language name such as "pl_PL.UTF-8@euro",
// "pl-PL" or "pl": the language and territory first, then the language.
const Katalog* katalogDla(std::string_view nazwa) {
    nazwa = nazwa.substr(0, nazwa.find_first_of(".@"));
    std::string pelna(nazwa);
    std::replace(pelna.begin(), pelna.end(), '-', '_');
    const std::string jezyk = pelna.substr(0, pelna.find('_'));
    for (const auto& szukana : {pelna, jezyk}) {
        const auto k = std::ranges::find_if(
            katalogi, [&](const Katalog& c) { return !szukana.empty() && szukana == c.jezyk; });
        if (k != std::ranges::end(katalogi)) {
            return &*k;
        }
    }
    return nullptr;
}

std::string zmienna(const char* nazwa) {
    const char* w = std::getenv(nazwa);
    return w != nullptr ? w : "";
}

// The user's language of Windows, as a name such as "pl-PL".
std::string jezykUzytkownika() {
    wchar_t w[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID l = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(l, w, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
        return {};
    }
    // Such names are ASCII.
    std::string pom;
    for (const wchar_t* z = w; *z != L'\0'; ++z) {
        pom += static_cast<char>(*z);
    }
    return pom;
}

// The entry for the English `id` in the catalog chosen, or null.
const Wpis* wpis(std::string_view id) {
    if (wybrany == nullptr) {
        return nullptr;
    }
    const auto w = std::ranges::lower_bound(wybrany->wpisy, id, {},
                                            [](const Wpis& x) { return std::string_view(x.id); });
    return w != wybrany->wpisy.end() && w->id == id ? &*w : nullptr;
}

} // namespace

void ustawJezyk() {
    wybrany = nullptr;
    jezykPowodow = 0;
    std::string lokal;
    for (const char* n : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (lokal = zmienna(n); !lokal.empty()) {
            break;
        }
    }
    const bool angielski = lokal == "C" || lokal == "POSIX" || lokal.starts_with("C.");
    if (lokal == "C" || lokal == "POSIX") {
        // As gettext does: C is English, and LANGUAGE is not asked.
    } else if (const auto jezyki = zmienna("LANGUAGE"); !jezyki.empty()) {
        for (std::size_t i = 0; i < jezyki.size() && wybrany == nullptr;) {
            const auto k = std::min(jezyki.find(':', i), jezyki.size());
            wybrany = katalogDla(std::string_view(jezyki).substr(i, k - i));
            i = k + 1;
        }
    } else {
        wybrany = katalogDla(lokal.empty() ? jezykUzytkownika() : lokal);
    }
    if (wybrany != nullptr) {
        std::wstring w;
        for (const char* z = wybrany->jezyk; *z != '\0'; ++z) {
            w += static_cast<wchar_t>(*z);
        }
        std::replace(w.begin(), w.end(), L'_', L'-');
        jezykPowodow = LANGIDFROMLCID(LocaleNameToLCID(w.c_str(), 0));
    } else if (angielski) {
        jezykPowodow = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    }
}

const char* tlumaczenie(const char* tekst) {
    return tlumaczenieN(tekst, tekst, 1);
}

const char* tlumaczenieN(const char* jeden, const char* wiele, unsigned long n) {
    if (const Wpis* w = wpis(jeden); w != nullptr) {
        const auto i = w->mnogi != nullptr ? wybrany->forma(n) : 0;
        if (i < wybrany->form && w->formy[i] != nullptr) {
            return w->formy[i];
        }
    }
    return n == 1 ? jeden : wiele;
}

unsigned short jezykSystemu() {
    return jezykPowodow;
}
