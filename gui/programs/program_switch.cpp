#include "gui/programs/program_switch.h"

#include "base/files/program_log.h"
#include "base/text/code_pages.h"
#include "dialogs/command_codes.h"
#include "dialogs/settings_record.h"
#include "gui/main_window_hooks.h"
#include "gui/programs/condition_words.h"

namespace km {

namespace {

TForm12* NeuesForm12(tHauptfenster& hauptfenster, bool fensterliste, TForm12*& zeiger) {
    auto* f = Erzeugen<TForm12>(&hauptfenster, fensterliste);
    f->Befehl = [&hauptfenster](std::int64_t code) { hauptfenster.Posten(code, 0); };
    f->Hilfe = [&hauptfenster](std::int32_t thema) { hauptfenster.HilfethemaZeigen(thema); };
    f->OnDestroy = [&zeiger](tFormular&) { zeiger = nullptr; };
    zeiger = f;
    return f;
}

}  // namespace

TForm12& IfbedingungsfensterHolen(tHauptfenster& hauptfenster) {
    if (!Form12) NeuesForm12(hauptfenster, false, Form12);
    return *Form12;
}

void tHauptfenster::IfbedAuslesenNachholen() {
    const std::string text = TextAusUtf8(Edit2->Beschriftung());
    IfbedingungenSetzen(text);
    if (Programmdienste.EditorenZeilenzustandErneuern) Programmdienste.EditorenZeilenzustandErneuern();
    Edit2Gelesen = text;
    Edit2Bearbeitet = false;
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
    if (neu > 3 && !ComboBox2->Sichtbar()) WeitereProgrammeAktualisieren();
    if (laden) {
        tWoerterListeIf woerter{};
        BedingungstextZerlegen(woerter, Notebookdaten2.Programm[neu].Ifbedingungen);
        for (const std::string& w : woerter) {
            if (w.empty()) break;
            BedingungsvariableSetzen(w, true, false);
        }
        Edit2->BeschriftungSetzen(TextZuUtf8(WoerterVerbinden(woerter)));
    }
    Einstellungsstand.AktuellesProgramm = neu;
    if (Frontend) Frontend->AneZiffer = std::to_string(neu);
    if (Programmdienste.MenueEingabe) Programmdienste.MenueEingabe();
    if (Programmdienste.EinstellungsbuchProgrammWechseln) Programmdienste.EinstellungsbuchProgrammWechseln(neu);
    if (alt == 0) {
        RadioButton1->MarkiertSetzen(neu == 1);
        RadioButton2->MarkiertSetzen(neu == 2);
        RadioButton3->MarkiertSetzen(neu == 3);
        if (neu > 3 && ComboBox2->Eintraege.size() >= neu) {
            ComboBox2->ItemIndex = neu - 1;
            ComboBox2->Geaendert();
        }
    } else {
        LogdateiSchreiben("ProgrammAktualisieren VerarbeitenStarten 2");
        Posten(Botschaft::Startlauf, 0);
    }
    CaptionSetzen();
}

void tHauptfenster::FensterlisteZeigen() {
    if (!Form12Fensterliste) NeuesForm12(*this, true, Form12Fensterliste);
    Form12Fensterliste->Show();
    Form12Fensterliste->NachVorneHolen();
}

void tHauptfenster::ProgrammeImTakt() {
    // A window shown or closed in the last tick: the window list follows one tick later.
    if (FensterlisteNeu) {
        FensterlisteNeu = false;
        if (Form12Fensterliste) Form12Fensterliste->FensterlisteAktualisieren();
    }
    if (Fenstergeschlossen) {
        FensterlisteNeu = true;
        Fenstergeschlossen = false;
    }
    // Not every window says that it closed (chart windows closed by "Abbildungen
    // schließen", windows freed with their owner): the list shown compares itself with
    // the open windows.
    if (Form12Fensterliste && Form12Fensterliste->Sichtbar() && Form12Fensterliste->FensterlisteVeraltet())
        Form12Fensterliste->FensterlisteAktualisieren();
    // A running job reads the condition set; its next run applies the field anyway.
    if (Edit2Bearbeitet && !Edit2->HatFokusSelbst() && !JobLaeuft()) IfbedAuslesenNachholen();
}

}  // namespace km
