/*
 * Carries out the script commands that choose the output file and the way its lines are written,
 * from number, line-end and character-set switches to converter, XML and picture commands. A
 * handler gets the command line twice: `text` in its own spelling for names and values, `gross`
 * for comparing keywords and flag words. Most results go into shared settings such as Ausgabe,
 * Konten and Skripteinstellungen and hold until another command changes them. lauf.Definitionslauf
 * separates the definitions pass from the output pass, and several handlers do their real work
 * only in the latter. Only BefehlDatei can return false; a wrong argument elsewhere gives at most
 * a script message.
 */
#include "processing/script/commands_output.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/year/date_patterns.h"
#include "accounts/year/periods.h"
#include "base/files/converter_handover.h"
#include "base/files/html_rtf.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/text/text_basics.h"
#include "processing/chart_hook.h"
#include "processing/export/rozedar.h"
#include "processing/script/script_engine.h"
#include "processing/script/script_messages.h"
#include "processing/sheets/account_sheets.h"
#include "processing/sheets/sheet_helpers.h"
#include "processing/templates/output_line.h"

namespace km {

namespace {

const std::string Q = "\"";

std::string Ab(const std::string& text, std::size_t position) { return TextAb(text, position); }
bool Bei4(const std::string& gross, const std::string& s) { return SchluesselBei4(gross, s); }

// What follows the keyword: the flag words of a command are looked for there, so that a
// keyword that happens to contain one cannot set it.
std::string NachSchluessel(const std::string& gross) {
    // The result keeps the blank it starts with: "***RETURN EIN" gives " EIN". A command without a
    // blank gives an empty text, so no flag word is found and the caller's default applies.
    const auto p = gross.find(' ');
    return p == std::string::npos ? std::string() : gross.substr(p);
}

bool Nicht(const std::string& gross) { return Enthaelt(NachSchluessel(gross), "NICHT"); }

// The section of the complete file that an output file's lines go to.
void KomplettdateiAbschnitt(const std::string& name) {
    // The first line informs the user, the second goes into the output itself and separates this
    // section from the one before it.
    ZeileMelden("schreibe " + name + " in Komplettdatei", false);
    ZeileSchreiben("*****************Datei " + name + "*******************");
}

// A return written into the complete file ends where a file of its own would be closed.
void RozedarAbschnittBeenden() {
    // Does nothing unless RozedarOeffnen really began a return in the complete file; one refused
    // or not yet due leaves the flag false and so gets no end element. The end is written while
    // the flag is still set, and only then does AusgabeEin return to its state from before the
    // return.
    if (!Ausgabe.RozedarDatei) return;
    RozedarEndeSchreiben();
    Ausgabe.RozedarDatei = false;
    Blatthilfen.AusgabeEin = Skripteinstellungen.RozedarAusgabeVorher;
}

// ***ROZEDARDATEI: the return goes to the outbox, or, while the complete file is written,
// into it as a section named like the outbox file, so that the whole return (header,
// Kennzahlen, end) stands there as the outbox would have received it.
bool RozedarOeffnen(const std::string& text, const std::string& gross, bool komplett) {
    // The kind starts at position 17: three asterisks, twelve letters of ROZEDARDATEI and one
    // blank come before it. The comparison below is exact, so "UST 1" is refused too.
    const std::string art = OhneRandblanks(Ab(gross, 17));
    if (art != "UST" && art != "LST") {
        if (komplett) KomplettdateiAbschnitt(OhneRandblanks(Ab(text, 10)));
        // A mistyped kind must not produce a return of the wrong kind.
        SkriptMeldung(SkriptFehler, std::string("Hinter ***ROZEDARDATEI muss LST für Lohnsteueranmeldung oder UST für "
                                                "Umsatzsteuervoranmeldung stehen!"_cp));
        // Returning true with output barred lets the script go on without writing the return's
        // lines; false is kept for the cases below that stop the command.
        Ausgabe.AusgabeErlaubt = false;
        return true;
    }
    const bool lohnsteuer = art == "LST";
    // Both calls in BefehlDatei set AusgabeErlaubt to true just before, so this saves AusgabeEin
    // as the script left it. It has to happen before the exits below, which may bar output.
    Skripteinstellungen.RozedarAusgabeVorher = Blatthilfen.AusgabeEin && Ausgabe.AusgabeErlaubt;
    std::string name;
    // This call also sets the period ends that are read below for the due date, so it must come
    // before them. When it fails it has already reported why.
    if (!RozedarDateiname(name, art)) {
        if (komplett) KomplettdateiAbschnitt(OhneRandblanks(Ab(text, 10)));
        Ausgabe.AusgabeErlaubt = false;
        return true;
    }
    // The heading is written before the due date is tested, so a return that is not yet due still
    // shows in the complete file as a heading.
    if (komplett) KomplettdateiAbschnitt(NurDateiname(name));
    Ausgabebefehle.Ausgabedateiname = name;
    // Applies to both kinds of return. The line is reported as an error, yet the return is still
    // opened.
    if (Daten.AnzahlArbeitnehmer == 0)
        ZeileMelden(std::string("Anzahl Arbeitnehmer (Einstellungenbuch Seite "_cp) + Q + "Rozedar" + Q +
                        std::string(") noch nicht ausgefüllt"_cp),
                    true);
    const tDatumscode relevant = lohnsteuer ? Rozedar.LstZeitraumEnde : Rozedar.UstZeitraumEnde;
    // Looks for the final name in the outbox before anything is opened. For a wage-tax return the
    // flag is false even when such a file exists.
    Ausgabebefehle.RozedarDateiVorhanden = !lohnsteuer && DateiVorhanden(name);
    // A return may be written from the last day of its period on: with a period ending on 31
    // March, a run on 30 March is held back and one on 31 March passes. The ImmerRelevant flag of
    // the same kind lifts this limit.
    Ausgabe.AusgabeErlaubt = Zeitraeume.HeuteDatumscode >= relevant ||
                             (lohnsteuer ? Ausgabebefehle.LstImmerRelevant : Ausgabebefehle.UstImmerRelevant);
    // Left before the tax number and the settings are checked, so a return that is not yet due
    // never stops a script because of missing settings.
    if (!Ausgabe.AusgabeErlaubt) {
        ZeileMelden((lohnsteuer ? std::string("LST-Anmeldung erst am ") : std::string("Ust.voranmeldung erst am ")) +
                        DatumZuTTMMJJJJ(relevant) + " relevant",
                    false);
        return true;
    }
    if (OhneRandblanks(Daten.SteuerNr).empty()) {
        ZeileMelden(std::string("***Rozedardatei erfordert zwingend die Eingabe einer Steuernummer! (Verarbeiten - "
                                "Einstellungen - Namen)"_cp),
                    true);
        return false;
    }
    if (!RozedarEinstellungenVollstaendig()) {
        ZeileMelden(std::string(RozedarEinstellungenUnvollstaendig), true);
        return false;
    }
    // Inside the complete file no file is opened; the flag alone marks the running return, so that
    // RozedarAbschnittBeenden knows it has to write the end. Otherwise the file is opened under
    // its temporary name, and a failure there stops the command.
    if (komplett)
        Ausgabe.RozedarDatei = true;
    else if (!RozedarDateiOeffnen(name))
        return false;
    ZeileMelden(std::string(lohnsteuer ? "schreibe Rozedar Lohnsteueranmeldung " : "schreibe Rozedar Ust.-Voranmeldung ") +
                    "bis " + DatumZuTTMM(relevant) + ".",
                false);
    // Comes after both branches, because the head goes to whichever output is current by now.
    RozedarKopfSchreiben();
    return true;
}

}  // namespace

// Puts every member back to its default, so nothing from earlier use remains.
void AusgabebefehleInitialisieren() { Ausgabebefehle = tAusgabebefehle{}; }

// Positions count from 1, as in the handlers' column numbers: TextAb("***ABB x", 8) gives "x".
// Position 0 or one past the end gives an empty text, where a bare substr could throw; a command
// without an argument therefore needs no check of its own.
std::string TextAb(const std::string& text, std::size_t position) {
    return position >= 1 && position - 1 < text.size() ? text.substr(position - 1) : std::string();
}

// Strips blanks only, not tabs; a text of nothing but blanks becomes empty.
std::string OhneFuehrendeBlanks(const std::string& text) {
    const auto p = text.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : text.substr(p);
}

// Compares right after the three asterisks. The length is tested first because compare throws when
// the text is shorter than its start position. It is a prefix test: what follows the keyword is
// not looked at.
bool SchluesselBei4(const std::string& gross, const std::string& schluessel) {
    return gross.size() >= 3 + schluessel.size() && gross.compare(3, schluessel.size(), schluessel) == 0;
}

// Serves the plain, TAB, WORDSTAR and ROZEDAR file commands in three situations. While the
// complete file is written, each command only starts a section in it. In a definitions pass
// without it, the command merely notes that the script has an output file. In the output pass the
// old file is closed and the new one opened. False means that the new output could not be started.
bool BefehlDatei(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string& gross) {
    const bool tab = Bei4(gross, "TABDATEI");
    const bool rozedar = Bei4(gross, "ROZEDARDATEI");
    const bool wordstar = Bei4(gross, "WORDSTARDATEI");
    // The column is three asterisks, the keyword and a blank, plus one: 3 + 8 + 1 + 1 = 13 for
    // TABDATEI, 18 for WORDSTARDATEI, 10 for DATEI. A Rozedar command does not use this name.
    std::string name = Ab(text, tab ? 13 : wordstar ? 18 : 10);
    if (name.size() > 199) name.resize(199);
    // The limit of 199 applies to the name as the script has it; replacing the placeholders
    // afterwards may make it longer.
    name = PlatzhalterErsetzen(name, 0, 0);

    if (Zeitraeume.Komplettdatei) {
        lauf.KeineAusgabedatei = false;
        if (!lauf.Definitionslauf) {
            // The running return must get its end before the next heading is written, or its end
            // element would stand in the following section. Output is then allowed again, since an
            // earlier return may have barred it.
            RozedarAbschnittBeenden();
            Ausgabe.AusgabeErlaubt = true;
        }
        if (rozedar && !lauf.Definitionslauf) {
            if (!RozedarOeffnen(text, gross, true)) return false;
        } else if (rozedar) {
            // The definitions pass names the section as the output pass will.
            std::string rozedarname;
            const std::string art = OhneRandblanks(Ab(gross, 17));
            // The kind is tested first, so that RozedarDateiname is only asked about UST or LST.
            // If no name comes back, the heading falls back to text from the command line.
            const bool benannt = (art == "UST" || art == "LST") && RozedarDateiname(rozedarname, art);
            KomplettdateiAbschnitt(benannt ? NurDateiname(rozedarname) : OhneRandblanks(Ab(text, 10)));
        } else {
            KomplettdateiAbschnitt(name);
        }
    } else if (lauf.Definitionslauf) {
        lauf.KeineAusgabedatei = false;
    } else {
        // The old file is closed before the kind flags change: a Rozedar file gets its
        // end element, an ordinary file must not get one.
        if (Ausgabe.AusgabedateiOffen) SkriptAusgabedateiSchliessen();
        Ausgabe.RozedarDatei = false;
        Ausgabe.TabDatei = tab;
        Ausgabe.WordstarDatei = wordstar;
        // Entries made for the previous file must not act on the new one. Sections of the complete
        // file keep the list.
        Ausgabezeilen.Tauscheliste.clear();
        lauf.KeineAusgabedatei = false;
        // Lifts a bar left by an earlier return. It must stand before RozedarOeffnen, which may
        // set the bar again for the new one.
        Ausgabe.AusgabeErlaubt = true;
        if (rozedar) {
            if (!RozedarOeffnen(text, gross, false)) return false;
        } else {
            Ausgabebefehle.Ausgabedateiname = name;
            const std::string g = InGrossbuchstabenMitUmlauten(name);
            // ROT and BLAU are only spared the message; they are passed to rewritedat like any
            // other name.
            if (g != "ROT" && g != "BLAU") ZeileMelden("schreibe " + name, false);
            if (!rewritedat(name)) return false;
        }
    }
    // Reached in both passes, and also after a return that was barred but did not stop the
    // command; a failed opening leaves before it.
    AusgabeEinstellungenZuruecksetzen(lauf);
    return true;
}

bool BefehlEin(tSkriptlauf&, tAusgabe*, std::string&, const std::string&) {
    Blatthilfen.AusgabeEin = true;
    return true;
}

bool BefehlAus(tSkriptlauf&, tAusgabe*, std::string&, const std::string&) {
    Blatthilfen.AusgabeEin = false;
    return true;
}

bool BefehlTextausgabe(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    if (lauf.Definitionslauf) return true;
    // The blank belongs to the search word: TEXTAUSGABE itself contains AUS, so without it every
    // use of the command would switch the output off. With neither word the setting stays as it
    // was.
    if (Enthaelt(gross, " AUS"))
        Ausgabe.Textausgabe = false;
    else if (Enthaelt(gross, " EIN"))
        Ausgabe.Textausgabe = true;
    return true;
}

bool BefehlReturn(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    // Only EIN brings line ends back; a bare ***RETURN suppresses them just as ***RETURN AUS does.
    Ausgabe.OhneZeilenende = !Enthaelt(NachSchluessel(gross), "EIN");
    return true;
}

// Splits the argument at the first semicolon: "A; B" gives the start marker "A" and the end marker
// "B". Without a semicolon the whole argument is the start marker and the end marker is empty.
// Blanks before the semicolon stay part of the start marker.
bool BefehlAbsatzmarker(tSkriptlauf&, tAusgabe*, std::string& text, const std::string&) {
    const std::string p = Ab(text, 17);
    const auto semikolon = p.find(';');
    Ausgabe.AbsatzAnfang = p.substr(0, semikolon);
    Ausgabe.AbsatzEnde = semikolon == std::string::npos ? std::string() : OhneFuehrendeBlanks(p.substr(semikolon + 1));
    Ausgabe.ImAbsatz = false;
    return true;
}

bool BefehlSeparator(tSkriptlauf&, tAusgabe*, std::string& text, const std::string&) {
    const std::string p = Ab(text, 14);
    int code = -1;
    const auto [ende, fehler] = std::from_chars(p.data(), p.data() + p.size(), code);
    // A number wins over a character: "59" sets the semicolon, and "9" means character code 9, not
    // the digit. The number must fill the whole argument and lie in 0 to 255; "300" is neither
    // that nor a single character, so it gives the warning and the old separator stays.
    if (!p.empty() && fehler == std::errc() && ende == p.data() + p.size() && code >= 0 && code <= 255) {
        Ausgabe.Trennzeichen = static_cast<char>(code);
    } else if (p.size() == 1) {
        Ausgabe.Trennzeichen = p[0];
    } else {
        SkriptMeldung(SkriptWarnung, "Hinter ***SEPARATOR muss ein Zeichen oder eine Dezimalzahl angegeben werden.");
    }
    return true;
}

bool BefehlZeilenende(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    const std::string p = NachSchluessel(gross);
    if (Enthaelt(p, "UNIX"))
        Ausgabe.Zeilenendemodus = tZeilenende::ze_Unix;
    else if (Enthaelt(p, "MAC"))
        Ausgabe.Zeilenendemodus = tZeilenende::ze_Mac;
    else if (Enthaelt(p, "PC"))
        Ausgabe.Zeilenendemodus = tZeilenende::ze_PC;
    else {
        // An unknown word does not keep the former mode but sets PC, as the message is only a
        // warning.
        SkriptMeldung(SkriptWarnung, "Hinter ***ZEILENENDE muss PC, UNIX oder MAC stehen");
        Ausgabe.Zeilenendemodus = tZeilenende::ze_PC;
    }
    return true;
}

bool BefehlZeichensatz(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    const std::string p = NachSchluessel(gross);
    // Clears the former choice first, since the branches below only set flags. Raw output is then
    // the basis; IBM alone takes it back, and a word that matches no branch leaves it on without a
    // message.
    AusgabeZeichensatzZuruecksetzen();
    Ausgabe.AusgabeRoh = true;
    if (Enthaelt(p, "IBM")) {
        Ausgabe.AusgabeIBM = true;
        Ausgabe.AusgabeRoh = false;
    } else if (Enthaelt(p, "WIN")) {
        Ausgabe.AusgabeWIN = true;
    } else if (Enthaelt(p, "UTF")) {
        // UTF sets two flags: AusgabeWIN is switched on along with AusgabeUTF8.
        Ausgabe.AusgabeUTF8 = true;
        Ausgabe.AusgabeWIN = true;
    } else if (Enthaelt(p, "HTML")) {
        Ausgabe.AusgabeHTML = true;
    }
    return true;
}

bool BefehlCentseparator(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    // The two settings are independent and both are set anew each time: with NICHT alone,
    // OhneTrennzeichen becomes true and Dezimalkomma becomes true as well.
    Konten.Dezimalkomma = !Enthaelt(gross, "PUNKT");
    Konten.OhneTrennzeichen = Enthaelt(gross, "NICHT");
    return true;
}

bool BefehlTausenderseparator(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    Konten.Tausendertrennung = !Nicht(gross);
    return true;
}

bool BefehlFormatieren(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    // ZAHL selects which switch is meant and NICHT its direction, in any order. Both switches
    // belong to `lauf`, not to the shared settings.
    const bool nicht = Enthaelt(gross, "NICHT");
    if (Enthaelt(gross, "ZAHL"))
        lauf.FormatierenZahl = !nicht;
    else
        lauf.VariablenFuellen = !nicht;
    return true;
}

bool BefehlAbrunden(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    Konten.AbrundenAktiv = !Enthaelt(gross, "NICHT");
    return true;
}

bool BefehlGanzzahl(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    Konten.GanzzahlAktiv = !Enthaelt(gross, "NICHT");
    return true;
}

bool BefehlHtmltable(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    Ausgabe.HtmlTabelle = Enthaelt(NachSchluessel(gross), "EIN");
    return true;
}

bool BefehlShohneleerzeichen(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    Blatthilfen.SHohneLeerzeichen = Enthaelt(NachSchluessel(gross), "EIN");
    return true;
}

bool BefehlZwischenstand(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    // Both flags are rewritten by each use, so a command without TAG ends an earlier TAG setting.
    Kontoblaetter.Zwischenstand = !Nicht(gross);
    Kontoblaetter.ZwischenstandTag = Enthaelt(NachSchluessel(gross), "TAG");
    return true;
}

bool BefehlStueckpreis(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    Skripteinstellungen.Stueckpreis = !Nicht(gross);
    return true;
}

bool BefehlVorrang(tSkriptlauf&, tAusgabe*, std::string&, const std::string& gross) {
    Konten.VorrangNummer = Enthaelt(NachSchluessel(gross), "NUM");
    return true;
}

// One handler for eight keywords. The index of the matching keyword is also the slot in
// Formatierworte, and BefehlKonvertiere relies on the same order in its code table, so the lists
// must be changed together.
bool BefehlFormatierwort(tSkriptlauf&, tAusgabe*, std::string& text, const std::string& gross) {
    // In the order of the stored words.
    static const std::string schluessel[Formatierwortanzahl] = {
        "FETTDRUCK", "UNTERSTREICHEN", "KURSIV", "TIEFGESTELLT", "HOCHGESTELLT", "COURIER", std::string("RECHTSBÜNDIG"_cp),
        "ZENTRIERT"};
    for (int i = 0; i < Formatierwortanzahl; ++i) {
        if (!Bei4(gross, schluessel[i])) continue;
        // The word starts after three asterisks, the keyword and a blank: for KURSIV at 3 + 6 + 2
        // = 11. It is cut to 10 characters; without an argument the stored word becomes empty.
        std::string wort = Ab(text, 3 + schluessel[i].size() + 2);
        if (wort.size() > 10) wort.resize(10);
        Skripteinstellungen.Formatierworte[i] = wort;
        break;
    }
    return true;
}

bool BefehlKonvertiere(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    const std::string hinweis = std::string("Bei ***KONVERTIERE müssen die Quelldateien sowie die Zieldateien (entweder .RTF oder "
                                ".HTM bzw. HTML) angegeben werden"_cp);
    const std::string p = Ab(text, 15);
    if (p.size() < 11) {
        SkriptMeldung(SkriptWarnung, "(3)" + hinweis);
        return true;
    }
    std::string quelle, ziel;
    if (p[0] == '"' || p[0] == '\'') {
        const auto zu = p.find(p[0], 1);
        if (zu == std::string::npos) {
            SkriptMeldung(SkriptWarnung, "(1) " + hinweis);
            return true;
        }
        quelle = p.substr(1, zu - 1);
        ziel = zu + 2 <= p.size() ? p.substr(zu + 2) : std::string();
    } else {
        const auto blank = p.find(' ');
        if (blank == std::string::npos) {
            SkriptMeldung(SkriptWarnung, "(1) " + hinweis);
            return true;
        }
        quelle = p.substr(0, blank);
        ziel = p.substr(blank + 1);
    }
    ziel = OhneFuehrendeBlanks(ziel);
    if (!ziel.empty() && (ziel.front() == '"' || ziel.front() == '\'')) ziel.erase(0, 1);
    if (!ziel.empty() && (ziel.back() == '"' || ziel.back() == '\'')) ziel.pop_back();
    // A source without a folder is taken from the output folder. A target without one goes beside
    // the source: "/a/b.txt" and "c.rtf" give "/a/c.rtf".
    if (quelle.find('/') == std::string::npos) quelle = AusgabeverzeichnisAusFirmenpfad() + "/" + quelle;
    if (ziel.find('/') == std::string::npos) {
        const auto s = quelle.rfind('/');
        if (s != std::string::npos) ziel = quelle.substr(0, s + 1) + ziel;
    }
    const auto s = ziel.rfind('/');
    if (!lauf.Definitionslauf && s != std::string::npos && s > 0) {
        const std::string verzeichnis = PlatzhalterErsetzen(ziel.substr(0, s), 0, 0);
        std::error_code fehler;
        // create_directories returns true only when it made a folder, so an existing one causes no
        // message.
        if (std::filesystem::create_directories(DateinameZuUtf8(verzeichnis), fehler) && !fehler)
            ZeileMelden("erzeuge Verzeichnis " + verzeichnis, false);
    }
    const std::string zg = InGrossbuchstabenMitUmlauten(ziel);
    if (!Enthaelt(zg, ".HTM") && !Enthaelt(zg, ".RTF")) {
        SkriptMeldung(SkriptWarnung, "(2) " + hinweis);
        return true;
    }
    // The checks above run in both passes, so a wrong target is already reported in the
    // definitions pass; the conversion itself waits for the output pass.
    if (lauf.Definitionslauf) return true;
    quelle = PlatzhalterErsetzen(quelle, 0, 0);
    ziel = PlatzhalterErsetzen(ziel, 0, 0);
    // The conversion reads the markers in its own order.
    static const int code[Formatierwortanzahl] = {Formatcode::Fettdruck,    Formatcode::Unterstreichen,
                                                  Formatcode::Kursiv,       Formatcode::Tiefgestellt,
                                                  Formatcode::Hochgestellt, Formatcode::Courier,
                                                  Formatcode::Rechtsbuendig, Formatcode::Zentriert};
    // The markers are copied right before the conversion, so that it uses the words the script has
    // set up to this point.
    for (int i = 0; i < Formatierwortanzahl; ++i) HtmlRtf.Formatcodes[code[i]] = Skripteinstellungen.Formatierworte[i];
    if (!DateienKonvertieren(quelle, ziel))
        SkriptMeldung(SkriptWarnung, "Lese-Fehler oder Schreib-Fehler beim Konvertieren der Dateien von " + quelle +
                                         " nach " + ziel);
    return true;
}

bool BefehlKonverter(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string& gross) {
    if (lauf.Definitionslauf) return true;
    // The added blank lets "AUS" at the end of the line match "AUS ", while a name such as
    // "AUSGABE" does not match and is taken as a file name further down.
    const std::string p = Ab(gross, 14) + " ";
    if (p.starts_with("AUS ")) {
        if (!Konverter.KonverterErfassung)
            SkriptMeldung(SkriptWarnung, "Der Konverter kann nicht ausgeschaltet werden, weil  er nicht eingeschaltet war");
        // The warning does not end the command; the flag is set either way, so the state
        // afterwards is the one asked for.
        Konverter.KonverterErfassung = false;
        return true;
    }
    if (p.starts_with("EIN ")) {
        if (Konverter.KonverterErfassung)
            SkriptMeldung(SkriptWarnung, "Der Konverter kann nicht eingeschaltet werden, weil schon eingeschaltet war");
        Konverter.KonverterErfassung = true;
        return true;
    }
    if (Enthaelt(gross, "TABELLENLISTE")) {
        Konverter.KonverterTabellenliste = true;
        return true;
    }
    if (Enthaelt(gross, "TEXTLISTE")) {
        Konverter.KonverterTabellenliste = false;
        return true;
    }
    if (p.starts_with("ENDE ")) {
        if (Konverter.KonverterGestartet)
            KonverterBeenden(Enthaelt(p, "ZWI") || Enthaelt(p, "CLIP"));
        else
            SkriptMeldung(SkriptWarnung, "Der Konverter kann nicht beendet werden, weil er vorher nicht mit ***KONVERTER "
                                         "DATEINAME gestartet wurde");
        return true;
    }
    // Whatever is no known word counts as the name to start with. Only one converter can run at a
    // time, so a second start is refused until ENDE.
    if (Konverter.KonverterGestartet) {
        SkriptMeldung(SkriptWarnung, "Beenden Sie mit ***KONVERTER ENDE zuerst den vorherigen Konverter");
        return true;
    }
    std::string fehler;
    // The name comes from `text`, which keeps its spelling; an empty `fehler` afterwards means
    // success.
    KonverterStarten(Ab(text, 14), fehler);
    if (!fehler.empty()) SkriptMeldung(SkriptFehler, fehler);
    return true;
}

bool BefehlXml(tSkriptlauf& lauf, tAusgabe*, std::string&, const std::string& gross) {
    const std::string p = NachSchluessel(gross);
    auto& modus = Skripteinstellungen.XmlModus;
    // The mode must alternate: a second ANFANG while it is on, or an ENDE while it is off, matches
    // neither branch and is reported as an error. The definitions pass switches the mode too, so
    // wrong nesting shows up there, but it does not start or end the generator.
    if ((Enthaelt(p, "ANFANG") || Enthaelt(p, "EIN")) && !modus) {
        modus = true;
        if (lauf.Definitionslauf)
            Konverter.XmlZeile.clear();
        else
            XmlGeneratorStarten();
    } else if ((Enthaelt(p, "ENDE") || Enthaelt(p, "AUS")) && modus) {
        modus = false;
        if (!lauf.Definitionslauf) XmlGeneratorBeenden();
    } else {
        SkriptMeldung(SkriptFehler, "Falsche Verwendung des Befehls ***XML - Richtig ist ***XML ANFANG und ***XML ENDE");
    }
    return true;
}

bool BefehlAbb(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    // The definitions pass hands over the whole line, the output pass only the argument from
    // position 8.
    if (lauf.Definitionslauf)
        AbbildungDefinieren(text);
    else
        Abbildungen().AbbBefehl(Ab(text, 8));
    return true;
}

bool BefehlSkriptlog(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    // Logged in the output pass only, so that one command does not leave a line from each pass.
    if (!lauf.Definitionslauf) LogdateiSchreiben("Skriptlog " + Ab(text, 14));
    return true;
}

bool BefehlDatumsformat(tSkriptlauf&, tAusgabe*, std::string& text, const std::string&) {
    // Leading blanks are dropped here, whereas ***TAGESZEITFORMAT keeps them. The pattern is
    // stored in two places, which must stay equal: the script's settings and the state in
    // Datumsmusterstand.
    Skripteinstellungen.Datumsformat = OhneFuehrendeBlanks(Ab(text, 17));
    Datumsmusterstand.Datumsmuster = Skripteinstellungen.Datumsformat;
    return true;
}

bool BefehlTageszeitformat(tSkriptlauf&, tAusgabe*, std::string& text, const std::string&) {
    Skripteinstellungen.Tageszeitformat = Ab(text, 20);
    Datumsmusterstand.Uhrzeitmuster = Skripteinstellungen.Tageszeitformat;
    return true;
}

}  // namespace km
