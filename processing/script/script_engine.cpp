/*
 * Runs the script lines in one pass, which either checks definitions or writes output.
 * SkripteAusfuehren resets the settings, hands each line to SkriptzeileAusfuehren and closes the
 * files; a line that returns false ends the walk but not the clean-up. Conditional text is settled
 * first, then a *** command goes to the first matching table entry, while other lines are written
 * literally, repeated per object or expanded once. State of the pass travels in tSkriptlauf, the
 * rest in shared globals. SkriptmaschineInitialisieren has to run beforehand because it installs
 * the line expansion.
 */
#include "processing/script/script_engine.h"

#include "accounts/bookings/booking_reader.h"
#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/items/opening_balances.h"
#include "accounts/positions/position_sums.h"
#include "accounts/year/date_patterns.h"
#include "accounts/year/periods.h"
#include "base/files/converter_handover.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/logic/conditions.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "processing/chart_hook.h"
#include "processing/export/ebilanz.h"
#include "processing/export/rozedar.h"
#include "processing/script/commands_output.h"
#include "processing/script/commands_programs.h"
#include "processing/script/commands_values.h"
#include "processing/script/script_lines.h"
#include "processing/script/script_messages.h"
#include "processing/sheets/account_sheets.h"
#include "processing/sheets/sheet_helpers.h"
#include "processing/templates/template_line.h"
#include "processing/values/depreciation.h"

