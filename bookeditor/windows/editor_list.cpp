/*
 * Keeps the list of open editor windows and carries out what concerns several of them: opening or
 * raising a file, closing, saving, reloading, repainting. AktiviereDatei is the way in: it finds
 * the file's window or creates, registers, places and loads one. Loops whose calls may close
 * windows walk a copy of the pointers and ask Enthalten before touching an editor. The
 * Eingabedatei flag of an entry decides whether it belongs to the files saved as input or to those
 * reloaded as output. The main window is reached only through callbacks that may be unset, and
 * requests to it are posted as numbers.
 */
#include "bookeditor/windows/editor_list.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "accounts/chart/chart_loader.h"
#include "base/files/atomic_file.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/frontend.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "bookeditor/memory/editor_memory.h"
#include "bookeditor/windows/file_names.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"
#include "editor/files/write_lock.h"
#include "forms/backend.h"
#include "forms/dialogs.h"

namespace km {

namespace {

// Hands out the shared vector itself, so an entry added or erased invalidates iterators and
// references taken from it earlier.
std::vector<tDateilisteEintrag>& Liste() { return Editorliste.Dateiliste; }

// An unset callback counts as no job running.
bool JobLaeuft() { return EditorlistenHauptfenster.JobLaeuft && EditorlistenHauptfenster.JobLaeuft(); }

// Without a callback the message is dropped silently.
void Posten(std::int64_t code, std::int64_t argument) {
    if (EditorlistenHauptfenster.Posten) EditorlistenHauptfenster.Posten(code, argument);
}

// Compares addresses only and never follows the pointer, so it may be asked about an editor that
// has been closed meanwhile.
bool Enthalten(const tListenEditor* editor) {
    return std::any_of(Liste().begin(), Liste().end(), [&](const tDateilisteEintrag& e) { return e.Editor == editor; });
}

// The editors of the list at this moment: a save or reload may close or open windows,
// so every step looks its editor up again before touching it.
std::vector<tListenEditor*> Schnappschuss() {
    std::vector<tListenEditor*> editoren;
    for (const tDateilisteEintrag& e : Liste()) editoren.push_back(e.Editor);
    return editoren;
}

// The full name: mapped into the user-data directory, spelled as on disk, absolute.
std::string EditorDateiname(const std::string& name) {
    std::string voll = DateinameSchreibweiseFinden(FirmendateiLesename(name));
    while (voll.rfind("./", 0) == 0) voll.erase(0, 2);
    // "././A.TXT" has become "A.TXT" by now and gets the current directory in front. An empty name
    // stays empty, and a name stays relative when the directory can't be determined.
    if (!voll.empty() && voll.front() != '/') {
        std::error_code f;
        const std::string hier = TextAusUtf8(std::filesystem::current_path(f).string());
        if (!f) voll = hier + "/" + voll;
    }
    return voll;
}

// Opens and finishes without writing in between, which leaves a file of zero bytes; finishing is
// not tried when opening failed.
bool LeereDateiAnlegen(const std::string& name) {
    tAtomareDatei datei;
    return datei.Oeffnen(TextZuUtf8(name)) && datei.Fertigstellen();
}

}  // namespace

// Forgets the whole shared state, cascade and close flags included. It closes no window: the list
// holds plain pointers.
void EditorlisteInitialisieren() { Editorliste = tEditorlistenstand{}; }

// Tries the file itself first and then falls back by type: 11 asks before creating it, 2 with a
// configured template starts from a template, the rest start empty. False means that the user
// declined or that a file could not be written or a template not read; the caller keeps the window
// open even then.
bool EditordateiLaden(tListenEditor& editor, const tDateiauftrag& a) {
    const std::string& name = a.Dateiname;
    if (editor.DateiLaden(name)) {
        // The flag is only ever switched on here, so a writable file does not lift a protection
        // set elsewhere.
        if (a.NurLesen || DateiSchreibgeschuetzt(name)) editor.NurLesenSetzen(true);
        return true;
    }
    if (a.Editortyp == 11) {
        // Done before the question, so the window has its name and an empty text even when the
        // answer is no.
        editor.LeerAnlegen(name);
        // Made where saves go: in a shared program directory the user's copy.
        const std::string ohneFrage = FirmendateiSchreibnameOhneFrage(name);
        const std::int32_t antwort = MeldungsfensterZeigen(
            "Die Datei " + (ohneFrage.empty() ? name : ohneFrage) +
                " gibt es noch nicht. Soll eine neue Datei angelegt werden ?",
            mtConfirmation, mbYesNo);
        if (antwort == mrNo) return false;
        // The user agreed: the file exists afterwards, so the answer is true.
        const std::string ziel = FirmendateiSchreibname(name);
        if (ziel.empty() || !LeereDateiAnlegen(ziel)) {
            Fehlerzeile("Datei " + (ziel.empty() ? name : ziel) + " konnte nicht geschrieben werden.");
            return false;
        }
        // The editor takes over the name of the file just created; otherwise it would go on under
        // a name where no file was made.
        if (ziel != name) editor.LeerAnlegen(ziel);
        return true;
    }
    // Keeps the index within 1 to ProgrammAnzahl: program 0 reads the entry of program 1.
    const std::size_t programm = std::clamp<std::size_t>(a.Programm, 1, ProgrammAnzahl);
    const std::string vorlage = Notebookdaten2.Programm[programm].BuchungsdateiVorlage;
    if (a.Editortyp == 2 && !vorlage.empty()) {
        // Only the bare names are compared. With the template "VOR.TXT", a missing "2024/VOR.TXT"
        // is not filled from its namesake but from BUCHNEU.TXT below.
        if (!DateinamenGleich(NurDateiname(name), NurDateiname(vorlage))) {
            MeldungZeigen(nullptr,
                          "Die Datei " + name + " gibt es noch nicht. Es wird eine neue Datei mit dem Inhalt der Vorlage " +
                              vorlage + " angelegt.",
                          2);
            if (!editor.VorlageLaden(VorlageLesename(vorlage), name)) {
                MeldungZeigen(nullptr,
                              "Die Datei " + vorlage +
                                  std::string(" konnte nicht gefunden werden. Sie muss sich im Hauptverzeichnis und "
                                              "nicht in den Jahres-Verzeichnissen befinden."_cp),
                              1);
                return false;
            }
            // Needs the template's lines in the editor already, as it rewrites them there. The
            // standard template below is taken without this step.
            VorlagenzeitraumEinsetzen(editor, name);
            return true;
        }
        MeldungZeigen(nullptr,
                      "Die Datei " + name +
                          " gibt es noch nicht. Es wird eine neue Datei mit dem Inhalt der Standard-Vorlage "
                          "BUCHNEU.TXT angelegt.",
                      2);
        if (!editor.VorlageLaden(ProgrammdateiLesename("BUCHNEU.TXT"), name)) {
            MeldungZeigen(nullptr, "Die Datei BUCHNEU.TXT im KALMOREN-Programmverzeichnis konnte nicht gefunden werden.",
                          1);
            return false;
        }
        return true;
    }
    // Also reached by type 2 when no template is configured; the empty text then appears without a
    // message.
    editor.LeerAnlegen(name);
    return true;
}

// Derives the period from the file name and writes it into the lines; a name that yields no period
// leaves the text as loaded.
void VorlagenzeitraumEinsetzen(tListenEditor& editor, const std::string& name) {
    const auto z = VorlagenzeitraumErmitteln(name);
    if (!z) return;
    // The placeholders are core state a running job owns: the period waits for no job.
    if (JobLaeuft()) {
        LogdateiSchreiben("Vorlagenzeitraum waehrend eines Laufs nicht eingesetzt: " + name);
        return;
    }
    // Has to come before the loop, whose replacement call is given only the line and the year.
    ZeitraumPlatzhalterSetzen(z->ErsterMonat, z->LetzterMonat, z->Jahr);
    // A copy, so replacing lines in the editor does not disturb the loop; one line replaces one,
    // which keeps the numbers valid.
    const std::vector<std::string> zeilen = editor.Textzeilen();
    std::int32_t erste = 1, letzte = static_cast<std::int32_t>(zeilen.size());
    // Without a block the whole text is taken. A block from 3 to 20 in a text of 12 lines is cut
    // to 3 to 12; an empty text gives 1 to 0 and the loop does not run.
    if (editor.Blockzeilen(erste, letzte)) {
        erste = std::max(erste, 1);
        letzte = std::min(letzte, static_cast<std::int32_t>(zeilen.size()));
    }
    for (std::int32_t n = erste; n <= letzte; ++n) {
        // a booking file's '#' is a position marker ("#LADEN"), not the number placeholder
        const std::string& alt = zeilen[static_cast<std::size_t>(n - 1)];
        const std::string neu = BuchungszeilenplatzhalterErsetzen(alt, z->Jahr);
        if (neu != alt) editor.ZeileErsetzen(n, neu);
    }
}

// Brings the file's window to the front, creating it if there is none. A file already open is not
// loaded again and the type, program and read-only arguments do not change its editor. The result
// is false when no window could be created or the loading failed.
bool AktiviereDatei(const std::string& dateiname, std::int32_t zeile, std::uint8_t editortyp, std::uint8_t programm,
                    std::uint8_t unterart, bool windowsCodepage, bool nurLesen) {
    if (programm == 0) programm = 1;
    LogdateiSchreiben("Aktiviere Datei " + dateiname);
    tDateiauftrag a;
    a.Dateiname = EditorDateiname(dateiname);
    a.Zeile = zeile;
    a.Editortyp = editortyp;
    a.Programm = programm;
    // The subtype counts for type 10 alone; other types get 1.
    a.Unterart = editortyp == 10 ? unterart : 1;
    a.WindowsCodepage = windowsCodepage;
    a.NurLesen = nurLesen;
    a.Markup = IstMarkupdatei(a.Dateiname, editortyp);

    tListenEditor* editor = EditorZuDateiSuchen(a.Dateiname);
    const bool neu = editor == nullptr;
    bool ergebnis = true;
    if (neu) {
        LogdateiSchreiben("not gefunden");
        if (!ListenfensterErzeugen) return false;
        // Set before the factory is called, so the type is known while the window is being built.
        Editorliste.NeuerEditortyp = editortyp;
        editor = ListenfensterErzeugen(a);
        if (!editor) return false;
        // Registered before loading, so a search for the name during the load can find the window.
        // Types below 10 are input files: 2 is, 14 is not. The flag follows the type asked for and
        // stays when a journal becomes type 7 below.
        Liste().push_back({editor, editortyp < 10});
        // before the remembered settings, whose font 0 keeps this one
        editor->StandardschriftAnwenden();
        // A backup offered after a crash neither reads nor writes remembered settings.
        const bool erinnert = editortyp != 17 && EditoreinstellungenLaden(*editor, a.Dateiname);
        if (!erinnert) {
            if (editortyp == 17) {
                // On 1024 by 768 this gives left 256, top 192, right 597, bottom 576: a third of
                // the width and half of the height.
                const tPunkt b = Fensterschicht ? Fensterschicht->Bildschirmgroesse() : tPunkt{1024, 768};
                editor->FensterplatzSetzen(
                    {b.X / 4, b.Y / 4, b.X / 4 + b.X / 3, b.Y / 4 + b.Y / 2});
            }
            tRechteck platz = editor->Fensterplatz();
            // Each window without remembered settings moves 15 pixels further right and down than
            // the one before: with the counter at 2 it is 30. All four edges move alike, so the
            // size stays.
            const std::int32_t versatz = 15 * Editorliste.Kaskade;
            platz.Left += versatz, platz.Right += versatz, platz.Top += versatz, platz.Bottom += versatz;
            editor->FensterplatzSetzen(platz);
            ++Editorliste.Kaskade;
        }
        // Comes before the loading, so a missing journal opens empty instead of being asked for or
        // filled from a template, whatever type the caller gave.
        if (IstJournaldatei(a.Dateiname)) {
            a.Editortyp = 7;
            editor->EditortypSetzen(7);
        }
        if (!a.Markup) {
            ergebnis = EditordateiLaden(*editor, a);
            // Loading sets the protection only on request or for a protected file; a journal gets
            // it in any case.
            if (a.Editortyp == 7) editor->NurLesenSetzen(true);
        }
    }
    // Set before the notification, so code run by Aktiviert already sees this editor as the
    // current one.
    Editorliste.AktuellerEditor = editor;
    editor->Aktiviert();
    editor->NachVorneBringen();
    if (neu && a.Markup) ergebnis = EditordateiLaden(*editor, a);
    if (editor->Editortyp() == 1 && !Editorliste.Kontenplanvorlage.empty()) {
        // The chosen chart replaces the text once; the user saves it under KONTPLAN.
        const std::string vorlage = Editorliste.Kontenplanvorlage;
        // Cleared before the template is read: a failure is reported once and not repeated at the
        // next activation.
        Editorliste.Kontenplanvorlage.clear();
        if (!editor->VorlageUebernehmen(vorlage)) Fehlerzeile("Fehler beim Lesen der Datei " + vorlage);
    }
    // Lines count from 1; 0 leaves the cursor where it is.
    if (zeile > 0) editor->ZeileAnsteuern(zeile);
    // The jump to the line and a marked-up file loaded after the showing moved the cursor
    // or changed the state the caption showed.
    if (zeile > 0 || (neu && a.Markup)) editor->StatusAktualisieren();
    return ergebnis;
}

// Compares the name as given first and expands it only when that finds nothing, which spares the
// file system lookup for full names. An empty name is never expanded, as it would gain nothing.
tListenEditor* EditorZuDateiSuchen(const std::string& dateiname) {
    for (const tDateilisteEintrag& e : Liste())
        if (DateinamenGleich(e.Editor->Dateiname(), dateiname)) return e.Editor;
    // A name relative to the firm directory stands for the file an editor of it holds:
    // in the program directory the user's copy where there is one.
    const std::string voll = dateiname.empty() ? dateiname : EditorDateiname(dateiname);
    if (voll != dateiname)
        for (const tDateilisteEintrag& e : Liste())
            if (DateinamenGleich(e.Editor->Dateiname(), voll)) return e.Editor;
    return nullptr;
}

// The two flags are shared state that an editor can consult while it closes; both are reset on
// either outcome. When one editor stays open, those before it are already closed and those after
// it are untouched.
bool AlleEditorenSchliessen(bool sitzungsende, bool ohneFrage) {
    Editorliste.SitzungsendeLaeuft = sitzungsende;
    Editorliste.OhneFrageSchliessen = ohneFrage;
    bool alle = true;
    // Each close removes its own entry; an editor that stays open ends the walk.
    while (!Liste().empty()) {
        tListenEditor* editor = Liste().front().Editor;
        if (!editor->Schliessen()) {
            alle = false;
            break;
        }
        // An editor that reports success but left its entry at the front would otherwise be closed
        // again without end.
        if (!Liste().empty() && Liste().front().Editor == editor) Liste().erase(Liste().begin());
    }
    Editorliste.SitzungsendeLaeuft = false;
    Editorliste.OhneFrageSchliessen = false;
    if (alle) Editorliste.AktuellerEditor = nullptr;
    return alle;
}

// A failed save does not stop the others; the names of the failed files are returned, so an empty
// result means success.
std::vector<std::string> AlleEditorenSichern() {
    std::vector<std::string> fehlgeschlagen;
    for (tListenEditor* editor : Schnappschuss()) {
        // Membership is tested first, since the pointer may be stale by now.
        if (!Enthalten(editor) || !editor->Geaendert()) continue;
        if (!editor->Sichern()) fehlgeschlagen.push_back(editor->Dateiname());
        if (Enthalten(editor)) editor->StatusAktualisieren();
    }
    return fehlgeschlagen;
}

bool EditorenGeaendert() {
    return std::any_of(Liste().begin(), Liste().end(), [](const tDateilisteEintrag& e) { return e.Editor->Geaendert(); });
}

// Stricter than AlleEditorenSichern: an input file also counts as failed when its save reports
// success but the editor is still marked as changed.
std::vector<std::string> EingabedateienSichern() {
    std::vector<std::string> fehlgeschlagen;
    std::vector<tListenEditor*> eingaben;
    for (const tDateilisteEintrag& e : Liste())
        if (e.Eingabedatei) eingaben.push_back(e.Editor);
    for (tListenEditor* editor : eingaben) {
        if (!Enthalten(editor) || !editor->Geaendert()) continue;
        // A failed save is said: the run must not read the old file while the window
        // shows the new text.
        if (!editor->Sichern() || (Enthalten(editor) && editor->Geaendert()))
            fehlgeschlagen.push_back(editor->Dateiname());
        if (Enthalten(editor)) editor->StatusAktualisieren();
    }
    return fehlgeschlagen;
}

void AusgabedateienNeuLaden() {
    std::vector<tListenEditor*> ausgaben;
    for (const tDateilisteEintrag& e : Liste())
        if (!e.Eingabedatei) ausgaben.push_back(e.Editor);
    for (tListenEditor* editor : ausgaben)
        if (Enthalten(editor)) editor->NeuLaden();
}

// Type 0 stands for all types.
void EditorenNeuZeichnen(std::uint8_t editortyp) {
    for (tListenEditor* editor : Schnappschuss())
        if (Enthalten(editor) && (editortyp == 0 || editor->Editortyp() == editortyp)) editor->NeuZeichnen();
}

void EditorenFaerbungErneuern() {
    for (tListenEditor* editor : Schnappschuss())
        if (Enthalten(editor)) editor->FaerbungErneuern();
}

void EditorenZeilenzustandErneuern(std::uint8_t editortyp) {
    for (tListenEditor* editor : Schnappschuss())
        if (Enthalten(editor) && (editortyp == 0 || editor->Editortyp() == editortyp))
            editor->ZeilenzustandErneuern();
}

// Removes by address and clears the current editor if it was this one. For an editor not in the
// list, neither the list file is written nor the window menu renewed.
void DateilisteEintragEntfernen(tListenEditor* editor) {
    auto& l = Liste();
    const auto alt = l.size();
    l.erase(std::remove_if(l.begin(), l.end(), [&](const tDateilisteEintrag& e) { return e.Editor == editor; }),
            l.end());
    if (Editorliste.AktuellerEditor == editor) Editorliste.AktuellerEditor = nullptr;
    if (l.size() != alt) {
        // Written after the erasing, so the closed file is no longer named in it.
        EditorlisteSchreiben();
        if (EditorlistenHauptfenster.FensterlisteErneuern) EditorlistenHauptfenster.FensterlisteErneuern();
    }
}

// Writes the whole list anew each time; with no backups made the file becomes empty, which removes
// older entries. Having nothing to do counts as success.
bool EditorlisteSchreiben() {
    // Without an auto-backup directory no editor makes backups: there is nothing to list.
    if (Notebookdaten2.AutoBackupVerzeichnis.empty()) return true;
    const std::string name = EditorlisteDateiname();
    if (name.empty()) return true;
    std::string text;
    const std::string firma = FirmenverzeichnisErmitteln();
    // Named as the backups are: the user's copy of a file like the file itself.
    for (const tDateilisteEintrag& e : Liste())
        if (e.Editor->SicherungGeschrieben())
            text += EditorlistenZeile(FirmendateiRelativ(e.Editor->Dateiname()), firma) + "\n";
    std::error_code f;
    // The error code is not looked at: a directory that is missing afterwards makes the opening
    // fail, and that is reported.
    std::filesystem::create_directories(std::filesystem::path(TextZuUtf8(name)).parent_path(), f);
    tAtomareDatei datei;
    bool ok = datei.Oeffnen(TextZuUtf8(name));
    if (ok) {
        datei.Schreiben(text);
        ok = datei.Fertigstellen();
    }
    if (!ok) Fehlerzeile("Datei " + name + " konnte nicht geschrieben werden.");
    return ok;
}

// Type 5 takes part in both of the first two steps: it can mark the input as changed and post
// message 2.
void NachDemSichern(const std::string& dateiname, std::uint8_t editortyp) {
    if (editortyp >= 2 && editortyp <= 5) {
        // The user's copy of a year file counts as the year file: the run reads it.
        const std::string relativ = FirmendateiRelativ(dateiname);
        // The slash belongs to the comparison: with the year "2024", "2024/A.TXT" counts,
        // "20245/A.TXT" does not. Case is ignored.
        const std::string jahr = dngemeinsam.NeueNotebookdaten.AktJahr + "/";
        if (relativ.size() > jahr.size() &&
            DateinameInGrossbuchstaben(relativ.substr(0, jahr.size())) == DateinameInGrossbuchstaben(jahr))
            Editorliste.EingabedateienGeaendert = true;
    }
    // During a job this step is dropped, not made up for later. The chart callback runs before the
    // message is posted.
    if ((editortyp == 1 || editortyp == 5 || editortyp == 6 || editortyp == 8) && !JobLaeuft()) {
        if (editortyp == 1 && EditorlistenHauptfenster.KontenplanGeaendert) EditorlistenHauptfenster.KontenplanGeaendert();
        Posten(2, 0);
    }
    // Unlike the step above, this one does not depend on a running job.
    if (editortyp == 16) {
        if (EditorlistenHauptfenster.TaxonomiedateiMerken) EditorlistenHauptfenster.TaxonomiedateiMerken(dateiname);
        Posten(153, 0);
    }
}

// Opens the output file at the account's position, or offers a run when the position file is
// missing or the input has changed. KontoNachLauf carries the account across that run.
void KontoInAusgabedateiZeigen(std::int32_t konto) {
    const std::string verzeichnis = AusgabeverzeichnisErmitteln();
    // For program 2 and the directory "AUS" the name is "AUS/KTOPOS2.TXT". An empty directory adds
    // no slash, which would make the path absolute.
    const std::string name = NutzerdatenpfadBilden(
        (verzeichnis.empty() ? std::string() : verzeichnis + "/") + "KTOPOS" +
            std::to_string(std::clamp(Einstellungsstand.AktuellesProgramm, 1, ProgrammAnzahl)) + ".TXT",
        false);
    std::ifstream probe(TextZuUtf8(name), std::ios::binary);
    if (!probe) {
        if (JaNeinFragen(nullptr,
                         "Erst nach dem Verarbeiten weiß das Programm, in welcher Textdatei und an welcher Stelle "
                         "sich das Konto befindet. Jetzt Verarbeiten starten?"_cp)) {
            // Stored before the run is requested, so the account is known by the time the run is
            // over.
            Editorliste.KontoNachLauf = konto;
            Posten(4, 0);
        } else {
            // Declining also drops an account remembered from an earlier request.
            Editorliste.KontoNachLauf = 0;
        }
        return;
    }
    probe.close();
    // The question appears only after a change; a no goes on with the positions of the last run.
    if (Editorliste.EingabedateienGeaendert &&
        JaNeinFragen(nullptr, "Die Eingabedateien wurden inzwischen verändert. Jetzt Verarbeiten starten?"_cp)) {
        Editorliste.KontoNachLauf = konto;
        Posten(4, 0);
        return;
    }
    const auto position = KontopositionLesen(TextZuUtf8(name), konto);
    if (!position || position->Ausgabedatei.empty()) return;
    // The stored line is raised by one: 0 becomes 1, since AktiviereDatei takes 0 as no jump.
    AktiviereDatei(position->Ausgabedatei, position->Zeile + 1, 14, 1);
    Editorliste.KontoNachLauf = 0;
}

// Entries count from 1. The pointer leads into the caller's list and holds only as long as that
// list is unchanged.
const std::string* AusgabemenuEintrag(const std::vector<std::string>& liste, std::int32_t n) {
    if (n < 1 || static_cast<std::size_t>(n) > liste.size()) return nullptr;
    return &liste[static_cast<std::size_t>(n - 1)];
}

// The reverse of AusgabemenuEintrag. It compares addresses, not texts: equal names stay distinct,
// and a copy of an entry gives 0.
std::int32_t AusgabemenuPosition(const std::vector<std::string>& liste, const std::string* eintrag) {
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (&liste[i] == eintrag) return static_cast<std::int32_t>(i + 1);
    return 0;
}

void DateiInZwischenablageKopieren(const std::string& dateiname) {
    std::ifstream datei(TextZuUtf8(dateiname), std::ios::binary);
    if (!datei) {
        Fehlerzeile("Fehler beim Lesen der Datei " + dateiname + ", Kopieren in Zwischenablage gescheitert");
        return;
    }
    const std::string inhalt((std::istreambuf_iterator<char>(datei)), std::istreambuf_iterator<char>());
    if (datei.bad()) {
        Fehlerzeile("Fehler beim Lesen der Datei " + dateiname + ", Kopieren in Zwischenablage gescheitert");
        return;
    }
    if (!Fensterschicht) {
        Fehlerzeile("Kopieren in Zwischenablage gescheitert");
        return;
    }
    // Emptied only after the content has been read, so the early returns leave the clipboard as it
    // was.
    Fensterschicht->ZwischenablageLeeren();
    Fensterschicht->ZwischenablageSetzen("text/richtext", inhalt);
}

}  // namespace km
