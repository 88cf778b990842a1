#!/usr/bin/env python3
"""Balances of the sample firm's accounts, computed from its text files alone.

A second computation, independent of the program, of what the account sheets of
samples/hinz-kunz/25 must end with: it reads the chart of accounts (KONTPLAN), the
opening balances (AB.TXT) and the booking files (BUCH.TXT with its includes, the
parts list of PORTO.TXT and the bank export VOBA-2025.CSV that BANKIMPORT.TXT
imports) and applies the bookkeeping rules by hand:

- the VAT kind of a booking follows the VAT markers of its accounts ((v) 19 %, (h)
  7 %, (o) none) when exactly one of the two carries (v) or (h); a letter v/h/o after
  the pair overrides it;
- an amount is net when the profit-and-loss account of the pair is marked (n) and the
  booking has no letter b (or when it has the letter n); otherwise it is gross;
- gross = net * rate, rounded half up to cents; net = gross / rate, rounded half up;
  the VAT share is gross - net;
- the VAT-bearing account receives the net amount, the other account the gross amount,
  and the VAT share goes to the input-VAT account (AutoVst) when the VAT-bearing
  account is on the debit side, to the output-VAT account (AutoUst) when it is on the
  credit side, the half-rate account for 7 %.

Output: one line per account that was booked or has an opening balance:
  number, debit total (opening debit + debit postings), credit total (opening
  credit + credit postings), balance (debit - credit; positive = debit), in the
  program's German number format, and "Blatt" when a sheet of all booked accounts
  (***ALLE BEBUCHTEKONTEN) shows it: booked in the year or a VAT account (those always
  count as booked), and not a statistics account (which no sheet writer takes).
  Run: python3 kontensalden.py <year directory>.
"""
import re
import sys
from decimal import Decimal, ROUND_HALF_UP
from pathlib import Path

CENT = Decimal("0.01")


def rund(x):
    return x.quantize(CENT, rounding=ROUND_HALF_UP)


def betrag(text):
    return Decimal(text.replace(".", "").replace(",", "."))


def deutsch(x):
    s = f"{abs(x):,.2f}".replace(",", "X").replace(".", ",").replace("X", ".")
    return ("-" if x < 0 else "") + s


def lesen(pfad):
    return pfad.read_bytes().decode("cp1252").splitlines()


class Kontenplan:
    def __init__(self, pfad):
        # number -> "B" balance, "U" VAT (a balance account too), "A" expense, "E" revenue,
        # "S" statistics
        self.art = {}
        self.mwst = {}       # number -> "v", "h", "o" or None
        self.netto = set()   # (n)
        self.buchstabe = {}  # letter -> number
        self.auto = {}       # "VstH", "VstV", "UstH", "UstV" -> number
        gruppe = None
        im_kontenteil = False
        for zeile in lesen(pfad):
            if zeile.startswith("**** Bilanz: Aktiva"):
                im_kontenteil = True
            if not im_kontenteil or zeile.startswith("//"):
                continue
            if zeile.startswith("***"):
                kopf = zeile[3:].strip()
                if kopf.startswith("Bestandskonten Umsatzsteuer"):
                    gruppe = "U"
                elif kopf.startswith("Bestandskonten"):
                    gruppe = "B"
                elif kopf.startswith("Aufwandskonten"):
                    gruppe = "A"
                elif kopf.startswith("Ertragskonten"):
                    gruppe = "E"
                elif kopf.startswith("Statistische Konten"):
                    gruppe = "S"
                continue
            m = re.match(r"^(?:([A-Z]) )?(\d{4}) (.+)$", zeile)
            if not m or gruppe is None:
                continue
            buchstabe, nummer, rest = m.groups()
            self.art[nummer] = gruppe
            if buchstabe:
                self.buchstabe[buchstabe] = nummer
            k = re.search(r"\(([vho])!?\)", rest)
            self.mwst[nummer] = k.group(1) if k else None
            if "(n)" in rest:
                self.netto.add(nummer)
            a = re.search(r"\(Auto(VstH|VstV|UstH|UstV)\)", rest)
            if a:
                self.auto[a.group(1)] = nummer

    def konto(self, bezeichnung):
        if len(bezeichnung) == 1:
            return self.buchstabe[bezeichnung]
        if bezeichnung not in self.art:
            raise SystemExit(f"unbekanntes Konto {bezeichnung}")
        return bezeichnung