namespace km {

namespace {

const std::string Q = "\"";

// Set by the definitions pass when its .IF/.END did not pair up; the output pass then
// notes the depth after every conditional command.
bool IfSpur = false;

// The order of the entries is part of the logic, because the search stops at the first match and
// most keys are tested as prefixes. A longer key has to stand before a shorter one that begins it:
// FORMULARENDE before FORMULAR, NURPOS before NUR, KONTOTEXT before KONTO, EINLESEN before EIN. A
// trailing blank in a key also separates commands, so "STARTE " does not take a STARTEK line. Keys
// are in capitals since they are compared with the capitalised line.
std::vector<tBefehlseintrag> TabelleBilden() {
    using T = tBefehlstest;
    return {
        {{"BUCHFILTER "}, T::Bei4, BefehlBuchfilter},
        {{"BUCHTYP "}, T::Bei4, BefehlBuchtyp},
        {{std::string("POSSTÜCKZAHL "_cp)}, T::Ueberall, BefehlPosstueckzahl},
        {{"POSTYP "}, T::Bei4, BefehlPostyp},
        {{"POSLISTE "}, T::Bei4, BefehlPosliste},
        {{"POSSUMME "}, T::Bei4, BefehlPossumme},
        {{"GEGFILTER "}, T::MitParameter, BefehlGegfilter},
        {{"GEGSORT "}, T::Bei4, BefehlGegsort},
        {{"ABB "}, T::Bei4, BefehlAbb},
        {{"ALLE "}, T::AlleOderSumme, BefehlAlleOderSumme},
        {{"RETURN"}, T::MitParameter, BefehlReturn},
        {{"ABSATZMARKER"}, T::MitParameter, BefehlAbsatzmarker},
        {{"MEHRFACHDEFINITION"}, T::MitParameter, BefehlMehrfachdefinition},
        {{std::string("KONTENMENGEN LÖSCHEN"_cp)}, T::Bei4, BefehlKontenmengenLoeschen},
        {{"SIND"}, T::MitParameter, BefehlSind},
        {{"UNTERGRUPPEN"}, T::Bei4, BefehlUntergruppen},
        {{"FORMULARENDE"}, T::Bei4, BefehlFormularende},
        {{"FORMULAR", "BUCHUNGSDIALOG"}, T::Bei4, BefehlDialog},
        {{"KTEXT "}, T::MitParameter, BefehlKtext},
        {{"KONTOTEXT "}, T::Bei4, BefehlKontotext},
        {{"KNUM "}, T::Bei4, BefehlKnum},
        {{"KPOSTEXT "}, T::Bei4, BefehlKpostext},
        {{"KBUTEXT "}, T::Bei4, BefehlKbutext},
        {{"POSEBENE "}, T::MitParameter, BefehlPosebene},
        {{"NURPOS "}, T::Bei4, BefehlNurpos},
        {{"SORTI"}, T::Bei4, BefehlSortiere},
        {{"NEUESSKRIPT"}, T::Ueberall,
         [](tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string&) {
             // Has to stay in front of NEU, whose prefix test would also accept ***NEUESSKRIPT and
             // then reset only the output settings.
             SkriptEinstellungenZuruecksetzen(lauf);
             return true;
         }},
        {{"NEU"}, T::MitParameter,
         [](tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string&) {
             // The smaller reset: account selection, sum mode and output filters go back, while
             // number format, column sums and formulas stay as the script has set them.
             AusgabeEinstellungenZuruecksetzen(lauf);
             return true;
         }},
        {{"SHOHNELEERZEICHEN"}, T::Bei4, BefehlShohneleerzeichen},
        {{"HTMLTABLE"}, T::Bei4, BefehlHtmltable},
        {{std::string("ZÄHLER "_cp)}, T::Bei4, BefehlZaehler},
        {{"NUR"}, T::Bei4, BefehlNur},
        {{"GEWINN", "VERLUST"}, T::MitParameter, BefehlGewinn},
        {{"ABRUNDEN"}, T::Ueberall, BefehlAbrunden},
        {{"GANZZAHL"}, T::Ueberall, BefehlGanzzahl},
        {{"NULLEN"}, T::MitParameter, BefehlNullen},
        {{"NULLZEILEN"}, T::Bei4, BefehlNullzeilen},
        {{"NULLBUCHUNGEN"}, T::Bei4, BefehlNullbuchungen},
        {{"LEERE KONTENMENGEN"}, T::Bei4, BefehlLeereKontenmengen},
        {{"CENTSEPARATOR"}, T::Ueberall, BefehlCentseparator},
        {{"TAUSENDERSEPARATOR"}, T::MitParameter, BefehlTausenderseparator},
        {{"FORMATIEREN"}, T::Ueberall, BefehlFormatieren},
        {{"ZEICHENSATZ"}, T::Bei4, BefehlZeichensatz},
        {{"ZEILENENDE"}, T::Bei4, BefehlZeilenende},
        {{"ZWISCHENSTAND"}, T::Bei4, BefehlZwischenstand},
        {{std::string("STÜCKPREIS"_cp)}, T::Bei4, BefehlStueckpreis},
        {{"VORRANG"}, T::Bei4, BefehlVorrang},
        {{"KONTO"}, T::Bei4, BefehlKonto},
        {{"WEITERE"}, T::Bei4, BefehlWeitere},
        {{"AFAKONTO"}, T::Bei4, BefehlAfakonto},
        {{"AFATYP"}, T::MitParameter, BefehlAfatyp},
        {{"KONTENSUMME"}, T::Bei4, BefehlKontensumme},
        {{"SEPARATOR"}, T::Bei4, BefehlSeparator},
        {{"XML"}, T::Bei4, BefehlXml},
        {{"KONVERTER"}, T::Bei4, BefehlKonverter},
        {{"TEXTAUSGABE"}, T::Bei4, BefehlTextausgabe},
        {{"DATEI", "TABDATEI", "ROZEDARDATEI", "WORDSTARDATEI"}, T::Bei4, BefehlDatei},
        {{"BEDINGUNG"}, T::MitParameter, BefehlBedingung},
        {{"VAR "}, T::MitParameter, BefehlVar},
        {{"FETTDRUCK", "UNTERSTREICHEN", "KURSIV", "TIEFGESTELLT", "HOCHGESTELLT", "COURIER", std::string("RECHTSBÜNDIG"_cp),
          "ZENTRIERT"},
         T::MitParameter,
         BefehlFormatierwort},
        {{"KONVERTIERE"}, T::MitParameter, BefehlKonvertiere},
        {{"SUM", "FAK"}, T::SummeFaktor, BefehlSumFak},
        {{"FORMEL"}, T::Formel, BefehlFormel},
        {{"SITZUNGSZEITRAUM"}, T::Bei4, BefehlSitzungszeitraum},
        {{"BUCHUNGSZEITRAUM"}, T::Bei4, BefehlBuchungszeitraum},
        {{"ZEITRAUM", "ABSCHLUSSZEITRAUM"}, T::Bei4, BefehlZeitraum},
        {{"SKRIPTLOG"}, T::Bei4, BefehlSkriptlog},
        {{"DATUMSFORMAT"}, T::Bei4, BefehlDatumsformat},
        {{"TAGESZEITFORMAT"}, T::Bei4, BefehlTageszeitformat},
        {{"FREMDFORMAT "}, T::Bei4, BefehlFremdformat},
        {{"EIGENFORMAT "}, T::Bei4, BefehlEigenformat},
        {{"IMPORTIERE "}, T::Bei4, BefehlImportiere},
        {{"TAUSCHE "}, T::MitParameter, BefehlTausche},
        {{"EINGABEEDITOR "}, T::MitParameter, BefehlEingabeeditor},
        {{"ANSIEDITOR "}, T::Bei4, BefehlAnsieditor},
        {{"AUSGABEEDITOR"}, T::MitParameter, BefehlAusgabeeditor},
        {{"EINLESEN"}, T::MitParameter, BefehlEinlesen},
        {{"EIN"}, T::Bei4, BefehlEin},
        {{"AUS"}, T::Bei4, BefehlAus},
        {{std::string("ÖFFNE "_cp)}, T::Bei4, BefehlOeffne},
        {{"WARTE "}, T::Bei4, BefehlWarte},
        {{std::string("LÖSCHE "_cp)}, T::Bei4, BefehlLoesche},
        {{"STARTE "}, T::Bei4, BefehlStarte},
        {{"STARTEK "}, T::Bei4, BefehlStartek},
    };
}

// The table is built on first use, so it does not depend on the order in which static objects of
// other units are set up. The reference is writable because SkriptmaschineInitialisieren replaces
// the content.
std::vector<tBefehlseintrag>& Tabelle() {
    static std::vector<tBefehlseintrag> tabelle = TabelleBilden();
    return tabelle;
}

// Tests for the key at the fourth character, directly behind the three stars; the stars themselves
// are checked by the caller. The length test comes first because compare throws when the start
// lies beyond the end of the string.
bool Bei4(const std::string& gross, const std::string& s) {
    return gross.size() >= 3 + s.size() && gross.compare(3, s.size(), s) == 0;
}

// "=" or " =" at the 1-based position.
bool GleichBei(const std::string& gross, std::size_t position) {
    // The position has to be at least 1, otherwise the unsigned subtraction wraps around. The
    // second test below needs i + 1 inside the string so that both characters of " =" exist.
    const std::size_t i = position - 1;
    return (i < gross.size() && gross[i] == '=') || (i + 1 < gross.size() && gross.compare(i, 2, " =") == 0);
}

// One matching key of the entry is enough. Bei4 and MitParameter are tested alike here; the
// difference between them has no effect on the search.
bool Passt(const tBefehlseintrag& e, const tSkriptlauf& lauf, const std::string& gross) {
    for (const auto& s : e.Schluessel) {
        switch (e.Test) {
            case tBefehlstest::Bei4:
            case tBefehlstest::MitParameter:
                if (Bei4(gross, s)) return true;
                break;
            case tBefehlstest::Ueberall:
                if (gross.find(s) != std::string::npos) return true;
                break;
            case tBefehlstest::AlleOderSumme:
                // Summenbefehl is worked out by SkriptzeileAusfuehren before the table is
                // searched. Through it a ***SUMME line reaches the entry with the key ALLE, which
                // stands well before the SUM entry.
                if (Bei4(gross, s) || lauf.Summenbefehl) return true;
                break;
            case tBefehlstest::SummeFaktor:
                // Exactly one character fits between key and equals sign: in "***SUM1=5" the stars
                // take positions 1 to 3, SUM 4 to 6, the digit 7 and "=" 8. "***SUM1 =5" passes
                // too, "***SUM10=5" does not.
                if (Bei4(gross, s) && GleichBei(gross, 8)) return true;
                break;
            case tBefehlstest::Formel:
                // The same rule for the longer key: in "***FORMEL1=" the digit is at position 10
                // and the equals sign at 11.
                if (Bei4(gross, s) && GleichBei(gross, 11)) return true;
                break;
        }
    }
    return false;
}

void Zeigen(const std::string& text, bool fehler) { ZeileMelden(text, fehler); }

// Brackets inside [..] and {..} go into capitals; a bracket opened inside another, or
// closed without being open, is reported in the definitions pass.
bool KlammernPruefen(std::string& text) {
    // offen holds the last opening bracket, or 0 outside brackets; either closing sign sets it
    // back to 0. The walk goes on after an error, so the remaining names are still put into
    // capitals.
    bool fehler = false;
    char offen = 0;
    for (char& c : text) {
        if (c == '[' || c == '{') {
            if (offen) fehler = true;
            offen = c;
        } else if (c == ']' || c == '}') {
            if (!offen) fehler = true;
            offen = 0;
        } else if (offen) {
            // Converted byte by byte, which relies on a code page with one byte per character; the
            // length of the text does not change.
            c = InGrossbuchstabenMitUmlauten(std::string(1, c))[0];
        }
    }
    return !fehler;
}

// Sends lines made by the program through the normal line handling. They have no node in the
// script list, hence the null pointer, and each is copied because SkriptzeileAusfuehren may change
// its text. The first line that returns false stops the rest.
bool EigeneZeilenAusfuehren(tSkriptlauf& lauf, std::initializer_list<std::string> zeilen) {
    for (const auto& z : zeilen) {
        std::string text = z;
        if (!SkriptzeileAusfuehren(lauf, nullptr, text)) return false;
    }
    return true;
}

// Expands a line once and writes it, which is what the last argument asks for;
// VariablenwertErmitteln passes false there to get the text only. Without an installed expansion
// the line is reported and false ends the pass.
bool AusgabeVorlage(tSkriptlauf& lauf, const std::string& z) {
    if (!Vorlagendienste.Zielzeile) {
        SkriptMeldung(SkriptFehler, std::string("Vorlagenzeilen können nicht erweitert werden: "_cp) + z);
        return false;
    }
    return Vorlagendienste.Zielzeile(lauf, z, true);
}

// Guards the call of a repeat routine: one that is not installed gives an error that names the
// kind of line, and the pass ends instead of calling a null pointer.
bool Wiederholung(bool (*routine)(tSkriptlauf&, tAusgabe*, std::string&), tSkriptlauf& lauf, tAusgabe* zeile,
                  std::string& z, const char* art) {
    if (!routine) {
        SkriptMeldung(SkriptFehler, std::string(art) + std::string(" können nicht wiederholt werden: "_cp) + z);
        return false;
    }
    return routine(lauf, zeile, z);
}

// Handles lines that do not begin with three stars. The tests run from the special cases to the
// general template line, and each branch returns, so their order decides what a line counts as. z
// is the shortened and trimmed working copy, text the wording that can go back into the script
// node. True means carry on with the next line, even if a message was given.
bool KeineBefehlszeileAusfuehren(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, std::string& z) {
    const bool ausgabe = !lauf.Definitionslauf;
    if (Enthaelt(z, "[KONTENTAXONOMIE]")) {
        // The definitions pass has nothing to check here; it skips these lines silently.
        if (!ausgabe) return true;
        // The first balance or profit account without an account sheet triggers the warning, and
        // the break keeps it to one message. The taxonomy is written all the same.
        for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i)
            if ((KontoInMenge(i, Menge::BESTANDSKONTEN) || KontoInMenge(i, Menge::ERFOLGSKONTEN)) &&
                !KontoInMenge(i, Menge::KontenMitKontoblatt)) {
                SkriptMeldung(SkriptWarnung, "Die korrekte Erstellung der Kontentaxonomie erfordert, dass alle "
                                             "Bestandskonten und Erfolgskonten abgeschlossen wurden.");
                break;
            }
        KontentaxonomieSchreiben();
        return true;
    }
    if (Enthaelt(z, "[ANLAGENSPIEGELTAXONOMIE]")) {
        if (ausgabe) AnlagenspiegeltaxonomieSchreiben();
        return true;
    }
    // A heading line such as ".2 Kapital" is split into four lines: text output off, ".2",
    // "Kapital", text output on. The part ".2" is too short to match here again, so the nested
    // call does not repeat itself.
    if (z.size() > 3 && z[0] == '.' && z[1] >= '1' && z[1] <= '6' && z[2] == ' ' && z[3] != ' ')
        return EigeneZeilenAusfuehren(lauf, {"***Textausgabe AUS", z.substr(0, 2), z.substr(3), "***Textausgabe EIN"});
    // Skips star and // comment lines, the remaining lines of a block that has already been
    // written, and empty lines while no output file is open. The last case has to be caught here,
    // or each blank line before ***Datei would raise the error below.
    if ((!z.empty() && z[0] == '*') || z.compare(0, 2, "//") == 0 || lauf.BlockGeschrieben ||
        (z.empty() && lauf.KeineAusgabedatei))
        return true;
    if (lauf.KeineAusgabedatei)
        SkriptMeldung(SkriptFehler, std::string("Zuerst muss mit "_cp) + Q + "***Datei" + Q + std::string(" eine Ausgabedatei geöffnet werden!"_cp));
    // A line counts as literal text only if its first and last characters are its only two
    // quotation marks and something stands between them. A further quotation mark inside makes it
    // a template line. Trailing blanks were removed earlier, so the closing mark really is the
    // last character.
    if (z.size() > 2 && z.front() == '"' && z.back() == '"' && z.find('"', 1) == z.size() - 1) {
        if (!ausgabe) return true;
        if (Abbildungszustand.AbbildungAktiv) Abbildungen().AbbVorAusgabezeile();
        const std::string inhalt = GeschuetzteKlammernAufloesen(z.substr(1, z.size() - 2));
        // The figure calls before and after this line also run when output is switched off at the
        // moment; only the writing depends on AusgabeAktiv.
        if (AusgabeAktiv()) AusgabezeileDirektSchreiben(inhalt);
        if (Abbildungszustand.AbbildungAktiv) Abbildungen().AbbAusgabezeile(inhalt);
        return true;
    }
    // A template line.
    const bool klammernOk = KlammernPruefen(z);
    // The original wording gets the same capitals as the working copy and goes back into the node,
    // so the next pass reads variable names that are already capitalised. Its result is not
    // needed, since the working copy has been judged above.
    KlammernPruefen(text);
    if (zeile) zeile->Text = text;
    if (!klammernOk && lauf.Definitionslauf) SkriptMeldung(SkriptWarnung, "Fehler bei Variablen-Klammersetzung");
    const bool buchung = BuchungsvariablenEnthalten(z);
    const bool konto = KontovariablenEnthalten(z, true);
    const bool position = PositionsvariablenEnthalten(z);
    // Booking variables cannot share a line with account or position variables, because a line is
    // repeated over one kind of object. The line is dropped with a message and the pass goes on.
    if (buchung && (konto || position)) {
        SkriptMeldung(SkriptFehler, std::string("Es sind nur entweder Buchungs-Variablen oder Konto/Gegenstands/Positions-"
                                                "Variablen in einer Zeile zulässig!"_cp));
        return true;
    }
    if (buchung) return Wiederholung(Vorlagendienste.Buchungswiederholung, lauf, zeile, z, "Buchungszeilen");
    // Tested before the account case, so a line with both position and account variables is
    // repeated by position.
    if (position) return Wiederholung(Vorlagendienste.Positionswiederholung, lauf, zeile, z, "Positionszeilen");
    if (konto) {
        // Checked in the definitions pass only, so the hint does not come a second time with the
        // output. One selected balance account is enough for it, and the line is still repeated
        // afterwards.
        if (lauf.Definitionslauf && lauf.Zeitraummodus == tZeitraummodus::Buchungszeitraum &&
            Skriptzeilen.Saldovariablen) {
            for (std::int32_t i = 1; i <= Konten.Kontenanzahl; ++i)
                if (KontoInMenge(i, Menge::BESTANDSKONTEN) && LongsetEnthaelt(i, Kontenauswahl())) {
                    SkriptMeldung(SkriptHinweis, "[" + Skriptzeilen.GemerkterVariablenname +
                                                     "] darf bei Bestandskonten im Zusammenhang mit " + Q +
                                                     "***Buchungszeitraum" + Q + " nicht verwendet werden.");
                    break;
                }
        }
        return Wiederholung(Vorlagendienste.Kontenwiederholung, lauf, zeile, z, "Kontenzeilen");
    }
    // A line without object variables is expanded once. The definitions pass expands it too, but
    // the figure calls are left to the output pass.
    if (ausgabe && Abbildungszustand.AbbildungAktiv) Abbildungen().AbbVorAusgabezeile();
    if (!AusgabeVorlage(lauf, z)) return false;
    if (ausgabe && Abbildungszustand.AbbildungAktiv) Abbildungen().AbbAusgabezeile(z);
    return true;
}

// Used at the start of a script and again after a pass, so number formatting outside a script run
// does not inherit the separators of the last script.
void ZahlenformatZuruecksetzen() {
    Konten.Dezimalkomma = true;
    Konten.Tausendertrennung = true;
    Konten.OhneTrennzeichen = false;
}

}  // namespace

