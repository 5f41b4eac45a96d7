#!/usr/bin/env python3
"""The manual's DIAGNOSTICS quote binpal's messages word for word: every
message of the catalog, with its placeholders standing for any text, is in
the page as mandoc renders it.

  komunikaty.py CATALOG PAGE [msgid|msgstr]

CATALOG is po/binpal.pot (the English messages, its msgids) or a
translation (its msgstrs; of a plural, any one form will do). Skips (77)
without mandoc.
"""
import ast
import re
import shutil
import subprocess
import sys


def wpisy(plik):
    """(msgid, [msgstr...]) of each entry of a PO file but the header."""
    wynik, biezacy, pole = [], None, None
    for linia in open(plik, encoding="utf-8").read().splitlines() + [""]:
        if linia.startswith("msgid "):
            if biezacy:
                wynik.append(biezacy)
            biezacy, pole = {"msgid": ast.literal_eval(linia[6:]), "msgstr": []}, "msgid"
        elif linia.startswith("msgid_plural "):
            pole = "plural"
        elif linia.startswith("msgstr"):
            biezacy["msgstr"].append(ast.literal_eval(linia.split(" ", 1)[1]))
            pole = "msgstr"
        elif linia.startswith('"') and biezacy:
            tekst = ast.literal_eval(linia)
            if pole == "msgid":
                biezacy["msgid"] += tekst
            elif pole == "msgstr":
                biezacy["msgstr"][-1] += tekst
    if biezacy:
        wynik.append(biezacy)
    return [w for w in wynik if w["msgid"]]


def wzor(komunikat):
    """A regular expression for the message: each placeholder any text."""
    czesci = re.split(r"%(?:[0-9]+\$)?(?:ll|l)?[sd]", komunikat)
    return ".+?".join(re.escape(c) for c in czesci)


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    katalog, strona, pole = argv[1:]
    if shutil.which("mandoc") is None:
        print("skipped: no mandoc here")
        return 77
    tekst = subprocess.run(["mandoc", "-Tutf8", strona], capture_output=True, check=True,
                           text=True, encoding="utf-8").stdout
    # Bold and underline as overstrikes, then the text as one line.
    tekst = re.sub(r".\x08", "", tekst)
    tekst = " ".join(tekst.split())
    brak = 0
    for w in wpisy(katalog):
        formy = [w["msgid"]] if pole == "msgid" else w["msgstr"]
        if not any(re.search(wzor(f), tekst) for f in formy):
            print(f"{strona}: does not quote {formy[0]!r} ({w['msgid']!r})")
            brak += 1
    if brak:
        return 1
    print(f"{strona} quotes every message of {katalog}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
