# Writes binpal.exe's built-in message catalogs as C++ (src/jezyk_windows.cpp
# includes the result): one sorted table of entries for each language, and
# the language's plural rule, its catalog's Plural-Forms expression compiled
# as code. Its input is each catalog as msgattrib writes it with
# --translated --no-fuzzy --no-obsolete --no-wrap --sort-output, one file a
# language, named LANG.po:
#   awk -f po/katalog.awk build/katalogi/pl.po ... > katalogi.inc
# A catalog's strings are C string literals already, escapes and all, so they
# are copied as they are.

function koniec() {
    if (id == "" || naglowek) {
        return
    }
    if (mnogi == "") {
        tabela = tabela "    {" id ", nullptr, {" str[0] "}},\n"
    } else {
        formy = str[0]
        for (k = 1; k < nstr; ++k) {
            formy = formy ", " str[k]
        }
        tabela = tabela "    {" id ", " mnogi ", {" formy "}},\n"
    }
}

function zacznij() {
    id = ""
    mnogi = ""
    nstr = 0
    pole = ""
}

function jezyk_skonczony() {
    koniec()
    if (jezyk == "") {
        return
    }
    if (liczba == "" || regula == "") {
        print "katalog.awk: " plik ": no Plural-Forms in its header" > "/dev/stderr"
        bad = 1
        exit 1
    }
    print "namespace katalog_" jezyk " {"
    print "constexpr Wpis wpisy[] = {"
    printf "%s", tabela
    print "};"
    print "// Plural-Forms: nplurals=" liczba "; plural=" regula ";"
    print "constexpr unsigned long forma(unsigned long n) {"
    print "    return static_cast<unsigned long>(" regula ");"
    print "}"
    print "} // namespace katalog_" jezyk
    print ""
    jezyki = jezyki "    {\"" jezyk "\", katalog_" jezyk "::wpisy, katalog_" jezyk "::forma, " liczba "},\n"
    tabela = ""
}

BEGIN {
    print "// Made by po/katalog.awk from po/*.po at build time: do not edit."
    print ""
}

FNR == 1 {
    jezyk_skonczony()
    plik = FILENAME
    jezyk = FILENAME
    sub(/.*\//, "", jezyk)
    sub(/\.po$/, "", jezyk)
    liczba = ""
    regula = ""
    naglowek = 0
    zacznij()
}

/^msgid / {
    koniec()
    zacznij()
    id = substr($0, 7)
    pole = "id"
    naglowek = id == "\"\""
    next
}

/^msgid_plural / {
    mnogi = substr($0, 14)
    pole = "mnogi"
    next
}

/^msgstr(\[[0-9]+\])? / {
    n = index($0, " ")
    str[nstr++] = substr($0, n + 1)
    pole = "str"
    next
}

/^"/ {
    # A continued string; only the header's runs over lines here.
    if (naglowek && pole == "str" && match($0, /Plural-Forms: *nplurals=[0-9]+; *plural=[^;]*;/)) {
        w = substr($0, RSTART, RLENGTH)
        liczba = w
        sub(/.*nplurals=/, "", liczba)
        sub(/;.*/, "", liczba)
        regula = w
        sub(/.*plural=/, "", regula)
        sub(/;$/, "", regula)
    } else if (!naglowek) {
        print "katalog.awk: " plik ": a string over more than one line: " $0 > "/dev/stderr"
        bad = 1
        exit 1
    }
    next
}

END {
    if (bad) {
        exit 1
    }
    jezyk_skonczony()
    print "constexpr Katalog katalogi[] = {"
    printf "%s", jezyki
    print "};"
}