// Puts the script machine back to its defaults and installs the general line expansion. The whole
// of Vorlagendienste is replaced, so repeat routines have to be installed after this call; earlier
// ones are lost.
void SkriptmaschineInitialisieren() {
    Skriptmaschine = tSkriptmaschine{};
    Skripteinstellungen = tSkripteinstellungen{};
    Vorlagendienste = tVorlagendienste{};
    Vorlagendienste.Zielzeile = [](tSkriptlauf& lauf, const std::string& zeile, bool schreiben) {
        return ZielzeileErzeugen(lauf, zeile, tZeilenart::Allgemein, nullptr, nullptr, schreiben);
    };
    IfSpur = false;
    Tabelle() = TabelleBilden();
}

const std::vector<tBefehlseintrag>& Befehlstabelle() { return Tabelle(); }

// Replaces ***VAR variables until the first bracket pair no longer names one. Each round starts
// again at the front, so values may contain variables themselves: with A = "x[B]" and B = "1",
// "[A]" becomes "x[B]" and then "x1". An unknown name in the first pair ends the work, and later
// pairs stay as they are.
bool FreieVariablenEinsetzen(std::string& text) {
    bool ersetzt = false;
    for (std::int32_t runde = 0;; ++runde) {
        const auto auf = text.find('[');
        const auto zu = text.find(']');
        if (auf == std::string::npos || zu == std::string::npos || zu < auf) break;
        const tFreieVariable* v = FreieVariableSuchen(text.substr(auf + 1, zu - auf - 1));
        if (!v) break;
        // With a limit of 2, rounds 0 and 1 substitute and round 2 gives the warning. The text
        // keeps the state reached by then.
        if (runde >= Skriptmaschine.VarErsetzungsgrenze) {
            // A value that holds its own name (or two that hold each other's) would be
            // substituted forever.
            SkriptMeldung(SkriptWarnung, "Die ***VAR-Variable " + text.substr(auf, zu - auf + 1) +
                                             std::string(" enthält sich selbst und wird nicht weiter ersetzt"_cp));
            break;
        }
        const std::string muster = text.substr(auf, zu - auf + 1);
        std::string neu;
        // Collects the new text while searching the old one, so an inserted value is not searched
        // in the same round; a variable inside it waits for the next round.
        for (std::size_t p = 0;;) {
            const auto q = text.find(muster, p);
            if (q == std::string::npos) {
                neu += text.substr(p);
                break;
            }
            neu += text.substr(p, q - p) + v->Wert;
            p = q + muster.size();
        }
        // Cut in every round, which keeps a value that contains its own name several times from
        // growing without bound.
        if (neu.size() > 255) neu.resize(255);
        text = std::move(neu);
        ersetzt = true;
    }
    return ersetzt;
}

