// The language of binpal's messages through gettext: see jezyk.h.

#include "jezyk.h"

#if BINPAL_NLS
#include "system.h"

#include <clocale>
#include <filesystem>
#include <libintl.h>
#include <string>

// Without the setlocale call the program stays in the C locale, where gettext returns its argument
// untranslated. textdomain makes "binpal" the default domain, which the lookups below rely on, as
// they name none.
void ustawJezyk() {
    (void)std::setlocale(LC_ALL, "");
    namespace fs = std::filesystem;
    std::string katalog = BINPAL_LOCALEDIR;
    const fs::path program = katalogProgramu();
    if (!program.empty()) {
        // With an error code, a failed check yields false instead of throwing, and the built-in
        // directory stands.
        std::error_code ec;
        const auto obok = program.parent_path() / "share" / "locale";
        if (fs::is_directory(obok, ec)) {
            katalog = obok.string();
        }
    }
    (void)bindtextdomain("binpal", katalog.c_str());
    (void)textdomain("binpal");
}

const char* tlumaczenie(const char* tekst) {
    return gettext(tekst);
}

const char* tlumaczenieN(const char* jeden, const char* wiele, unsigned long n) {
    // The catalog's own plural rule picks the form.
    return ngettext(jeden, wiele, n);
}
#else
void ustawJezyk() {}

const char* tlumaczenie(const char* tekst) {
    return tekst;
}

const char* tlumaczenieN(const char* jeden, const char* wiele, unsigned long n) {
    // English rule: 0 takes `wiele`, as 2 does.
    return n == 1 ? jeden : wiele;
}
#endif
