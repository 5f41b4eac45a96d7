// The language of binpal's messages: see jezyk.h.

#include "jezyk.h"

#if BINPAL_NLS
#include "system.h"

#include <clocale>
#include <filesystem>
#include <libintl.h>
#include <string>

void ustawJezyk() {
#ifndef _WIN32
    // Windows' C library would take a code page from it, which the messages
    // (UTF-8, written wide to a console) must not follow.
    (void)std::setlocale(LC_ALL, "");
#endif
    namespace fs = std::filesystem;
    std::string katalog = BINPAL_LOCALEDIR;
    const fs::path program = katalogProgramu();
    if (!program.empty()) {
        std::error_code ec;
        const auto obok = program.parent_path() / "share" / "locale";
        if (fs::is_directory(obok, ec)) {
            katalog = obok.string();
        }
    }
    (void)bindtextdomain("binpal", katalog.c_str());
#ifdef _WIN32
    (void)bind_textdomain_codeset("binpal", "UTF-8");
#endif
    (void)textdomain("binpal");
}
#else
void ustawJezyk() {}
#endif