// Runs at the start of each pass and for ***NEUESSKRIPT. A new setting that one script must not
// pass on to the next needs its reset here. The nesting state in lauf.IfRec is left alone, so
// conditional text may reach across this command.
void SkriptEinstellungenZuruecksetzen(tSkriptlauf& lauf) {
    ZahlenformatZuruecksetzen();
    lauf.VariablenFuellen = true;
    lauf.FormatierenZahl = true;
    lauf.Nullen = true;
    lauf.NullzeilenZeigen = true;
    lauf.NullbuchungenZeigen = true;
    Konten.GanzzahlAktiv = false;
    Konten.AbrundenAktiv = false;
    Blatthilfen.SHohneLeerzeichen = false;
    Skripteinstellungen.Stueckpreis = false;
    Ausgabe.Trennzeichen = '\t';
    Kontoblaetter.Zwischenstand = false;
    Kontoblaetter.ZwischenstandTag = false;
    lauf.AlleZeile.clear();
    lauf.Zaehler.fill(tZaehler{});
    lauf.Zaehleranzahl = 0;
    AusgabeZeichensatzZuruecksetzen();
    Ausgabe.Zeilenendemodus = tZeilenende::ze_PC;
    lauf.LeereKontenmengen = false;
    lauf.LeereKontenmengenFilter = false;
    Skripteinstellungen.Datumsformat.clear();
    Datumsmusterstand.Datumsmuster.clear();
    Skripteinstellungen.Tageszeitformat.clear();
    Datumsmusterstand.Uhrzeitmuster.clear();
    for (auto& w : Skripteinstellungen.Formatierworte) w.clear();

    // A script prints the same whether it runs alone or after others: the values and
    // switches an earlier script leaves behind start afresh here, as at the start of a
    // pass. What a script defines (account sets, ***VAR, depreciation types) stays for
    // the scripts after it.
    const tWertlauf frisch;
    // Taken from a freshly constructed object, so the starting values are defined in one place,
    // the type itself.
    lauf.Summen = frisch.Summen;
    lauf.Faktoren = frisch.Faktoren;
    lauf.Spaltensummen.clear();
    lauf.Gruppensummen.clear();
    lauf.Summensatz = {};
    lauf.Summenmodus = false;
    lauf.Summenzeile = false;
    LongsetLeeren(lauf.Summenkonten);
    for (auto& f : lauf.Formeln) f.clear();
    lauf.Buchfilter = "*";
    lauf.Gegfilter = "*";
    lauf.GegsortGegenstaendeZuerst = false;
    lauf.GegsortDatum = false;
    lauf.BlockOffen = false;
    lauf.BlockGeschrieben = false;
    lauf.KTextBreite = 60;
    lauf.KNumBreite = 2;
    lauf.KPosTextBreite = 50;
    lauf.KBuTextBreite = 40;
    // SkripteAusfuehren sets the same width at the start of a pass; change both together.
    Kontoblaetter.Kontotextbreite = 200;
    lauf.Untergruppen = false;
    lauf.Untergruppentext.clear();
    lauf.UntergruppenEbene = 1;
    LongsetLeeren(lauf.Untergruppenmenge);
    lauf.Zeitraummodus = tZeitraummodus::Keiner;
    lauf.ZeitraumUebertrag = false;
    Skripteinstellungen.Sortierung = tSortierung::Kontenplan;
    Skripteinstellungen.Buchtypfilter.fill(true);
    Konten.VorrangNummer = false;
    Ausgabezeilen.Tauscheliste.clear();
}

