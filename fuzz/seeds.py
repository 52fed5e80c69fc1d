#!/usr/bin/env python3
"""Writes the fuzz targets' seeds (fuzz/seeds/<target>/) from the bundled examples, the
test fixtures and a few hand-made cases. Run it again after changing the input layout of
a target; scripts/fuzz and ctest start from the seeds as they find them."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def src(*parts):
    path = os.path.join(ROOT, *parts)
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def put(target, name, data):
    folder = os.path.join(HERE, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def i16(*values):
    return b"".join(struct.pack("<h", v) for v in values)


def control():
    for n, raw in enumerate([b"\\027E", b"\\012", b"\\255", b"\\256", b"\\300", b"\\999",
                             b"\\27E", b"ABC", b"\\027\\000A", b"\\027\\040\\050\\060",
                             b"\x82\x85\\", b"\\1", b"\\12"]):
        put("control", "seed%02d" % n, raw)


def formats():
    # Flags byte (edition, answer, fault), fault byte, then the file.
    files = [src("examples", "formats.txt"),
             b"Nom;1;2;3;4;5;6;7;8;\\027E;\\012;\r\n",
             b"A;1;2;3\r\n\r\nB;;;;;;;;;;;\n",
             b"  deux blancs devant           ;  -3;12ab;    ;   1;   0;   0;   1;   0;;;\r\n",
             b"".join(b"F%02d;1;2;3;4;5;6;7;8;;;\r\n" % k for k in range(20)),
             b"X" * 300 + b";1;2;\r\n"]
    n = 0
    for data in files:
        if data is None:
            continue
        for flags, fault in [(0, 0), (3, 0), (6, 5), (13, 2)]:
            put("formats", "seed%02d" % n, bytes([flags, fault]) + data)
            n += 1


def records():
    # flags (edition 1, delimiter 2, empty delimiter 4, layout 8, missing layout 16, csv 32),
    # delimiter, displacement, layout length and layout, then the data.
    jobs = [(2, b";", 0, b"", src("examples", "adresses.txt")),
            (8, b";", 0, src("examples", "format.def"), src("examples", "fixe.dat")),
            (9, b";", 0, src("examples", "format.def"), src("examples", "fixe.dat")),
            (8, b";", 3, b"10;17;8;20", b"x" * 200),
            (2, b";", 0, b"", b"a;b;c\r\na;;\r\n;\n" + b"z" * 260 + b"\n"),
            (4, b";", 0, b"", b"no delimiter at all\n"),
            (8, b";", 120, b"5;", b"\x1a" + b"12345" * 10),
            (9, b";", -5, b"300;2;\r\n", b"\0" * 700),
            (24, b"|", 0, b"1;", b"a|b|c\n"),
            (3, b" ", 0, b"", b"tavu blank fields  here\r\n"),
            (34, b";", 0, b"", b'"a;b";"c""d"\r\n"two\nlines";x\n' + b'"' + b"q" * 300 + b'\n"'),
            (35, b'"', 0, b"", b'a"b"c\n""""\n')]
    n = 0
    for flags, delim, shift, layout, data in jobs:
        if layout is None or data is None:
            continue
        layout = layout.split(b"\n")[0] + (b"\n" if b"\n" in layout else b"")
        layout = layout[:255]
        put("records", "seed%02d" % n,
            bytes([flags]) + delim + i16(shift) + bytes([len(layout)]) + layout + data)
        n += 1


def run_job(flags, fmt, count, delim, shift, before, after, lines, attrs, layout, data,
            options=b""):
    # flags (edition 1, screen 2, layout 4, interactive 8, failing last step 16, fault 32,
    # fault position 64..), eight format values, count, delimiter, displacement, then
    # texts each ended by a line feed: page strings, presentation lines (tab-separated),
    # attributes (number byte, activation|deactivation; tab-separated), the job's options
    # ("copies=2 csv=1"), layout; then data.
    return (bytes([flags]) + i16(*fmt) + i16(count) + delim + i16(shift) + before + b"\n" +
            after + b"\n" + b"\t".join(lines) + b"\n" + b"\t".join(attrs) + b"\n" + options +
            b"\n" + layout + b"\n" + data)


