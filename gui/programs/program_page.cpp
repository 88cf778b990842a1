/*
 * Moves a program's settings between Notebookdaten2 and the page's fields, and changes those
 * fields for the page's buttons. ProgrammseiteAnzeigen copies program P into Felder, and
 * ProgrammseiteUebernehmen writes it back. Edits stay in Felder until then, so ProgrammWechseln
 * takes them over before it changes P. File lists carry a closing empty line on the page but are
 * stored without empty lines.
 */
#include "gui/programs/program_page.h"

#include <initializer_list>
#include <memory>
#include <utility>

#include "base/files/output_files.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "forms/dialogs.h"

namespace km {

namespace {

tProgrammdaten& Programm(std::int32_t p) {
    // Programs count from 1, so entry 0 is not used here. A number out of range is moved to the
    // nearest program: 0 gives program 1.
    return Notebookdaten2.Programm[static_cast<std::size_t>(std::clamp(p, 1, ProgrammAnzahl))];
}

// Drops empty lines in the middle as well as the closing one.
std::vector<std::string> OhneLeerzeilen(const std::vector<std::string>& zeilen) {
    std::vector<std::string> ergebnis;
    for (const std::string& z : zeilen)
        if (!z.empty()) ergebnis.push_back(z);
    return ergebnis;
}

// The file dialog's chosen file appended before the list's closing empty line.
void DateiAnhaengen(std::vector<std::string>& liste, const std::string& titel,
                    std::initializer_list<std::pair<const char*, const char*>> filter, const std::string& verzeichnis) {
    std::unique_ptr<tSibOpenDialog> dialog(DateiOeffnenDialogErzeugen(nullptr));
    dialog->Title = TextZuUtf8(titel);
    for (const auto& [name, maske] : filter) dialog->AddFilter(name, maske);
    dialog->StartverzeichnisSetzen(TextZuUtf8(verzeichnis));
    // A cancelled dialog leaves the list as it was.
    if (!dialog->Execute()) return;
    const std::string gewaehlt = TextAusUtf8(dialog->DateinameLesen());
    std::vector<std::string> zeilen = OhneLeerzeilen(liste);
    zeilen.push_back(DateinameFuerListe(gewaehlt, verzeichnis));
    liste = MitLeerzeileAmEnde(std::move(zeilen));
}

}  // namespace

// Several empty lines at the end shrink to one, and an empty list becomes a single empty line.
// Empty lines between entries stay.
std::vector<std::string> MitLeerzeileAmEnde(std::vector<std::string> zeilen) {
    while (!zeilen.empty() && zeilen.back().empty()) zeilen.pop_back();
    zeilen.emplace_back();
    return zeilen;
}

std::string DateinameFuerListe(const std::string& gewaehlt, const std::string& verzeichnis) {
    // Slashes at the end are removed on both sides before comparing. With "/d/f/" as the
    // directory, "/d/f/A.SKT" is entered as "A.SKT", while "/d/g/A.SKT" keeps its path.
    const std::string v = SlashAmEndeEntfernen(verzeichnis);
    const std::string d = SlashAmEndeEntfernen(NurVerzeichnis(gewaehlt));
    return d == v ? NurDateiname(gewaehlt) : gewaehlt;
}

void tProgrammseite::ProgrammseiteAnzeigen() {
    // From here on ProgrammseiteUebernehmen may write the fields back.
    Angezeigt = true;
    const tProgrammdaten& prg = Programm(P);
    Felder.Skripte = MitLeerzeileAmEnde(prg.Schemadatei);
    Felder.Buchungsdateien = MitLeerzeileAmEnde(prg.Buchungsdatei);
    Felder.Meckern = prg.Meckern;
    Felder.ABnachEBkopieren = prg.ABnachEBkopieren;
    Felder.JedesDatumZulassen = prg.JedesDatumZulassen;
    Felder.Vorlage = prg.BuchungsdateiVorlage;
    Felder.Ausgabepfad = prg.AusgabePfadPrg;
    Felder.Ifbedingungen = prg.Ifbedingungen;
    Felder.Name = prg.Name;
}

void tProgrammseite::ProgrammseiteUebernehmen() {
    // An empty page never shown would wipe the program.
    if (!Angezeigt) return;
    tProgrammdaten& prg = Programm(P);
    prg.Schemadatei = OhneLeerzeilen(Felder.Skripte);
    prg.Buchungsdatei = OhneLeerzeilen(Felder.Buchungsdateien);
    prg.Meckern = Felder.Meckern;
    prg.ABnachEBkopieren = Felder.ABnachEBkopieren;
    prg.JedesDatumZulassen = Felder.JedesDatumZulassen;
    prg.BuchungsdateiVorlage = Felder.Vorlage;
    prg.AusgabePfadPrg = Felder.Ausgabepfad;
    prg.Ifbedingungen = Felder.Ifbedingungen;
    prg.Name = Felder.Name;
    // With the list of all programs showing, its line is where the name was edited.
    if (Felder.ListeSichtbar && static_cast<std::int32_t>(Felder.Programmliste.size()) >= P)
        prg.Name = Felder.Programmliste[static_cast<std::size_t>(P - 1)];
}

void tProgrammseite::WeitereProgrammeZeigen() {
    Felder.RadioButton = {};
    Felder.WeitereSichtbar = false;
    Felder.Programmliste.clear();
    // Takes the stored names, so a name just edited on the page appears only if it was taken over
    // before. ProgrammWechseln keeps that order.
    for (std::int32_t i = 1; i <= ProgrammAnzahl; ++i) Felder.Programmliste.push_back(Programm(i).Name);
    Felder.ListeSichtbar = true;
}

void tProgrammseite::ProgrammWechseln(std::int32_t n) {
    if (RadioWirdGesetzt || n < 1 || n > ProgrammAnzahl) return;
    // Must run while P is still the old program; after the change the old page's fields would
    // overwrite program n.
    ProgrammseiteUebernehmen();
    // The three radio buttons cannot show programs above 3. Once the list has replaced them it
    // stays, also for programs 1 to 3.
    if (n > 3 && !Felder.ListeSichtbar) WeitereProgrammeZeigen();
    P = n;
    // Changing the buttons may raise their events, which would call this method again; the flag
    // makes such a call return at once.
    RadioWirdGesetzt = true;
    if (!Felder.ListeSichtbar)
        for (std::int32_t i = 0; i < 3; ++i) Felder.RadioButton[static_cast<std::size_t>(i)] = i + 1 == n;
    Felder.ListenIndex = Felder.ListeSichtbar ? n - 1 : -1;
    RadioWirdGesetzt = false;
    ProgrammseiteAnzeigen();
}

// Changes the page only, not the stored program. Name, if-conditions and JedesDatumZulassen keep
// their values.
void tProgrammseite::StandardwerteClick() {
    Felder.Buchungsdateien = MitLeerzeileAmEnde({"BUCH.TXT"});
    Felder.Skripte = MitLeerzeileAmEnde({"AUSGABE.SKT"});
    Felder.Vorlage = "BUCHNEU.TXT";
    Felder.Ausgabepfad = "AUSG[JR]";
    Felder.Meckern = true;
    Felder.ABnachEBkopieren = true;
}

void tProgrammseite::Buch01bis12Click() {
    std::vector<std::string> dateien;
    // Numbers below 10 need the leading zero, giving BUCH01.TXT to BUCH09.TXT; the second loop
    // adds BUCH10.TXT to BUCH12.TXT.
    for (int i = 1; i <= 9; ++i) dateien.push_back("BUCH0" + std::to_string(i) + ".TXT");
    for (int i = 10; i <= 12; ++i) dateien.push_back("BUCH" + std::to_string(i) + ".TXT");
    Felder.Buchungsdateien = MitLeerzeileAmEnde(std::move(dateien));
    Felder.Vorlage = "BUCHNEU.TXT";
    Felder.Meckern = false;
    Felder.ABnachEBkopieren = true;
}

void tProgrammseite::BuchIbisIVClick() {
    // The scripts and the output directory are left alone, as with the twelve monthly files.
    Felder.Buchungsdateien = MitLeerzeileAmEnde({"BUCH_I.TXT", "BUCH_II.TXT", "BUCH_III.TXT", "BUCH_IV.TXT"});
    Felder.Vorlage = "BUCHNEU.TXT";
    Felder.Meckern = false;
    Felder.ABnachEBkopieren = true;
}

void tProgrammseite::WeitereSkripteClick() {
    DateiAnhaengen(Felder.Skripte, "Weiteres Skript anmelden",
                   {{"Skriptdatei (SKT)", "*.SKT"}, {"Skriptdatei alt (SMA)", "*.SMA"}}, FirmenverzeichnisErmitteln());
}

void tProgrammseite::WeitereBuchungsdateienClick() {
    // The dialog starts in the current year's folder; a file chosen there is entered by its name
    // alone.
    DateiAnhaengen(Felder.Buchungsdateien, "Weitere Buchungssatzdatei anmelden", {{"Buchungssatzdatei", "*.TXT"}},
                   FirmenverzeichnisErmitteln() + "/" + dngemeinsam.NeueNotebookdaten.AktJahr);
}

void tProgrammseite::VorlageEditClick() {
    if (Felder.Vorlage.empty()) {
        MeldungZeigen(nullptr, "Es muss zuerst ein Dateiname f\xFCr eine Vorlage eingegeben werden.", 1);
        return;
    }
    // Passes on the name as it stands in the field, even if it has not been taken over into the
    // program yet.
    if (VorlageOeffnen) VorlageOeffnen(Felder.Vorlage, 2, P);
}

void tProgrammseite::NameInListeGeaendert(const std::string& name, bool listeAufgeklappt) {
    // While the list is open its text is ignored, so that moving through the names cannot rename
    // program P. A name typed with the list closed goes into P's line, from where
    // ProgrammseiteUebernehmen stores it.
    if (listeAufgeklappt || P < 1 || static_cast<std::int32_t>(Felder.Programmliste.size()) < P) return;
    Felder.Programmliste[static_cast<std::size_t>(P - 1)] = name;
}

}  // namespace km
