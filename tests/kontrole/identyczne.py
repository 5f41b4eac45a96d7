#!/usr/bin/env python3
"""A translation identical to its English source is left untranslated,
unless its msgid is on the allow-list: the things that stay as they are in
every language (names, paths, commands, numbers, a date that mandoc must
parse).

  identyczne.py CATALOG [ALLOW-LIST]

ALLOW-LIST holds one msgid a line, a line end in it written as \\n; lines
that begin with # are comments. Without it, no translation may equal its
source.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from komunikaty import wpisy  # noqa: E402


def dozwolone(plik):
    if not plik:
        return set()
    wynik = set()
    for linia in open(plik, encoding="utf-8").read().splitlines():
        if linia and not linia.startswith("#"):
            wynik.add(linia.replace("\\n", "\n"))
    return wynik


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    lista = dozwolone(argv[2] if len(argv) == 3 else "")
    zle = [w["msgid"] for w in wpisy(argv[1])
           if w["msgstr"] and all(s == w["msgid"] for s in w["msgstr"]) and w["msgid"] not in lista]
    for m in zle:
        print(f"{argv[1]}: the translation of {m!r} is its English source (translate it, or add it "
              f"to the allow-list if it stays as it is in every language)")
    return 1 if zle else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
