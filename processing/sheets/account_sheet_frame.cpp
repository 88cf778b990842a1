// What frames a sheet's lines: its file, its heading, the opening balance and the
// closing with its balance, totals and the sets the balance puts the account in.
#include "processing/sheets/account_sheets_internal.h"


#include "base/files/converter_handover.h"
#include "base/text/cp1252_literal.h"
#include "base/text/label_abbreviation.h"

namespace km {

void tKontoblatt::Einrichten() {
    T_ = vorgaben_.TKonto;
    faktor_ = vorgaben_.Umrechnen ? Daten.EuroUmrechnung : 1.0;
    // A rate of zero counts as no conversion.
    if (faktor_ == 0.0) faktor_ = 1.0;
    if (T_) trenner_ = std::string(" \xB3 ");
    D_ = Daten.DMStellen;
    P_ = Daten.PlatzBuchungstexte;
    G_ = Daten.Gegenstandsstellen;
    const int t = Konverter.KonverterTabellenliste ? 1 : 0;
    // Extra width that carries a credit figure past the debit column. With D_ = 12 and no table
    // list BSB_ is 13, so an amount set in BSB_ + D_ = 25 places skips the debit figures and one
    // blank. In the T form trenner_ parts the halves instead.
    BSB_ = (T_ ? 0 : D_ + 1) + t;
    MSB_ = (T_ ? 0 : G_ + 1) + t;
    // -1 marks a day slot without entries; BuchungEinordnen walks back over such slots to find its
    // anchor.
    for (auto& i : tagesindex_) i.fill(-1);
    // the storage of the sheets before; a sheet written while this one is (none
    // does so now) would simply start with storage of its own
    eintraege_.swap(*speicher_);
    eintraege_.clear();
    // A batched line holds one booking and one side, without an item booking, so the T form and
    // item sheets write their lines directly.
    stapeln_ = puffer_ && !T_ && !gegenstand_ && vorgaben_.Zeilenabgabe && vorgaben_.Stapelzeilen > 0;
}

bool tKontoblatt::EigeneDateiOeffnen(const std::string& name) {
    if (!rewritedat(name)) return false;
    TextlisteSchreiben(Daten3.Kontenanfang[1], true);
    return true;
}

bool tKontoblatt::KontoblattOeffnen() {
    if (!EigeneDatei()) {
        if (Aktiv()) Zeile("");
    } else {
        const std::string kurz = KontoKurzzeichen(konto_);
        // A short code of one letter is doubled, so A gives AA.KTO; other accounts use their
        // number.
        const std::string name = (kurz.size() == 1 ? kurz + kurz : KontoNummer(konto_)) + ".KTO";
        if (!EigeneDateiOeffnen(name)) return false;
    }
    Textliste(Daten3.Kontenanfang[0]);
    return true;
}

void tKontoblatt::KontoblattKopf() {
    if (!Aktiv()) return;
    if (!puffer_) KonverterUeberschrift();
    Text(Aufwand() ? "Aufwandskonto" : Ertrag() ? "Ertragskonto" : "Bestandskonto");
    // Clamped before the narrowing: 300 would otherwise wrap to 44 instead of stopping at 255.
    const auto breite = static_cast<std::uint8_t>(std::clamp(vorgaben_.Kontotextbreite, 0, 255));
    Text(" " + KontoblattBezeichnung(konto_) + " " + BezeichnungAbkuerzen(KontoErklaerung(konto_), breite));
    Zeile(Aufwand() ? " (soll)" : Ertrag() ? " (haben)" : "");
    if (gegenstand_) {
        Zeile("Unterkonto Gegenstand " + gegenstand_->Name);
        std::string erklaerung;
        GegenstandErklaerungstextSuchen(erklaerung, konto_, gegenstand_->Name);
        if (!erklaerung.empty()) Zeile("Beschreibung: " + erklaerung);
    }
    if (Konverter.KonverterTabellenliste) Zeile(".TA NO");
}

void tKontoblatt::SpaltenkopfSchreiben() {
    if (!gegenstand_)
        Text(Leerfeld(P_ + D_ - 6));
    else
        Text(Leerfeld(P_ + G_ - 4) + "STK S" + Leerfeld(G_ - 4) + "STK H" + Leerfeld(D_ - 4));
    Zeile("SOLL" + Leerfeld(D_ - 3) + (vorgaben_.Zwischenstand ? "HABEN   ZWISCHENSTAND" : "HABEN"));
}

void tKontoblatt::TKontoLinieSchreiben() {
    // One place more than a half is wide, so that \xC2 stands in the column of the \xB3 in
    // trenner_: with P_ = 50 and D_ = 12 both fall on column 64. The lower bound keeps a negative
    // width from becoming a huge size_t.
    const auto n = static_cast<std::size_t>(std::max(P_ + D_ + 1, 0));
    Zeile(std::string(n, '\xC4') + '\xC2' + std::string(n, '\xC4'));
}

// A line of 94 characters: two words with their notes at fixed columns (1-based).
std::string tKontoblatt::Kopfzeile(std::initializer_list<std::pair<int, std::string_view>> teile) {
    std::string z;
    for (const auto& [spalte, wort] : teile) {
        // Filling to spalte - 1 makes the word start at spalte: SOLL at 6 takes columns 6 to 9,
        // then a note at 12 follows two blanks. The parts must be given from left to right.
        z = Aufgefuellt(z, spalte - 1);
        z += wort;
    }
    return z;
}

void tKontoblatt::TKopfBestandskonto() {
    Zeile(Kopfzeile({{26, "SOLL"}, {80, "HABEN"}}));
    TKontoLinieSchreiben();
}

void tKontoblatt::UstSpaltenkopf(bool erfolg) {
    // With erfolg, BuchungszeileSchreiben puts either side into one signed amount column, so
    // headings for debit and credit are left out.
    if (erfolg) {
        Zeile("");
    } else if (!T_) {
        SpaltenkopfSchreiben();
    } else {
        if (InMenge(konto_, Menge::VORSTEUERKONTO))
            Zeile(Kopfzeile({{6, "SOLL"}, {12, "(Vorsteuer)"}, {63, "HABEN"}, {69, "(Umbuchung auf Verr.konto)"}}));
        else
            Zeile(Kopfzeile(
                {{6, "SOLL"}, {12, "(Umbuchung auf Verr.konto)"}, {75, "HABEN"}, {81, "(Umsatzsteuer)"}}));
        TKontoLinieSchreiben();
    }
}

void tKontoblatt::AnfangsbestandSchreiben() {
    double ab = JahreswertLesen(Jahresspalte::AB);
    double q = 0.0;
    if (gegenstand_) {
        ab = gegenstand_->AnfangWert;
        q = gegenstand_->AnfangMenge;
        // A credit opening carries a negative quantity: -500 with -3 pieces gives mengeAb_ = 3.
        // Amounts within Nullgrenze of zero count as debit here and below.
        if (ab < -Nullgrenze)
            mengeAb_ = -q;
        else
            mengeZu_ = q;
    }
    // Added before the output test, since KontoblattAbschluss works out the balance from these
    // sums even when nothing is written.
    if (ab >= -Nullgrenze)
        sollSumme_.Addieren(ab);
    else
        habenSumme_.Addieren(-ab);
    if (!Aktiv()) return;
    const bool haben = ab < -Nullgrenze;
    if (haben) LeereSollSpalte();
    Text(Aufgefuellt("Anfangsbestand", P_));
    if (gegenstand_) {
        if (!haben)
            Text(Mengentext(G_, std::fabs(q)) + " " + Leerfeld(MSB_));
        else
            Text(Mengentext(MSB_ + G_, -q) + " ");
    }
    if (!haben) {
        Text(Betragstext(D_, Gedruckt(std::fabs(ab))));
        if (T_) Text(trenner_);
        Zeilenende();
    } else {
        Zeile(Betragstext(BSB_ + D_, Gedruckt(-ab)));
    }
}

void tKontoblatt::KontoblattAbschluss(bool dateiSchliessen) {
    // Debit less credit: 1200 against 1500 gives -300, a credit balance. The year value and the
    // sets are updated for silent sheets too.
    const double bal = sollSumme_.Wert() - habenSumme_.Wert();
    const double mb = mengeAb_ - mengeZu_;
    const bool uv = InMenge(konto_, Menge::UMLAUFVERBINDKONTEN);
    if (bal < -Nullgrenze) {
        JahreswertSetzen(Jahresspalte::SALDO, bal);
        // A credit balance makes the account a liability, unless it is fixed in IMMERUMLAUFKONTEN.
        if (uv && !InMenge(konto_, Menge::IMMERUMLAUFKONTEN)) {
            MengeAendern(Menge::VERBINDKONTEN, true);
            MengeAendern(Menge::UMLAUFKONTEN, false);
        }
        if (InMenge(konto_, Menge::BESTANDSKONTEN)) MengeAendern(Menge::PASSIVAKONTEN, true);
    } else if (bal > Nullgrenze) {
        JahreswertSetzen(Jahresspalte::SALDO, bal);
        // A debit balance leaves an account already in VERBINDKONTEN where it is.
        if (uv && !MengeEnthaelt(Menge::VERBINDKONTEN)) {
            MengeAendern(Menge::UMLAUFKONTEN, true);
            MengeAendern(Menge::VERBINDKONTEN, false);
        }
        if (InMenge(konto_, Menge::BESTANDSKONTEN) && !InMenge(konto_, Menge::EIGENKAPITALKONTEN))
            MengeAendern(Menge::AKTIVAKONTEN, true);
    } else {
        // Stored without its sign, so a rounding remainder below zero doesn't read as a credit
        // balance.
        JahreswertSetzen(Jahresspalte::SALDO, std::fabs(bal));
        // A balanced account keeps the set it has; one in neither set is placed by its default,
        // UMLAUFKONTEN if no other set claims it.
        if (uv && !MengeEnthaelt(Menge::VERBINDKONTEN) && !MengeEnthaelt(Menge::UMLAUFKONTEN)) {
            if (InMenge(konto_, Menge::IMMERVERBINDKONTEN) || InMenge(konto_, Menge::SOLLTEPASSIVKONTEN))
                MengeAendern(Menge::VERBINDKONTEN, true);
            else
                MengeAendern(Menge::UMLAUFKONTEN, true);
        }
    }

    if (Aktiv()) {
        const bool soll = bal >= -Nullgrenze;
        const bool null = std::fabs(bal) <= Nullgrenze;
        std::string marke;
        // Output tax normally closes with a credit balance and input tax with a debit one; the
        // opposite sign is worded as a correction, and zero as the normal case.
        if (InMenge(konto_, Menge::UMSATZSTEUERKONTO)) {
            if (!soll || null) {
                marke = "zu verrechnende Umsatzsteuer";
            } else {
                LeereSollSpalte();
                marke = "Korrektur (negativ) zu verrechnende Umsatzsteuer";
            }
        } else if (InMenge(konto_, Menge::VORSTEUERKONTO)) {
            if (soll || null) {
                LeereSollSpalte();
                marke = "zu verrechnende Vorsteuer";
            } else {
                marke = "Korrektur (negativ) zu verrechnende Vorsteuer";
            }
        } else if (!soll) {
            marke = uv ? "Endbestand Verbindlichkeit" : "Endbestand";
        } else {
            marke = (uv && bal > Nullgrenze) ? std::string("Endbestand Umlaufvermögen"_cp) : "Endbestand";
            LeereSollSpalte();
        }
        Text(Aufgefuellt(marke, P_));
        if (gegenstand_) {
            if (!soll)
                Text(Mengentext(G_, std::fabs(mb)) + " " + Leerfeld(MSB_));
            else
                Text(Mengentext(MSB_ + G_, -mb) + " ");
        }
        // The balance is written on the weaker side: a credit balance of -300 appears as 300 in
        // debit.
        if (!soll) {
            Text(Betragstext(D_, Gedruckt(-bal)));
            if (T_) Text(trenner_);
            Zeilenende();
        } else {
            Zeile(Betragstext(BSB_ + D_, Gedruckt(std::fabs(bal))));
        }

        // With the balance line both sides add up to the larger sum, 1500 for 1200 against 1500,
        // so one figure serves both totals.
        const double s = std::max(sollSumme_.Wert(), habenSumme_.Wert());
        const double mq = std::max(mengeAb_, mengeZu_);
        if (!T_) {
            Text(Leerfeld(P_));
            if (gegenstand_) Text(Regel(G_) + " " + Regel(G_) + " ");
            Zeile(Regel(D_) + " " + Regel(D_));
            Text(Leerfeld(P_));
            if (gegenstand_) Text(Mengentext(G_, mq) + " " + Mengentext(G_, mq) + " ");
            Zeile(Betragstext(D_, Gedruckt(s)) + Betragstext(BSB_, Gedruckt(s)));
        } else {
            Zeile(Regel(P_ + D_) + trenner_ + Regel(P_ + D_));
            Zeile(Betragstext(P_ + D_, Gedruckt(s)) + trenner_ + Betragstext(P_ + BSB_ + D_, Gedruckt(s)));
        }
    }
    // Passing false keeps the account's own file open for further output; a shared output file is
    // not closed here.
    if (dateiSchliessen && EigeneDatei()) AusgabedateiSchliessen();
}

// Clears the stored turnovers only, not sollZug_ and habenZug_. ZeileAbschliessen overwrites a
// side's value with its running sum at each line, so a side without bookings keeps the zero.
void tKontoblatt::ZuegeNullen() {
    JahreswertSetzen(Jahresspalte::SOLLZUG, 0.0);
    JahreswertSetzen(Jahresspalte::HABENZUG, 0.0);
}

}  // namespace km
