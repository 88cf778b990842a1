#include "gui/programs/program_switch.h"

#include "base/files/program_log.h"
#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "dialogs/settings_record.h"
#include "gui/main_window_hooks.h"
#include "gui/programs/condition_words.h"

namespace km {

namespace {

tBedingungsfenster* NeuesBedingungsfenster(tHauptfenster& hauptfenster, bool fensterliste, tBedingungsfenster*& zeiger) {
    auto* f = Erzeugen<tBedingungsfenster>(&hauptfenster, fensterliste);
    f->Befehl = [&hauptfenster](std::int64_t code) { hauptfenster.Posten(code, 0); };
    f->Hilfe = [&hauptfenster](std::int32_t thema) { hauptfenster.HilfethemaZeigen(thema); };
    f->OnDestroy = [&zeiger](tFormular&) { zeiger = nullptr; };
    zeiger = f;
    return f;
}

}  // namespace

tBedingungsfenster& IfbedingungsfensterHolen(tHauptfenster& hauptfenster) {
    if (!Bedingungsfenster) NeuesBedingungsfenster(hauptfenster, false, Bedingungsfenster);
    return *Bedingungsfenster;
}

void tHauptfenster::IfbedAuslesenNachholen() {
    const std::string text = TextAusUtf8(WennFeld->Beschriftung());
    IfbedingungenSetzen(text);
    if (Programmdienste.EditorenZeilenzustandErneuern) Programmdienste.EditorenZeilenzustandErneuern();
    WennFeldGelesen = text;
    WennFeldBearbeitet = false;
}

void tHauptfenster::ProgrammSichern(std::uint8_t programm) {
    IfbedAuslesenNachholen();
    if (Programmdienste.IfbedingungenAuslesen) Programmdienste.IfbedingungenAuslesen();
    if (programm < 1 || programm > ProgrammAnzahl) return;
    tWoerterListeIf woerter{};
    BedingungstextZerlegen(woerter, Notebookdaten2.Programm[programm].Ifbedingungen);
    for (const std::string& w : woerter) {
        if (w.empty()) break;
        BedingungsvariableAustragen(w, Bedingungen.Bedingungsvariablen);
    }
}

void tHauptfenster::ProgrammAktualisieren(std::uint8_t alt, std::uint8_t neu, bool laden) {
    if (ProgrammwahlSperre) return;
    // Program numbers run from 1 to 20; the digit key 0 has no program to select.
    if (neu < 1 || neu > ProgrammAnzahl) return;
    // The running job reads the condition set and the front end's identifier.
    if (alt != 0 && JobLaeuft()) {
        Ablehnen(VerarbeitungLaeuftText);
        return;
    }
    if (alt != 0) ProgrammSichern(alt);
    if (neu > 3 && !ProgrammWahl->Sichtbar()) WeitereProgrammeAktualisieren();
    if (laden) {
        tWoerterListeIf woerter{};
        BedingungstextZerlegen(woerter, Notebookdaten2.Programm[neu].Ifbedingungen);
        for (const std::string& w : woerter) {
            if (w.empty()) break;
            BedingungsvariableSetzen(w, true, false);
        }
        WennFeld->BeschriftungSetzen(TextZuUtf8(WoerterVerbinden(woerter)));
    }
    Einstellungsstand.AktuellesProgramm = neu;
    if (Frontend) Frontend->AneZiffer = std::to_string(neu);
    if (Programmdienste.MenueEingabe) Programmdienste.MenueEingabe();
    if (Programmdienste.EinstellungsbuchProgrammWechseln) Programmdienste.EinstellungsbuchProgrammWechseln(neu);
    if (alt == 0) {
        ErstesProgrammOption->MarkiertSetzen(neu == 1);
        ZweitesProgrammOption->MarkiertSetzen(neu == 2);
        DrittesProgrammOption->MarkiertSetzen(neu == 3);
        if (neu > 3 && ProgrammWahl->Eintraege.size() >= neu) {
            ProgrammWahl->ItemIndex = neu - 1;
            ProgrammWahl->Geaendert();
        }
    } else {
        LogdateiSchreiben("ProgrammAktualisieren VerarbeitenStarten 2");
        Posten(Botschaft::Startlauf, 0);
    }
    CaptionSetzen();
}

void tHauptfenster::FensterlisteZeigen() {
    if (!Fensterlistenfenster) NeuesBedingungsfenster(*this, true, Fensterlistenfenster);
    Fensterlistenfenster->Show();
    Fensterlistenfenster->NachVorneHolen();
}

void tHauptfenster::ProgrammeImTakt() {
    // A window shown or closed in the last tick: the window list follows one tick later.
    if (FensterlisteNeu) {
        FensterlisteNeu = false;
        if (Fensterlistenfenster) Fensterlistenfenster->FensterlisteAktualisieren();
    }
    if (Fenstergeschlossen) {
        FensterlisteNeu = true;
        Fenstergeschlossen = false;
    }
    // Not every window says that it closed (chart windows closed by "Abbildungen
    // schließen", windows freed with their owner): the list shown compares itself with
    // the open windows.
    if (Fensterlistenfenster && Fensterlistenfenster->Sichtbar() && Fensterlistenfenster->FensterlisteVeraltet())
        Fensterlistenfenster->FensterlisteAktualisieren();
    // A running job reads the condition set; its next run applies the field anyway.
    if (WennFeldBearbeitet && !WennFeld->HatFokusSelbst() && !JobLaeuft()) IfbedAuslesenNachholen();
}

}  // namespace km
