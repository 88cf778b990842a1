#include "bookeditor/editor/kalmoren_editor.h"

#include "forms/controls.h"

namespace km {

tKalmorenEditor::tKalmorenEditor(tKomponente* besitzer) : TNotMEditor(besitzer) {}

tKalmorenEditor::~tKalmorenEditor() = default;

void tKalmorenEditor::SetupComponent() {
    TNotMEditor::SetupComponent();
    EditorBezeichnung = Druckkennung;
    Feeling = Verhalten;
    Befehlspraefix = Zeilenpraefix;
    Wache.DateiUeberwachen = true;
    PruefintervallSetzen(Pruefstufe);
    Sicherung.SicherungAktiv = true;
    Sicherung.SicherungIntervall = SicherungIntervallSekunden;
    Sicherung.SicherungRuhezeit = SicherungRuhezeitSekunden;
    Sicherung.Sicherungsdatei = Sicherungsdateiname;
    Kommentarzeichen = Kommentarpraefix;
    WordAnsiAnzeigen = false;
    ZeilenendenWandeln = true;
    WordErkennen = true;
    Unterart = 1;
}

void tKalmorenEditor::WeitereAnsichtOeffnen() {
    tKalmorenEditor* neu = EditorfensterErzeugen(Wirtsfenster ? Wirtsfenster->Besitzer() : nullptr, Editortyp, this);
    if (neu && neu->Wirtsfenster) neu->Wirtsfenster->Show();
}

tKalmorenEditor* EditorfensterErzeugen(tKomponente* besitzer, std::int32_t editortyp, tKalmorenEditor* dokumentVon) {
    auto* fenster = Erzeugen<tEditorForm>(besitzer);
    fenster->HandleSicherstellen();
    auto* editor = Erzeugen<tKalmorenEditor>(fenster);
    editor->HandleSicherstellen();
    editor->Editortyp = editortyp;
    if (dokumentVon) {
        editor->Programmnummer = dokumentVon->Programmnummer;
        editor->Unterart = dokumentVon->Unterart;
        editor->Buchungsjahr = dokumentVon->Buchungsjahr;
        dokumentVon->WeitereAnsichtEinrichten(*editor);
    } else {
        editor->DokumentInitialisieren();
        editor->AnsichtInitialisieren(*editor);
    }
    return editor;
}

}  // namespace km
