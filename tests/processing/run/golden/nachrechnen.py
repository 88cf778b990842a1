#!/usr/bin/env python3
"""Second, independent computation of the sample firm's year 2025 (samples/hinz-kunz/25).

Reads the booking files, the opening balances and the chart itself, with nothing of
kalmoren's code, and prints every account's figures for the whole year, January and the
first quarter, and the totals the golden files of this folder show. Run it from anywhere:

    python3 tests/processing/run/golden/nachrechnen.py

It knows only what the sample uses: booking lines "Beleg TT.MM.JJ Text Soll:Haben
[Buchstaben] Betrag", ***IF/***END blocks (both conditions of the sample hold), ***KONTO
blocks with a fixed account pair, ***STÜCKLISTE, the bank import with its categories, and
the VAT marks of the chart ((v) 19 %, (h) 7 %, (o) none, (n) amounts are net; letter b
gross, o no VAT).
"""
import csv
import os
import re
import subprocess
import sys
from decimal import Decimal, ROUND_HALF_UP

HIER = os.path.dirname(os.path.abspath(__file__))
# "--jahr 26" computes the first quarter of 2026 instead: its opening balances are this
# script's own closing balances of 2025 (as "--eb" prints them), not kalmoren's EB.TXT.
JAHRESZAHL = sys.argv[sys.argv.index("--jahr") + 1] if "--jahr" in sys.argv else "25"
GOLDENORDNER = os.environ.get("GOLDEN", HIER if JAHRESZAHL == "25" else os.path.join(HIER, JAHRESZAHL))
JAHR = os.path.normpath(os.path.join(HIER, "..", "..", "..", "..", "samples", "hinz-kunz", JAHRESZAHL))
C = Decimal("0.01")


def rund(x):
    return x.quantize(C, rounding=ROUND_HALF_UP)


def betrag(t):
    return Decimal(t.replace(".", "").replace(",", "."))


def lesen(name):
    with open(os.path.join(JAHR, name), encoding="cp1252") as f:
        return [z.rstrip("\r\n") for z in f]


# ---- chart: numbers, letters, VAT marks, account kinds
buchstabe = {}
mwst = {}      # account -> ("v"|"h"|None, net?)
UST_ABSCHNITT = []  # the accounts of "***Bestandskonten Umsatzsteuer"
art = {}       # account -> section heading
text = {}
abschnitt = None
ustabschnitt = False
for z in lesen("KONTPLAN"):
    if z.startswith("***"):
        k = z[3:].strip()
        for a in ("Bestandskonten", "Aufwandskonten", "Ertragskonten", "Statistische Konten"):
            if k.startswith(a):
                abschnitt = a
                ustabschnitt = k.startswith("Bestandskonten Umsatzsteuer")
        continue
    m = re.match(r"^(?:([A-Z]) )?(\d{4}) (.*)$", z)
    if not m or abschnitt is None:
        continue
    b, nr, rest = m.groups()
    if b:
        buchstabe[b] = nr
    satz = "v" if re.search(r"\(v!?\)", rest) else "h" if re.search(r"\(h!?\)", rest) else None
    mwst[nr] = (satz, "(n)" in rest)
    art[nr] = abschnitt
    if ustabschnitt:
        UST_ABSCHNITT.append(nr)
    text[nr] = re.sub(r"\s*[({].*$", "", rest)


def konto(t):
    return buchstabe.get(t, t)


VST = {"v": "1576", "h": "1571"}
UST = {"v": "1776", "h": "1771"}
FAKTOR = {"v": Decimal("0.19"), "h": Decimal("0.07")}

buchungen = []  # (date (m, d), debit, credit, amount)


def buchen(datum, soll, haben, b, buchst=""):
    """One booking line; VAT split as the chart's marks say."""
    soll, haben = konto(soll), konto(haben)
    kind, seite, netto = None, None, False
    if "o" not in buchst:
        for k, s in ((soll, "S"), (haben, "H")):
            satz, n = mwst.get(k, (None, False))
            if satz:
                kind, seite, netto = satz, s, n
                break
    if "b" in buchst:
        netto = False
    if kind is None:
        buchungen.append((datum, soll, haben, b))
        return
    f = FAKTOR[kind]
    if netto:
        n, st = b, rund(b * f)
    else:
        n = rund(b / (1 + f))
        st = b - n
    if seite == "S":   # input tax: expense/asset net, tax on the input-tax account
        buchungen.append((datum, soll, haben, n))
        buchungen.append((datum, VST[kind], haben, st))
    else:              # output tax
        buchungen.append((datum, soll, haben, n))
        buchungen.append((datum, soll, UST[kind], st))


