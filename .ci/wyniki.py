#!/usr/bin/env python3
"""What a test run did, read from its machine output: GoogleTest's XML
(--gtest_output=xml:FILE) or CTest's JUnit file (--output-junit FILE).

  wyniki.py FILE [--ran PATTERN]... [--none-skipped PATTERN]...

Prints how many tests passed, failed and skipped, then each skipped test
with its reason. Exits 1 if any test failed, if no test whose full name
matches a --ran pattern passed, or if one matching a --none-skipped pattern
skipped. Patterns are shell-style (fnmatch), over "Suite.Name".
"""
import fnmatch
import sys
import xml.etree.ElementTree as ET


def powod(przypadek, pominiecie):
    """The reason a test gave for skipping. GoogleTest puts it in the
    message, after the file and line; CTest only says that the skip pattern
    matched, so the reason is the line after GoogleTest's 'Skipped' (or a
    script's own 'skipped:' line) in what the test printed."""
    tekst = pominiecie.get("message", "")
    if tekst and tekst != "SKIP_REGULAR_EXPRESSION_MATCHED":
        linie = tekst.splitlines()
        return linie[-1] if linie else tekst
    wyjscie = przypadek.findtext("system-out") or ""
    linie = wyjscie.splitlines()
    for i, linia in enumerate(linie):
        if linia.endswith(": Skipped") and i + 1 < len(linie):
            return linie[i + 1]
        if linia.startswith("skipped:"):
            return linia[len("skipped:"):].strip()
    return "(no reason given)"


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    plik, reszta = argv[1], argv[2:]
    wymagane, bezPominiec = [], []
    while reszta:
        if len(reszta) < 2 or reszta[0] not in ("--ran", "--none-skipped"):
            print(__doc__, file=sys.stderr)
            return 2
        (wymagane if reszta[0] == "--ran" else bezPominiec).append(reszta[1])
        reszta = reszta[2:]

    try:
        korzen = ET.parse(plik).getroot()
    except (OSError, ET.ParseError) as e:
        print(f"ci: {plik}: no results to read ({e}): the tests did not finish")
        return 1
    zdane, oblane, pominiete = [], [], []
    for p in korzen.iter("testcase"):
        klasa, nazwa = p.get("classname", ""), p.get("name", "")
        # CTest names a case "Suite.Name" in both; GoogleTest splits it.
        pelna = nazwa if klasa in ("", nazwa) else klasa + "." + nazwa
        pominiecie = p.find("skipped")
        if p.find("failure") is not None or p.get("status") == "fail":
            oblane.append(pelna)
        elif pominiecie is not None or p.get("result") == "skipped":
            pominiete.append((pelna, powod(p, pominiecie if pominiecie is not None else p)))
        else:
            zdane.append(pelna)

    print(f"{plik}: {len(zdane)} passed, {len(oblane)} failed, {len(pominiete)} skipped")
    for pelna, dlaczego in pominiete:
        print(f"  skipped {pelna}: {dlaczego}")
    wynik = 0
    for pelna in oblane:
        print(f"ci: failed: {pelna}")
        wynik = 1
    for wzor in wymagane:
        if not any(fnmatch.fnmatchcase(n, wzor) for n in zdane):
            print(f"ci: no test matching {wzor} ran and passed")
            wynik = 1
    for wzor in bezPominiec:
        for pelna, _ in pominiete:
            if fnmatch.fnmatchcase(pelna, wzor):
                print(f"ci: {pelna} skipped, and must run here")
                wynik = 1
    return wynik


if __name__ == "__main__":
    sys.exit(main(sys.argv))
