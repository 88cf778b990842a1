/*
 * Turns a booking line into the dialog's fields and the edited fields back into one line of text
 * in fixed columns. Laden fills the fields, the change handlers keep accounts, VAT and shown
 * amounts in step, and Uebertragen checks them and writes Buchungszeile. Sollkonto and Habenkonto
 * are the pair the rest hangs on: the booking kind is derived from them, the kind picks the
 * account sets for the two lists, and WertAktualisieren shows what follows. In expert mode the
 * pair is not chosen directly; LeseProfiKonten works it out from a balance account, a contra
 * account and the sign of the amount.
 */
#include "bookeditor/record/booking_record.h"
#include "bookeditor/record/record_transfer.h"

#include <cmath>
#include <cstdio>

#include "accounts/bookings/account_pairs.h"
#include "accounts/bookings/vat_helpers.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/year/periods.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "base/text/amounts.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/text/label_abbreviation.h"
#include "dialogs/core_access.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"

namespace km {

namespace {

// Each call in this code stands inside a KerndatenLesen block, as do the calls of KontoFinden. A
// new membership test belongs in such a block too, with its result carried out in a local variable
// that has a default.
bool In(std::int32_t konto, int menge) { return KontoInMenge(konto, menge); }

std::string Formatiert(double x) { return BetragFormatieren(0, 2, x); }

// The date text as the date field's check leaves it: separators become '.', TTMM is
// completed with the year; true and the code for a valid date.
bool DatumstextPruefen(std::string& t, tDatumscode& datum, std::int32_t jahr) {
    // The separators are unified first because the test for a bare four-character date looks for
    // '.' alone: "05-03" must already be "05.03" there.
    for (char& c : t)
        if (c == '/' || c == '-' || c == ',') c = '.';
    // Four characters without a point are day and month, and the year comes from the booking year:
    // "0503" in 2024 becomes "05.03.24". The double modulo keeps the two digits in 0..99 even for
    // a negative year. The text is rewritten in the caller's field, also when the date then proves
    // invalid.
    if (t.size() == 4 && t.find('.') == std::string::npos) {
        const std::int32_t jj = ((jahr % 100) + 100) % 100;
        t = t.substr(0, 2) + '.' + t.substr(2, 2) + '.' + static_cast<char>('0' + jj / 10) +
            static_cast<char>('0' + jj % 10);
    }
    if (!t.empty() && DatumBewerten(t).Gueltig()) {
        datum = TTMMJJZuDatum(t);
        return true;
    }
    // A failed check leaves code 0, never the code of the date typed before, so Datumscode alone
    // tells whether the field holds a valid date.
    datum = 0;
    return false;
}

// The VAT rate of a factor: one decimal, a trailing ",0" dropped, a decimal comma.
std::string Satztext(double faktor) {
    char puffer[32];
    // A factor of 1.19 gives "19.0" and ends as "19"; 1.077 gives "7.7" and ends as "7,7". The
    // ".0" is cut before the point turns into a comma, since the comparison looks for the point.
    std::snprintf(puffer, sizeof puffer, "%.1f", (faktor - 1.0) * 100.0);
    std::string s = puffer;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

std::string Kurz(std::int32_t konto) { return KontoKurzzeichen(konto); }

// Digits only: an empty text, a sign or a blank fails. ComboBoxChange uses it to tell the
// beginning of an account number from a name being typed.
bool IstGanzzahl(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// Two steps: the text is first read as a plain amount, and only if that fails does it go to
// BetragAuswerten. The result lands in the shared BetragsfeldWert and BetragsfeldFehler, so the
// next call overwrites it. On failure BetragsfeldWert keeps its former value; look at
// BetragsfeldFehler before using it.
void BetragsfeldAuswerten(std::string_view text) {
    std::string t(text);
    tBetrag wert = 0.0;
    if (BetragLesen(t, wert, false) == Betragfehler::Keiner) {
        BetragsfeldWert = wert;
        BetragsfeldFehler = false;
        return;
    }
    const tBetragsauswertung a = BetragAuswerten(text, false);
    BetragsfeldFehler = !a.Ok;
    if (a.Ok) BetragsfeldWert = a.Wert;
}

// The column counts from 1. With eight characters in the line and column 11, two blanks are added
// and the text starts at the eleventh place. If the line already reaches the column, or the gap
// would exceed 100, three blanks are used instead, so two parts of a line never run together,
// though later ones may then stand off their columns.
void SpalteAnhaengen(std::string& zeile, std::string_view text, std::int32_t spalte) {
    std::int32_t blanks;
    if (zeile.empty()) {
        blanks = spalte - 1;
        if (blanks < 0) blanks = 0;
    } else {
        blanks = spalte - static_cast<std::int32_t>(zeile.size()) - 1;
        if (blanks < 1 || blanks > 100) blanks = 3;
    }
    zeile.append(static_cast<std::size_t>(blanks), ' ');
    zeile.append(text);
}

// The index returned fits Texte as well as Konten, because the two vectors are always extended
// together; -1 means the account is not offered. Entries must be added to both or the shown text
// names the wrong account.
std::int32_t tKontoliste::Eintrag(std::int32_t konto) const {
    for (std::size_t i = 0; i < Konten.size(); ++i)
        if (Konten[i] == konto) return static_cast<std::int32_t>(i);
    return -1;
}

// ---------------------------------------------------------------- loading

void tBuchungssatzDialog::Laden(const std::string& beleg, const std::string& datum, const std::string& text, std::int32_t soll,
                   std::int32_t haben, const std::string& kennbuchstaben, const std::string& betrag,
                   const tSpalten& spalten) {
    // Aehnlicher must still hold the value of the last close when ZeileVorhanden is worked out
    // below: a similar booking comes with a text but counts as a new line. Only after that are the
    // three button flags cleared. BetragsartGewaehlt is reset as well, so that the letters of the
    // loaded line decide between gross and net.
    SollRichtungAnzeige.clear();
    HabenRichtungAnzeige.clear();
    GegenkontoAnzeige.clear();
    TabBearbeitung = false;
    SetzeAfaModus(false);
    ZeileVorhanden = !text.empty() && !Aehnlicher;
    BetragsartGewaehlt = false;
    ZeileUebernehmen = Naechster = Aehnlicher = false;
    GegenkontoFeld.clear();
    Kontengruppe = "Konten Soll:Haben";
    Spalten = spalten;
    // An empty voucher number leaves the field as it is, which keeps the number
    // BuchungssatzDialogOnClose has moved on for the next booking.
    if (!beleg.empty()) BelegnummerFeld = beleg;
    DatumFeld = datum;
    DatumstextPruefen(DatumFeld, Datumscode, Buchungsjahr);
    std::string b = betrag;
    if (!b.empty() && b.back() == ' ') b.pop_back();
    BetragFeld = b;
    // The letters are raised to capitals here because MwstSetzen looks for capitals only, while
    // Uebertragen writes them small.
    Kennbuchstaben = InGrossbuchstabenMitUmlauten(kennbuchstaben);
    Sollkonto = soll;
    Habenkonto = haben;
    std::string rest = text;
    // The full text goes in for now, still with its designator, since RadiobuttonsAktualisieren
    // reads BuchungstextFeld to recognise a correction. The kind has to be known before the lists
    // are loaded further down, as SollMenge and HabenMenge choose by it.
    BuchungstextFeld = rest;
    RadiobuttonsAktualisieren();
    SetzeAfaModus(AfaModusBedingung(soll, haben));

    // The item designator: "[debit:credit] " or "[item] " for the list-account sides.
    const auto auf = rest.find('[');
    const auto zu = auf == std::string::npos ? std::string::npos : rest.find(']', auf);
    if (zu != std::string::npos) {
        // From "[2 Stuhl:Tisch] Kauf" the designator is "2 Stuhl:Tisch" and the rest becomes
        // "Kauf". With a colon the parts go to debit and credit; without one the whole designator
        // goes to each side whose account is a list account, so both sides get it when both are.
        const std::string bez = rest.substr(auf + 1, zu - auf - 1);
        rest.erase(auf, zu - auf + 1);
        if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
        if (!rest.empty() && rest.back() == ' ') rest.pop_back();
        std::string sollteil, habenteil;
        const auto dp = bez.find(':');
        if (dp != std::string::npos) {
            sollteil = bez.substr(0, dp);
            habenteil = bez.substr(dp + 1, 199);
        } else {
            KerndatenLesen([&] {
                if (In(soll, Menge::LISTENKONTEN)) sollteil = bez;
                if (In(haben, Menge::LISTENKONTEN)) habenteil = bez;
            });
        }
        Laedt = true;
        // Splits one side into quantity and item. The depreciation note is taken off first, so it
        // does not end up in the item name; type 'L' with 5 years shows as "L5". Then "2 Stuhl"
        // gives quantity 2 and item "Stuhl". Without a leading number the quantity is 1, except on
        // the debit side in depreciation mode, where the field is left alone because Uebertragen
        // accepts it empty there.
        const auto seite = [&](std::string teil, std::string& menge, std::string& gegenstand, bool sollseite) {
            if (teil.empty()) return;
            std::string info;
            AfaInfoAbtrennen(teil, info);
            char typ = 0;
            std::uint8_t jahre = 0;
            if (!info.empty() && AfaInfoAuswerten(info, typ, jahre)) {
                SetzeAfaModus(true);
                AfaZeitraumFeld = std::string(1, typ) + std::to_string(jahre);
            }
            const auto blank = teil.find(' ');
            if (!teil.empty() && teil[0] >= '0' && teil[0] <= '9' && blank != std::string::npos) {
                menge = teil.substr(0, blank);
                gegenstand = teil.substr(blank + 1);
            } else {
                gegenstand = teil;
                if (!sollseite || !Afamodus) menge = "1";
            }
        };
        seite(sollteil, MengeSollFeld, GegenstandSollWahl, true);
        seite(habenteil, MengeHabenFeld, GegenstandHabenWahl, false);
        Laedt = false;
    }
    BuchungstextFeld = rest;

    // The lists are loaded with behalten set, so an account outside the kind's set or past the
    // list limit is added to its list and not lost. Accounts, kind and letters must all be in
    // place by now, for this call also sets the VAT.
    ComboboxenLaden(true, true, true, "");
    MwstSetzen(true);
    // True for booking years after 1998 plus the setting: with a setting of 3, from 2002 on. It is
    // set before WertAktualisieren, which picks the other currency by it, and Uebertragen converts
    // whenever the box no longer matches the year.
    InEuroKaestchen = Zeitraeume.Buchungsjahr > 1998 + dngemeinsam.NeueNotebookdaten.EuroUmstellung;
    // Also without a valid date: the amounts shown are this line's, not the last one's
    // (a new booking showed the figures of the booking edited before).
    WertAktualisieren();
    TitelzeileAktualisieren();
    // The mode of the last close is restored. It is switched on before the fields are loaded
    // because SollMenge offers balance accounts in the debit list only while Profimodus is set.
    // LeseProfiKonten comes last, since it composes the pair from the fields filled before it.
    if (ProfimodusMerken) {
        BestandskontoKaestchen = true;
        ProfiAktivieren(true);
        ProfifelderLaden();
        if (LetztesBestandskonto != 0) ComboboxLaden(LetztesBestandskonto);
        LeseProfiKonten();
    }
}

// The order of the tests is the rank: a voucher number beginning with ".." or "*" marks the
// booking as deactivated even if it is a correction, and a correction outranks the distinction
// between new and existing.
void tBuchungssatzDialog::TitelzeileAktualisieren() {
    if (BelegnummerFeld.starts_with("..") || BelegnummerFeld.starts_with("*"))
        Titel = "Buchungssatz DEAKTIVIERT";
    else if (Buchungsfall == Buchungsfaelle::Korrektur)
        Titel = "Buchungssatz KORREKTURBUCHUNG";
    else if (ZeileVorhanden)
        Titel = "Bestehenden Buchungssatz ändern"_cp;
    else
        Titel = "Neuer Buchungssatz";
}

// ---------------------------------------------------------------- composing

void tBuchungssatzDialog::Uebertragen(bool& ok) {
    // A failed check does not end the method: the later checks still run, so several messages can
    // appear in one go. The line is composed only if none failed. Problems in this first part are
    // reported through FehlerZeigen, the gaps found after composing are collected in fehlend_ for
    // the closing question.
    ok = true;
    fehlend_.clear();
    const auto fehler = [&](const std::string& m) {
        if (FehlerZeigen) FehlerZeigen(m);
        ok = false;
    };
    if (!TabBearbeitung && !DatumstextPruefen(DatumFeld, Datumscode, Buchungsjahr)) fehler("Fehlerhaftes Datum!");
    bool sollListe = false, habenListe = false;
    KerndatenLesen([&] {
        sollListe = In(Sollkonto, Menge::LISTENKONTEN);
        habenListe = In(Habenkonto, Menge::LISTENKONTEN);
    });
    if (sollListe || habenListe) {
        // Without GegAusfuehrlich one item stands for both sides, so the filled side is copied to
        // the empty one before the check below looks for gaps. A single entry on either side is
        // then enough for a pair of two list accounts.
        if (!Daten.GegAusfuehrlich) {
            if (GegenstandSollWahl.empty()) {
                GegenstandSollWahl = GegenstandHabenWahl;
                MengeSollFeld = MengeHabenFeld;
            } else if (GegenstandHabenWahl.empty()) {
                GegenstandHabenWahl = GegenstandSollWahl;
                MengeHabenFeld = MengeSollFeld;
            }
        }
    }
    // A list account needs an item and a quantity. Only the debit quantity may stay empty, and
    // only in depreciation mode.
    if ((sollListe && (GegenstandSollWahl.empty() || (MengeSollFeld.empty() && !Afamodus))) ||
        (habenListe && (GegenstandHabenWahl.empty() || MengeHabenFeld.empty())))
        fehler(std::string("Gegenstandsbezeichner ist nicht vollständig ausgefüllt!"_cp));
    bool sonderSoll = false;
    KerndatenLesen([&] { sonderSoll = In(Sollkonto, Menge::SONDERKONTEN); });
    if (BelegnummerFeld.empty() && Daten2.BelegnummerVerpflichtend && !sonderSoll)
        fehler("Bei Fibu-Buchungen ist eine Belegnummer verpflichtend!");

    if (ok) {
        if (SpaltenFehlen) {
            // Default columns when no layout was given, each built on the one before. With a
            // voucher number, 40 places for the text and 10 for the amount they are 1, 6, 16, 59
            // and 75. The fourth is the column of the colon between the accounts, the fifth the
            // one of the amount's last character.
            Spalten[0] = 1;
            Spalten[1] = BelegnummerFeld.empty() ? 1 : 6;
            Spalten[2] = static_cast<std::uint8_t>(Spalten[1] + 10);
            Spalten[3] = static_cast<std::uint8_t>(Spalten[2] + Daten.PlatzBuchungstexte + 3);
            Spalten[4] = static_cast<std::uint8_t>(Spalten[3] + Daten.DMStellen + 6);
        }
        // Expert mode stays on: the pair is the one it last composed.
        if (Profimodus) BestandskontoKaestchen = false;
        std::string zeile;
        if (!BelegnummerFeld.empty()) SpalteAnhaengen(zeile, BelegnummerFeld, Spalten[0]);
        SpalteAnhaengen(zeile, DatumFeld, Spalten[1]);

        std::string d;
        // A quantity of 1 is left out, since Laden puts the 1 back when it finds no number: 2 and
        // "Stuhl" give "2 Stuhl", 1 and "Stuhl" just "Stuhl".
        const auto mitMenge = [](const std::string& menge, const std::string& gegenstand) {
            return (menge.empty() || menge == "1") ? gegenstand : menge + " " + gegenstand;
        };
        if (sollListe) {
            d = mitMenge(MengeSollFeld, GegenstandSollWahl);
            if (Afamodus && !AfaZeitraumFeld.empty()) {
                // The 'L' is dropped from the period when writing, so "L5" stands in the line as
                // "@5"; another type letter stays.
                std::string z = AfaZeitraumFeld;
                const auto l = z.find('L');
                if (l != std::string::npos) z.erase(l, 1);
                d += " @" + z;
            }
            if (habenListe) {
                // When both sides are list accounts with the same item, one designator is enough,
                // because Laden gives a designator without a colon to both sides. Different items,
                // or GegAusfuehrlich, need the form with the colon. Depending on the setting,
                // names that differ only in case count as the same; the debit side's spelling is
                // then the one written.
                bool gleich = GegenstandSollWahl == GegenstandHabenWahl;
                if (!gleich && Daten.GegIgnoriereGrossKlein)
                    gleich = InGrossbuchstabenMitUmlauten(GegenstandSollWahl) == InGrossbuchstabenMitUmlauten(GegenstandHabenWahl);
                if (Daten.GegAusfuehrlich || !gleich)
                    d += ":" + (MengeHabenFeld == "1" ? GegenstandHabenWahl : MengeHabenFeld + " " + GegenstandHabenWahl);
            }
        } else if (habenListe) {
            d = mitMenge(MengeHabenFeld, GegenstandHabenWahl);
        }
        if (!d.empty()) d = "[" + d + "] ";
        SpalteAnhaengen(zeile, d + BuchungstextFeld, Spalten[2]);

        // The letters are built anew and state only what differs from the pair's default; a
        // booking at the default rate carries no VAT letter. Changing what StandardMwst returns
        // for a pair therefore changes how its lines without a letter are read.
        Kennbuchstaben.clear();
        const tU standard = StandardMwst();
        if (Mwstart == tU::Voll && standard != tU::Voll)
            Kennbuchstaben += 'v';
        else if (Mwstart == tU::Halb && standard != tU::Halb)
            Kennbuchstaben += 'h';
        else if (Mwstart == tU::Null && standard != tU::Null)
            Kennbuchstaben += 'o';
        else if (Mwstart == tU::Sonderm && standard != tU::Sonderm)
            Kennbuchstaben += 's';
        bool netto = false;
        KerndatenLesen([&] { netto = StandardNettoKonto(Sollkonto, Habenkonto); });
        // The comparison uses StandardNettoKonto alone, not the wider StandardNetto. A pair that
        // only the latter treats as net gets an explicit 'n', so the net amount is stated in the
        // line itself.
        if (BruttoOption && netto)
            Kennbuchstaben += 'b';
        else if (!BruttoOption && !netto)
            Kennbuchstaben += 'n';
        if (RappenRundungKaestchen) Kennbuchstaben += 'r';

        std::string paar = Kurz(Sollkonto) + ":" + Kurz(Habenkonto);
        const std::int32_t dp = static_cast<std::int32_t>(paar.find(':')) + 1;
        if (!Kennbuchstaben.empty()) paar += " " + Kennbuchstaben;
        // Shifts the pair so that its colon falls on the fourth column, whatever the length of the
        // debit account. For "12:34" the colon is the third character; with column 59 the text
        // starts at 57 and the colon stands at 59. A start below 20 is replaced by one derived
        // from the text width.
        std::int32_t spalte = Spalten[3] - dp + 1;
        if (spalte < 20) spalte = Daten.PlatzBuchungstexte + 12;
        SpalteAnhaengen(zeile, paar, spalte);

        // The line carries no sign: the direction is in the order of the accounts, and Betragswert
        // is already the absolute value from WertAktualisieren. A field holding nothing but "-" is
        // empty after this and is reported below as a missing amount.
        if (!BetragFeld.empty() && BetragFeld.front() == '-') BetragFeld.erase(0, 1);
        std::string betrag = Formatiert(Betragswert);
        const std::int32_t umstellung = 1998 + dngemeinsam.NeueNotebookdaten.EuroUmstellung;
        if (Zeitraeume.Buchungsjahr > umstellung && !InEuroKaestchen) {
            BetragsfeldAuswerten(betrag);
            betrag = Formatiert(BetragsfeldWert / Daten.EuroUmrechnung);
        } else if (Zeitraeume.Buchungsjahr <= umstellung && InEuroKaestchen) {
            betrag = Formatiert(BetragsfeldWert * Daten.EuroUmrechnung);
        }
        // Aligned to the right: with 75 as the last column, an amount of six characters starts at
        // 70 and ends at 75.
        SpalteAnhaengen(zeile, betrag, Spalten[4] - static_cast<std::int32_t>(betrag.size()) + 1);
        Buchungszeile = zeile;
        // What is missing is named: a typed account that was not taken looks like one.
        const auto fehlt = [&](bool fehlend, std::string_view feld) {
            if (!fehlend) return;
            fehlend_.emplace_back(feld);
            ok = false;
        };
        fehlend_.clear();
        fehlt(DatumFeld.empty(), "Datum");
        // An item designator counts as booking text, so a booking with an item may leave the text
        // field empty.
        fehlt(BuchungstextFeld.empty() && d.empty(), "Buchungstext");
        if (Profimodus) {
            // In expert mode the user sees a balance account and a contra account, so those are
            // the names reported. The contra account is named only once a balance account is
            // chosen; without one the pair says nothing about it.
            fehlt(SollkontoWahl.GewaehltesKonto() == 0, "Bestandskonto");
            fehlt(SollkontoWahl.GewaehltesKonto() != 0 && (Sollkonto == 0 || Habenkonto == 0), "Gegenkonto");
        } else {
            fehlt(Sollkonto == 0, "Sollkonto");
            fehlt(Habenkonto == 0, "Habenkonto");
        }
        fehlt(BetragFeld.empty(), "Betrag");
        // Depends on the exact wording WertAktualisieren puts into BetragAnzeige for an unreadable
        // amount. Change that text in both places or the bad amount goes through here unnoticed.
        fehlt(!BetragFeld.empty() && BetragAnzeige == "Betrag nicht OK", "gültiger Betrag"_cp);
    }
    if (ok) {
        if (FensterSchliessen) FensterSchliessen();
        return;
    }
    // Two gaps read " (es fehlen: Datum, Betrag)", a single one uses "es fehlt". After an error
    // that was already shown the list is empty and the question comes without the bracket.
    std::string welche;
    for (const std::string& feld : fehlend_) welche += (welche.empty() ? "" : ", ") + feld;
    if (!welche.empty()) welche = std::string(fehlend_.size() == 1 ? " (es fehlt: " : " (es fehlen: ") + welche + ")";
    const bool zurueck =
        Nachfragen && Nachfragen(std::string("Buchungsdialog war nicht vollständig ausgefüllt"_cp) + welche +
                                 std::string(", die Daten werden nicht übertragen. Möchten Sie zum Buchungsdialog "
                                             "zurückkehren?"_cp));
    if (zurueck) return;
    // The user gives the booking up, or Nachfragen is not set: the flags are cleared before the
    // window closes, so nothing is left that asks for a transfer or a following booking.
    ZeileUebernehmen = Naechster = Aehnlicher = false;
    if (FensterSchliessen) FensterSchliessen();
}

// The three flags say what is to happen after the close, and they are set before Uebertragen
// because that call may close the window itself. BuchungssatzDialogOnClose reads Naechster and
// Aehnlicher, and the next Laden reads Aehnlicher once more.
void tBuchungssatzDialog::UebertragenKnopfOnClick() {
    ZeileUebernehmen = true;
    Naechster = Aehnlicher = false;
    bool ok = false;
    Uebertragen(ok);
}

// While TabBearbeitung is set the button merely closes the window, without checking or composing a
// line.
void tBuchungssatzDialog::NaechsterKnopfOnClick() {
    if (TabBearbeitung) {
        if (FensterSchliessen) FensterSchliessen();
        return;
    }
    ZeileUebernehmen = false;
    Naechster = true;
    Aehnlicher = false;
    bool ok = false;
    Uebertragen(ok);
}

// A similar booking is also a next one, so both flags are set. Aehnlicher in addition keeps
// quantities and items through the close.
void tBuchungssatzDialog::AehnlicherKnopfOnClick() {
    ZeileUebernehmen = false;
    Naechster = Aehnlicher = true;
    bool ok = false;
    Uebertragen(ok);
}

void tBuchungssatzDialog::VerwerfenKnopfOnClick() {
    ZeileUebernehmen = Naechster = Aehnlicher = false;
    if (FensterSchliessen) FensterSchliessen();
}

// Prepares the fields for the booking that may follow. Items and quantities survive only for a
// similar booking; the voucher number moves on for a next or similar one and is cleared otherwise.
// Uebergeben runs after that, so BelegnummerFeld already holds the new number then, while
// Buchungszeile still has the number the line was composed with.
void tBuchungssatzDialog::BuchungssatzDialogOnClose() {
    if (TabBearbeitung) return;
    VorschlagsListeSichtbar = false;
    ProfimodusMerken = Profimodus;
    if (Profimodus) BestandskontoKaestchen = false;
    if (!Aehnlicher) {
        MengeSollFeld.clear();
        MengeHabenFeld.clear();
        GegenstandSollWahl.clear();
        GegenstandHabenWahl.clear();
    }
    if (!Naechster && !Aehnlicher)
        BelegnummerFeld.clear();
    else
        BelegnummerFeld = NaechsteBelegnummer(BelegnummerFeld);
    if (Uebergeben) Uebergeben();
    ErsteAnzeige = true;
}

// ---------------------------------------------------------------- kind and lists

bool tBuchungssatzDialog::BuchungstextKorr() const {
    std::int32_t position = 0;
    return KorrekturbuchungErkennen(BuchungstextFeld, position);
}

// Derives the kind from text and accounts, in order of rank. A correction text wins over the
// accounts. A pair with an account still missing counts as Aufwand, which gives an empty dialog
// usable lists. A pair that fits none of the combinations stays Korrektur, whose lists offer the
// whole set KONTEN.
void tBuchungssatzDialog::RadiobuttonsAktualisieren() {
    const std::int32_t s = Sollkonto, h = Habenkonto;
    std::uint8_t fall = Buchungsfaelle::Korrektur;
    KerndatenLesen([&] {
        if (BuchungstextKorr())
            fall = Buchungsfaelle::Korrektur;
        else if ((In(s, Menge::AUFWANDSKONTEN) && In(h, Menge::BESTANDSKONTEN)) || s == 0 || h == 0)
            fall = Buchungsfaelle::Aufwand;
        else if (In(s, Menge::BESTANDSKONTEN) && In(h, Menge::ERTRAGSKONTEN))
            fall = Buchungsfaelle::Ertrag;
        else if (In(s, Menge::BESTANDSKONTEN) && In(h, Menge::BESTANDSKONTEN))
            fall = Buchungsfaelle::Neutral;
        else if (In(s, Menge::SONDERKONTEN) && In(h, Menge::SONDERKONTEN))
            fall = Buchungsfaelle::Sonder;
    });
    Buchungsfall = fall;
}

// Expert mode comes before the kind because the debit list then serves as the list of balance
// accounts, whichever side the account ends up on. HabenMenge needs no such case, as the credit
// list is not in use there.
int tBuchungssatzDialog::SollMenge() const {
    if (Profimodus) return Menge::BESTANDSKONTEN;
    switch (Buchungsfall) {
    case Buchungsfaelle::Aufwand: return Menge::AUFWANDSKONTEN;
    case Buchungsfaelle::Ertrag:
    case Buchungsfaelle::Neutral: return Menge::BESTANDSKONTEN;
    case Buchungsfaelle::Sonder: return Menge::SONDERKONTEN;
    default: return Menge::KONTEN;
    }
}

int tBuchungssatzDialog::HabenMenge() const {
    switch (Buchungsfall) {
    case Buchungsfaelle::Aufwand:
    case Buchungsfaelle::Neutral: return Menge::BESTANDSKONTEN;
    case Buchungsfaelle::Ertrag: return Menge::ERTRAGSKONTEN;
    case Buchungsfaelle::Sonder: return Menge::SONDERKONTEN;
    default: return Menge::KONTEN;
    }
}

// The same choice as SollMenge and HabenMenge, given as the set's name and without the expert
// case. A change to the sets of a kind has to be made in all three.
std::string tBuchungssatzDialog::KontenwahlMuster(bool soll) const {
    switch (Buchungsfall) {
    case Buchungsfaelle::Aufwand: return soll ? "AUFWANDSKONTEN" : "BESTANDSKONTEN";
    case Buchungsfaelle::Ertrag: return soll ? "BESTANDSKONTEN" : "ERTRAGSKONTEN";
    case Buchungsfaelle::Neutral: return "BESTANDSKONTEN";
    case Buchungsfaelle::Sonder: return "SONDERKONTEN";
    default: return "KONTEN";
    }
}

std::int32_t tBuchungssatzDialog::Gegenkonto() const {
    std::int32_t g = 0;
    KerndatenLesen([&] { g = KontoFinden(GegenkontoFeld); });
    return g;
}

void tBuchungssatzDialog::BuchungsfallWaehlen(std::uint8_t fall) {
    // The kind chosen already: its lists and accounts stay.
    if (TabBearbeitung || fall == Buchungsfall) return;
    // The prefix in the text has to follow the chosen kind, because RadiobuttonsAktualisieren
    // derives the kind from the text again: a "Korr. " left standing would turn the booking back
    // into a correction at the next change of accounts.
    if (fall == Buchungsfaelle::Korrektur) {
        if (!BuchungstextKorr()) BuchungstextFeld = "Korr. " + BuchungstextFeld;
    } else if (BuchungstextFeld.starts_with("Korr. ")) {
        BuchungstextFeld.erase(0, 6);
    }
    if (fall == Buchungsfaelle::Sonder) {
        bool leer = true;
        KerndatenLesen([&] { leer = LongsetIstLeer(Konten.Kontenmengen[Menge::SONDERKONTEN]); });
        if (leer) {
            if (FehlerZeigen)
                FehlerZeigen(std::string("Es sind keine Sonderkonten im Kontenplan definiert. Sonderkonten werden "
                                         "für die Kostenrechnung verwendet."_cp));
            return;
        }
    }
    const std::uint8_t alt = Buchungsfall;
    using namespace Buchungsfaelle;
    // Only lists whose account set changes are loaded again. Going from Neutral to Aufwand, the
    // credit side offers balance accounts before and after, so its account stays and just the
    // debit list is refilled. A chosen account missing from a refilled list is dropped, since
    // ComboboxenLaden is called without behalten.
    bool soll = true, haben = true;
    switch (fall) {
    case Aufwand: haben = alt != Neutral; break;
    case Ertrag: soll = alt != Neutral; break;
    case Neutral:
        soll = alt != Ertrag;
        haben = alt != Aufwand;
        break;
    case Sonder: soll = haben = alt != Sonder; break;
    default: break;
    }
    Buchungsfall = fall;
    ComboboxenLaden(false, soll, haben, "");
}

// Walks the accounts in the configured order and keeps those that pass the filters. The
// restriction to posted accounts applies only if some account has postings; otherwise the list
// would be empty. A limit of 0 means none. If the current account was filtered out, the selection
// is -1 and the caller decides what becomes of it.
void tBuchungssatzDialog::Listenfuellen(tKontoliste& liste, int menge, std::int32_t aktuell, const std::string& praefix) {
    liste.Leeren();
    const auto& nb = dngemeinsam.NeueNotebookdaten;
    const std::int32_t grenze = nb.Buchungsdialog_AnzahlKonten;
    KerndatenLesen([&] {
        const bool nurBebucht =
            nb.Buchungsdialog_NurBebuchteKonten && !LongsetIstLeer(Konten.Kontenmengen[Menge::BEBUCHTEKONTEN]);
        for (std::int32_t p = 1; p <= Konten.Kontenanzahl; ++p) {
            const std::int32_t k = KontoInSortierfolge(p, nb.Buchungsdialog_SortiereAnzbuch);
            if (k <= 0) continue;
            if (nurBebucht && !In(k, Menge::BEBUCHTEKONTEN)) continue;
            if (!praefix.empty() && !KontoNummer(k).starts_with(praefix)) continue;
            if (!In(k, menge)) continue;
            if (grenze > 0 && static_cast<std::int32_t>(liste.Konten.size()) > grenze) break;
            liste.Texte.push_back(BezeichnungAbkuerzen(KontoAuswahltext(k), nb.BuchungsdialogKTextlen));
            liste.Konten.push_back(k);
        }
    });
    liste.Auswahl = liste.Eintrag(aktuell);
}

// Works in two ways. With a prefix only the pop-up list is filled, for the field in
// VorschlagsListeZiel or else the debit field, and the other arguments have no effect. Without one
// the requested lists are rebuilt. ListenGuard_ is set meanwhile so that ComboBoxTippen ignores
// the text changes made here.
void tBuchungssatzDialog::ComboboxenLaden(bool behalten, bool sollListe, bool habenListe, const std::string& praefix) {
    ListenGuard_ = true;
    if (!praefix.empty()) {
        tKontoliste* ziel = VorschlagsListeZiel ? VorschlagsListeZiel : &SollkontoWahl;
        const bool soll = ziel == &SollkontoWahl;
        Listenfuellen(VorschlagsListe, soll ? SollMenge() : HabenMenge(), 0, praefix);
        ListenGuard_ = false;
        return;
    }
    if (sollListe) {
        Listenfuellen(SollkontoWahl, SollMenge(), Sollkonto, "");
        if (SollkontoWahl.Auswahl < 0) {
            // An account the new list lacks is either added to it (behalten) or given up by
            // setting it to 0. The shown text is taken from the selection afterwards, so it is
            // empty when no account is left.
            if (behalten)
                SollkontoWaehlen(Sollkonto);
            else
                Sollkonto = 0;
        }
        SollkontoWahl.Text = SollkontoWahl.Auswahl >= 0 ? SollkontoWahl.Texte[static_cast<std::size_t>(SollkontoWahl.Auswahl)] : "";
    }
    if (habenListe) {
        Listenfuellen(HabenkontoWahl, HabenMenge(), Habenkonto, "");
        if (HabenkontoWahl.Auswahl < 0) {
            if (behalten)
                HabenkontoWaehlen(Habenkonto);
            else
                Habenkonto = 0;
        }
        HabenkontoWahl.Text = HabenkontoWahl.Auswahl >= 0 ? HabenkontoWahl.Texte[static_cast<std::size_t>(HabenkontoWahl.Auswahl)] : "";
    }
    ListenGeaendert = true;
    ListenGuard_ = false;
    // VAT and title are brought up to date only when both lists were loaded; after loading a
    // single list that remains with the caller.
    if (sollListe && habenListe) {
        MwstSetzen(behalten);
        TitelzeileAktualisieren();
    }
}

namespace {
// Selects an account and adds it when the list lacks it, past the limit and the set filter of
// Listenfuellen. Account 0 changes nothing, so the former selection remains.
void Auswaehlen(tKontoliste& liste, std::int32_t konto) {
    if (konto <= 0) return;
    std::int32_t e = liste.Eintrag(konto);
    if (e < 0) {
        liste.Texte.push_back(KontoAuswahltext(konto));
        liste.Konten.push_back(konto);
        e = static_cast<std::int32_t>(liste.Konten.size()) - 1;
    }
    liste.Auswahl = e;
    liste.Text = liste.Texte[static_cast<std::size_t>(e)];
}
}  // namespace

void tBuchungssatzDialog::SollkontoWaehlen(std::int32_t konto) {
    Auswaehlen(SollkontoWahl, konto);
    ListenGeaendert = true;
}

void tBuchungssatzDialog::HabenkontoWaehlen(std::int32_t konto) {
    Auswaehlen(HabenkontoWahl, konto);
    ListenGeaendert = true;
}

std::int32_t tBuchungssatzDialog::KontoAusText(const tKontoliste& liste, std::string text) const {
    if (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) return 0;
    // The text of one of the list's entries (the list put it there) names its account.
    for (std::size_t i = 0; i < liste.Texte.size(); ++i)
        if (liste.Texte[i] == text) return liste.Konten[i];
    std::int32_t konto = 0;
    KerndatenLesen([&] {
        // A single digit with VorrangNummer is the start of a number, not an account: "4" gives 0
        // here, and ComboBoxChange then offers the accounts whose numbers begin with 4.
        const bool ziffer = text.size() == 1 && text[0] >= '0' && text[0] <= '9';
        konto = ziffer && Konten.VorrangNummer ? 0 : KontoFinden(text);
    });
    return konto;
}

// Takes a pair as a whole once both fields name an account. The other side counts by its
// selection, or by its text if nothing is selected. False leaves everything as it was, and
// ComboBoxTippen goes on to ComboBoxChange for the one field.
bool tBuchungssatzDialog::ComboBoxAutoANE(tKontoliste& liste, tKontoliste& andere) {
    // In expert mode the credit list is hidden: the pair comes from the expert fields.
    if (Profimodus) return false;
    std::int32_t eigenes = KontoAusText(liste, liste.Text);
    const std::int32_t anderes = andere.Auswahl >= 0 ? andere.GewaehltesKonto() : KontoAusText(andere, andere.Text);
    if (eigenes == 0 || anderes == 0) return false;
    if (liste.Auswahl >= 0) eigenes = liste.GewaehltesKonto();
    const bool soll = &liste == &SollkontoWahl;
    Sollkonto = soll ? eigenes : anderes;
    Habenkonto = soll ? anderes : eigenes;
    // The pop-up of the prefix typed before would stay open over the form, offering
    // accounts for a field that holds one now.
    VorschlagsListeSichtbar = false;
    // The kind is derived from the new pair before the lists are loaded, because it decides which
    // accounts they hold. The accounts are selected afterwards, which also sets the text of both
    // fields.
    PositionsModus = false;
    RadiobuttonsAktualisieren();
    ComboboxenLaden(true, true, true, "");
    SollkontoWaehlen(Sollkonto);
    HabenkontoWaehlen(Habenkonto);
    // A new pair, as chosen: its VAT and amount kind, and the amounts shown for them.
    // The letters the line was loaded with belong to the pair it had.
    MwstSetzen(false);
    return true;
}

void tBuchungssatzDialog::ComboBoxChange(tKontoliste& liste) {
    if (TabBearbeitung) return;
    std::string t = liste.Text;
    const bool blank = !t.empty() && t.back() == ' ';
    if (blank) t.pop_back();
    const std::int32_t konto = KontoAusText(liste, t);
    if (konto == 0) {
        // Digits that name no account yet open the pop-up with the numbers beginning with them; it
        // stays hidden if there are none. Other text just waits for more characters.
        if (IstGanzzahl(t)) {
            PositionsModus = false;
            VorschlagsListeZiel = &liste;
            ComboboxenLaden(false, false, false, t);
            VorschlagsListeSichtbar = !VorschlagsListe.Konten.empty();
        }
        return;
    }
    VorschlagsListeSichtbar = false;
    PositionsModus = false;
    std::int32_t passend = 0;
    // A text that names an account may still be the start of a longer number. If the list offers
    // 12 and 1200, "12" fits two and nothing is taken yet. It is taken after a trailing blank, as
    // a single character, when just one offered number fits, or when it is an entry's full text.
    for (std::size_t i = 0; i < liste.Konten.size(); ++i)
        if (KontoNummer(liste.Konten[i]).starts_with(t)) ++passend;
    const std::int32_t eintrag = liste.Eintrag(konto);
    const bool eintragstext = eintrag >= 0 && liste.Texte[static_cast<std::size_t>(eintrag)] == t;
    if (!blank && t.size() != 1 && passend != 1 && !eintragstext) return;
    // The account is taken as if chosen from the list; one the list does not offer is
    // added, as the account chooser adds it.
    ListenGuard_ = true;
    Auswaehlen(liste, konto);
    ListenGuard_ = false;
    ComboBoxWaehlen(liste, liste.Auswahl);
}

void tBuchungssatzDialog::ComboBoxTippen(tKontoliste& liste) {
    if (ListenGuard_ || TabBearbeitung) return;
    // The list shows the entry the characters typed so far chose, with the cursor at its
    // end: what is typed there continues those characters, not the entry's name.
    if (Getippt_.Liste == &liste && liste.Auswahl >= 0) {
        const std::string& gezeigt = liste.Texte[static_cast<std::size_t>(liste.Auswahl)];
        // Suppose "12" was typed and the field now shows "12 Kasse". A further "0" makes the text
        // "12 Kasse0", which is turned back into "120" and looked up again.
        if (liste.Text.size() > gezeigt.size() && liste.Text.starts_with(gezeigt))
            liste.Text = Getippt_.Text + liste.Text.substr(gezeigt.size());
    }
    Getippt_ = {};
    const std::string getippt = liste.Text;
    // The side's account and selection are dropped before the text is read. If the text names no
    // account, the side stays at 0 and the pair cannot silently keep the account chosen earlier.
    if (&liste == &SollkontoWahl)
        Sollkonto = 0;
    else
        Habenkonto = 0;
    liste.Auswahl = -1;
    if (!ComboBoxAutoANE(liste, &liste == &SollkontoWahl ? HabenkontoWahl : SollkontoWahl)) ComboBoxChange(liste);
    // The typed characters are remembered only if the field's text was replaced by an entry;
    // otherwise the field itself still holds them.
    if (liste.Auswahl >= 0 && liste.Text != getippt) Getippt_ = {&liste, getippt};
    // In expert mode the debit list holds the balance account: the pair follows it.
    if (Profimodus && &liste == &SollkontoWahl && liste.Auswahl < 0) LeseProfiKonten();
    // A text that names no account leaves no pair: the VAT shown is no longer the old
    // pair's, whose rate the labels kept and whose option stayed checked but greyed.
    if (!Profimodus && liste.Auswahl < 0) MwstSetzen(false);
    // The pair, the title and the amounts shown follow the accounts, also an account
    // the text no longer names.
    TitelzeileAktualisieren();
    WertAktualisieren();
}

void tBuchungssatzDialog::VorschlagsListeWaehlen(std::int32_t eintrag) {
    if (PositionsModus) {
        // A position name: it goes in after its marker, without the marker itself.
        if (eintrag < 0 || eintrag >= static_cast<std::int32_t>(VorschlagsListe.Texte.size())) return;
        // The name's first character is the marker already standing in the text, so only the
        // remainder is inserted behind it: with PositionsStelle 3 and a name of five characters,
        // the last four go in at index 4. PositionEinfuegen_ is set during the change handler to
        // mark the change as coming from here.
        const std::string& name = VorschlagsListe.Texte[static_cast<std::size_t>(eintrag)];
        if (PositionsStelle < BuchungstextFeld.size() && name.size() > 1) {
            PositionEinfuegen_ = true;
            BuchungstextFeld.insert(PositionsStelle + 1, name.substr(1));
            BuchungstextFeldChange();
            PositionEinfuegen_ = false;
        }
        VorschlagsListeSichtbar = false;
        PositionsModus = false;
        return;
    }
    if (eintrag < 0 || eintrag >= static_cast<std::int32_t>(VorschlagsListe.Konten.size()) || !VorschlagsListeZiel) return;
    VorschlagsListeSichtbar = false;
    // The number is put into the field and handled as if typed, so a choice from the pop-up
    // follows the same rules as the keyboard.
    VorschlagsListeZiel->Text = KontoNummer(VorschlagsListe.Konten[static_cast<std::size_t>(eintrag)]);
    ComboBoxTippen(*VorschlagsListeZiel);
}

void tBuchungssatzDialog::ComboBoxWaehlen(tKontoliste& liste, std::int32_t eintrag) {
    if (TabBearbeitung || eintrag < 0 || eintrag >= static_cast<std::int32_t>(liste.Konten.size())) return;
    liste.Auswahl = eintrag;
    liste.Text = liste.Texte[static_cast<std::size_t>(eintrag)];
    const std::int32_t konto = liste.GewaehltesKonto();
    if (Profimodus && &liste == &SollkontoWahl) {
        // The sign is set so that LeseProfiKonten puts the account on the intended side: credit if
        // it is the credit account already, debit otherwise. An account not expected in credit but
        // standing there gets a minus; reading "-50" back then yields credit again. With an empty
        // amount no sign can be set.
        const bool neuHaben = Habenkonto == konto;
        Minuszeichen(neuHaben != (ErwarteteKontoseite(konto) == 'H'));
        LeseProfiKonten();
    } else if (&liste == &SollkontoWahl) {
        Sollkonto = konto;
    } else {
        Habenkonto = konto;
    }
    MwstSetzen(false);
    WertAktualisieren();
}

// ---------------------------------------------------------------- VAT and amounts

tU tBuchungssatzDialog::StandardMwst() const {
    // A kind other than the three taxed ones comes back as Null, so callers compare against four
    // values only. The message of StandardMwstArt is not passed on.
    tU art = tU::Null;
    KerndatenLesen([&] {
        std::string meldung;
        art = StandardMwstArt(Sollkonto, Habenkonto, meldung, false);
    });
    if (art != tU::Voll && art != tU::Halb && art != tU::Sonderm) art = tU::Null;
    return art;
}

// The pair's own default can always be chosen, even where MwstArtBuchbar would refuse it;
// otherwise the preset choice could itself be greyed out.
bool tBuchungssatzDialog::MwstWaehlbar(tU art) const {
    if (art == StandardMwst()) return true;
    bool waehlbar = true;
    KerndatenLesen([&] { waehlbar = MwstArtBuchbar(Sollkonto, Habenkonto, art, BuchungstextFeld); });
    return waehlbar;
}

bool tBuchungssatzDialog::StandardNetto() const {
    bool n = false;
    KerndatenLesen([&] {
        n = StandardNettoKonto(Sollkonto, Habenkonto);
        // Without MwstAbsolut there is a second case for net: one side is both a VAT account and a
        // list account, and the other is no VAT account.
        if (!n && !Daten.MwstAbsolut) {
            const auto m = [](std::int32_t k) { return In(k, Menge::MWSTKONTEN); };
            const auto l = [](std::int32_t k) { return In(k, Menge::LISTENKONTEN); };
            n = (m(Habenkonto) && l(Habenkonto) && !m(Sollkonto)) || (m(Sollkonto) && l(Sollkonto) && !m(Habenkonto));
        }
    });
    return n;
}

void tBuchungssatzDialog::MwstSetzen(bool behalten) {
    const std::string& k = Kennbuchstaben;
    const auto hat = [&](char c) { return k.find(c) != std::string::npos; };
    // Either the line's letters decide, or the pair's default does. The first is for showing an
    // existing line, the second for a newly chosen pair, to which the old letters no longer
    // belong. If several VAT letters are present, the first in the order V, H, O, S counts. The
    // rounding box is only set from the letters and otherwise stays as it is.
    if (behalten) {
        if (hat('V'))
            Mwstart = tU::Voll;
        else if (hat('H'))
            Mwstart = tU::Halb;
        else if (hat('O'))
            Mwstart = tU::Null;
        else if (hat('S'))
            Mwstart = tU::Sonderm;
        else
            Mwstart = StandardMwst();
        // A line without 'b' or 'n' is read by the pair's default, as the reader of
        // booking lines reads it, so that it transfers back unchanged. The user's own
        // choice in this dialog goes before the letters the line was loaded with.
        if (!BetragsartGewaehlt) {
            if (hat('B'))
                BruttoOption = true;
            else if (hat('N'))
                BruttoOption = false;
            else
                BruttoOption = !StandardNetto();
        }
        RappenRundungKaestchen = hat('R') || Daten.Rappenrundung;
    } else {
        Mwstart = StandardMwst();
        // The amount typed is what the cashier took: a gross (or net) amount the user
        // said it is stays so when another account is chosen. Switched back to the
        // pair's default without a word, a gross amount was booked as net.
        if (!BetragsartGewaehlt) BruttoOption = !StandardNetto();
    }
}

// BetragsartGewaehlt makes the choice outlast a change of accounts: MwstSetzen leaves BruttoOption
// alone from here until the next Laden.
void tBuchungssatzDialog::BetragsartWaehlen(bool brutto) {
    BruttoOption = brutto;
    BetragsartGewaehlt = true;
    WertAktualisieren();
}

void tBuchungssatzDialog::WertAktualisieren() {
    if (TabBearbeitung) return;
    constexpr tFarbe blau = 0x00FF0000, rot = 0x000000FF;
    BetragGueltig = true;
    if (BetragFeld.empty()) {
        // The captions name what the amount will be and what shows beside it: a new
        // booking with "Bruttobetrag" chosen read "Nettobetrag" over the amount field.
        if (Mwstart == tU::Null) {
            BetragBeschriftung = "Betrag";
            BetragAnzeige.clear();
            MwstAnzeige.clear();
        } else {
            BetragBeschriftung = BruttoOption ? "Bruttobetrag" : "Nettobetrag";
            BetragAnzeige = BruttoOption ? "Nettobetrag" : "Bruttobetrag";
            MwstAnzeige = "Mwst";
        }
        BetragAnzeigeFarbe = blau;
        WaehrungAnzeige = "andere Währung"_cp;
    } else {
        BetragsfeldAuswerten(BetragFeld);
        // The value is kept without its sign, which in expert mode gives the direction and not a
        // negative amount. Uebertragen writes this value, so WertAktualisieren must have run after
        // the last change of the field.
        Betragswert = std::fabs(BetragsfeldWert);
        // The field's colour says what the transfer will find: a whole amount such as
        // 119 is one, as the figures shown beside it are.
        BetragGueltig = !BetragsfeldFehler;
        if (BetragsfeldFehler) {
            BetragAnzeige = "Betrag nicht OK";
            BetragAnzeigeFarbe = rot;
            MwstAnzeige.clear();
            WaehrungAnzeige.clear();
        } else {
            const double v = Betragswert;
            // The transfer amount is always the gross one: the typed value by default, replaced
            // below by the computed gross for a net booking with VAT.
            UeberweisungsBetrag = Formatiert(v);
            if (Mwstart == tU::Null) {
                BetragBeschriftung = "Betrag";
                BetragAnzeige.clear();
                MwstAnzeige.clear();
            } else {
                double f = 1.0;
                KerndatenLesen([&] { f = MwstFaktor(Datumscode, Mwstart); });
                BetragAnzeigeFarbe = blau;
                if (BruttoOption) {
                    // With a gross amount of 119 and a factor of 1.19 the net is 100 and the VAT
                    // shown is the difference, 19. Taking the difference keeps net and VAT adding
                    // up to the amount typed, also when RappenRundungKaestchen has changed the
                    // net.
                    const double netto = NettoAusBrutto(RappenRundungKaestchen, v, f);
                    BetragBeschriftung = "Bruttobetrag";
                    BetragAnzeige = "Netto " + Formatiert(netto);
                    MwstAnzeige = "zzgl. " + Satztext(f) + "% Mwst " + Formatiert(v - netto);
                } else {
                    const double brutto = BruttoAusNetto(RappenRundungKaestchen, v, f);
                    BetragBeschriftung = "Nettobetrag";
                    BetragAnzeige = "Brutto " + Formatiert(brutto);
                    MwstAnzeige = "inkl. " + Satztext(f) + "% Mwst " + Formatiert(brutto - v);
                    UeberweisungsBetrag = Formatiert(brutto);
                }
            }
            // Mark and schilling ended with 2001: a later booking has no DM/öS amount to
            // show. The Swiss franc goes on, at the firm's rate.
            const bool altwaehrung = Daten.Hochkomma || Buchungsjahr <= 2001;
            if (!InEuroKaestchen)
                WaehrungAnzeige = Formatiert(v / Daten.EuroUmrechnung) + " EUR";
            else if (altwaehrung)
                WaehrungAnzeige = Formatiert(v * Daten.EuroUmrechnung) + (Daten.Hochkomma ? std::string(" ChF") : std::string(" DM/öS"_cp));
            else
                WaehrungAnzeige.clear();
            if (EnthaeltRechenzeichen(BetragFeld)) WaehrungAnzeige = "Ergebnis: " + Formatiert(v) + "  = " + WaehrungAnzeige;
        }
    }
    if (Profimodus)
        BetragFeldSchriftfarbe = BetragFeld.empty() ? 0 : (BetragFeld.front() == '-' ? 0x00000080 : 0x00006400);
    // These follow for every amount, also an empty or unreadable one, because they depend on the
    // accounts. A debit quantity of "0" switches depreciation mode off even where the pair allows
    // it. UeberweisungPruefen receives the whole dialog and so comes after the fields set above.
    GegSollAktivieren(Sollkonto);
    GegHabenAktivieren(Habenkonto);
    SetzeAfaModus(AfaModusBedingung(Sollkonto, Habenkonto) && MengeSollFeld != "0");
    UeberweisungKnopfAktiv = UeberweisungPruefen(*this);
    Kontengruppe = "Buchungssatz " + Kurz(Sollkonto) + ":" + Kurz(Habenkonto);
}

void tBuchungssatzDialog::BelegnummerFeldChange() {
    // A blank would end the voucher number in the booking line and leave the rest of it
    // in front of the date, where the line no longer reads as a booking.
    const std::string meldung = BelegnummerBereinigen(BelegnummerFeld);
    if (!meldung.empty() && FehlerZeigen) FehlerZeigen(meldung);
    TitelzeileAktualisieren();
}

void tBuchungssatzDialog::DatumFeldChange() {
    // The window writes a completed text back and colours the field by Datumscode.
    DatumstextPruefen(DatumFeld, Datumscode, Buchungsjahr);
    // The VAT rate shown is the one of the date's period.
    WertAktualisieren();
}

void tBuchungssatzDialog::BetragFeldChange() {
    WertAktualisieren();
    // The direction follows the sign as typed: read the expert fields again.
    if (Profimodus) {
        // A changed sign may swap debit and credit, so the amounts and item fields are updated a
        // second time for the new pair.
        LeseProfiKonten();
        WertAktualisieren();
    }
}

// Item entry is open only for list accounts. A debit raises an account expected to be active,
// hence "hineinbuchen", and reduces a passive one; GegHabenAktivieren has the two words the other
// way round.
void tBuchungssatzDialog::GegSollAktivieren(std::int32_t konto) {
    GegSollAktiv = false;
    SollRichtungAnzeige.clear();
    KerndatenLesen([&] {
        GegSollAktiv = In(konto, Menge::LISTENKONTEN);
        if (!GegSollAktiv) return;
        if (In(konto, Menge::SOLLTEAKTIVKONTEN))
            SollRichtungAnzeige = "hineinbuchen";
        else if (In(konto, Menge::SOLLTEPASSIVKONTEN))
            SollRichtungAnzeige = "herausbuchen";
    });
}

void tBuchungssatzDialog::GegHabenAktivieren(std::int32_t konto) {
    GegHabenAktiv = false;
    HabenRichtungAnzeige.clear();
    KerndatenLesen([&] {
        GegHabenAktiv = In(konto, Menge::LISTENKONTEN);
        if (!GegHabenAktiv) return;
        if (In(konto, Menge::SOLLTEPASSIVKONTEN))
            HabenRichtungAnzeige = "hineinbuchen";
        else if (In(konto, Menge::SOLLTEAKTIVKONTEN))
            HabenRichtungAnzeige = "herausbuchen";
    });
}

bool tBuchungssatzDialog::AfaModusBedingung(std::int32_t soll, std::int32_t haben) const {
    bool b = false;
    KerndatenLesen([&] { b = In(soll, Menge::AFALISTENKONTEN) && In(haben, Menge::BESTANDSKONTEN); });
    return b;
}

// ---------------------------------------------------------------- expert mode

void tBuchungssatzDialog::ProfiWechseln() {
    // Loading the expert fields may change the box and the contra field again. The guard stops
    // this method from entering itself and keeps GegenkontoFeldChange from reading fields that are
    // half filled.
    if (ProfiGuard_) return;
    ProfiGuard_ = true;
    ProfiAktivieren(BestandskontoKaestchen);
    if (BestandskontoKaestchen) {
        ProfifelderLaden();
    } else {
        ComboboxenLaden(true, true, true, "");
        // The debit list shows the account the line will carry.
        SollkontoWaehlen(Sollkonto);
        // Outside expert mode the order of the accounts alone gives the direction, so a minus left
        // from the expert fields is removed.
        Minuszeichen(false);
    }
    ProfiGuard_ = false;
}

void tBuchungssatzDialog::ProfiAktivieren(bool an) {
    Profimodus = an;
    if (ProfiAnzeigeSetzen) ProfiAnzeigeSetzen();
}

// The reverse of LeseProfiKonten: the pair is split into a balance account for the debit list and
// a contra account for its field, with the sign showing the side. Without a balance account on
// either side there is nothing to split, and the method ends with the lamp off and the fields as
// they are.
void tBuchungssatzDialog::ProfifelderLaden() {
    Lampe = tLampe::Keine;
    ComboboxenLaden(true, true, false, "");
    bool bestand = false;
    KerndatenLesen([&] { bestand = In(Sollkonto, Menge::BESTANDSKONTEN) || In(Habenkonto, Menge::BESTANDSKONTEN); });
    if (!bestand) return;
    std::int32_t b = 0, g = 0;
    const auto neutral = [&](bool tauschErlaubt) {
        b = Sollkonto;
        g = Habenkonto;
        // If either side could be the balance account, the debit account is taken when it was the
        // last one used, otherwise the credit account. This keeps the same account in the list
        // while the user enters a series of bookings.
        if (tauschErlaubt && Sollkonto != LetztesBestandskonto) {
            b = Habenkonto;
            g = Sollkonto;
        }
    };
    switch (Buchungsfall) {
    case Buchungsfaelle::Aufwand:
        Lampe = tLampe::Aufwand;
        b = Habenkonto;
        g = Sollkonto;
        break;
    case Buchungsfaelle::Ertrag:
        Lampe = tLampe::Ertrag;
        b = Sollkonto;
        g = Habenkonto;
        break;
    case Buchungsfaelle::Neutral:
    case Buchungsfaelle::Sonder:
        Lampe = Buchungsfall == Buchungsfaelle::Neutral ? tLampe::Neutral : tLampe::Sonder;
        neutral(true);
        break;
    default: {
        Lampe = tLampe::Korrektur;
        bool beide = false, habenErfolg = false;
        KerndatenLesen([&] {
            beide = In(Sollkonto, Menge::ERFOLGSKONTEN) && In(Habenkonto, Menge::ERFOLGSKONTEN);
            habenErfolg = In(Habenkonto, Menge::ERFOLGSKONTEN);
        });
        if (beide) {
            if (HinweisZeigen)
                HinweisZeigen(std::string("Erfolgskonto an Erfolgskonto lässt sich nicht über Bestandskto/Gegenkto eingeben."_cp));
            BestandskontoKaestchen = false;
            ProfiAktivieren(false);
            ComboboxenLaden(true, true, true, "");
            return;
        }
        // A profit-and-loss account in credit cannot serve as the balance account, so swapping is
        // barred and the debit side is taken.
        neutral(!habenErfolg);
        break;
    }
    }
    ComboboxLaden(b);
    // A minus means that the account stands opposite its expected side. An account expected in
    // credit that stands in debit gets one; the same account in credit does not.
    const bool habenSeite = b == Habenkonto;
    const char erwartet = ErwarteteKontoseite(b);
    Minuszeichen((habenSeite && erwartet != 'H') || (!habenSeite && erwartet == 'H'));
    GegenkontoLaden(g);
    KerndatenLesen([&] { TauschenKnopfAktiv = In(Sollkonto, Menge::BESTANDSKONTEN) && In(Habenkonto, Menge::BESTANDSKONTEN); });
}

// Selects the account only if the debit list would offer it by set and by the restriction to
// posted accounts, and only while the list is within its limit. Otherwise the present selection
// stays.
void tBuchungssatzDialog::ComboboxLaden(std::int32_t konto) {
    bool passt = false;
    const auto& nb = dngemeinsam.NeueNotebookdaten;
    KerndatenLesen([&] {
        const bool nurBebucht =
            nb.Buchungsdialog_NurBebuchteKonten && !LongsetIstLeer(Konten.Kontenmengen[Menge::BEBUCHTEKONTEN]);
        passt = In(konto, Menge::BESTANDSKONTEN) && (!nurBebucht || In(konto, Menge::BEBUCHTEKONTEN));
    });
    if (passt && (nb.Buchungsdialog_AnzahlKonten == 0 ||
                  static_cast<std::int32_t>(SollkontoWahl.Konten.size()) <= nb.Buchungsdialog_AnzahlKonten))
        SollkontoWaehlen(konto);
}

// The field must hold something KontoFinden can turn back into the account, as LeseProfiKonten
// reads it from there. The account's letter is preferred for its brevity, and the number then
// moves to the display beside the field.
void tBuchungssatzDialog::GegenkontoLaden(std::int32_t konto) {
    const std::uint8_t b = KontoBuchstabe(konto);
    if (b != 0) {
        GegenkontoFeld = std::string(1, static_cast<char>(b));
        GegenkontoAnzeige = KontoNummer(konto) + " " + KontoErklaerung(konto);
    } else {
        GegenkontoFeld = KontoNummer(konto);
        GegenkontoAnzeige = KontoErklaerung(konto);
    }
}

void tBuchungssatzDialog::LeseProfiKonten() {
    if (ProfiGuard_ && !Profimodus) return;
    if (TabBearbeitung || !Profimodus) return;
    const std::int32_t b = SollkontoWahl.GewaehltesKonto();
    if (b != 0) LetztesBestandskonto = b;
    if (!GegenkontoFeld.empty() && GegenkontoFeld.back() == ' ') GegenkontoFeld.pop_back();
    std::int32_t g = 0;
    KerndatenLesen([&] { g = KontoFinden(GegenkontoFeld); });
    GegenkontoAnzeige = g == 0 ? "" : (KontoNummer(g).empty() ? KontoErklaerung(g) : KontoNummer(g) + " " + KontoErklaerung(g));
    const bool negativ = !BetragFeld.empty() && BetragFeld.front() == '-';
    const bool leer = BetragFeld.empty();
    // True puts the balance account in credit. For an account not expected in credit, 50 gives
    // debit and -50 gives credit; for one expected in credit it is the other way round.
    const bool flip = (ErwarteteKontoseite(b) == 'H') != negativ;
    KerndatenLesen([&] {
        const bool bB = In(b, Menge::BESTANDSKONTEN);
        // An empty field has no sign to go by, so the lamp follows the contra account alone. For
        // an expense account the pair is then set to contra account in debit and balance account
        // in credit, the usual order of an expense.
        if (In(g, Menge::AUFWANDSKONTEN) && bB && (flip || leer))
            Lampe = tLampe::Aufwand;
        else if (In(g, Menge::ERTRAGSKONTEN) && bB && (!flip || leer))
            Lampe = tLampe::Ertrag;
        else if (bB && In(g, Menge::BESTANDSKONTEN))
            Lampe = tLampe::Neutral;
        else if (In(b, Menge::SONDERKONTEN) && In(g, Menge::SONDERKONTEN))
            Lampe = tLampe::Sonder;
        else if (b != 0 && g != 0)
            Lampe = tLampe::Korrektur;
        else
            Lampe = tLampe::Keine;
        TauschenKnopfAktiv = bB && In(g, Menge::BESTANDSKONTEN);
    });
    if (flip || (leer && Lampe == tLampe::Aufwand)) {
        Sollkonto = g;
        Habenkonto = b;
    } else {
        Sollkonto = b;
        Habenkonto = g;
    }
    Kontengruppe = "Buchungssatz " + Kurz(Sollkonto) + ":" + Kurz(Habenkonto);
}

void tBuchungssatzDialog::GegenkontoFeldChange() {
    if (TabBearbeitung || ProfiGuard_) return;
    LeseProfiKonten();
    WertAktualisieren();
}

void tBuchungssatzDialog::Minuszeichen(bool negativ) {
    // An empty field stays empty: a lone "-" would read as an amount that is not OK.
    if (BetragFeld.empty()) return;
    if (negativ && BetragFeld.front() != '-')
        BetragFeld.insert(0, 1, '-');
    else if (!negativ && BetragFeld.front() == '-')
        BetragFeld.erase(0, 1);
}

void tBuchungssatzDialog::Tauschen() {
    // Exchanges the roles of the two accounts in the expert fields. The guard keeps a change of
    // the contra field from composing a pair while only one of the two is exchanged; the pair is
    // read once at the end.
    if (TabBearbeitung || !Profimodus) return;
    std::int32_t g = 0;
    KerndatenLesen([&] { g = KontoFinden(GegenkontoFeld); });
    const std::int32_t alt = SollkontoWahl.GewaehltesKonto();
    ProfiGuard_ = true;
    if (g != 0)
        SollkontoWaehlen(g);
    else
        SollkontoWahl.Auswahl = -1;
    if (alt != 0) GegenkontoLaden(alt);
    // Habenkonto still holds the old pair here. The sign is chosen so that the new balance account
    // stays on the side it had, so with an amount entered the swap changes the view and not the
    // booking: 12:34 remains 12:34.
    Minuszeichen((Habenkonto == g) != (ErwarteteKontoseite(g) == 'H'));
    ProfiGuard_ = false;
    LeseProfiKonten();
    WertAktualisieren();
}

}  // namespace km