def datum(t):
    d, m, _ = t.split(".")
    return (int(m), int(d))


def datei(name):
    paar = None
    for z in lesen(name):
        s = z.strip()
        if not s or s.startswith("//"):
            continue
        if s.startswith(".FI "):
            datei(s[4:].strip())
            continue
        if s.startswith("***"):
            w = s[3:].split()
            kw = w[0].upper() if w else ""
            if kw == "KONTO":
                paar = w[1].split(":") if len(w) > 1 else None
            elif kw.startswith("STÜCKLISTE"):
                m = re.match(r'\*\*\*STÜCKLISTE "([^"]+)" \S+ (\S+):(\S+) (\S+)', s)
                preis = betrag(m.group(4))
                tag = None
                for p in lesen(m.group(1)):
                    p = p.strip()
                    if not p or p.startswith("//"):
                        continue
                    if re.match(r"^\d\d\.\d\d\.\d\d$", p):
                        tag = datum(p)
                    else:
                        buchen(tag, m.group(2), m.group(3), rund(preis * int(p.split()[-1])))
            elif kw == "IMPORTIERE":
                bank()
            continue
        w = s.split()
        if paar:
            buchen(datum(w[1]), paar[0], paar[1], betrag(w[-1]))
            continue
        paarw = [i for i, x in enumerate(w) if re.match(r"^[0-9A-Z]+:[0-9A-Z]+$", x)]
        i = paarw[-1]
        soll, haben = w[i].split(":")
        buchst = w[i + 1] if i + 2 < len(w) else ""
        buchen(datum(w[1]), soll, haben, betrag(w[-1]), buchst)


def bank():
    gegen = {"Werbung": ("4600", "1210", ""), "Erlös": ("1210", "8400", "b"), "Kfz": ("4540", "1210", ""),
             "Bankgebühr": ("4970", "1210", ""), "Privat": ("1800", "1210", "")}
    with open(os.path.join(JAHR, "VOBA-2025.CSV"), encoding="cp1252") as f:
        for zeile in list(csv.reader(f, delimiter=";"))[1:]:
            d, m, _ = zeile[1].split(".")
            s, h, b = gegen[zeile[8]]
            buchen((int(m), int(d)), s, h, betrag(zeile[6].lstrip("-")), b)


datei("BUCH.TXT")

ab = {}
if JAHRESZAHL == "25":
    for z in lesen("AB.TXT")[1:]:
        w = z.split()
        if not w or w[0].startswith("//"):
            continue
        b = betrag(w[-2])
        ab[konto(w[-3])] = b if w[-1] == "S" else -b
else:
    vorjahr = subprocess.run([sys.executable, os.path.abspath(__file__), "--eb"], check=True, capture_output=True,
                             text=True, env={k: v for k, v in os.environ.items() if k != "GOLDEN"}).stdout
    for z in vorjahr.split("\n"):
        if z.strip():
            k, b = z.split()
            ab[k] = Decimal(b)


def werte(von, bis):
    """Opening balance at `von`, debit and credit turnover from `von` to `bis` (inclusive)."""
    anfang = dict(ab)
    soll, haben = {}, {}
    for d, s, h, b in buchungen:
        if d < von:
            anfang[s] = anfang.get(s, 0) + b
            anfang[h] = anfang.get(h, 0) - b
        elif d <= bis:
            soll[s] = soll.get(s, 0) + b
            haben[h] = haben.get(h, 0) + b
    return anfang, soll, haben


