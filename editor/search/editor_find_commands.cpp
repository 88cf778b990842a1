// The find and replace commands: the dialogs are filled from the view's find or
// replace state, shown modally, and on acceptance the state takes their values and the
// search or replacement runs. The host window stays locked against closing while the
// dialog's loop runs, so a close asked for meanwhile waits until the command is done.
#include <memory>

#include "base/text/code_pages.h"
#include "editor/editor.h"

namespace km {

namespace {

// Dialog texts are kept as typed, in UTF-8, up to 255 bytes.
std::string Dialogtext(std::string text) {
    Utf8Kuerzen(text, KurztextLaenge);
    return text;
}

void OptionenEintragen(TFindDialog& dialog, const TFindReplace& zustand) {
    dialog.FindTextSetzen(zustand.Suchtext);
    dialog.OptionsSetzen(zustand.Optionen);
    dialog.OriginSetzen(zustand.Ursprung);
    dialog.ScopeSetzen(zustand.Bereich);
    dialog.DirectionSetzen(zustand.Richtung);
}

void OptionenUebernehmen(const TFindDialog& dialog, TFindReplace& zustand) {
    zustand.Suchtext = Dialogtext(dialog.FindText());
    zustand.Optionen = dialog.Options();
    zustand.Ursprung = dialog.Origin();
    zustand.Bereich = dialog.Scope();
    zustand.Richtung = dialog.Direction();
}

// The dialog is not placed here: shown, it opens centred over the window it belongs to,
// the editor's own window where the user works (near the main window it opened far from
// the editor that called it), and is kept on the screen. In the small font when this
// editor is itself the main window.
void DialogPlatzieren(TEditor& editor, TFindDialog& dialog) {
    if (editor.IstHauptfenster()) {
        tSchrift schrift = dialog.Schrift();
        SchriftgroesseKleinSetzen(schrift);
        dialog.SchriftSetzen(schrift);
    }
}

}  // namespace

void TEditor::SuchenDialog() {
    tSchliessensperre sperre(Wirtsfenster);
    std::unique_ptr<TFindDialog> dialog(Erzeugen<TFindDialog>(nullptr));
    DialogPlatzieren(*this, *dialog);
    OptionenEintragen(*dialog, Suchzustand);
    if (!Suchzustand.Suchliste.empty()) dialog->FindHistorySetzen(Suchzustand.Suchliste);
    const std::int32_t ergebnis = dialog->ZeigenModal();
    if (Wirtsfenster) Wirtsfenster->NachVorneHolen();
    if (ergebnis != mrOk) return;
    OptionenUebernehmen(*dialog, Suchzustand);
    Suchzustand.Suchliste.insert(Suchzustand.Suchliste.begin(), Suchzustand.Suchtext);
    dialog.reset();
    Fokussieren();
    const TFindReplace& z = Suchzustand;
    TextSuchen(true, z.Suchtext, z.Richtung, z.Ursprung, z.Bereich, z.Optionen);
}

void TEditor::ErsetzenDialog() {
    tSchliessensperre sperre(Wirtsfenster);
    std::unique_ptr<TReplaceDialog> dialog(Erzeugen<TReplaceDialog>(nullptr));
    DialogPlatzieren(*this, *dialog);
    ErsetzenDialogVorbereiten(*dialog);
    OptionenEintragen(*dialog, Ersetzzustand);
    dialog->ReplaceTextSetzen(Ersetzzustand.Ersetzungstext);
    dialog->ConfirmSetzen(Ersetzzustand.Bestaetigen);
    if (!Ersetzzustand.Suchliste.empty()) dialog->FindHistorySetzen(Ersetzzustand.Suchliste);
    if (!Ersetzzustand.Ersetzliste.empty()) dialog->ReplaceHistorySetzen(Ersetzzustand.Ersetzliste);
    const std::int32_t ergebnis = dialog->ZeigenModal();
    if (Wirtsfenster) Wirtsfenster->NachVorneHolen();
    if (ergebnis != mrOk && ergebnis != mrAll) return;
    OptionenUebernehmen(*dialog, Ersetzzustand);
    Ersetzzustand.Ersetzungstext = Dialogtext(dialog->ReplaceText());
    Ersetzzustand.Bestaetigen = dialog->Confirm();
    Ersetzzustand.AlleErsetzen = ergebnis == mrAll;
    Ersetzzustand.Suchliste.insert(Ersetzzustand.Suchliste.begin(), Ersetzzustand.Suchtext);
    Ersetzzustand.Ersetzliste.insert(Ersetzzustand.Ersetzliste.begin(), Ersetzzustand.Ersetzungstext);
    dialog.reset();
    Fokussieren();
    const TFindReplace& z = Ersetzzustand;
    TextErsetzen(z.Suchtext, z.Ersetzungstext, z.Richtung, z.Ursprung, z.Bereich, z.Optionen, z.Bestaetigen,
                 z.AlleErsetzen);
}

}  // namespace km
