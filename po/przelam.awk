# Lays out a page that po4a wrote as mandoc's lint wants it: a new sentence
# on a new line, and no text line over 80 bytes. po4a joins a paragraph's
# sentences and wraps by characters; mandoc measures a line with each
# letter outside ASCII as its escape (\[u0105], 8 bytes), so a Polish line
# is wrapped here by that measure. Run under LC_ALL=C, so that awk counts
# bytes.
#   LC_ALL=C awk -v jezyk=pl -f przelam.awk po4a/.../binpal.1 > share/man/pl/man1/binpal.1
function miara(t,    a, b) {
    a = t
    b = t
    return length(t) + 7 * gsub(/[\300-\367]/, "", a) - gsub(/[\200-\277]/, "", b)
}
function wypisz(t,    n, i, slowa, biezaca) {
    n = split(t, slowa, " ")
    biezaca = ""
    for (i = 1; i <= n; i++) {
        if (biezaca != "" && miara(biezaca " " slowa[i]) > 80) {
            linia(biezaca)
            biezaca = slowa[i]
        } else {
            biezaca = biezaca == "" ? slowa[i] : biezaca " " slowa[i]
        }
    }
    if (biezaca != "")
        linia(biezaca)
}
# A line that would start with a control character starts with \& instead.
function linia(t) {
    if (t ~ /^[.']/)
        t = "\\&" t
    print t
}
# A paragraph's run of text lines, as one line, in sentences.
function oproznij(    t) {
    t = akapit
    akapit = ""
    while (match(t, /[.?!]\)?  +/)) {
        wypisz(substr(t, 1, RSTART + (substr(t, RSTART + 1, 1) == ")" ? 1 : 0)))
        t = substr(t, RSTART + RLENGTH)
    }
    if (t != "")
        wypisz(t)
}
# groff has no hyphenation patterns for most languages but English's, and
# would break the page's words by those: the page's language, given as
# -v jezyk=LANG, turns hyphenation off there (mandoc does not hyphenate).
/^\.Os/ { oproznij(); print; if (jezyk != "") print ".hla " jezyk; next }
/^\.Bd -literal/ { oproznij(); dosl = 1 }
/^\.Ed/ { dosl = 0 }
dosl || /^[.']/ || /^$/ { oproznij(); print; next }
# A text line that ends a sentence ends it in the joined paragraph too.
{ akapit = akapit == "" ? $0 : akapit (akapit ~ /[.?!]\)?$/ ? "  " : " ") $0 }
END { oproznij() }