def zeigen(titel, von, bis):
    anfang, soll, haben = werte(von, bis)
    print(f"== {titel}")
    for k in sorted(set(anfang) | set(soll) | set(haben)):
        a, s, h = anfang.get(k, 0), soll.get(k, 0), haben.get(k, 0)
        print(f"{k} {art.get(k, '?')[:12]:12} AB {a:>12} SOLLZUG {s:>12} HABENZUG {h:>12} SALDO {a + s - h:>12}")
    return anfang, soll, haben


def summe(d, konten):
    return sum((d.get(k, 0) for k in konten), Decimal(0))


def ordnung(konten):
    """The accounts in chart order, as the scripts' ***KONTO and ***ALLE list them."""
    return [k for k in art if k in konten]


def ergebnis():
    a, s, h = werte((1, 1), (12, 31))
    e = summe(h, ERTRAG) - summe(s, ERTRAG)
    w = summe(s, AUFWAND) - summe(h, AUFWAND)
    return a, s, h, e, w


ERTRAG = [k for k in art if art[k] == "Ertragskonten"]
AUFWAND = [k for k in art if art[k] == "Aufwandskonten"]
BESTAND = [k for k in art if art[k] == "Bestandskonten"]


def erwartet_bilanz():
    a, s, h, e, w = ergebnis()
    saldo = {k: a.get(k, 0) + s.get(k, 0) - h.get(k, 0) for k in BESTAND}
    saldo["0868"] -= e - w  # ***GEWINN: the year's profit on the credit side of 0868
    aktiva = [["0027", "0320", "0420", "0480", "0490", "0530"],
              ["3980", "1300", "1400", "1530", "1540", "1000", "1200", "1210", "1360"]]
    passiva = [["0800", "0840", "0860", "0868", "1800", "1890"], ["0950", "0970"],
               ["0630", "1600", "1700", "1740", "1741", "1742", "1590", "1571", "1576", "1771", "1776", "1780",
                "1790"]]
    assert sorted(sum(aktiva + passiva, [])) == sorted(BESTAND), "every balance account once"
    zahlen, seiten = [], []
    for gruppen, vorzeichen in ((aktiva, 1), (passiva, -1)):
        gesamt = Decimal(0)
        for g in gruppen:
            werte_ = [vorzeichen * saldo[k] for k in ordnung(g) if saldo[k] != 0]
            zahlen += werte_ + [sum(werte_, Decimal(0))]
            gesamt += sum(werte_, Decimal(0))
        zahlen.append(gesamt)
        seiten.append(gesamt)
    zahlen.append(seiten[0] - seiten[1])
    return zahlen


def erwartet_guv():
    a, s, h, e, w = ergebnis()
    zahlen = [h.get(k, 0) - s.get(k, 0) for k in ERTRAG if h.get(k, 0) - s.get(k, 0) != 0] + [e]
    zahlen += [s.get(k, 0) - h.get(k, 0) for k in AUFWAND if s.get(k, 0) - h.get(k, 0) != 0] + [w]
    return zahlen + [e - w, e - w]


def erwartet_ust(von, bis):
    _, s, h = werte(von, bis)
    diff = lambda k: h.get(k, 0) - s.get(k, 0)
    basis = [diff("8400"), diff("8300")]
    ust = [diff(k) for k in ordnung(["1776", "1771"]) if diff(k) != 0]
    vst = [-diff(k) for k in ordnung(["1576", "1571"]) if diff(k) != 0]
    return basis + [sum(basis)] + ust + [sum(ust)] + vst + [sum(vst), sum(ust) - sum(vst)]


def erwartet_ergebnis():
    a, s, h, e, w = ergebnis()
    vorher = sum((a.get(k, 0) + s.get(k, 0) - h.get(k, 0) for k in BESTAND), Decimal(0))
    return [e, w, e - w, vorher, e - w, vorher - (e - w)]


def erwartet_eb():
    """The closing balances as AB.TXT reads them: every balance account with a balance, in
    chart order, after ***GEWINN, as (account number, signed amount, debit positive)."""
    a, s, h, e, w = ergebnis()
    saldo = {k: a.get(k, 0) + s.get(k, 0) - h.get(k, 0) for k in BESTAND}
    saldo["0868"] -= e - w
    assert sum(saldo.values()) == 0, "the closing balances balance"
    # The accounts of the chart's VAT section must open the next year at zero: their sum
    # and 1790's own balance close as one line on 1790, after the other accounts.
    gefaltet = UST_ABSCHNITT + ["1790"]
    ust = sum((saldo[k] for k in gefaltet), Decimal(0))
    zeilen = [(k, saldo[k]) for k in BESTAND if saldo[k] != 0 and k not in gefaltet]
    return zeilen + ([("1790", ust)] if ust != 0 else [])