// Runs for ***NEU and once before the first line of a pass. The account selection is empty
// afterwards until another command fills it.
void AusgabeEinstellungenZuruecksetzen(tSkriptlauf& lauf) {
    lauf.Vorzeichenfilter = tVorzeichenfilter::Keiner;
    lauf.Mehrfachdefinition = tMehrfachdefinition::Fehler;
    LongsetLeeren(Kontenauswahl());
    // Accounts and positions each have their own sum switch; both have to go off together with the
    // set of summed accounts.
    lauf.Summenmodus = false;
    Positionssummen.Summenmodus = false;
    LongsetLeeren(lauf.Summenkonten);
    lauf.Gruppe = nullptr;
    NurposFilterZuruecksetzen();
    for (auto& seite : Skripteinstellungen.Stueckzahlfilter) seite.fill(true);
    Ausgabe.AbsatzAnfang.clear();
    Ausgabe.AbsatzEnde.clear();
    Ausgabe.ImAbsatz = false;
    // In the output pass SkriptzeileAusfuehren has already finished an open line before ***NEU
    // arrives here, so clearing the flag loses no line end.
    Ausgabe.OhneZeilenende = false;
}

// For a Rozedar file the closing part has to be written while the file is still open. Only then is
// it closed and the output switch set back to the value kept in RozedarAusgabeVorher.
void SkriptAusgabedateiSchliessen() {
    if (Ausgabe.RozedarDatei) {
        RozedarEndeSchreiben();
        AusgabedateiSchliessen();
        Blatthilfen.AusgabeEin = Skripteinstellungen.RozedarAusgabeVorher;
        return;
    }
    AusgabedateiSchliessen();
}

