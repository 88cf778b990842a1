/*
 * Carries out the script commands that act outside the normal output: starting programs, opening
 * and deleting files, waiting, editors, reading bookings back, importing foreign lines and filling
 * dialogs. A command cuts its operand from the line with Ab, most replace placeholders in it, and
 * DateinameVervollstaendigen turns relative names into paths below the firm and year directory. In
 * a definition run programs, deletions, waits and editors are skipped, while the import formats
 * and the loader switch are stored in it as well. Order matters: the switch affects only later
 * starts, and the formats must be set before an import. False comes back only from a failed
 * read-back or a cancelled import; other troubles are reported or passed over.
 */
#include "processing/script/commands_programs.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "accounts/bookings/foreign_formats.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/year/periods.h"
#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/files/programs.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "processing/run/run_driver.h"
#include "processing/script/commands_output.h"
#include "processing/script/script_engine.h"
#include "processing/script/script_messages.h"
#include "processing/templates/output_line.h"

namespace km {

namespace {

const std::string Q = "\"";
// Output lines of an import, bounded like every reader of this system.
constexpr std::int32_t Elementgrenze = 100000;

std::string Ab(const std::string& text, std::size_t position) { return TextAb(text, position); }
bool Bei4(const std::string& gross, const std::string& s) { return SchluesselBei4(gross, s); }

void Schlafen(std::chrono::milliseconds dauer) {
    if (Programmbefehle.Schlafen)
        Programmbefehle.Schlafen(dauer);
    else
        std::this_thread::sleep_for(dauer);
}


// Splits the operand into program and arguments, puts the loader in front if asked for, and starts
// the program only if its file exists. An operand that is empty or only blanks does nothing,
// without a message.
void ProgrammBefehl(tSkriptlauf& lauf, const std::string& roh, bool konsole) {
    std::string t = OhneFuehrendeBlanks(roh);
    if (t.empty()) return;
    t = PlatzhalterErsetzen(t, 0, 0);
    std::string programm, argumente;
    if (t[0] == '"') {
        const auto zu = t.rfind('"');
        programm = t.substr(0, zu + 1);
        argumente = zu + 2 <= t.size() ? t.substr(zu + 2) : std::string();
    } else {
        const auto blank = t.find(' ');
        // Without a blank, substr gets npos and takes the whole text as program; the arguments
        // then stay empty.
        programm = t.substr(0, blank);
        argumente = blank == std::string::npos ? std::string() : t.substr(blank + 1);
    }
    // The name is compared without its quotes and in capitals, so cmd, "Cmd" and CMD are all
    // caught. A name with a path or an extension does not match.
    std::string ohneAnf = programm;
    if (!ohneAnf.empty() && ohneAnf.front() == '"') ohneAnf.erase(0, 1);
    if (!ohneAnf.empty() && ohneAnf.back() == '"') ohneAnf.pop_back();
    if (InGrossbuchstabenMitUmlauten(ohneAnf) == "CMD") {
        // The command interpreter would run whatever the arguments say.
        argumente = programm + " " + argumente;
        programm = "NOT IMPLEMENTED";
    } else if (lauf.LaderViaOdin) {
        // The loader becomes the program to start, and the program named in the script moves to
        // the front of its arguments, still in its quotes so that a path with blanks stays
        // together. If no loader is set, the start ends in the not-found message below as well.
        argumente = argumente.empty() ? programm : programm + " " + argumente;
        if (Daten2.ZeriBinary.empty())
            ZeileMelden("Zeri Binary auf Seite Computer im Einstellungen-Buch nicht deklariert.", true);
        programm = konsole ? KonsolenladerName(Daten2.ZeriBinary) : Daten2.ZeriBinary;
    }
    // The file check and the start need the bare path; the quotes come back only in the text
    // shown, and only if the path contains a blank.
    if (!programm.empty() && programm.front() == '"') programm.erase(0, 1);
    if (!programm.empty() && programm.back() == '"') programm.pop_back();
    const std::string anzeige = programm.find(' ') != std::string::npos ? Q + programm + Q : programm;
    if (!programm.empty() && DateiVorhanden(programm)) {
        ZeileMelden("Starte " + anzeige + " " + argumente, false);
        if (!ProgrammStarten(programm, argumente))
            ZeileMelden("Programm " + anzeige + " konnte nicht gestartet werden.", true);
    } else {
        ZeileMelden("Programm " + anzeige + " nicht gefunden.", true);
    }
}

// Without a name the current output file is meant; it is closed first so that the
// editor or the reader sees it complete.
std::string NameOderAusgabedatei(tSkriptlauf& lauf, const std::string& name) {
    if (!name.empty()) return name;
    if (Ausgabe.AusgabedateiOffen) {
        SkriptAusgabedateiSchliessen();
        // The pause is needed only after a file was really closed, so an already closed one costs
        // no time.
        Schlafen(std::chrono::milliseconds(100));
    }
    // Set only when the script gave no name. An explicit name returns above and leaves both the
    // open output file and this flag as they are.
    lauf.KeineAusgabedatei = true;
    return Ausgabebefehle.Ausgabedateiname;
}

}  // namespace

// Puts the hooks back to their defaults, so a replaced sleep function does not outlast this call.
void ProgrammbefehleInitialisieren() { Programmbefehle = tProgrammbefehle{}; }

std::string DateinameVervollstaendigen(const std::string& roh) {
    std::string name = PlatzhalterErsetzen(roh, 0, 0);
    if (!name.empty() && name.find(':') == std::string::npos && name[0] != '/') {
        // Adding 100 before the second remainder keeps the value within 0 to 99 even for a
        // negative year, so both digits below are real digits. 2005 gives 5 and thus "05/".
        const std::int32_t jj = ((Zeitraeume.Buchungsjahr % 100) + 100) % 100;
        std::string pfad = std::string(1, static_cast<char>('0' + jj / 10)) + static_cast<char>('0' + jj % 10) + "/";
        if (!Ausgabe.AusgabepfadAktuell.empty()) pfad += SlashAmEndeAbschneiden(Ausgabe.AusgabepfadAktuell) + "/";
        const std::string firma = FirmenverzeichnisErmitteln();
        // Without a firm directory no slash may be put in front, or the relative path would turn
        // into an absolute one.
        name = (firma.empty() ? std::string() : firma + "/") + pfad + name;
    }
    // Done last so that backslashes from the firm directory and output path are turned as well,
    // not only those of the script.
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

// Art 0 selects the directory for booking dialogs, any other value the one for forms. A name that
// already holds a slash keeps its own directory. "Miete" with art 0 becomes
// "Buchungsdialoge/Miete.dlg"; "x/Miete.DLG" stays unchanged because the ending is looked for in
// capitals.
std::string DialogdateinameBilden(const std::string& name, std::uint8_t art) {
    std::string n = name;
    if (n.find('/') == std::string::npos) n = std::string(art == 0 ? "Buchungsdialoge" : "Formulare") + "/" + n;
    if (!Enthaelt(InGrossbuchstabenMitUmlauten(n), ".DLG")) n += ".dlg";
    return n;
}

// Tells BefehlDialog whether values would be needed that a definition run cannot supply. A file
// that cannot be opened counts as having no variables.
bool DialogdateiHatVariablen(const std::string& datei) {
    std::ifstream f(DateinameWieAufPlatteUtf8(datei), std::ios::binary);
    if (!f) return false;
    std::string zeile;
    while (std::getline(f, zeile)) {
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        // Placeholders are replaced first, so only brackets and braces that remain afterwards
        // count as variables.
        const std::string z = PlatzhalterErsetzen(zeile, 0, 0);
        if (z.find_first_of("[{") != std::string::npos) return true;
    }
    return false;
}

// Inserts a C after the P of the first PE.EXE, searched without regard to case: "PE.EXE" becomes
// "PCE.EXE". A name without it is returned unchanged, so the console start then uses the same
// loader.
std::string KonsolenladerName(const std::string& name) {
    const auto p = InGrossbuchstabenMitUmlauten(name).find("PE.EXE");
    if (p == std::string::npos) return name;
    return name.substr(0, p + 1) + "C" + name.substr(p + 1);
}

// VIAODIN anywhere in the line starts nothing but sets the loader for the later starts of this
// run, in a definition run too. Position 11 is the first one after "***STARTE ", which has ten
// characters.
bool BefehlStarte(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string& gross) {
    if (Enthaelt(gross, "VIAODIN")) {
        lauf.LaderViaOdin = true;
        return true;
    }
    if (!lauf.Definitionslauf) ProgrammBefehl(lauf, Ab(text, 11), false);
    return true;
}

bool BefehlStartek(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    if (!lauf.Definitionslauf) ProgrammBefehl(lauf, Ab(text, 12), true);
    return true;
}

bool BefehlOeffne(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    if (lauf.Definitionslauf) return true;
    const std::string name = DateinameVervollstaendigen(Ab(text, 10));
    // The desktop's opener gets the name as its one argument; no shell sees it.
    if (!ProgrammMitArgumentenStarten({"xdg-open", name}))
        ZeileMelden(std::string("Datei "_cp) + name + std::string(" konnte nicht geöffnet werden."_cp), true);
    return true;
}

// Accepts seconds with comma or point. The whole operand must be a finite number above zero;
// anything else is skipped without a message and the script goes on.
bool BefehlWarte(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    if (lauf.Definitionslauf) return true;
    std::string p = OhneRandblanks(Ab(text, 10));
    for (char& c : p)
        if (c == ',') c = '.';
    double sekunden = 0.0;
    const auto [ende, fehler] = std::from_chars(p.data(), p.data() + p.size(), sekunden);
    if (p.empty() || fehler != std::errc() || ende != p.data() + p.size() || !std::isfinite(sekunden) || sekunden <= 0.0)
        return true;
    // Bounded to a day; a cancel is noticed within a tenth of a second.
    auto rest = static_cast<std::int64_t>(std::llround(std::min(sekunden, 86400.0) * 1000.0));
    // Sleeps in steps of at most 100 ms and looks at the cancel flag before each: "1,05" gives
    // 1050 ms, that is ten steps of 100 and one of 50.
    while (rest > 0 && !AbbruchGewuenscht) {
        const std::int64_t schritt = std::min<std::int64_t>(rest, 100);
        Schlafen(std::chrono::milliseconds(schritt));
        rest -= schritt;
    }
    return true;
}

bool BefehlLoesche(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    if (lauf.Definitionslauf) return true;
    const std::string name = DateinameVervollstaendigen(Ab(text, 11));
    std::error_code fehler;
    // remove gives false without an error if the file did not exist, so the message appears only
    // after a real deletion. A missing file or a failed deletion is passed over silently.
    if (!name.empty() && std::filesystem::remove(DateinameWieAufPlatteUtf8(name), fehler) && !fehler)
        ZeileMelden(std::string("lösche "_cp) + name, false);
    return true;
}

// Unlike the two other editor commands this one only replaces placeholders; the name is not
// completed with firm, year and output path.
bool BefehlEingabeeditor(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    if (!lauf.Definitionslauf && Bildschirm)
        Bildschirm->EditorOeffnen(PlatzhalterErsetzen(Ab(text, 18), 0, 0), false, false);
    return true;
}

bool BefehlAnsieditor(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    if (!lauf.Definitionslauf && Bildschirm) Bildschirm->EditorOeffnen(DateinameVervollstaendigen(Ab(text, 15)), true, true);
    return true;
}

bool BefehlAusgabeeditor(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    if (lauf.Definitionslauf || Zeitraeume.Komplettdatei) return true;
    const std::string name = NameOderAusgabedatei(lauf, OhneRandblanks(Ab(text, 18)));
    // Repeated here because the helper sets the flag only when it falls back to the current output
    // file; an explicitly named file must set it too.
    lauf.KeineAusgabedatei = true;
    if (Bildschirm) Bildschirm->EditorOeffnen(DateinameVervollstaendigen(name), false, true);
    return true;
}

bool BefehlEinlesen(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    if (lauf.Definitionslauf || Zeitraeume.Komplettdatei) return true;
    const std::string name = NameOderAusgabedatei(lauf, OhneRandblanks(Ab(text, 13)));
    if (!BuchungsdateiNachtraeglichEinlesen(name)) {
        ZeileMelden(std::string("Nachträgliches Einlesen der Buchungsdatei "_cp) + name + " fehlgeschlagen.", true);
        return false;
    }
    return true;
}

// The exchange list is released whenever the foreign format changes, so entries from before do not
// reach the next import. BefehlEigenformat leaves the list alone.
bool BefehlFremdformat(tSkriptlauf&, tAusgabe*, std::string& text, const std::string&) {
    Fremdformate.Fremdformat = Ab(text, 16);
    TauscheListeFreigeben(Fremdformate.Tauscheliste);
    return true;
}

bool BefehlEigenformat(tSkriptlauf&, tAusgabe*, std::string& text, const std::string&) {
    Fremdformate.Eigenformat = Ab(text, 16);
    return true;
}

// Reads a foreign file line by line, converts each line with the two stored formats and writes the
// result as an output line. A definition run only checks that the file can be opened, then closes
// it.
bool BefehlImportiere(tSkriptlauf& lauf, tAusgabe*, std::string& text, const std::string&) {
    if (ImportFormateFehlen()) {
        SkriptMeldung(SkriptFehler, Fremdformate.Importfehlertext);
        return true;
    }
    tImportParameter parameter;
    if (!ImportiereOptionenLesen(parameter, Ab(text, 15))) SkriptMeldung(SkriptFehler, Fremdformate.Importfehlertext);
    // Depth of the input stack before the file is opened; falling back to it tells the loop below
    // that the file has left the stack.
    const std::int32_t tiefe = Eingabe.Eingabetiefe;
    // The foreign file lies in the year's output directory. The reader puts the year in
    // front of the name in kamor; a search started in the year directory as well looked
    // in a year directory below it.
    tkml* datei = tkml::resetdat(11, parameter.Dateiname, {.MitAusgabepfad = true});
    if (EingabeAbbruchPruefen()) return false;
    if (!datei || !datei->Offen) {
        SkriptMeldung(SkriptFehler, "Datei " + parameter.Dateiname + " nicht gefunden");
        if (datei) datei->Schliessen(true);
        return true;
    }
    if (!lauf.Definitionslauf) {
        datei->OhneUmsetzung = parameter.Windows;
        datei->Utf8Modus = parameter.Utf8;
        std::int32_t zeilen = 0;
        // Depth and stack top are tested before datei is dereferenced; keep this order. The last
        // condition ends the loop after 100000 * 100 = 10,000,000 lines at the latest.
        while (Eingabe.Eingabetiefe > tiefe && Eingabe.Eingabestapel == datei && !datei->Dateiende &&
               zeilen < Elementgrenze * 100) {
            ZeileLesen(datei);
            if (EingabeAbbruchPruefen()) return false;
            ++zeilen;
            const std::string fremd = Eingabe.Zeile;
            // Skips empty lines and those numbered below ErsteZeile, so with 3 a line numbered 2
            // is not converted.
            if (fremd.empty() || datei->Zeilennummer < parameter.ErsteZeile) continue;
            std::string eigen;
            // A line that cannot be converted is reported and left out; the import goes on with
            // the next one.
            if (!FremdformatZeileUmwandeln(eigen, fremd)) {
                SkriptMeldung(SkriptFehler, Fremdformate.Importfehlertext);
                continue;
            }
            const std::string warnung = ZeileSchreibenMitMeldung(eigen);
            if (!warnung.empty()) SkriptMeldung(SkriptWarnung, "(XML-Generator) " + warnung);
        }
    }
    // Closes the file only while it still lies on top of the stack; otherwise it has been taken
    // off already or another input lies above it.
    if (Eingabe.Eingabestapel == datei) datei->Schliessen(true);
    return true;
}

// Activates the dialog file, hands over a value for each element and then shows or prints the
// form. The name is all text after the first blank. Without a front end the command ends silently,
// though a missing name is still reported.
bool BefehlDialog(tSkriptlauf& lauf, tAusgabe* zeile, std::string& text, const std::string& gross) {
    const std::uint8_t art = Bei4(gross, "BUCHUNGSDIALOG") ? 0 : 1;
    const auto blank = text.find(' ');
    if (blank == std::string::npos) {
        SkriptMeldung(SkriptWarnung, "Dialogdateiname fehlt");
        return true;
    }
    const std::string datei = DialogdateinameBilden(text.substr(blank + 1), art);
    if (!Bildschirm) return true;
    if (lauf.Definitionslauf) {
        if (!DateiVorhanden(DateinameWieAufPlatte(datei))) {
            SkriptMeldung(SkriptWarnung, "Dialogdatei " + datei + " nicht gefunden");
            return true;
        }
        // Such a dialog is not activated in a definition run, since its variables have no values
        // yet.
        if (DialogdateiHatVariablen(datei)) return true;
    }
    const std::int32_t platz = Bildschirm->DialogAktivieren(art, datei, 1);
    if (platz < 0) {
        // A front end without dialogs supplies no element definitions.
        if (!lauf.Definitionslauf)
            SkriptMeldung(SkriptHinweis, "Formulare und Buchungsdialoge " + datei +
                                             std::string(" erfordern das grafische Programm; der Befehl wird übergangen."_cp));
        return true;
    }
    for (std::int32_t n = 0; n < Elementgrenze; ++n) {
        const std::string definition = Bildschirm->ElementdefinitionHolen(art, platz);
        // Only the end mark ends the loop: the window's scroll bars come first with an
        // empty definition, and an element may have none.
        if (definition == "!!!ENDE") break;
        // A definition run replaces only placeholders; in a real run the value is worked out from
        // the variables, with the current output line at hand.
        const std::string wert = lauf.Definitionslauf ? PlatzhalterErsetzen(definition, 0, 0)
                                                      : VariablenwertErmitteln(lauf, zeile, definition);
        Bildschirm->ElementwertUebergeben(art, platz, wert);
    }
    if (lauf.Definitionslauf) return true;
    // Showing comes last because the elements must have their values first. A booking dialog
    // matches none of these keywords and is finished once its values are handed over.
    if (Bei4(gross, "FORMULARAUFRUF"))
        Bildschirm->FormularZeigen(platz, false);
    else if (Bei4(gross, "FORMULAREINGABE"))
        Bildschirm->FormularZeigen(platz, true);
    else if (Bei4(gross, "FORMULARDRUCK"))
        Bildschirm->FormularAusdrucken(platz, false);
    else if (Bei4(gross, "FORMULARSETUPDRUCK"))
        Bildschirm->FormularAusdrucken(platz, true);
    return true;
}

bool BefehlFormularende(tSkriptlauf&, tAusgabe*, std::string&, const std::string&) {
    if (Bildschirm) Bildschirm->FormularVergessen();
    return true;
}

}  // namespace km
