/*
 * Shows a modal list of booking files with a check mark for each write-protected one, and turns a
 * newly set mark into a lasting write protection after a yes/no question. SperrzeilenBilden pairs
 * each shown text with the file to protect, and the window keeps these pairs in the same order as
 * its list, so a list index also finds the file. ZeigenAusstehend makes a showing reload the list;
 * opening and closing the window both set it. Each lock takes effect at the click on the mark, so
 * closing has nothing left to save. SperrenChecken opens the window only on the results of earlier
 * runs.
 */
#include "gui/lock/lock_window.h"

#include <filesystem>

#include "base/files/input_files.h"
#include "base/frontend.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "gui/bus.h"
#include "gui/main_window_hooks.h"
#include "gui/programs/if_window.h"
#include "processing/script/commands_values.h"

namespace km {

std::string SperrenFrage(const std::string& zeile) {
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows
    // it: joined up, the "c" of "ckg" would become part of the escape.
    return "Hiermit sperren Sie die Buchungsdatei " + zeile +
           " dauerhaft und sch\xFCtzen sie so vor nachtr\xE4glicher Ver\xE4nderung. Diesen Befehl k\xF6nnen Sie "
           "nicht r\xFC"
           "ckg\xE4ngig machen. Sind Sie einverstanden?";
}

std::string SperrenFehlgeschlagenText(const std::string& datei) {
    return "Die Buchungsdatei " + datei +
           " konnte nicht schreibgesch\xFCtzt werden (keine Berechtigung oder Datei fehlt). Sie bleibt ungesperrt.";
}

namespace {

// The file a lock protects for a booking file of the year: the one the editors save and
// the run then reads, in a shared program directory the user's copy. The shipped file
// cannot carry the user's lock: whether it is writable says only how it was installed.
std::string Sperrdatei(const std::string& jahr, const std::string& name) {
    if (PfadIstAbsolut(name)) return name;
    const std::string kopie = FirmendateiSchreibnameOhneFrage(jahr + "/" + name);
    return kopie.empty() ? jahr + "/" + name : kopie;
}

// Locking a file the user has no copy of yet makes the copy to lock: the lock is the
// user's own lasting change, as a save is.
void SperrkopieAnlegen(const std::string& datei) {
    if (DateiVorhanden(datei)) return;
    const std::string quelle = FirmendateiLesename(FirmendateiRelativ(datei));
    // Copies only when the file read now is another, existing one and its write name is exactly
    // the file about to be locked; otherwise the copy would land beside the lock's target.
    if (quelle == datei || !DateiVorhanden(quelle) || FirmendateiSchreibname(quelle) != datei) return;
    std::error_code f;
    // Without copy options an existing target is an error and is not overwritten. The error code
    // keeps a failure from throwing; it is not passed on, so the caller reports only what
    // SchreibschutzSetzen returns.
    std::filesystem::copy_file(DateinameWieAufPlatteUtf8(quelle), DateinameZuUtf8(datei), f);
}

}  // namespace

std::vector<tSperrzeile> SperrzeilenBilden() {
    const std::string jahr = dngemeinsam.NeueNotebookdaten.AktJahr;
    std::vector<tSperrzeile> zeilen;
    if (!Eingabe.GeleseneBuchungsdateien.empty()) {
        for (const tGeleseneBuchungsdatei& d : Eingabe.GeleseneBuchungsdateien) {
            std::string text = d.Name;
            // Three blanks per level below the first: depth 1 gets none, depth 3 gets 3 * 2 = 6.
            // Depths outside 2 to 24 stay unindented, which also keeps the count from going
            // negative. Only the text is indented; the file name comes from the bare d.Name.
            if (d.Eingabetiefe > 1 && d.Eingabetiefe < 25)
                text.insert(0, static_cast<std::size_t>(3 * (d.Eingabetiefe - 1)), ' ');
            zeilen.push_back({text, Sperrdatei(jahr, d.Name)});
        }
        return zeilen;
    }
    // Programs are counted from 1, and the clamp keeps a stray setting from indexing outside the
    // table.
    const auto nr = static_cast<std::size_t>(std::clamp(Einstellungsstand.AktuellesProgramm, 1, ProgrammAnzahl));
    for (const std::string& name : Notebookdaten2.Programm[nr].Buchungsdatei)
        if (!name.empty()) zeilen.push_back({name, Sperrdatei(jahr, name)});
    return zeilen;
}

tSperrfenster::tSperrfenster(tKomponente* besitzer) : tVuvurForm(besitzer) {}

tSperrfenster::~tSperrfenster() {
    // Without this the next SperrdialogAufrufen would reuse a destroyed window instead of making a
    // new one.
    if (Sperrfenster == this) Sperrfenster = nullptr;
}

void tSperrfenster::SetupComponent() {
    tVuvurForm::SetupComponent();
    SperrfensterOnCreate();
}

void tSperrfenster::SperrfensterOnCreate() {
    Name = "Form8";
    GrenzenSetzen(150, 120, 560, 300);
    RahmenstilSetzen(tRahmenstil::bsSizeable);
    KeyPreview = true;
    BuchungsdateienListe = CheckListBoxErzeugen(this, 5, 5, 300, 290, "");
    BuchungsdateienListe->Name = "BuchungsdateienListe";
    BuchungsdateienListe->OnStateChanged = [this](tCheckListBox&, std::int32_t i) { BuchungsdateienListeOnStateChanged(i); };
    ErklaerungAnzeige = LabelErzeugen(this, 315, 115, 240, 180, "");
    ErklaerungAnzeige->Name = "ErklaerungAnzeige";
    ErklaerungAnzeige->WordWrap = true;
    ErklaerungAnzeige->ShowAccelChar = false;
    ErklaerungAnzeige->AutoSize = false;
    ErklaerungAnzeige->BeschriftungSetzen(TextZuUtf8(SperrfensterText));
    OkKnopf = ButtonErzeugen(this, 315, 50, 100, 27, "OK", "");
    OkKnopf->Name = "OkKnopf";
    OkKnopf->StandardSetzen(true);
    // "OK" is the window's only way out, and it locks nothing: Escape takes it too
    OkKnopf->AbbrechenSetzen(true);
    OkKnopf->OnClick = [this](tSteuerelement&) { OkKnopfOnClick(); };
    HilfeKnopf = ButtonErzeugen(this, 315, 15, 100, 27, "&Hilfe", "");
    HilfeKnopf->Name = "HilfeKnopf";
    HilfeKnopf->OnClick = [this](tSteuerelement&) { HilfeKnopfOnClick(); };
    ZeigenAusstehend = true;
}

void tSperrfenster::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    // The margins are those of the fitted form, taken at its first showing.
    if (ListeRand == 0) {
        const auto rand = [this](const tSteuerelement& c) { return ClientBreite() - c.Links() - c.Breite(); };
        // Taken from the width alone, so it includes the list's left offset. With a client width
        // of 560 and the design sizes it is 560 - 300 = 260, and the OK button's is 560 - 315 -
        // 100 = 145; at 700 the list becomes 440 wide and the button moves to 455.
        ListeRand = ClientBreite() - BuchungsdateienListe->Breite();
        OkKnopfRand = rand(*OkKnopf);
        HilfeKnopfRand = rand(*HilfeKnopf);
        ErklaerungAnzeigeRand = rand(*ErklaerungAnzeige);
    }
    SperrfensterOnSetupShow();
    SperrfensterOnResize();
}