// Expands text without writing it. The result travels through lauf.Rueckgabezeile, which is filled
// with the unexpanded text first, so without an installed expansion the caller gets its own text
// back along with the message. Input and result are both limited to 255 characters, and the
// previous content of Rueckgabezeile is overwritten.
std::string VariablenwertErmitteln(tSkriptlauf& lauf, tAusgabe* zeile, const std::string& text) {
    (void)zeile;
    std::string t = text.size() > 255 ? text.substr(0, 255) : text;
    lauf.Rueckgabezeile = t;
    const bool ok = Vorlagendienste.Zielzeile && Vorlagendienste.Zielzeile(lauf, t, false);
    if (!ok) Zeigen("Variable " + t + std::string(" konnte nicht aufgelöst werden"_cp), true);
    std::string ergebnis = lauf.Rueckgabezeile;
    if (ergebnis.size() > 255) ergebnis.resize(255);
    return ergebnis;
}

// Runs one line of either pass. False ends the pass, while skipped, unknown or wrongly built lines
// mostly return true after a message. text may be changed, and a given node then takes over the
// new wording.
bool SkriptzeileAusfuehren(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text) {
    std::string z = KlammernSchuetzen(text.size() > 255 ? text.substr(0, 255) : text);
    if (Bildschirm) Bildschirm->FormularvariablenErsetzen(z);
    EndeLeerzeichenEntfernen(z);
    // Commands are recognised in the capitalised copy, while z keeps the spelling for parameters
    // and output.
    std::string gross = InGrossbuchstabenMitUmlauten(z);
    // The command is turned into a row of stars in the node as well, so a later pass no longer
    // meets it. "*****" still counts as a command line but matches no key, and the test for four
    // stars at the end keeps it silent.
    if (gross == "***DF") {
        z = gross = text = "*****";
        if (zeile) zeile->Text = text;
    }
    // Conditional commands are evaluated even inside text that is switched off. If the activity
    // test came first, the ***END of an inactive part would not be seen and the part would stay
    // off.
    if (IfBefehlAuswerten(z, lauf.IfRec)) {
        if (!lauf.Definitionslauf && IfSpur) {
            if (lauf.IfRec.LetzterBefehl == 1)
                SkriptMeldung(SkriptHinweis, std::string("nach ***IF beträgt der Level "_cp) + std::to_string(lauf.IfRec.Tiefe));
            else if (lauf.IfRec.LetzterBefehl == 3)
                SkriptMeldung(SkriptHinweis, std::string("nach ***END beträgt der Level "_cp) + std::to_string(lauf.IfRec.Tiefe));
        }
        if (lauf.Definitionslauf && Bedingungen.IfFehler) SkriptMeldung(SkriptHinweis, Bedingungen.IfFehlertextDeutsch);
        return true;
    }
    if (!IfTextAktiv(lauf.IfRec)) return true;
    if (z.compare(0, 3, "***") != 0) return KeineBefehlszeileAusfuehren(lauf, zeile, text, z);

    // A command must not start in the middle of an output line, so a line left without its end, or
    // an open paragraph with an end text, is finished first. The flag is cleared before the write
    // so that the write no longer runs under it.
    if (!lauf.Definitionslauf) {
        if (Ausgabe.OhneZeilenende) {
            Ausgabe.OhneZeilenende = false;
            AusgabezeileSchreiben("");
        }
        if (Ausgabe.ImAbsatz && !Ausgabe.AbsatzEnde.empty()) AusgabezeileSchreiben("");
    }
    const auto auf = z.find('[');
    // Variables may stand anywhere behind the stars, even for the command word itself. The
    // capitalised copy has to be rebuilt after a substitution, or the table would be searched with
    // the old text.
    if (auf != std::string::npos && auf > 2 && z.find(']') != std::string::npos && FreieVariablenEinsetzen(z))
        gross = InGrossbuchstabenMitUmlauten(z);
    // Set afresh for every command line, after the substitution and before the table search that
    // reads it.
    lauf.Summenbefehl = Bei4(gross, "SUMME");

    if (gross == "***[") {
        lauf.BlockOffen = true;
        lauf.BlockGeschrieben = false;
        return true;
    }
    if (gross == "***]") {
        lauf.BlockOffen = lauf.BlockGeschrieben = false;
        return true;
    }
    // Between ***[ and ***] no other command is allowed. The one that shows the missing end is not
    // executed itself; the block is closed and the pass goes on.
    if (lauf.BlockOffen) {
        lauf.BlockOffen = false;
        SkriptMeldung(SkriptWarnung, "***] als Ende vom mit ***[ beginnenden Konto-Wiederholungsblock fehlt");
        return true;
    }
    // An entry that matches but has no routine ends the search too, and the line is then treated
    // like an unknown command.
    for (const auto& e : Tabelle()) {
        if (!Passt(e, lauf, gross)) continue;
        if (e.Routine) return e.Routine(lauf, zeile, z, gross);
        break;
    }
    if (lauf.Definitionslauf && gross.find("****") == std::string::npos)
        SkriptMeldung(SkriptWarnung, std::string("unbekannter Befehl oder kein Parameter übergeben: "_cp) + z);
    return true;
}

