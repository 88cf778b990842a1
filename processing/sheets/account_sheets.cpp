/*
 * Chooses the form of ledger sheet an account gets, walks the journal bookings into it, and
 * applies the results of sheets formatted ahead to the run's state. Balance and VAT sheets first
 * gather their lines, as a stream over the class lists or as linked entries, and Drucken prints
 * them through a callback; an income or expense sheet emits its lines during the walk. The steps
 * share members such as betrag_, zwischenstand_, vst_ and ust_, so these must be set before the
 * code that reads them. KontoSchreiben handles the current account, while KontoblattFormatieren
 * and later KontoblattergebnisAnwenden split the same work in two.
 */
#include "processing/sheets/account_sheets.h"

#include <memory>

#include "accounts/positions/positions.h"
#include "base/files/converter_handover.h"
#include "base/text/cp1252_literal.h"
#include "processing/sheets/account_sheets_internal.h"

namespace km {

// The order of the tests matters because the sets overlap: a VAT account that is also an income or
// expense account must reach UstKontoSchreiben, which tests for that case itself. An account in
// none of the three sets gets no sheet and still counts as a success.
bool tKontoblatt::Schreiben() {
    bool ok = true;
    if (InMenge(konto_, Menge::UMSATZSTEUERKONTEN))
        ok = UstKontoSchreiben();
    else if (InMenge(konto_, Menge::BESTANDSKONTEN))
        ok = BestandskontoSchreiben();
    else if (InMenge(konto_, Menge::ERFOLGSKONTEN))
        ok = ErfolgskontoSchreiben();
    // a sheet stopped in the middle still shows the lines before the stop
    StapelLeeren();
    ZeileAusgeben(false);
    return ok;
}

bool tKontoblatt::BestandskontoSchreiben() {
    if (!KontoblattOeffnen()) return false;
    KontoblattKopf();
    if (Aktiv()) {
        if (T_)
            TKopfBestandskonto();
        else
            SpaltenkopfSchreiben();
    }
    ZuegeNullen();
    AnfangsbestandSchreiben();
    // The running balance restarts from this account's opening value, so nothing carries over into
    // the first line.
    zwischenstand_ = {};
    zwischenstand_.Addieren(JahreswertLesen(Jahresspalte::AB));

    bool ok = true;
    // An item sheet takes neither of the first two ways, since its lines come from the item
    // bookings of the account and not from a walk over the booking classes.
    if (!gegenstand_ && StromMoeglich(AlleKlassen)) {
        // the voucher column's width is known before the first line
        if (InMenge(konto_, Menge::BELEGNUMMERKONTEN))
            for (Buchungsarten klasse : AlleKlassen) KlasseDurchlaufen(klasse, true, [&](const DirGlied* b) {
                    BelegMessen(b);
                    return true;
                });
        StromAnlegen(AlleKlassen, false);
    } else if (!gegenstand_) {
        EintraegeVorbereiten();
        // only a sheet that shows the voucher column needs its width
        const bool belege = InMenge(konto_, Menge::BELEGNUMMERKONTEN);
        for (Buchungsarten klasse : AlleKlassen) {
            KlasseDurchlaufen(klasse, belege, [&](const DirGlied* b) {
                // The two sides are tested independently, so a booking with the account on both
                // sides gives two lines, the credit one first.
                if (b->Haben == konto_) {
                    if (belege) BelegMessen(b);
                    // The single = is meant: ok carries the failure out of the lambda, whose own
                    // false only stops the walk of this class. The test after the walk then ends
                    // the sheet.
                    if (!(ok = HabenEinordnen(b))) return false;
                }
                if (b->Soll == konto_) {
                    if (belege) BelegMessen(b);
                    if (!(ok = SollEinordnen(b))) return false;
                }
                return true;
            });
            if (!ok) return false;
        }
    } else {
        for (const tGegenstandsbuchung& g : Gegenstandsbuchungen(konto_)) {
            // Items are matched by name, not by address. Opening items and entries without a
            // booking give no line.
            if (g.Anfangsposten || g.Name() != gegenstand_->Name || !g.Buchung) continue;
            if (!BlattFilter(g.Buchung)) continue;
            if (g.Buchung->Haben == konto_ && !HabenEinordnen(g.Buchung, &g)) return false;
            if (g.Buchung->Soll == konto_ && !SollEinordnen(g.Buchung, &g)) return false;
        }
    }
    // Printing waits until every class has been walked, because the lines are gathered class by
    // class while the sheet runs in date order.
    if (!Drucken([&](int i) { return BestandszeileSchreiben(i); })) return false;
    KontoblattAbschluss(true);
    return true;
}

// Tells whether the booking's VAT falls to this account. Besides the account of the booking's own
// rate, the full-rate account also takes Halb and Sonderm bookings when that rate has no account.
// For example, with ust_ set, vst_ clear and no AndereMwst, a Halb booking reaches the Voll
// account only if Mwstkonto(0, Halb, n) is 0.
bool tKontoblatt::UstAnteilPruefen(const DirGlied* b) const {
    const int d = vst_ ? 1 : 0;
    // AndereMwst switches the direction in which the missing rate account is looked for; konto_
    // itself is still compared in direction d.
    const int d2 = b->AndereMwst ? (ust_ ? 1 : 0) : d;
    const int n = haelfte_(b->Datum);
    const tU k = b->Mwstart;
    if (k == tU::Null) return false;
    if (konto_ == Mwstkonto(d, k, n)) return true;
    if (konto_ != Mwstkonto(d, tU::Voll, n)) return false;
    return (k == tU::Halb && Mwstkonto(d2, tU::Halb, n) == 0) ||
           (k == tU::Sonderm && Mwstkonto(d2, tU::Sonderm, n) == 0);
}

// The side a VAT account's sheet lists a booking of the class on (0 debit, 1 credit),
// -1 when it does not list it; the booking names the account or can give it VAT.
int tKontoblatt::UstSeite(Buchungsarten klasse, const DirGlied* b) const {
    const int n = haelfte_(b->Datum);
    // A booking that names the account directly keeps its own side, whatever its VAT key says.
    if (b->Haben == konto_) return 1;
    if (b->Soll == konto_) return 0;
    if (klasse == Buchungsarten::Aufwand) {
        const bool gegen = b->AndereMwst ? vst_ : ust_;
        // VAT on an expense normally belongs to the input tax account. The sales tax account takes
        // it only when no full-rate input tax account exists for that date.
        if (gegen && Mwstkonto(1, tU::Voll, n) != 0) return -1;
        if (InMenge(b->Soll, Menge::AUFWANDSKONTEN) && UstAnteilPruefen(b)) return 0;
        if (InMenge(b->Haben, Menge::AUFWANDSKONTEN) && UstAnteilPruefen(b)) return 1;
    } else if (klasse == Buchungsarten::Ertrag) {
        // Income has no such fallback: a booking of the opposite direction is left out at once.
        const bool gegen = b->AndereMwst ? ust_ : vst_;
        if (gegen) return -1;
        if (InMenge(b->Haben, Menge::ERTRAGSKONTEN) && UstAnteilPruefen(b)) return 1;
        if (InMenge(b->Soll, Menge::ERTRAGSKONTEN) && UstAnteilPruefen(b)) return 0;
    } else {
        if (!UstAnteilPruefen(b)) return -1;
        if (!InMenge(b->Haben, Menge::BESTANDSKONTEN) && !InMenge(b->Soll, Menge::BESTANDSKONTEN)) return -1;
        std::int32_t stelle = 0;
        // A correction booking swaps the roles. With an ordinary booking r is true on the sales
        // tax account, which lists the credit side, and false on the input tax account, which
        // lists the debit side; with a correction it is the reverse. Only the yes or no is used,
        // stelle is not read afterwards.
        const bool r = KorrekturbuchungErkennen(b->Text().Sicht(), stelle) ? vst_ : ust_;
        if (InMenge(b->Haben, Menge::MWSTKONTEN) && r) return 1;
        if (InMenge(b->Soll, Menge::MWSTKONTEN) && (!r || Mwstkonto(1, tU::Voll, n) == 0)) return 0;
    }
    return -1;
}

bool tKontoblatt::UstKontoSchreiben() {
    Melden(tBlattergebnis::tMeldung::Log, "UstKontoSchreiben " + KontoKurzzeichen(konto_) + Zeitraumtext());
    gegenstand_ = nullptr;
    const bool erfolg = InMenge(konto_, Menge::ERFOLGSKONTEN);
    if (!KontoblattOeffnen()) return false;
    if (Aktiv()) {
        KontoblattKopf();
        UstSpaltenkopf(erfolg);
    }
    ZuegeNullen();
    zwischenstand_ = {};
    zwischenstand_.Addieren(JahreswertLesen(Jahresspalte::AB));
    if (!erfolg) AnfangsbestandSchreiben();

    bool ok = true;
    // Both flags must be set before the bookings are gathered, as UstSeite and UstAnteilPruefen
    // decide by them.
    vst_ = InMenge(konto_, Menge::VORSTEUERKONTO);
    ust_ = InMenge(konto_, Menge::UMSATZSTEUERKONTO);
    constexpr std::array<Buchungsarten, 3> klassen{Buchungsarten::Aufwand, Buchungsarten::Ertrag,
                                                   Buchungsarten::Neutral};
    if (StromMoeglich(klassen)) {
        StromAnlegen(klassen, true);
    } else {
        UstEintraegeVorbereiten({Buchungsarten::Aufwand, Buchungsarten::Ertrag, Buchungsarten::Neutral});
        for (Buchungsarten klasse : klassen) {
            KlasseGanzDurchlaufen(klasse, [&](const DirGlied* b) {
                const int seite = UstSeite(klasse, b);
                if (seite == 1) return ok = HabenEinordnen(b);
                if (seite == 0) return ok = SollEinordnen(b);
                return true;
            });
            if (!ok) return false;
        }
    }
    if (!Drucken([&](int i) { return UstZeileSchreiben(i, erfolg); })) return false;
    if (!erfolg) {
        KontoblattAbschluss(true);
        return true;
    }
    // The closing computes the balance and the sets without printing; the two summary
    // lines still belong into the sheet's own file, which is closed after them.
    ausgabeGesperrt_ = true;
    KontoblattAbschluss(false);
    ausgabeGesperrt_ = false;
    if (Aktiv()) {
        // The balance is read after KontoblattAbschluss, which computes it. Balances are kept
        // debit-positive, so a sales tax balance of -190 is printed as 190.
        double s = JahreswertLesen(Jahresspalte::SALDO);
        std::string marke;
        if (Ertrag()) {
            marke = std::string("Abzuführende Umsatzsteuer"_cp);
            s = -s;
        } else if (Aufwand()) {
            marke = "Erstattbare Vorsteuer";
        }
        Zeile(Regel(P_ + D_));
        // The amount's field shrinks by the length of the label, so that the amount ends flush
        // with the rule. At a total width of 70, the 21 characters of the input tax label leave
        // 49.
        Zeile(marke + Betragstext(P_ + D_ - static_cast<int>(marke.size()), Gedruckt(s)));
    }
    if (EigeneDatei()) AusgabedateiSchliessen();
    return true;
}

bool tKontoblatt::ErfolgskontoSchreiben() {
    gegenstand_ = nullptr;
    ZuegeNullen();
    const bool aufwand = Aufwand();
    if (!EigeneDatei()) {
        if (Aktiv()) Zeile("");
    } else {
        std::string name = KontoKurzzeichen(konto_);
        // The hyphen's place keeps one-letter accounts of the two kinds apart: A becomes A-.KTO as
        // an expense account and -A.KTO as an income account.
        if (name.size() == 1) name = aufwand ? name + "-" : "-" + name;
        if (!EigeneDateiOeffnen(name + ".KTO")) return false;
    }
    Textliste(Daten3.Kontenanfang[0]);
    KontoblattKopf();

    tGenaueSumme summe;
    bool ok = true;
    // Expects betrag_ to be set by the caller, signed so that the account's normal side is
    // positive. The total takes the sign, while the debit and credit turnovers take the absolute
    // value.
    auto buchen = [&](const DirGlied* b) {
        if (stapeln_) {
            ZeileMerken(b, 0, tBlattzeile::tArt::Erfolg, false);
            ZeileAbgeben();
        } else {
            ErfolgszeileSchreiben(b);
        }
        summe.Addieren(betrag_);
        if (b->Soll == konto_) {
            sollZug_.Addieren(std::fabs(betrag_));
            JahreswertSetzen(Jahresspalte::SOLLZUG, sollZug_.Wert());
        } else if (b->Haben == konto_) {
            habenZug_.Addieren(std::fabs(betrag_));
            JahreswertSetzen(Jahresspalte::HABENZUG, habenZug_.Wert());
        }
    };
    KlasseDurchlaufen(aufwand ? Buchungsarten::Aufwand : Buchungsarten::Ertrag, true, [&](const DirGlied* b) {
        const double f = MwstFaktor(b->Datum, b->Mwstart);
        if ((b->Soll == konto_ && aufwand) || (b->Haben == konto_ && !aufwand))
            betrag_ = Netto(b->Rappenrundung, b->Betrag, f);
        else if ((b->Haben == konto_ && aufwand) || (b->Soll == konto_ && !aufwand))
            betrag_ = -Netto(b->Rappenrundung, b->Betrag, f);
        else
            return true;
        // The missing factor is known only after Netto has run, and must be tested before buchen
        // so that the amount enters neither the lines nor the sums.
        if (FaktorFehlt()) return ok = false;
        buchen(b);
        return true;
    });
    if (!ok) return false;
    // Neutral bookings count with their full amount, without a VAT factor. A credit of 50 on an
    // expense account enters as -50.
    KlasseDurchlaufen(Buchungsarten::Neutral, true, [&](const DirGlied* b) {
        if (b->Soll != konto_ && b->Haben != konto_) return true;
        const bool negativ = (b->Soll == konto_ && !aufwand) || (b->Haben == konto_ && aufwand);
        betrag_ = negativ ? -b->Betrag : b->Betrag;
        buchen(b);
        return true;
    });
    // Lines still held back must go out before the total is printed beneath them.
    StapelLeeren();
    if (Aktiv()) {
        Zeile(Regel(P_ + D_));
        Zeile(Betragstext(P_ + D_, Gedruckt(summe.Wert())));
    }
    // The stored balance is debit-positive, unlike the printed total: an income account with a
    // total of 500 keeps -500.
    JahreswertSetzen(Jahresspalte::SALDO, aufwand ? summe.Wert() : -summe.Wert());
    if (EigeneDatei()) AusgabedateiSchliessen();
    return true;
}

void KontoblaetterInitialisieren() {
    // Replaces the settings, the journal index and the entry storage together, so references into
    // the old index must not be used afterwards.
    Kontoblaetter = tKontoblaetter{};
}

bool KontoSchreiben(bool Umrechnen, const tGegenstand* Blattgegenstand) {
    const std::int32_t konto = Positionen.AktuellesKonto;
    const std::uint8_t b = KontoBuchstabe(konto);
    LogdateiSchreiben("KontoSchreiben " + std::string(1, b ? static_cast<char>(b) : ' ') + Zeitraumtext());
    bool ergebnis = true;
    if (KontoindexGueltig(konto) && konto <= Konten.Kontenanzahl) {
        // The sheet formatted ahead by the account loop's workers, when there is one.
        if (!Blattgegenstand && VorlaufUebernehmen(konto, Umrechnen, ergebnis)) return ergebnis;
        // The sheet state (entry lists, day indexes) lives on the heap only for this call.
        auto blatt = std::make_unique<tKontoblatt>(konto, Umrechnen, Blattgegenstand);
        ergebnis = blatt->Schreiben();
        if (Konverter.KonverterTabellenliste && AusgabeAktiv()) ZeileSchreiben(".TA");
        KontoInMengeAufnehmen(konto, Menge::KontenMitKontoblatt);
    }
    // After a failed sheet AbbruchMelden is not called, because && stops at the first false.
    return ergebnis && !AbbruchMelden();
}

void KontoblattFormatieren(std::int32_t konto, const tBlattvorgaben& vorgaben, tBlattpuffer& puffer,
                           tBlattergebnis& ergebnis, std::vector<tKontoblatteintrag>& speicher) {
    ergebnis = tBlattergebnis{};
    auto blatt = std::make_unique<tKontoblatt>(konto, vorgaben, puffer, ergebnis, speicher);
    ergebnis.Ok = blatt->Schreiben();
    // Hands on the last piece, which is usually too short to have been passed on by itself.
    puffer.Leeren();
}

void BlattzeilenFormatieren(std::int32_t konto, const tBlattvorgaben& vorgaben, std::size_t belegbreite,
                            const std::vector<tBlattzeile>& zeilen, tBlattpuffer& puffer) {
    tBlattvorgaben v = vorgaben;
    // Without clearing the callback in this copy, the lines could be handed on again instead of
    // being set into the buffer.
    v.Zeilenabgabe = nullptr;
    v.Eintragsbedarf = nullptr;
    tBlattergebnis ergebnis;  // setting lines leaves nothing for the run
    std::vector<tKontoblatteintrag> speicher;
    auto blatt = std::make_unique<tKontoblatt>(konto, v, puffer, ergebnis, speicher);
    blatt->ZeilenSetzen(zeilen, belegbreite);
    puffer.Leeren();
}

bool KontoblattergebnisAnwenden(std::int32_t konto, const tBlattergebnis& ergebnis) {
    // The order must match the places in Gesetzt and Werte: 0 debit turnover, 1 credit turnover, 2
    // balance. Values the sheet did not set stay as they are.
    constexpr std::array<std::size_t, 3> spalten{Jahresspalte::SOLLZUG, Jahresspalte::HABENZUG, Jahresspalte::SALDO};
    for (std::size_t i = 0; i < spalten.size(); ++i)
        if (ergebnis.Gesetzt[i]) Jahreswert(spalten[i], konto) = ergebnis.Werte[i];
    // The steps are replayed in order, so the last one decides when a set occurs twice.
    for (const auto& schritt : ergebnis.Mengenschritte) {
        if (schritt.Einfuegen)
            LongsetEinfuegen(Mengenlongset(schritt.Menge), konto);
        else
            LongsetEntfernen(Mengenlongset(schritt.Menge), konto);
    }
    for (std::size_t i = 0; i < ergebnis.AnzahlMwst.size(); ++i) Zeitraeume.AnzahlMwst[i] += ergebnis.AnzahlMwst[i];
    for (const auto& [art, text] : ergebnis.Meldungen) {
        switch (art) {
            case tBlattergebnis::tMeldung::Log: LogZeileSchreiben(text); break;
            case tBlattergebnis::tMeldung::Fehler: Fehlerzeile(text); break;
            case tBlattergebnis::tMeldung::MwstFaktor: MwstFaktorFehltMelden(); break;
        }
    }
    // A sheet that computed no net amount leaves the flag of an earlier sheet standing, as it
    // would have when written directly.
    if (ergebnis.NettoGerechnet) MwstHilfen.MwstFaktorFehlt = ergebnis.FaktorFehlt;
    KontoInMengeAufnehmen(konto, Menge::KontenMitKontoblatt);
    return ergebnis.Ok && !AbbruchMelden();
}

}  // namespace km