class Buchhaltung:
    def __init__(self, plan):
        self.plan = plan
        self.soll = {}
        self.haben = {}
        self.anzahl = 0
        self.bebucht = set()

    def buchen(self, konto, seite, x):
        tabelle = self.soll if seite == "S" else self.haben
        tabelle[konto] = tabelle.get(konto, Decimal(0)) + x

    def buchungssatz(self, paar, buchstaben, x):
        p = self.plan
        s, h = (p.konto(t) for t in paar.split(":"))
        self.anzahl += 1
        self.bebucht |= {s, h}
        art = None
        traeger = [k for k in (s, h) if p.mwst[k] in ("v", "h")]
        if len(traeger) == 1:
            t = traeger[0]
            andere = h if t == s else s
            # a VAT-bearing balance account against a profit-and-loss account: no VAT
            if not (p.art[andere] in "AE" and p.art[t] in "BU"):
                art = p.mwst[t]
        for b in "ohv":  # v wins over h, h over o
            if b in buchstaben:
                art = None if b == "o" else b
        if art is None:
            self.buchen(s, "S", x)
            self.buchen(h, "H", x)
            return
        t = traeger[0] if traeger else (s if p.art[s] in "AE" else h)
        satz = Decimal("1.19") if art == "v" else Decimal("1.07")
        erfolg = s if p.art[s] in "AE" else h
        ist_netto = ("n" in buchstaben) or (erfolg in p.netto and "b" not in buchstaben)
        if ist_netto:
            netto, brutto = x, rund(x * satz)
        else:
            netto, brutto = rund(x / satz), x
        steuer = brutto - netto
        seite = "S" if t == s else "H"
        steuerkonto = p.auto[("Vst" if seite == "S" else "Ust") + ("V" if art == "v" else "H")]
        self.buchen(t, seite, netto)
        self.buchen(h if t == s else s, "H" if seite == "S" else "S", brutto)
        self.buchen(steuerkonto, seite, steuer)


DATUM = re.compile(r"^\d\d\.\d\d\.\d\d$")


def buchungsdatei(pfad, bh, voreinstellung=None):
    verzeichnis = pfad.parent
    konto_paar = voreinstellung
    fremd = None
    tausche = []
    for zeile in lesen(pfad):
        z = zeile.strip()
        if not z or z.startswith("//"):
            continue
        if z.upper().startswith(".FI "):
            buchungsdatei(verzeichnis / z[4:].strip(), bh)
            continue
        if z.startswith("***"):
            befehl = z[3:]
            gross = befehl.upper()
            if gross.startswith("IF ") or gross.startswith("END") or gross.startswith("AUTORENKENNUNG"):
                # the sections MITARBEITER (4 employees > 0) and BUCHUNGSJAHR25 hold in 2025
                continue
            if gross.startswith("KONTO"):
                rest = befehl[5:].strip()
                konto_paar = rest or None
                continue
            if gross.startswith("STÜCKLISTE"):
                m = re.match(r'STÜCKLISTE "([^"]+)" (\S+) (\S+) (\S+)$', befehl)
                datei, _text, paar, preis = m.groups()
                for posten in lesen(verzeichnis / datei):
                    posten = posten.strip()
                    if not posten or posten.startswith("//") or DATUM.match(posten):
                        continue
                    menge = Decimal(posten.split()[-1])
                    bh.buchungssatz(paar, "", rund(menge * betrag(preis)))
                continue
            if gross.startswith("FREMDFORMAT"):
                fremd = True
                continue
            if gross.startswith("EIGENFORMAT"):
                continue
            if gross.startswith("TAUSCHE"):
                m = re.match(r'TAUSCHE bei \{KATEGORIE\} Wort (\S+) gegen "?([^"]+)"?$', befehl)
                if m:
                    tausche.append((m.group(1), m.group(2)))
                continue
            if gross.startswith("IMPORTIERE"):
                m = re.match(r"IMPORTIERE (\S+) .*AB ZEILE (\d+)", befehl)
                datei, ab = m.group(1), int(m.group(2))
                assert fremd
                for satz in lesen(verzeichnis / datei)[ab - 1:]:
                    f = satz.split(";")
                    kategorie = f[8]
                    ziel = next(g for w, g in tausche if w == kategorie).split()
                    paar, buchstaben = ziel[0], (ziel[1] if len(ziel) > 1 else "")
                    bh.buchungssatz(paar, buchstaben, betrag(f[6].replace("-", "")))
                continue
            raise SystemExit(f"{pfad.name}: Befehl nicht behandelt: {z}")
        woerter = z.split()
        x = betrag(woerter[-1])
        paare = [i for i, w in enumerate(woerter[:-1]) if ":" in w]
        if paare:
            i = paare[-1]
            paar = woerter[i]
            buchstaben = woerter[i + 1] if i + 1 < len(woerter) - 1 else ""
        else:
            assert konto_paar, z
            paar, buchstaben = konto_paar, ""
        bh.buchungssatz(paar, buchstaben, x)


def main():
    jahr = Path(sys.argv[1])
    plan = Kontenplan(jahr / "KONTPLAN")
    bh = Buchhaltung(plan)
    for zeile in lesen(jahr / "AB.TXT"):
        m = re.match(r"^(?:([A-Z]) )?(\d{4}) ([\d.,]+) ([SH])$", zeile.strip())
        if m:
            bh.buchen(m.group(2), m.group(4), betrag(m.group(3)))
    buchungsdatei(jahr / "BUCH.TXT", bh)
    print(f"// {bh.anzahl} Buchungssaetze; Konto Soll Haben Saldo (Soll positiv) Blatt")
    umsatzsteuer = {k for k, a in plan.art.items() if a == "U"}
    for konto in sorted(set(bh.soll) | set(bh.haben) | umsatzsteuer):
        s = bh.soll.get(konto, Decimal(0))
        h = bh.haben.get(konto, Decimal(0))
        blatt = (konto in bh.bebucht or konto in umsatzsteuer) and plan.art[konto] != "S"
        print(f"{konto} {deutsch(s)} {deutsch(h)} {deutsch(s - h)} {'Blatt' if blatt else '-'}")


main()