// Runs one complete pass. Failures only clear ergebnis and there is no early return, so the
// closing steps are reached in every case. The run state is local, and Skriptmaschine.Lauf points
// to it only while this function is active.
bool SkripteAusfuehren(bool definitionslauf) {
    tSkriptlauf lauf;
    lauf.Definitionslauf = definitionslauf;
    Skriptmaschine.Lauf = &lauf;
    auto& e = Skripteinstellungen;

    // 1. per-pass state
    Konverter.KonverterGestartet = false;
    Konverter.KonverterTabellenliste = false;
    Ausgabe.Textausgabe = true;
    Ausgabe.AusgabeErlaubt = true;
    e.XmlModus = false;
    Abbildungszustand.AbbildungAktiv = false;
    Skriptmeldungen.InSchleife = false;
    Skriptmeldungen.WarnungGegeben = false;
    e.Stueckzahlseite = 0;
    Ausgabezeilen.Tauscheliste.clear();
    AusgabeZeichensatzZuruecksetzen();
    Ausgabe.Zeilenendemodus = tZeilenende::ze_PC;
    Kontoblaetter.Kontotextbreite = 200;
    PositionslisteAnmelden("");
    PositionsdimensionZuruecksetzen(0);
    PositionsdimensionZuruecksetzen(1);
    e.Posebene = 0;
    NurposFilterZuruecksetzen();
    PostypAlleSetzen();
    if (definitionslauf) {
        Wertbefehle.LeereTaxonomiemenge = false;
        IfSpur = false;
        // If one of the two sets of booked accounts is empty, account 1 is put in, so the
        // definitions pass does not check its lines against an empty set. Accounts count from 1,
        // and without any account nothing is added.
        for (int m : {Menge::BEBUCHTEKONTEN, Menge::NEUBEBUCHTEKONTEN}) {
            bool leer = true;
            for (std::int32_t i = 1; i <= Konten.Kontenanzahl && leer; ++i) leer = !KontoInMenge(i, m);
            if (leer && Konten.Kontenanzahl > 0) KontoInMengeAufnehmen(1, m);
        }
    } else {
        Abbildungen().AbbAusgabeBeginn();
        // Switched on for the output pass only and off again right after its last line.
        Skriptmaschine.KontopositionAufzeichnen = true;
    }

    // 2. further resets
    e.SkriptlaufAktiv = true;
    e.Sortierung = tSortierung::Kontenplan;
    IfStatusZuruecksetzen(lauf.IfRec);
    BedingungsvariablenVorbelegen();
    Blatthilfen.AusgabeEin = true;
    Konten.VorrangNummer = false;
    // If the period cannot be set up, no complete file is opened and no line runs, but the closing
    // steps still do.
    bool ergebnis = ZeitraumInit();
    Skriptzeilen.Cursor = -1;
    Skriptzeilen.ZeilenLetzterDurchlauf = 0;
    e.Buchtypfilter.fill(true);
    Abschreibung.Afakonto = 0;
    Gegenstandsdaten.Afatypen.fill(tAfatyp{});

    // 3. per-script and 4. complete file, 5. per-file
    SkriptEinstellungenZuruecksetzen(lauf);
    if (ergebnis && Zeitraeume.Komplettdatei) {
        // The switch is off only while the name is put together, so the date and time calls run
        // without it. The time uses hyphens because a colon is not allowed in Windows file names.
        Zeitraeume.Komplettdatei = false;
        const std::string name = "komplettdatei" + Datumsstempel('-') + "--" + UhrzeitNachMuster("HH-MM-SS") + ".txt";
        Zeitraeume.Komplettdatei = true;
        Skriptmaschine.Komplettdateiname = name;
        Zeigen("schreibe " + name, false);
        if (!rewritedat(name)) ergebnis = false;
    }
    AusgabeEinstellungenZuruecksetzen(lauf);

    // 6. the lines
    auto& liste = Skriptzeilen.Skriptzeilenliste;
    for (std::size_t i = 0; ergebnis && i < liste.size(); ++i) {
        Skriptzeilen.Cursor = static_cast<std::int32_t>(i);
        ++Skriptzeilen.ZeilenLetzterDurchlauf;
        tAusgabe& knoten = liste[i];
        // The converter's line map names the script line its output came from.
        Konverter.AktuelleSkriptzeile = knoten.Zeilennummer;
        Konverter.AktuelleSkriptdatei = knoten.Skriptdatei ? knoten.Skriptdatei->Text : std::string();
        // Works on a copy; changes reach the node only where the line handling stores them
        // explicitly.
        std::string text = knoten.Text;
        if (!SkriptzeileAusfuehren(lauf, &knoten, text)) ergebnis = false;
        // A requested abort leaves ergebnis untouched, which is why the closing of the Rozedar
        // files asks for it separately.
        if (AbbruchGewuenscht) break;
    }

    // 7. conditional text
    if (definitionslauf) IfSpur = lauf.IfRec.Tiefe != 0;
    IfSchachtelungPruefen(lauf.IfRec);
    if (definitionslauf && Bedingungen.IfFehler) Zeigen("Skriptdateien: " + Bedingungen.IfFehlertextDeutsch, true);

    // 8. end of the output pass
    if (!definitionslauf) {
        Skriptmaschine.KontopositionAufzeichnen = false;
        SkriptAusgabedateiSchliessen();
        Abbildungen().AbbAusgabeEnde();
        // The Rozedar files count as successful only if no line failed, nobody aborted and no
        // error was reported.
        RozedarDateienAbschliessen(ergebnis && !AbbruchGewuenscht && !Konten.FehlerGemeldet);
    }

    // 9. end of both passes
    Konten.AbrundenAktiv = false;
    Ausgabezeilen.Tauscheliste.clear();
    ZahlenformatZuruecksetzen();
    AusgabeZeichensatzZuruecksetzen();
    Ausgabe.Zeilenendemodus = tZeilenende::ze_PC;
    Skriptzeilen.Cursor = -1;
    Konverter.AktuelleSkriptzeile = 0;
    // A converter still open after the last line of the output pass is reported and ended here, so
    // it does not stay open beyond the run.
    if (!definitionslauf && Konverter.KonverterAktiv && Konverter.DftOffen && Konverter.KonverterErfassung) {
        Zeigen(std::string("Es fehlt am Ende der ausgeführten Skripte der Befehl ***KONVERTER ENDE"_cp), true);
        KonverterBeenden(false);
    }
    e.SkriptlaufAktiv = false;
    // Has to be cleared before returning, since the object it points to ceases to exist with this
    // function.
    Skriptmaschine.Lauf = nullptr;
    return ergebnis && lauf.Ergebnis;
}

}  // namespace km