void tSperrfenster::SperrfensterOnSetupShow() {
    if (!ZeigenAusstehend) return;
    ZeigenAusstehend = false;
    // The base code holds 500 units per year counted from 1900: 62000 / 500 + 1900 gives 2024, and
    // a remainder within the year is dropped.
    const std::int32_t jahr = JahrBasiscodeAusJahrname(dngemeinsam.NeueNotebookdaten.AktJahr) / 500 + 1900;
    BeschriftungSetzen(TextZuUtf8("Gesperrte Buchungsdateien " + std::to_string(jahr)));
    Zeilen = SperrzeilenBilden();
    BuchungsdateienListe->Leeren();
    for (const tSperrzeile& z : Zeilen)
        BuchungsdateienListe->EintragHinzufuegen(TextZuUtf8(z.Text), SchreibschutzPruefen(z.Dateiname));
    Hilfekontext = SperrfensterHilfethema;
    OkKnopf->FokusSetzen();
    UnterHauptfensterVerschieben(*this);
    Fenstergeschlossen = true;
}

void tSperrfenster::SperrfensterOnResize() {
    // A size change can arrive before the controls exist or before their margins are measured; a
    // ListeRand of 0 means not yet measured.
    if (!BuchungsdateienListe || ListeRand == 0) return;
    BuchungsdateienListe->GrenzenSetzen(5, 5, std::max(0, ClientBreite() - ListeRand), std::max(0, ClientHoehe() - 10));
    OkKnopf->LinksSetzen(ClientBreite() - OkKnopfRand - OkKnopf->Breite());
    HilfeKnopf->LinksSetzen(ClientBreite() - HilfeKnopfRand - HilfeKnopf->Breite());
    ErklaerungAnzeige->LinksSetzen(ClientBreite() - ErklaerungAnzeigeRand - ErklaerungAnzeige->Breite());
}

