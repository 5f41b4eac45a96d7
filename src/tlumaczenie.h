// binpal's messages in the user's language: through gettext where the build
// has it (BINPAL_NLS, see jezyk.cpp), as the English text itself elsewhere.
// Every message is a whole phrase whose placeholders, %s, %d and %lld in
// order, sformatuj fills in; a catalog may reorder them (%2$s). The "binpal: FILE: "
// frame and a quoted token are never translated.
#pragma once

#include <cstdio>
#include <string>

#if BINPAL_NLS
#include <libintl.h>
#endif

// The message `tekst` in the user's language.
inline const char* tlumacz(const char* tekst) {
#if BINPAL_NLS
    return gettext(tekst);
#else
    return tekst;
#endif
}

// The message for `n` things: `jeden` or `wiele` in English, as many forms
// as the user's language has in a catalog.
inline const char* tlumaczN(const char* jeden, const char* wiele, unsigned long n) {
#if BINPAL_NLS
    return ngettext(jeden, wiele, n);
#else
    return n == 1 ? jeden : wiele;
#endif
}

// `wzor` with its placeholders filled in by `a`, as snprintf does it.
template <typename... A> std::string sformatuj(const char* wzor, A... a) {
    const int n = std::snprintf(nullptr, 0, wzor, a...);
    if (n < 0) {
        return wzor;
    }
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    (void)std::snprintf(s.data(), s.size(), wzor, a...);
    s.resize(static_cast<std::size_t>(n));
    return s;
}