def eb_lesen(name):
    """The lines "[letter] number amount S|H" of a closing-balance file."""
    zeilen = []
    with open(os.path.join(GOLDENORDNER, name), encoding="cp1252") as f:
        for z in f:
            m = re.match(r"^[A-Z]?\s+(\d{4})\s+(\d{1,3}(?:\.\d{3})*,\d\d) ([SH])\s*$", z)
            if m:
                b = betrag(m.group(2))
                zeilen.append((m.group(1), b if m.group(3) == "S" else -b))
    return zeilen


GOLDEN = {
    "BILANZ.TXT": erwartet_bilanz,
    "GUV.TXT": erwartet_guv,
    "UST-03.TXT": lambda: erwartet_ust((3, 1), (3, 31)),
    "UST-Q2.TXT": lambda: erwartet_ust((4, 1), (6, 30)),
    "ERGEBNIS.TXT": erwartet_ergebnis,
}
if JAHRESZAHL == "26":
    del GOLDEN["UST-Q2.TXT"]
    GOLDEN["UST-Q1.TXT"] = lambda: erwartet_ust((1, 1), (3, 31))


def pruefen():
    """Every amount of every golden file, in order, against this computation."""
    fehler = 0
    for name, rechnung in GOLDEN.items():
        with open(os.path.join(GOLDENORDNER, name), encoding="cp1252") as f:
            gefunden = [betrag(m.group(1).lstrip("+")) for z in f
                        if (m := re.search(r"([+-]?\d{1,3}(?:\.\d{3})*,\d\d)\s*$", z))]
        soll = [Decimal(x) for x in rechnung()]
        if gefunden != soll:
            fehler += 1
            print(f"{name}: in der Datei {[str(x) for x in gefunden]}")
            print(f"{name}: nachgerechnet {[str(x) for x in soll]}")
        else:
            print(f"{name}: {len(soll)} Beträge stimmen")
    gefunden, soll = eb_lesen("EB.TXT"), [(k, Decimal(x)) for k, x in erwartet_eb()]
    if gefunden != soll:
        fehler += 1
        print(f"EB.TXT: in der Datei {[(k, str(x)) for k, x in gefunden]}")
        print(f"EB.TXT: nachgerechnet {[(k, str(x)) for k, x in soll]}")
    else:
        print(f"EB.TXT: {len(soll)} Endbestände stimmen")
    return fehler


if __name__ == "__main__":
    if "--eb" in sys.argv:
        for k, b in erwartet_eb():
            print(k, b)
        sys.exit(0)
    if "--pruefen" in sys.argv:
        sys.exit(1 if pruefen() else 0)
    a, s, h = zeigen("Jahr", (1, 1), (12, 31))
    ertrag = [k for k in art if art[k] == "Ertragskonten"]
    aufwand = [k for k in art if art[k] == "Aufwandskonten"]
    bestand = [k for k in art if art[k] == "Bestandskonten"]
    e = summe(h, ertrag) - summe(s, ertrag)
    w = summe(s, aufwand) - summe(h, aufwand)
    print("Erträge", e, "Aufwendungen", w, "Jahresergebnis", e - w)
    saldo = {k: a.get(k, 0) + s.get(k, 0) - h.get(k, 0) for k in bestand}
    print("Summe der Bestandskonten vor dem Ergebnis", sum(saldo.values()))
    for titel, von, bis in (("März", (3, 1), (3, 31)), ("Q2", (4, 1), (6, 30))):
        a, s, h = werte(von, bis)
        print(f"== USt {titel}")
        for k in ("8400", "8300", "1776", "1771", "1576", "1571"):
            print(k, "SOLLZUG", s.get(k, 0), "HABENZUG", h.get(k, 0), "HABENDIFF", h.get(k, 0) - s.get(k, 0))