bool tSperrfenster::SchliessenErlaubt() {
    // The base class may refuse the close; the window is prepared for its next showing only once
    // the close goes ahead.
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    SperrfensterOnClose();
    return true;
}

void tSperrfenster::SperrfensterOnClose() {
    ZeigenAusstehend = true;
    Fenstergeschlossen = true;
}

void tSperrfenster::OkKnopfOnClick() {
    ModalResultSetzen(mrOk);
    Schliessen();
}

void tSperrfenster::HilfeKnopfOnClick() {
    if (auto* haupt = dynamic_cast<tHauptfenster*>(Anwendung.Hauptformular)) haupt->HilfethemaZeigen(SperrfensterHilfethema);
}

void tSperrfenster::BuchungsdateienListeOnStateChanged(std::int32_t index) {
    // ImPruefen makes the handler ignore calls caused by its own MarkiertSetzen below, so every
    // path from here must reach the reset at the end.
    if (ImPruefen || index < 0 || static_cast<std::size_t>(index) >= Zeilen.size()) return;
    ImPruefen = true;
    // The mark changes only when the lock is in place.
    const bool gewollt = BuchungsdateienListe->Markiert(index);
    BuchungsdateienListe->MarkiertSetzen(index, !gewollt);
    // A reference into Zeilen: nothing may rebuild the list while the boxes below are open.
    const tSperrzeile& z = Zeilen[static_cast<std::size_t>(index)];
    // The old mark is already back, so a refused unlocking and a "Nein" need no further change to
    // the list.
    if (!gewollt) {
        MeldungZeigen(this, EntsperrenVerbotenText, 1);
    } else if (JaNeinFragen(this, SperrenFrage(z.Text))) {
        SperrkopieAnlegen(z.Dateiname);
        if (SchreibschutzSetzen(z.Dateiname, true))
            BuchungsdateienListe->MarkiertSetzen(index, true);
        else
            MeldungZeigen(this, SperrenFehlgeschlagenText(z.Dateiname), 1);
    }
    ImPruefen = false;
}

void SperrdialogAufrufen() {
    auto* haupt = dynamic_cast<tHauptfenster*>(Anwendung.Hauptformular);
    if (haupt && haupt->JobLaeuft()) {
        MeldungZeigen(haupt, VerarbeitungLaeuftText, 2);
        return;
    }
    if (!Sperrfenster) Sperrfenster = Erzeugen<tSperrfenster>(static_cast<tKomponente*>(Anwendung.Hauptformular));
    Sperrfenster->FensterzustandSetzen(tFensterzustand::wsNormal);
    // Every showing lists the files anew, however the last one ended.
    Sperrfenster->ZeigenAusstehend = true;
    Sperrfenster->ZeigenModal();
}

void SperrenChecken() {
    // A run may set the notes meanwhile (at the program's close): each is read and
    // cleared in one step.
    const bool offen = Wertbefehle.MwstUnausgeglichen.exchange(false);
    // Both notes are fetched before they are tested: inside the && a false first one would leave
    // the second set. Every call clears both, so a note set alone does not count towards a later
    // call.
    const bool ausgeglichen = Wertbefehle.MwstAusgeglichen.exchange(false);
    if (offen && ausgeglichen) SperrdialogAufrufen();
}

}  // namespace km