def run():
    adresses = src("examples", "adresses.txt") or b"a;b;c;d;\n"
    fixe = src("examples", "fixe.dat") or b"x" * 57
    # Format values: N C L M H V R P.
    jobs = [
        run_job(0, (3, 32, 6, 1, 3, 2, 8, 1), 0, b";", 0, b"\\027E", b"\\012",
                [b"", b"1", b"2", b"3+4", b"", b""], [], b"", adresses),
        run_job(0, (2, 12, 2, 2, 3, 0, 3, 0), 0, b";", 0, b"", b"", [b"1", b"3+4"],
                [bytes([2]) + b"\\027E|\\027F"], b"", b"Alice;x;abc;d;\nBobBobBobBobBobBo;x;e;f;\n"),
        run_job(2, (2, 10, 3, 0, 1, 1, 3, 1), 5, b";", 0, b"B", b"A",
                [b"EXPEDITEUR", b"  Rue  ", b"\r\t"], [bytes([1]) + b"<|>"], b"", b""),
        run_job(10, (1, 36, 5, 2, 0, 1, 0, 0), -4, b";", 0, b"", b"", [b"a", b"b"], [], b"", b""),
        run_job(4, (3, 32, 6, 1, 3, 2, 8, 0), 0, b";", 0, b"", b"\\012",
                [b"1", b"2", b"3", b"4"], [], b"10;17;8;20;1;", fixe),
        run_job(5, (3, 32, 6, 1, 3, 2, 8, 0), 0, b";", 7, b"", b"", [b"1+2+3+4+5"], [],
                b"10;17;8;20;1;", fixe),
        run_job(1, (32767, 32767, 29, 32767, 32767, 0, 2, 1), 0, b";", 0, b"\\010" * 40,
                b"", [b"1+1+1"] * 29, [bytes([1]) + b"x" * 200 + b"|" + b"y" * 200], b"",
                adresses),
        run_job(0, (-3, -7, -2, -1, -5, -1, -1, -1), 3, b";", 0, b"", b"", [b"+", b"++1++"], [],
                b"", adresses),
        run_job(32 + 64 * 2, (2, 12, 2, 2, 3, 0, 3, 0), 0, b";", 0, b"", b"", [b"1", b"2"], [],
                b"", adresses),
        run_job(16, (1, 5, 1, 0, 0, 0, 1, 0), 0, b";", 0, b"", b"", [b"1"], [], b"", b"x;\n"),
        # Address data in UTF-8, with a byte-order mark, letters no code page has, bytes
        # that are no UTF-8, and long lines of two-byte letters.
        run_job(1, (3, 8, 2, 1, 1, 0, 2, 0), 0, b";", 0, b"", b"\012", [b"1", b"2+3"], [],
                b"", "\ufeffHélène;Gaëlle;Łódź\nMüller;Zoë;中文\n".encode() +
                b"a\xff;b\xc3(;\xed\xa0\x80\n" + "é".encode() * 300 + b"\n"),
        run_job(4, (2, 7, 2, 0, 1, 0, 0, 0), 0, b";", 0, b"", b"", [b"1", b"2"], [], b"8;5;1;",
                "HélèneMüll\nZoë AngLéa.\n".encode()),
        run_job(2, (2, 6, 1, 0, 0, 0, 0, 0), 2, b";", 0, b"", b"", ["été".encode()], [], b"", b""),
        run_job(0, (2, 12, 3, 1, 2, 0, 2, 0), 0, b";", 0, b"B", b"A", [b"Nom", b"Rue", b"Ville"],
                [bytes([2]) + b"<|>"], b"",
                b'Nom;Rue;Ville\n"Roy, A";;Metz\nLux;"1 ""Bis""\nB";Nancy\n"open',
                b"debut=3 copies=2 compacter=1 csv=1 entete=1"),
        run_job(3, (3, 8, 2, 0, 1, 0, 0, 0), 4, b";", 0, b"", b"", [b"", b"x"], [], b"", b"",
                b"debut=40 copies=3 compacter=1"),
        run_job(4, (1, 10, 1, 0, 0, 0, 2, 0), 0, b";", 2, b"", b"", [b"cp+Nom"], [], b"5;3;1;",
                b"##Nom  CP \nAbel 123\n", b"entete=1 debut=2"),
        run_job(1, (2, 6, 1, 0, 0, 0, 1, 0), 0, b'"', 0, b"", b"", [b"1+2"], [], b"",
                b'a"b"c\n""\n', b"csv=1 copies=2 debut=9"),
    ]
    for n, data in enumerate(jobs):
        put("run", "seed%02d" % n, data)
    # The fast way of the run against its plain way: the same jobs, and records at the
    # edges of the fast way (line ends of every kind, control bytes, lines about as long
    # as a record may be, lines across the read buffer's edge, fields a record lacks).
    edges = (b"a;b;c;d;\r\nx ;  ;y  ;\r\r\nlone\rcr;q;\r\n\tt\tab;\x01\x7f;\n" +
             b"zero\x00here;z;\n;;;;\nend\x1alost;\n")
    long_lines = b"".join(b"f" * n + b";" + b"g" * (300 - n) + b";\r\n" for n in range(240, 300, 3))
    long_lines += b"".join(b"h;" + b"i" * (n - 2) + end for n in (252, 253, 254, 255, 297, 298, 299, 300)
                           for end in (b"\r\n", b"\n"))
    fill = b"".join(b"%d;rue %d;%05d;VILLE;\r\n" % (i, i, i) for i in range(2600))
    diff_jobs = jobs + [
        run_job(0, (3, 35, 5, 2, 3, 1, 8, 1), 0, b";", 0, b"\\027E", b"\\012",
                [b"1", b"2", b"3+4", b"", b"5"], [], b"", edges),
        run_job(1, (3, 35, 5, 2, 3, 1, 8, 1), 0, b";", 0, b"", b"", [b"1+2", b"2+3", b"3+4"],
                [bytes([2]) + b"<|>"], b"", edges),
        run_job(0, (2, 60, 2, 0, 1, 0, 0, 0), 0, b";", 0, b"", b"", [b"1", b"2+1"], [], b"",
                long_lines),
        run_job(1, (1, 300, 2, 0, 0, 0, 0, 0), 0, b";", 0, b"", b"", [b"1", b"2"], [], b"",
                long_lines),
        run_job(0, (3, 20, 3, 1, 2, 0, 9, 0), 0, b";", 0, b"", b"", [b"1", b"2", b"3+4"], [],
                b"", fill),
        run_job(1, (3, 20, 3, 1, 2, 0, 9, 0), 0, b"\t", 0, b"", b"", [b"1", b"2", b"3+4"],
                [bytes([1]) + b"[|]"], b"", fill.replace(b";", b"\t")),
        run_job(1, (1, 20, 1, 0, 0, 0, 0, 0), 1, b";", 0, b"", b"", [b"1+2"], [], b"",
                b"   ;b;\r\n  x  ;;\r\n"),
        run_job(0, (3, 35, 5, 2, 3, 1, 8, 1), 0, b";", 0, b"", b"", [b"1", b"2", b"3+4"], [],
                b"", b"Nom;Rue;CP;Ville;\r\n" + edges, b"copies=2 compacter=1 entete=1 debut=2"),
    ]
    for n, data in enumerate(diff_jobs):
        put("run_diff", "seed%02d" % n, data)


def keys():
    seqs = [b"\x1b[A\x1b[B\x1b[C\x1b[D", b"\x1bOA\x1bOP\x1b[[A\x1b[11~\x1b[1~\x1b[7~",
            b"\x1b[1;5A\x1b[15;2~\x1b[2^\x1b[3$", b"\x1b\x1b1\x1b0\x1bq", b"\x1b[",
            b"abc\r\x7f\x08\t\x1b[Z", "é€ü".encode(), b"\xc3\x28\xe2\x82", b"\x1b[?1;2c",
            b"\x1b[99999999A", b"\x1b[200~paste\x1b[201~", b"\x03\x1a\x00"]
    for n, s in enumerate(seqs):
        put("console_keys", "seed%02d" % n, bytes([127, 1]) + bytes([len(s) & 15]) + s)
        put("kit_keys", "seed%02d" % n, bytes([n & 1, 1, 5 + n]) + s + b"\r")


def settings():
    # flags (layout 1, write back 2, fault 4, sticky 8), fault position, a section and a
    # key to look up (each ended by a line feed), then the settings file.
    files = [src("examples", name) for name in ("delimite.ini", "ecran.ini", "fixe.ini")]
    files += [src("tests", "fixtures", "batch", name)
              for name in ("delimited.ini", "fixed.ini", "screen.ini")]
    files += [b"[format]\nmarge=3\nmargeplus=4\n[format]\nnbre_lignes=2\n",
              b"[presentation]\nligne1=x\n===\n=a=b\n[fichiers\n",
              b"[format]\nlibelle=" + b"L" * 150 + b"\ninit_debut_page=" + b"\\027" * 40 + b"\n",
              b"[format]\nnbre_lignes=2\n[fichiers]\ndonnees=\nfichier_format=format.def\n"
              b"deplacement=6\n[presentation]\nligne01=a\nactivation01=\\027E\n"
              b"desactivation01=" + b"\\001" * 30 + b"\nactivation07==\\092x\nactivation07=y\n"]
    n = 0
    for data in files:
        if data is None:
            continue
        for flags, extra in ((0, b"format\nmarge\n"), (2, b"presentation\nligne0\n"),
                             (3, b"fichiers\ndonnees\n"), (14, b"x\n\n")):
            put("settings", "seed%02d" % n, bytes([flags, n]) + extra + data)
            n += 1


def templates():
    # Template files as they are: the sheets written for the tests, their paper sizes, and
    # a few that go wrong.
    files = [src("tests", "fixtures", "sheets", "test-templates.xml"),
             src("tests", "fixtures", "sheets", "paper-sizes.xml"),
             b"<G><Template brand='B' part='1' size='A4'><Label-round radius='1in'>"
             b"<Markup-margin size='2mm'/><Layout nx='3' ny='2' x0='1cm' y0='2pc' dx='3in'"
             b" dy='70pt'/></Label-round></Template><Template brand='B' part='2' equiv='1'/></G>",
             b"<G><Template brand='B' part='1' size='A4'><Label-rectangle width='1' height='1'>"
             b"<Layout nx='1000' ny='10' x0='0' y0='0' dx='0.1' dy='0.1'/>",
             b"<?xml version='1.0'?><!DOCTYPE G [<!ENTITY a 'aaaa'>]><G a='&a;'/>"]
    for n, data in enumerate(d for d in files if d is not None):
        put("templates", "seed%02d" % n, data)


if __name__ == "__main__":
    for make in (control, formats, records, run, keys, settings, templates):
        make()
    sys.exit(0)
