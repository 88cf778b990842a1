/*
 * Builds and runs the window in which booking dialogs and print forms are designed: a property
 * panel and menus here, with the dialog itself on a separate surface window that this one creates
 * at its first showing. Menu commands and editing keys go to the surface as key codes; the surface
 * reports selections, changes and undo requests back through callbacks. Both share one document, a
 * snapshot store for undo, and the flags for edit mode and for panel updates made by the program.
 * Creation must set the dialog kind before showing, and loading follows showing, because the
 * surface exists from then on.
 */
#include "gui/dlgeditor/dialog_editor.h"

#include "forms/printer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/beep.h"
#include "base/files/atomic_file.h"
#include "base/files/output_files.h"
#include "base/files/program_log.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "accounts/chart/account_tables.h"
#include "dialogs/clipboard/kmform_clipboard.h"
#include "dialogs/dlgfile/element_variables.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"
#include "dialogs/help/help_texts.h"
#include "dialogs/template/template_expansion.h"
#include "dialogs/window/element_behaviour.h"
#include "forms/backend.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "forms/messages.h"
#include "forms/printer.h"

namespace km {

namespace {

// The pointers are not owned: the constructor adds a window and the destructor takes it out. Being
// a static inside a function, the list exists as soon as the first editor registers, whatever the
// order of static initialisation elsewhere.
std::vector<tDialogeditor*>& Liste() {
    static std::vector<tDialogeditor*> liste;
    return liste;
}

// One entry of the element menu: a type, or a submenu (type 0) with its entries.
struct tMenueVorlage {
    std::string_view Beschriftung;  // internal text with '~'
    // A number above 0 is later cast to kmpTyp and also serves as the index into Elementmenue, so
    // it must stay below that array's size.
    std::int32_t Typ = 0;
    std::vector<tMenueVorlage> Unter;
};

// Within one menu every entry has its own Alt letter; a letter two entries shared only
// moved between them.
std::vector<tMenueVorlage> Elementmenuevorlage(bool formular) {
    // Form and booking dialogs differ in four groups: text fields, the entry after the accounts,
    // the radio choice and the buttons. Within one variant a number may appear once, since
    // ElementmenuErzeugen keeps one slot for a type and a second entry would displace the first,
    // whose click MenuEvent could then no longer resolve.
    std::vector<tMenueVorlage> m;
    if (formular)
        m.push_back({"~Textfelder", 0,
                     {{"~Eingabefeld linksbündig"_cp, 1, {}},
                      {"Eingabe~feld rechtsbündig"_cp, 34, {}},
                      {"fixer Text ~linksbündig"_cp, 3, {}},
                      {"fixer Text ~rechtsbündig"_cp, 35, {}},
                      {"~mehrzeiliger fixer Text", 4, {}},
                      {"~Datumsfeld", 2, {}}}});
    else
        m.push_back({"~Textfelder", 0,
                     {{"Eingabe~feld", 1, {}},
                      {"fixer ~Text", 3, {}},
                      {"~Belegnummer", 17, {}},
                      {"~mehrzeiliger fixer Text", 4, {}},
                      {"~Datumsfeld", 2, {}}}});
    m.push_back({"~Zahlenfelder", 0,
                 {{"~Betrag editierbar", 6, {}},
                  {"Betrag ~als fixes Feld", 36, {}},
                  {"~Zahl editierbar", 7, {}},
                  {"Zahl als ~fixes Feld", 37, {}}}});
    m.push_back({"~Haken", 21, {}});
    m.push_back({"F~lächenelemente"_cp, 0, {{"Rechteck~fläche"_cp, 38, {}}, {"~Rahmen", 39, {}}, {"~Bitmap", 33, {}}}});
    m.push_back({"~Auswahlfeld", 5, {}});
    m.push_back({"~Konten", 0,
                 {{"~Auswahlfeld Konten", 8, {}},
                  {"~Button Kontendialog", 15, {}},
                  {"Auswahlfeld Konten~mengen", 9, {}}}});
    if (formular)
        m.push_back({"Radi~oauswahl", 20, {}});
    else
        m.push_back({"~Gegenstände"_cp, 0,
                     {{"~Auswahlfeld", 14, {}}, {"~Button Afa-Dialog (Afa-Methode und -Dauer)", 12, {}}}});
    m.push_back({"~Positionsauswahl", 11, {}});
    if (formular)
        m.push_back({"Z~eitraumauswahl", 10, {}});
    else
        m.push_back({"~Radioauswahl", 0,
                     {{"~Mehrwertsteuer", 18, {}}, {"~Brutto/Nettobuchung", 19, {}}, {"~sonstige", 20, {}}}});
    m.push_back({"~Virtuell", 0,
                 {{"~Beträge"_cp, 25, {}},
                  {"~Zahlen", 26, {}},
                  {"~Text", 27, {}},
                  {"~Vergleich", 0, {{"~Beträge"_cp, 23, {}}, {"~Zahlen", 22, {}}, {"~Text", 24, {}}}}}});
    if (formular)
        m.push_back({"~Buttons", 0,
                     {{"~Drucken", 42, {}},
                      {"Dr~ucken+Schließen"_cp, 43, {}},
                      {"~Schließen"_cp, 32, {}},
                      {"Drucker~auswahl", 44, {}},
                      {"in die ~Zwischenablage übertragen"_cp, 16, {}},
                      {"S~kript starten", 40, {}},
                      {"Sk~ript starten+Schließen"_cp, 41, {}}}});
    else
        m.push_back({"~Ende-Buttons", 0,
                     {{"~übertragen"_cp, 28, {}},
                      {"+~ähnlicher"_cp, 30, {}},
                      {"+~nächster"_cp, 29, {}},
                      {"~verwerfen", 31, {}}}});
    return m;
}

// A picture is named as the dialog file looks it up, so that the firm's dialogs keep
// their pictures wherever the firm (or the user's copy of it) lies: one in the kind's
// folder, beside the dialog file, by its name alone; one elsewhere below the firm by its
// path from the firm (the reader takes a name with '/' from there). Only a picture
// outside the firm keeps its full name.
std::string BildnameFuerDialog(const tDialogdokument& d, const std::string& gewaehlt) {
    namespace fs = std::filesystem;
    // A relative name is taken to be in the form the dialog file uses and goes back unchanged.
    if (!PfadIstAbsolut(gewaehlt)) return gewaehlt;
    // As chosen, and with links resolved (the firm may lie behind one, or the chooser
    // went through one).
    std::error_code f;
    // The error-code overload keeps an unreadable path from throwing; on an error the resolved
    // form is left out and the name as chosen is tried alone.
    const fs::path aufgeloest = fs::weakly_canonical(fs::u8path(TextZuUtf8(gewaehlt)), f);
    std::vector<std::string> namen{TextAusUtf8(fs::u8path(TextZuUtf8(gewaehlt)).lexically_normal().generic_string())};
    if (!f) namen.push_back(TextAusUtf8(aufgeloest.generic_string()));
    // The reader takes a relative name from the directory kamor works in (the firm), or
    // from the user's copy of it.
    std::vector<std::string> basen;
    // The user's copy goes first, so it wins if a name lies below both directories.
    if (const std::string nutzer = NutzerdatenverzeichnisLesen(); !nutzer.empty()) basen.push_back(nutzer);
    basen.push_back(AktuellesVerzeichnisErmitteln());
    for (const std::string& name : namen) {
        std::string relativ;
        for (std::string basis : basen) {
            if (basis.empty()) continue;
            // The closing slash makes the prefix test compare whole folder names: for the base
            // "/daten/firma" the file "/daten/firma2/logo.png" does not match, while
            // "/daten/firma/logo.png" leaves "logo.png".
            if (basis.back() != '/') basis += '/';
            // The size test keeps the rest from being empty, so an empty relativ can stand for
            // "not below this base".
            if (name.size() > basis.size() && name.starts_with(basis)) relativ = name.substr(basis.size());
            if (!relativ.empty()) break;
        }
        if (relativ.empty()) continue;
        // If the kind's folder were called "masken", "masken/logo.png" would become "logo.png",
        // "masken/alt/logo.png" would stay as it is because a further '/' follows, and "logo.png"
        // directly in the firm would become "./logo.png".
        const std::string ordner = DialogverzeichnisName(d) + "/";
        if (relativ.starts_with(ordner) && relativ.find('/', ordner.size()) == std::string::npos)
            return relativ.substr(ordner.size());
        // A name without '/' would be looked for in the kind's folder.
        if (relativ.find('/') == std::string::npos) return "./" + relativ;
        return relativ;
    }
    // Reached when neither form of the name lies below one of the two directories; the picture is
    // then named by its full path.
    return gewaehlt;
}

// The chooser of a picture offers what the window layer draws, the sample's PNG first.
void BildfilterSetzen(tSibOpenDialog& d) {
    d.AddFilter("Bilder", "*.PNG;*.JPG;*.JPEG;*.BMP;*.GIF");
    d.AddFilter("PNG", "*.PNG");
    d.AddFilter("JPEG", "*.JPG;*.JPEG");
    d.AddFilter("BMP", "*.BMP");
    d.AddFilter("GIF", "*.GIF");
    d.FilterIndex = 1;
}

const std::string& Platzieranleitung() {
    // Kept in the internal code page, because MemoSetzen converts its argument to UTF-8; text that
    // is already UTF-8 must be converted back before it is passed there.
    static const std::string t(
        "Um ein neues Dialogelement im Dialogfenster zu platzieren, wählen Sie unter dem Menüpunkt "
        "\"Element\" das gewünschte Dialogelement aus, fahren mit der Maus an die gewünschte Stelle "
        "und klicken einmal links."_cp);
    return t;
}

void MemoSetzen(tMemo& m, const std::string& text) {
    // The memo holds its text twice, as lines and as one caption, and both are replaced together.
    // An empty line in the text becomes an empty entry, while a newline at the very end adds none:
    // "a\n\nb\n" gives three lines.
    m.Zeilen.clear();
    std::string zeile;
    std::istringstream s(text);
    while (std::getline(s, zeile)) m.Zeilen.push_back(TextZuUtf8(zeile));
    m.BeschriftungSetzen(TextZuUtf8(text));
    m.Geaendert();
}

}  // namespace

// Returns a copy, so a caller can close editors while going through the result even though each
// destructor changes the list behind it.
std::vector<tDialogeditor*> Dialogeditoren() { return Liste(); }

// Registration happens here and not at the first showing, so a window that was created but not yet
// shown is in the list with no surface; code that walks the list has to test Flaeche.
tDialogeditor::tDialogeditor(tKomponente* besitzer) : tVuvurForm(besitzer) { Liste().push_back(this); }

tDialogeditor::~tDialogeditor() {
    auto& l = Liste();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    // After a regular close SchliessenErlaubt has already deleted the surface and set the pointer
    // to null. This branch serves a window destroyed some other way; the surface is first told
    // that it may close, as in the regular path.
    if (Flaeche) {
        Flaeche->DarfSchliessen = true;
        delete Flaeche;
        Flaeche = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Creation

void tDialogeditor::SetupComponent() {
    // Sets up whatever does not depend on the kind of dialog. DialogeditorErzeugen assigns
    // Formular after it has created the window, so the surface, the element menu and the captions
    // that differ for forms wait for DialogeditorOnSetupShow.
    tVuvurForm::SetupComponent();
    Name = "Form19";
    GrenzenSetzen(Links(), Oben(), 600, 350);
    NurSystemmenue = false;
    RahmenstilSetzen(tRahmenstil::bsSingle);
    tSchrift schrift = Schrift();
    schrift.Name = "MS Sans Serif";
    SchriftSetzen(schrift);
    BeschriftungSetzen("Buchungsdialogeditor");
    // Lets the window see keys before the focused control does, which BeiTasteNieder needs to save
    // with Ctrl+S from the panel's fields.
    KeyPreview = true;

    TitelBeschriftung = LabelErzeugen(this, 0, 0, 150, 17, "");
    TitelBeschriftung->Name = "TitelBeschriftung";
    TitelBeschriftung->BeschriftungSetzen("&Titel des Dialogfensters:");
    TitelBeschriftung->GrenzenSetzen(8, 10, 150, 17);
    TitelFeld = EditErzeugen(this, 0, 0, 200, 23, "Titel", "");
    TitelFeld->Name = "TitelFeld";
    TitelFeld->GrenzenSetzen(164, 7, 200, 23);
    tSchrift fett = TitelFeld->Schrift();
    fett.Fett = true;
    TitelFeld->SchriftSetzen(fett);
    TitelFeld->BeschriftungSetzen("Titel");
    TitelFeld->OnChange = [this](tEdit&) { TitelFeldChange(); };

    ModusAuswahl = RadioGroupErzeugen(this, 0, 0, 200, 40, "Modus");
    ModusAuswahl->Name = "ModusAuswahl";
    ModusAuswahl->GrenzenSetzen(392, 0, 200, 42);
    ModusAuswahl->Eintraege = {"ed&itieren", "te&sten"};
    ModusAuswahl->ItemIndex = 0;
    ModusAuswahl->TabStop = true;
    // The comparison with Editiermodus turns a click on the mode already in force into nothing, so
    // the wiring of the elements is not switched needlessly.
    ModusAuswahl->OnChange = [this](tListenelement& r) {
        if (r.ItemIndex == 0 && !Editiermodus) Editieren();
        else if (r.ItemIndex == 1 && Editiermodus) Testen();
    };

    PanelAufbauen();

    HilfeMemo = Erzeugen<tKlickMemo>(this);
    HilfeMemo->ElternSetzen(this);
    HilfeMemo->SichtbarSetzen(true);
    HilfeMemo->Name = "HilfeMemo";
    HilfeMemo->GrenzenSetzen(8, 222, 380, 120);
    HilfeMemo->FarbeSetzen(HilfetextFarbe);
    HilfeMemo->Elternfarbe = false;
    HilfeMemo->BeschriftungSetzen("");
    HilfeMemo->OnKlick = [this] { HilfeMemoClick(); };
    ElementListe = ListBoxErzeugen(this, 0, 0, 196, 120, "");
    ElementListe->Name = "ElementListe";
    ElementListe->GrenzenSetzen(396, 222, 196, 120);
    ElementListe->TabStop = true;
    ElementListe->BeschriftungSetzen("Elemente");
    ElementListe->OnChange = [this](tListenelement&) { ElementListeClick(); };

    // The timer stays off until DialogeditorOnSetupShow has made the surface whose focus it
    // watches, and SchliessenErlaubt stops it before the surface goes.
    FokusZeitgeber = new tVuvurTimer(this);
    FokusZeitgeber->Name = "FokusZeitgeber";
    FokusZeitgeber->IntervallSetzen(250);
    FokusZeitgeber->AktivSetzen(false);
    FokusZeitgeber->OnTimer = [this](tVuvurTimer&) { FokusZeitgeberTimer(); };
    OnWindowStateChange = [this](tFormular&) { DialogeditorOnWindowStateChange(); };

    MenueAufbauen();
    // Marks the window as not yet set up: ZeigenBehandeln then measures the margins and creates
    // the surface, and until that has happened GroesseGeaendert leaves the layout alone.
    ErstesZeigen = true;
}

// Coordinates here are relative to the group box, which becomes the parent of the controls.
// Disabling that one box, as the test mode does, therefore blocks the whole panel at once.
void tDialogeditor::PanelAufbauen() {
    EigenschaftenGruppe = GroupBoxErzeugen(this, 0, 0, 584, 166, "Eigenschaften des Elements");
    EigenschaftenGruppe->Name = "EigenschaftenGruppe";
    EigenschaftenGruppe->GrenzenSetzen(8, 48, 584, 166);
    tGroupBox* g = EigenschaftenGruppe;

    NameBeschriftung = LabelErzeugen(g, 0, 0, 40, 17, "");
    NameBeschriftung->Name = "NameBeschriftung";
    NameBeschriftung->BeschriftungSetzen("&Name:");
    NameBeschriftung->GrenzenSetzen(6, 6, 40, 17);
    NameFeld = Erzeugen<tKlickEdit>(g);
    NameFeld->ElternSetzen(g);
    NameFeld->SichtbarSetzen(true);
    NameFeld->AutoSize = true;
    NameFeld->Name = "NameFeld";
    NameFeld->GrenzenSetzen(50, 3, 150, 23);
    NameFeld->OnChange = [this](tEdit&) { NameFeldChange(); };
    NameFeld->OnDoppelklick = [this] { NameFeldDblClick(); };
    PflichtfeldKaestchen = CheckBoxErzeugen(g, 0, 0, 90, 19, "&Pflichtfeld", "");
    PflichtfeldKaestchen->Name = "PflichtfeldKaestchen";
    PflichtfeldKaestchen->GrenzenSetzen(208, 5, 90, 19);
    PflichtfeldKaestchen->OnClick = [this](tSteuerelement&) { PflichtfeldKaestchenClick(); };
    // The B belongs to the menu "Bearbeiten".
    SichtbarKaestchen = CheckBoxErzeugen(g, 0, 0, 80, 19, "si&chtbar", "");
    SichtbarKaestchen->Name = "SichtbarKaestchen";
    SichtbarKaestchen->GrenzenSetzen(302, 5, 80, 19);
    SichtbarKaestchen->OnClick = [this](tSteuerelement&) { SichtbarKaestchenClick(); };
    SchriftKnopf = ButtonErzeugen(g, 0, 0, 64, 25, "Sch&rift", "");
    SchriftKnopf->Name = "SchriftKnopf";
    SchriftKnopf->GrenzenSetzen(386, 2, 64, 25);
    SchriftKnopf->OnClick = [this](tSteuerelement&) { SchriftKnopfClick(); };
    const std::string aufAbHinweis = std::string("vergrößert bzw. verkleinert\ndie Schrift der selektierten\nDialogelemente"_cp);
    SchriftgroesseZaehlerAuf = ButtonErzeugen(g, 0, 0, 22, 12, "+", "");
    SchriftgroesseZaehlerAuf->Name = "SchriftgroesseZaehlerAuf";
    SchriftgroesseZaehlerAuf->GrenzenSetzen(454, 2, 22, 12);
    km::HinweisSetzen(*SchriftgroesseZaehlerAuf, aufAbHinweis);
    // Both small buttons share one handler; the argument tells larger (true) from smaller (false).
    SchriftgroesseZaehlerAuf->OnClick = [this](tSteuerelement&) { SchriftgroesseZaehlerClick(true); };
    SchriftgroesseZaehlerAb = ButtonErzeugen(g, 0, 0, 22, 12, "-", "");
    SchriftgroesseZaehlerAb->Name = "SchriftgroesseZaehlerAb";
    SchriftgroesseZaehlerAb->GrenzenSetzen(454, 15, 22, 12);
    km::HinweisSetzen(*SchriftgroesseZaehlerAb, aufAbHinweis);
    SchriftgroesseZaehlerAb->OnClick = [this](tSteuerelement&) { SchriftgroesseZaehlerClick(false); };
    SchriftAnzeige = LabelErzeugen(g, 0, 0, 96, 17, "");
    SchriftAnzeige->Name = "SchriftAnzeige";
    SchriftAnzeige->GrenzenSetzen(480, 6, 96, 17);
    SchriftAnzeige->BeschriftungSetzen("");

    Farbpalette = Erzeugen<tColorGrid>(g);
    Farbpalette->Name = "Farbpalette";
    Farbpalette->ElternSetzen(g);
    Farbpalette->Show();
    // The palette decides its own size, and the controls to its right are placed from that width,
    // so a palette with other cell sizes needs no further change here.
    const tPunkt gg = Farbpalette->Wunschgroesse();
    Farbpalette->GrenzenSetzen(6, 36, gg.X, gg.Y);
    Farbpalette->TabStop = true;
    Farbpalette->BeschriftungSetzen("Farben");
    km::HinweisSetzen(*Farbpalette, "Maustaste =\nVordergrundfarbe; \nGroßschr+Maustaste = Hintergrundfarbe"_cp);
    Farbpalette->OnFarbeGewaehlt = [this](tColorGrid&, tFarbe f, tUmschaltzustand u) { FarbpaletteChange(f, u); };
    // With a palette 100 wide x0 is 6 + 100 + 8 = 114: the two colour buttons stand at 114 and
    // 152, the second one ends at 186, and the number fields begin at x1 = 198.
    const std::int32_t x0 = 6 + gg.X + 8;
    VordergrundKnopf = ButtonErzeugen(g, 0, 0, 34, 25, "&VG", "");
    VordergrundKnopf->Name = "VordergrundKnopf";
    VordergrundKnopf->GrenzenSetzen(x0, 38, 34, 25);
    km::HinweisSetzen(*VordergrundKnopf, "Dialog für individuelle\nVordergrundfarbe"_cp);
    VordergrundKnopf->OnClick = [this](tSteuerelement&) { VordergrundKnopfClick(); };
    HintergrundKnopf = ButtonErzeugen(g, 0, 0, 34, 25, "H&G", "");
    HintergrundKnopf->Name = "HintergrundKnopf";
    HintergrundKnopf->GrenzenSetzen(x0 + 38, 38, 34, 25);
    km::HinweisSetzen(*HintergrundKnopf, "Dialog für individuelle\nHintergrundfarbe"_cp);
    HintergrundKnopf->OnClick = [this](tSteuerelement&) { HintergrundKnopfClick(); };
    // Each number field has its label above it, which names it for a screen reader.
    const auto zahlfeld = [&](const char* name, std::int32_t x, std::string_view beschriftung, std::string_view hinweis,
                              std::int32_t wert) {
        tLabel* l = LabelErzeugen(g, 0, 0, 52, 17, "");
        l->Name = std::string("Label") + name;
        l->BeschriftungSetzen(TextZuUtf8(beschriftung));
        l->GrenzenSetzen(x, 36, 52, 17);
        tEdit* e = EditErzeugen(g, 0, 0, 52, 23, "", "");
        e->Name = name;
        e->GrenzenSetzen(x, 54, 52, 23);
        e->BeschriftungSetzen(std::to_string(wert));
        km::HinweisSetzen(*e, hinweis);
        // The handler is attached after the start value was written, so filling the field does not
        // count as an entry by the user. The four fields share PositionsfeldChange, which learns
        // from its argument which of them changed.
        e->OnChange = [this](tEdit& f) { PositionsfeldChange(f); };
        return e;
    };
    // Fields 52 wide at steps of 56 leave gaps of 4. For x1 = 198 they start at 198, 254, 310 and
    // 366, and the last ends at 418, well inside the group's initial width of 584.
    const std::int32_t x1 = x0 + 84;
    // The start values 10, 10, 0 and 0 are the ones ComponentEditLoeschen restores; the two places
    // have to be kept alike.
    HoeheFeld = zahlfeld("HoeheFeld", x1, "Höhe"_cp, "Höhe"_cp, 10);
    BreiteFeld = zahlfeld("BreiteFeld", x1 + 56, "Breite", "Breite", 10);
    LinksFeld = zahlfeld("LinksFeld", x1 + 112, "&Links", "Abstand zum linken Rand", 0);
    UntenFeld = zahlfeld("UntenFeld", x1 + 168, "&Unten", "Abstand zum unteren Rand", 0);

    DefinitionBeschriftung = LabelErzeugen(g, 0, 0, 560, 17, "");
    DefinitionBeschriftung->Name = "DefinitionBeschriftung";
    DefinitionBeschriftung->AutoSize = false;
    DefinitionBeschriftung->BeschriftungSetzen("Te&xt:");
    DefinitionBeschriftung->GrenzenSetzen(6, 86, 566, 17);
    DefinitionFeld = Erzeugen<tKlickEdit>(g);
    DefinitionFeld->ElternSetzen(g);
    DefinitionFeld->SichtbarSetzen(true);
    DefinitionFeld->AutoSize = true;
    DefinitionFeld->Name = "DefinitionFeld";
    DefinitionFeld->GrenzenSetzen(6, 106, 566, 23);
    tSchrift fett = DefinitionFeld->Schrift();
    fett.Fett = true;
    DefinitionFeld->SchriftSetzen(fett);
    DefinitionFeld->OnChange = [this](tEdit&) { DefinitionFeldChange(); };
    DefinitionFeld->OnDoppelklick = [this] { DefinitionFeldDblClick(); };
}

void tDialogeditor::MenueAufbauen() {
    // The handlers below read Formular and the services when they are clicked, not while the menu
    // is built, because at this time the window does not know its kind yet.
    Hauptmenue = new tMenuepunkt(this);
    Hauptmenue->Name = "Hauptmenue";
    const auto punkt = [](tMenuepunkt* ober, std::string_view text, std::function<void()> tun = nullptr) {
        auto* p = new tMenuepunkt(ober);
        p->Beschriftung = TextZuUtf8(text);
        // Separators and submenu headings pass no action. They get no handler at all, since
        // calling an empty std::function would throw.
        if (tun) p->OnClick = [tun](tMenuepunkt&) { tun(); };
        ober->Hinzufuegen(p);
        return p;
    };
    MenuDialog = punkt(Hauptmenue, "&Dialog");
    MenuNeu = punkt(MenuDialog, "&Neu", [this] {
        Neu();
        FlaecheFokussieren();
    });
    MenuOeffnen = punkt(MenuDialog, "&Öffnen"_cp, [this] {
        // The commands that work on the dialog hand the keyboard back to the surface afterwards,
        // so that the next key acts on the elements and not on the control that had the focus
        // before.
        Oeffnen();
        FlaecheFokussieren();
    });
    MenuSpeichern = punkt(MenuDialog, "&Speichern\tStrg+S", [this] {
        Speichern();
        FlaecheFokussieren();
    });
    MenuSpeichernUnter = punkt(MenuDialog, "Speichern &unter", [this] {
        SpeichernUnter();
        FlaecheFokussieren();
    });
    punkt(MenuDialog, "-");
    MenuTextdatei = punkt(MenuDialog, "&Textdatei öffnen"_cp, [this] { TextdateiOeffnen(); });
    punkt(MenuDialog, "-");
    // "Speichern" has the S.
    MenuSchliessen = punkt(MenuDialog, "S&chließen"_cp, [this] { Schliessen(); });
    MenuBearbeiten = punkt(Hauptmenue, "&Bearbeiten");
    // A command passes its key code to Bearbeiten, so the menu and the keyboard take the same path
    // through the surface. A new command also needs its code in IstBearbeitungstaste, or its key
    // would work on the surface but not from this window. The inner action holds the code by
    // value, because it outlives this function.
    const auto befehl = [&](tMenuepunkt* ober, std::string_view text, tTastencode code) {
        tMenuepunkt* p = punkt(ober, text, [this, code] {
            Bearbeiten(code);
            FlaecheFokussieren();
        });
        Bearbeitungsbefehle.emplace_back(p, code);
        return p;
    };
    befehl(MenuBearbeiten, "&Rückgängig\tStrg+Z, Alt+Rücktaste"_cp, TastencodeCtrl + 'Z');
    befehl(MenuBearbeiten, "&Wiederherstellen\tStrg+Y, Strg+Umschalt+Z"_cp, 3080);
    punkt(MenuBearbeiten, "-");
    befehl(MenuBearbeiten, "&Ausschneiden\tStrg+X, Umschalt+Entf", TastencodeCtrl + 'X');
    befehl(MenuBearbeiten, "&Kopieren\tStrg+C, Strg+Einfg", TastencodeCtrl + 'C');
    befehl(MenuBearbeiten, "&Einfügen\tStrg+V, Umschalt+Einfg"_cp, TastencodeCtrl + 'V');
    befehl(MenuBearbeiten, "&Löschen\tEntf"_cp, 46);
    punkt(MenuBearbeiten, "-");
    tMenuepunkt* ausrichten = punkt(MenuBearbeiten, "Ausr&ichten");
    befehl(ausrichten, "&Links\tAlt+Pfeil links", 2085);
    befehl(ausrichten, "&Rechts\tAlt+Pfeil rechts", 2087);
    befehl(ausrichten, "&Oben\tAlt+Pfeil hoch", 2086);
    befehl(ausrichten, "&Unten\tAlt+Pfeil runter", 2088);
    punkt(ausrichten, "-");
    befehl(ausrichten, "&Horizontal zentrieren\tAlt+Pos1", 2084);
    befehl(ausrichten, "&Vertikal zentrieren\tAlt+Ende", 2083);
    befehl(ausrichten, "&Gruppe horizontal zentrieren\tAlt+Bild auf", 2081);
    befehl(ausrichten, "Gruppe v&ertikal zentrieren\tAlt+Bild ab", 2082);
    MenuAnsicht = punkt(Hauptmenue, "&Ansicht");
    // One menu item serves two purposes: a background picture for a form, the template file for a
    // booking dialog. Its caption is changed for forms in DialogeditorOnSetupShow.
    MenuSchablone = punkt(MenuAnsicht, "&Schablonendatei", [this] {
        if (Formular) {
            Hintergrundbild();
            FlaecheFokussieren();
        } else {
            SchablonendateiZeigen();
        }
    });
    MenuTestausgabe = punkt(MenuAnsicht, "&Testausgabe", [this] {
        if (Formular) Testdruck();
        else Testausgabe();
    });
    MenuDialoganalyse = punkt(MenuAnsicht, "&Dialoganalyse", [this] { AnalyseeditorStarten(); });
    MenuElement = punkt(Hauptmenue, "&Element");
    MenuOptionen = punkt(Hauptmenue, "&Optionen");
    MenuGitterSichtbar = punkt(MenuOptionen, "Gitter &sichtbar", [this] { GitterSichtbarKlick(); });
    MenuGitterAktiv = punkt(MenuOptionen, "Gitter &aktiv", [this] { GitterAktivKlick(); });
    MenuHilfe = punkt(Hauptmenue, "&Hilfe", [] {
        if (Dialogeditordienste.Hilfe) Dialogeditordienste.Hilfe(DialogeditorHilfethema);
    });
    MenueSetzen(Hauptmenue);
}

// Later showings end after the base class; measuring again would take margins from a window the
// user has resized.
void tDialogeditor::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    if (!ErstesZeigen) return;
    // The size the window was fitted to is its smallest; the margins keep their width.
    Mindestmass = {ClientBreite(), ClientHoehe()};
    // The margins are what lies beside the control at the starting size: with a client width of
    // 600 and the group at 584 this one is 16. GroesseGeaendert subtracts them again from the new
    // width.
    RandEigenschaftenGruppe = ClientBreite() - EigenschaftenGruppe->Breite();
    RandDefinitionFeld = EigenschaftenGruppe->ClientBreite() - DefinitionFeld->Breite();
    RandTitelFeld = ClientBreite() - TitelFeld->Breite();
    RandModusAuswahl = ClientBreite() - ModusAuswahl->Breite() - ModusAuswahl->Links();
    DialogeditorOnSetupShow();
}

// Creates the surface and connects it with the rest. The order matters: the document's kind comes
// first, then the undo store built on that document, then the callbacks that use both, and last
// the wiring, the menus and the first snapshot.
void tDialogeditor::DialogeditorOnSetupShow() {
    if (!ErstesZeigen) return;
    // Cleared at the start, so that a nested call during the setup returns at once and does not
    // create a second surface.
    ErstesZeigen = false;
    Schliessend = false;
    PositionAktualisierung = false;

    Flaeche = Erzeugen<TFormEditor>(this);
    // The document's kind is 1 for a form and 0 for a booking dialog; the folder functions below
    // build their temporary documents by the same rule.
    Flaeche->Dokument.Art = Formular ? 1 : 0;
    Flaeche->Dokument.Designer = true;
    Flaeche->Dokument.Titel = "Titel";
    Elementfenster = std::make_unique<tElementfenster>(Flaeche->Dokument);
    // Stays set while the surface is wired and shown, and is cleared just before the first
    // snapshot is taken, so the setup itself does not appear as a step of its own in the undo
    // history.
    Elementfenster->Neuaufbau = true;
    FlaecheAnbinden();
    LageVonUntenSetzen(*Flaeche, Links() + Breite() + 15, AbstandUntenLesen(*this), 400, 300);
    // Right of the editor the new surface may lie past the screen's right edge (an editor
    // fitted to a large font leaves little room there); it is moved back onto the screen,
    // over the editor's right part if need be, so that all of it can be reached.
    const tPunkt schirm = Fensterschicht ? Fensterschicht->Bildschirmgroesse() : tPunkt{1024, 768};
    // A surface at 700 with a width of 400 would end at 1100 on a screen 1024 wide and is moved to
    // 624. One wider than the screen starts at 0, so its left edge stays reachable.
    if (Flaeche->Links() + Flaeche->Breite() > schirm.X)
        Flaeche->GrenzenSetzen(std::max(0, schirm.X - Flaeche->Breite()), Flaeche->Oben(), Flaeche->Breite(),
                               Flaeche->Hoehe());

    NameFeld->FarbeSetzen(NamenfeldGrau);
    NameFeld->Elternfarbe = false;
    Hilfekontext = DialogeditorHilfethema;
    IterIndex = -1;
    PanelAktualisierung = false;
    // The panel starts disabled, as no element exists whose properties it could show.
    EigenschaftenGruppe->AktiviertSetzen(false);

    Flaeche->Show();
    ModusAuswahl->ItemIndex = 0;
    ModusAuswahl->Geaendert();
    Editiermodus = true;
    Verdrahten(true);
    Flaeche->Ungueltig();

    DateinameSetzen(std::string(NeuerDialogName));
    ElementmenuErzeugen();
    if (Formular) {
        MenuSchablone->Beschriftung = TextZuUtf8(TildeZuUndZeichen("~Hintergrundbitmap"));
        MenuTestausgabe->Beschriftung = TextZuUtf8(TildeZuUndZeichen("~Testdruck"));
        MenuSchablone->Geaendert();
        MenuTestausgabe->Geaendert();
        // The options are shared: every open dialog editor loses its grid.
        Entwurfsoptionen.GitterSichtbar = false;
        Entwurfsoptionen.AmGitterAusrichten = false;
        for (tDialogeditor* f : Liste())
            if (f != this && f->Flaeche) {
                // The marks in the other windows have to follow the shared option, because
                // SteuerformEditierenTesten takes the mark as the user's wish when it returns to
                // edit mode and would switch the grid on again.
                f->MenuGitterSichtbar->Markiert = false;
                f->MenuGitterAktiv->Markiert = false;
                f->MenuGitterSichtbar->Geaendert();
                f->MenuGitterAktiv->Geaendert();
                f->Flaeche->Ungueltig();
            }
    }
    MenuGitterSichtbar->Markiert = Entwurfsoptionen.GitterSichtbar;
    MenuGitterAktiv->Markiert = Entwurfsoptionen.AmGitterAusrichten;
    MenuGitterSichtbar->Geaendert();
    MenuGitterAktiv->Geaendert();
    FlaechentitelAktualisieren();
    Platzierhinweis();

    // Both start as true so that the first tick of the timer does not see the surface's focus as
    // newly gained and raise the windows.
    FensterHatteFokus = FlaecheHatteFokus = true;
    Elementfenster->Neuaufbau = false;
    // The empty dialog is the first state undo can go back to.
    SchnappschussAnhaengen(*Elementfenster);
    TimerEinschalten(*FokusZeitgeber);
    Farbpalette->Ungueltig();
    km::HinweisSetzen(*NameFeld,
                      "Der Name des Dialogelements kann, braucht aber in der Regel nicht verändert werden. "
                      "Doppelklick kopiert Elementvariable in spitzen Klammern in Schabloneneditor wenn offen "
                      "oder Zwischenablage."_cp);
    // This callback runs after an editor has opened as well as after one has closed.
    if (Dialogeditordienste.FensterGeschlossen) Dialogeditordienste.FensterGeschlossen();
}

// Connects the surface's controller with the undo store and this window. It runs once for a
// surface; a second call would wrap the callbacks for creating and removing elements twice. The
// callbacks hold this window's pointer and reach the surface through Flaeche, so several of them
// test it first.
void tDialogeditor::FlaecheAnbinden() {
    tEntwurfssteuerung& s = Flaeche->Steuerung;
    tElementfenster& ef = *Elementfenster;
    // Comes before the assignments below, so that the callbacks set there have the last word and
    // can wrap what is already in place.
    ElementfensterAnbinden(ef, *Flaeche);
    ef.MarkierungAbgeschlossen = [this] { Flaeche->MarkierungAbgeschlossen(); };
    // Copy, cut and the snapshots take the surface's selection; a paste and an undo
    // step hand theirs back to it.
    ef.AuswahlLesen = [this] {
        // The selection travels as positions in Dokument.Elemente. They hold until an element is
        // added, removed or moved in that list, so they are read afresh for each use.
        std::vector<std::size_t> auswahl;
        if (!Flaeche) return auswahl;
        for (std::size_t i = 0; i < Flaeche->Auswahlanzahl(); ++i)
            if (const auto e = Flaeche->MarkiertesElement(i)) auswahl.push_back(*e);
        return auswahl;
    };
    ef.AuswahlSetzen = [this](const std::vector<std::size_t>& auswahl) {
        if (!Flaeche) return;
        // The old selection and the current element are dropped first, so the positions passed in
        // alone make up the new selection.
        Flaeche->MarkierungAufheben();
        Flaeche->ElementMarkieren(std::nullopt);
        for (const std::size_t i : auswahl) Flaeche->ElementMarkieren(i);
    };
    ef.Diagnoseton = [](std::int32_t code) {
        if (Dialogeditordienste.Diagnoseton) Dialogeditordienste.Diagnoseton(code);
        else Piepton(200 * code, 50);
    };
    // Before a change of the surface the state after the previous change is kept.
    s.AenderungVormerken = [this] {
        if (!Elementfenster) return;
        AusstehendenSchnappschussMerken(*Elementfenster);
        // The result of the coming change cannot be stored yet, so it is noted as pending. Changes
        // A and B in turn: A sets the mark, then B first stores the state after A and sets the
        // mark anew for its own result.
        Elementfenster->SchnappschussAusstehend = true;
    };
    s.VeraendertGeaendert = [this](bool v) {
        // While GeaendertHalten is set, the undo store keeps its own changed mark whatever the
        // surface reports.
        if (Elementfenster && !Elementfenster->GeaendertHalten) Elementfenster->Geaendert = v;
    };
    s.AuswahlGeaendert = [this] {
        if (!Flaeche || !ElementListe) return;
        // The list shows the current element of a single selection.
        if (Flaeche->Auswahlanzahl() == 1) {
            // With a count of one, position 0 yields an element, so the result can be used without
            // a test. The list is searched by name, not by position; a name it does not hold yet
            // leaves it without a selection.
            const auto i = Flaeche->MarkiertesElement(0);
            const std::string name = TextZuUtf8(Flaeche->Dokument.Elemente[*i].Eig.Name);
            const auto& e = ElementListe->Eintraege;
            const auto p = std::find(e.begin(), e.end(), name);
            ElementListe->ItemIndex = p == e.end() ? -1 : static_cast<std::int32_t>(p - e.begin());
        } else {
            ElementListe->ItemIndex = -1;
        }
        ElementListe->Geaendert();
    };
    // After an undo step or a paste the elements may stand at other places of the list
    // and another selection holds: the current element becomes the one selected element
    // (none for several), and the panel shows it, so that its name and text fields
    // change what they show.
    const auto panelNachAuswahl = [this] {
        Flaeche->Steuerung.AktuellesElement =
            Flaeche->Auswahlanzahl() == 1 ? Flaeche->MarkiertesElement(0) : std::nullopt;
        ResMessageText();
    };
    const auto undoSchritt = [this, panelNachAuswahl](bool zurueck) {
        // The selection is dropped before the step, since its positions refer to an element list
        // that is about to be replaced. Verdrahten follows the step because restored elements need
        // their handlers again, and the panel comes last, when the list and the selection are
        // settled.
        Flaeche->MarkierungAufheben();
        Flaeche->ElementMarkieren(std::nullopt);
        if (zurueck) Rueckgaengig(*Elementfenster);
        else Wiederherstellen(*Elementfenster);
        // Set on the controller directly: the editor's own VeraendertSetzen would also call
        // SchnappschussMerken in the middle of an undo step. A step back to the saved state still
        // counts as a change, so closing asks about it.
        Flaeche->Steuerung.VeraendertSetzen(true);
        Elementfenster->Geaendert = true;
        Verdrahten(Editiermodus);
        Flaeche->NachAnordnenAktualisieren();
        panelNachAuswahl();
    };
    s.Rueckgaengig = [undoSchritt] { undoSchritt(true); };
    s.Wiederherstellen = [undoSchritt] { undoSchritt(false); };
    s.Kopieren = [this] { ElementeKopieren(*Elementfenster); };
    s.Einfuegen = [this, panelNachAuswahl] {
        // A pending earlier change is stored first, so that undoing the paste leads back to the
        // state just before it.
        AusstehendenSchnappschussMerken(*Elementfenster);
        // The number of elements before and after tells whether something was pasted, as
        // ElementeEinfuegen's own result is not looked at.
        const std::size_t vorher = Flaeche->Dokument.Elemente.size();
        ElementeEinfuegen(*Elementfenster);
        // Text of another program pastes nothing and leaves the panel as it was.
        if (Flaeche->Dokument.Elemente.size() == vorher) return;
        Verdrahten(Editiermodus);
        VeraendertSetzen(true);
        Flaeche->NachAnordnenAktualisieren();
        panelNachAuswahl();
    };
    // The callback set before is copied into the new one and then called by it, so the creation
    // stays as it was and the wiring is added. It is called without a test and must therefore be
    // in place before this function runs. The new element's position is passed on to the caller.
    s.ElementErzeugen = [this, erzeugen = s.ElementErzeugen](kmpTyp typ, std::int32_t l, std::int32_t u,
                                                              std::int32_t b, std::int32_t h) {
        const std::size_t i = erzeugen(typ, l, u, b, h);
        Verdrahten(Editiermodus);
        return i;
    };
    s.HilfeIndexZeigen = [] {
        if (Dialogeditordienste.Hilfe) Dialogeditordienste.Hilfe(DialogelementeHilfethema);
    };
    // Entf and cut remove elements from the surface: their names leave the list, too.
    s.ElementeEntfernen = [this, entfernen = s.ElementeEntfernen](const std::vector<std::size_t>& weg) {
        // The list is refreshed after the removal; before it the removed names would still be in
        // the document.
        if (entfernen) entfernen(weg);
        ElementlisteAktualisieren();
    };
    s.Speichern = [this] {
        Speichern();
        FlaecheFokussieren();
    };
    s.Abgewiesen = [](const std::string& text) { MeldungsfensterZeigen(text, mtInformation, mbOK); };
    // Typed on the surface with nothing selected, the title changes: the title field,
    // the surface's caption and the main window's entry show what will be saved.
    s.TitelGeaendert = [this] {
        if (!Flaeche) return;
        // The flag marks text the program itself writes into the panel, so that the field's change
        // handler can tell it from typing. It has to be cleared right after, or later typing would
        // be taken for program text.
        PanelAktualisierung = true;
        TitelFeld->BeschriftungSetzen(TextZuUtf8(Flaeche->Dokument.Titel));
        PanelAktualisierung = false;
        FlaechentitelAktualisieren();
        // Setting the unchanged file name again is a way to rebuild the main window's entry, whose
        // caption contains the title.
        if (Fenstereintrag) DateinameSetzen(Dateiname);
    };
}

// Switches the elements over without touching Editiermodus, which the callers set themselves; the
// window-state handler uses that to switch off for a moment and back. It has to run again after
// elements were created, pasted or restored, since new ones come without handlers.
void tDialogeditor::Verdrahten(bool editieren) {
    if (!Flaeche) return;
    // The elements' run-time handlers (showing definitions or computed values) and
    // the surface's design mode switch together.
    EditiermodusSetzen(static_cast<KMForm&>(*Flaeche), editieren);
    Flaeche->EditiermodusSetzen(editieren);
    ElementlisteAktualisieren();
}

void tDialogeditor::ElementlisteAktualisieren() {
    if (!Flaeche || !ElementListe) return;
    std::vector<std::string> namen;
    for (const auto& e : Flaeche->Dokument.Elemente) namen.push_back(TextZuUtf8(e.Eig.Name));
    // Equal names leave the list alone, which keeps the user's selection in it. After a difference
    // the old index could point at another element, so the selection is cleared.
    if (namen != ElementListe->Eintraege) {
        ElementListe->Eintraege = std::move(namen);
        ElementListe->ItemIndex = -1;
        ElementListe->Geaendert();
    }
}

// Does nothing in test mode, while closing, or when the surface is hidden, so the menu actions can
// call it after their work without checking what the command did.
void tDialogeditor::FlaecheFokussieren() {
    if (!Flaeche || !Editiermodus || Schliessend || !Flaeche->Sichtbar()) return;
    Flaeche->NachVorneHolen();
    Flaeche->FokusSetzen();
}

// ---------------------------------------------------------------------------
// Captions and files

void tDialogeditor::DateinameSetzen(const std::string& name) {
    // The full name is kept for reading and writing, and the captions show the last part. From
    // "/daten/RECH.DLG" come "Buchungsdialogeditor RECH.DLG" for this window and, with the title
    // "Rechnung", "Rechnung - RECH.DLG" for the main window's entry.
    Dateiname = name;
    const std::string s = NurDateiname(name);
    BeschriftungSetzen(TextZuUtf8(std::string(Formular ? "Formular" : "Buchungs") + "dialogeditor " + s));
    if (Fenstereintrag && Flaeche) {
        Fenstereintrag->Beschriftung = TextZuUtf8(Flaeche->Dokument.Titel + " - " + s);
        Fenstereintrag->Geaendert();
    }
}

// The template shares the dialog's name and differs in the ending: RECH.DLG goes with RECH.TXT.
// The result follows Dateiname, so whoever needs the old template must ask before the name
// changes.
std::string tDialogeditor::Schablonendatei() const { return EndungErsetzen(Dateiname, "TXT"); }

std::string tDialogeditor::DialogverzeichnisVorbereiten() {
    // A document made just to ask for the folder name, which depends on the kind alone; this way
    // the function does not need the surface.
    tDialogdokument d;
    d.Art = Formular ? 1 : 0;
    const std::string ordner = DialogverzeichnisName(d);
    // The folder where the dialogs are saved: in a shared program directory the user's
    // in the user-data directory (the program directory's stays untouched; a dialog of
    // it that the user changed is read from the user's folder all the same).
    const std::string ort = FirmendateiSchreibnameOhneFrage(ordner);
    // With no place to write, the firm's own folder is returned, so the choosers still have
    // somewhere to start.
    if (ort.empty()) return FirmenverzeichnisErmitteln() + "/" + ordner;
    std::error_code fehler;
    // Makes the last folder level if it is missing. One that exists already is no error, and a
    // failure is passed over: the chooser then starts at a folder that is not there.
    std::filesystem::create_directory(std::filesystem::u8path(TextZuUtf8(ort)), fehler);
    return PfadIstAbsolut(ort) ? ort : FirmenverzeichnisErmitteln() + "/" + ort;
}

// The ending must be given in capitals and with its dot, as ".DLG", because the file's ending is
// put into capitals before the comparison; "rech.dlg" thus counts as a match.
std::string tDialogeditor::DialogverzeichnisZumOeffnen(const std::string& endung) {
    const std::string ort = DialogverzeichnisVorbereiten();
    tDialogdokument d;
    d.Art = Formular ? 1 : 0;
    const std::string ordner = DialogverzeichnisName(d);
    if (PfadIstAbsolut(ordner)) return ort;
    const std::string geliefert = FirmenverzeichnisErmitteln() + "/" + ordner;
    // Outside a shared program directory both folders are the same and there is nothing to choose
    // between.
    if (ort == geliefert) return ort;
    // A shared program directory's dialogs stay in its folder until the user saves one:
    // a chooser that started in the user's new, empty folder showed none of them.
    std::error_code fehler;
    // The error code stops the loop without throwing, both when the folder cannot be opened and
    // when a step fails. Either way the search ends as if no dialog had been found, and the
    // delivered folder is offered if it exists.
    for (std::filesystem::directory_iterator it(std::filesystem::u8path(TextZuUtf8(ort)), fehler), ende;
         !fehler && it != ende; it.increment(fehler))
        if (InGrossbuchstaben(it->path().extension().string()) == endung) return ort;
    return VerzeichnisVorhanden(DateinameZuUtf8(geliefert)) ? geliefert : ort;
}

// Expects Dateiname to be set and the surface to exist. The dialog replaces what was on the
// surface without asking, so Oeffnen calls CloseOK beforehand.
void tDialogeditor::DateinameLaden() {
    if (!Flaeche) return;
    Elementfenster->Neuaufbau = true;
    Flaeche->EntwurfLaden(Dateiname);
    // Taken right after reading, so that a later change of the file by another program shows up
    // before saving.
    StempelMerken(Dateiname);
    Elementfenster->Neuaufbau = false;
    FenstereintragBenennen(Dateiname);
    AlleCaptionsSetzen(Flaeche->Dokument, false, false);
    Flaeche->AnzeigeAktualisieren();
    Verdrahten(true);
    Editiermodus = true;
    ModusAuswahl->ItemIndex = 0;
    ModusAuswahl->Geaendert();
    PanelAktualisierung = true;
    TitelFeld->BeschriftungSetzen(TextZuUtf8(Flaeche->Dokument.Titel));
    PanelAktualisierung = false;
    FlaechentitelAktualisieren();
    // The callers have set this name already, but at that time the document still had the former
    // title; the second call puts the loaded title into the main window's entry.
    DateinameSetzen(Dateiname);
    // The history of the former dialog goes and the loaded state becomes the first one, so undo
    // cannot lead back into a dialog that belongs to another file.
    SchnappschuesseFreigeben(*Elementfenster, -1);
    SchnappschussAnhaengen(*Elementfenster);
    VeraendertSetzen(false);
}

bool tDialogeditor::DialogSchreiben(const std::string& name) {
    // The surface window's position belongs to the dialog file and is taken over just before
    // writing.
    Flaeche->FensterlageUebernehmen();
    if (!DialogdateiSchreiben(Flaeche->Dokument, name)) return false;
    // The write has given the file a new stamp. Without taking it over, the next save would
    // mistake the editor's own write for a change by someone else.
    StempelMerken(name);
    FenstereintragBenennen(name);
    VeraendertSetzen(false);
    return true;
}

void tDialogeditor::StempelMerken(const std::string& name) {
    stempel_ = DateistempelLesen(DialogdateinameAufloesen(Flaeche->Dokument, name, false));
}

// Asks before replacing a file that has changed since the stamp was taken. No question comes if
// there was no file at that time, if it has gone since, or if the stamp is the same; the answer
// "Nein" gives false, and the callers then leave the dialog marked as changed.
bool tDialogeditor::UeberschreibenErlaubt() {
    if (!stempel_.Vorhanden) return true;
    const std::string datei = DialogdateinameAufloesen(Flaeche->Dokument, Dateiname, false);
    const tDateistempel jetzt = DateistempelLesen(datei);
    if (!jetzt.Vorhanden || jetzt == stempel_) return true;
    return JaNeinFragen(this, "Die Datei " + datei +
                                  std::string(" wurde geändert, seit der Dialog-Editor sie gelesen hat. Soll sie "
                                              "trotzdem mit diesem Dialog überschrieben werden? Bei „Nein“ bleibt "
                                              "sie, wie sie ist; \"Speichern unter\" sichert den Dialog unter "
                                              "einem anderen Namen."_cp));
}

void tDialogeditor::FenstereintragBenennen(const std::string& name) {
    // The main window's entry reopens its file by its component name once this window
    // has closed: it names the file the dialog was last read from or written to.
    if (Fenstereintrag) Fenstereintrag->Name = MenuenameBilden(name);
}

// For use after a change, or with false after loading and saving: it tells the controller and the
// undo store together. A caller about to change something uses AenderungVormerken instead.
void tDialogeditor::VeraendertSetzen(bool v) {
    if (!Flaeche) return;
    Flaeche->Steuerung.VeraendertSetzen(v);
    SchnappschussMerken(*Elementfenster, v);
}

// Has to run before the change itself, since it stores the state that is still on the surface if
// one is pending. The dialog counts as changed from then on.
void tDialogeditor::AenderungVormerken() {
    if (!Flaeche) return;
    AusstehendenSchnappschussMerken(*Elementfenster);
    Elementfenster->SchnappschussAusstehend = true;
    Flaeche->Steuerung.VeraendertSetzen(true);
}

bool tDialogeditor::DialogVeraendert() const { return Flaeche && Flaeche->Steuerung.Veraendert; }

void tDialogeditor::Neu() {
    if (!Flaeche || !CloseOK()) return;
    // Comes before the new name is set: DialogLoeschen closes the template editor that belongs to
    // Dateiname, and after a change of name it would look for the wrong template.
    DialogLoeschen();
    DateinameSetzen(std::string(NeuerDialogName));
    Flaeche->Dokument.Titel = "Titel";
    PanelAktualisierung = true;
    TitelFeld->BeschriftungSetzen("Titel");
    PanelAktualisierung = false;
    FlaechentitelAktualisieren();
    // DialogLoeschen has emptied the history, and the title is set by now, so this snapshot of the
    // finished empty dialog is as far as undo can go back.
    SchnappschussAnhaengen(*Elementfenster);
    VeraendertSetzen(false);
}

void tDialogeditor::Oeffnen() {
    // A refusal in CloseOK keeps the present dialog. If the chooser is cancelled after that, the
    // dialog also stays on the surface, even when the user decided not to save it.
    if (!Flaeche || !CloseOK()) return;
    std::unique_ptr<tSibOpenDialog> d(DateiOeffnenDialogErzeugen(this));
    d->DefaultExt = "DLG";
    d->InitialDir = TextZuUtf8(DialogverzeichnisZumOeffnen(".DLG"));
    d->FileName = TextZuUtf8(NeuerDialogName);
    d->Title = TextZuUtf8(DialogartWort(Flaeche->Dokument) + std::string("dialog öffnen"_cp));
    d->AddFilter(TextZuUtf8(DialogartWort(Flaeche->Dokument) + "dialog"), "*.DLG");
    d->FilterIndex = 1;
    if (!d->Execute()) return;
    const std::string name = TextAusUtf8(d->DateinameLesen());
    LogdateiSchreiben("Opendialog.Filename:" + name);
    DateinameSetzen(name);
    DateinameLaden();
}

void tDialogeditor::Speichern() {
    if (!Flaeche) return;
    Editieren();
    // The bare file name is compared, so a dialog under the name for new dialogs counts as
    // untitled in whatever folder it lies, and is given a name first.
    if (NurDateiname(Dateiname) != NeuerDialogName) {
        // A refused or failed write keeps the dialog marked changed.
        if (UeberschreibenErlaubt()) DialogSchreiben(Dateiname);
    } else {
        SpeichernUnter();
    }
}

void tDialogeditor::SpeichernUnter() {
    if (!Flaeche) return;
    std::unique_ptr<tSibSaveDialog> d(DateiSpeichernDialogErzeugen(this));
    d->DefaultExt = "DLG";
    d->FileName.clear();
    d->Title = TextZuUtf8(DialogartWort(Flaeche->Dokument) + "dialog unter neuem Namen sichern");
    d->AddFilter(TextZuUtf8(DialogartWort(Flaeche->Dokument) + "dialog"), "*.DLG");
    d->FilterIndex = 1;
    d->InitialDir = TextZuUtf8(DialogverzeichnisVorbereiten());
    if (!d->Execute()) return;
    const std::string neu = TextAusUtf8(d->DateinameLesen());
    if (neu.empty()) return;
    // This question takes the place of UeberschreibenErlaubt, whose stamp belongs to the previous
    // file and says nothing about the new one.
    if (DateiVorhanden(neu) && !JaNeinFragen(this, "Datei ist schon vorhanden. Überschreiben?"_cp)) return;
    // A new name takes the template along. If its editor is open, that editor is renamed and the
    // text in it stays with the dialog; otherwise the file on disk is copied; with neither there
    // is nothing to do. The old template file is not removed here, as the old dialog still uses
    // it.
    if (neu != Dateiname) {
        const std::string t = EndungErsetzen(Dateiname, "TXT");
        const std::string t2 = EndungErsetzen(neu, "TXT");
        auto& dienste = Dialogeditordienste;
        // This decides, too, whether a question is needed: it comes up when there is a template to
        // take along and the target name is already in use. In the other cases the conditions end
        // early, and replacing is allowed without asking.
        const bool offen = dienste.EditorOffen && dienste.EditorOffen(t);
        // A file of the template's new name may be anybody's (a booking file of the same
        // name, when the dialog is saved into a year): it is replaced only after "Ja".
        const bool ersetzen = !(offen || FirmendateiVorhanden(t)) || !FirmendateiVorhanden(t2) ||
                              JaNeinFragen(this, "Die Datei " + t2 +
                                                     std::string(" ist schon vorhanden. Soll sie durch die "
                                                                 "Schablonendatei "_cp) +
                                                     t + std::string(" ersetzt werden? Bei „Nein“ bleibt sie, wie "
                                                                     "sie ist."_cp));
        if (!ersetzen) {
            // Kept as it is; the dialog is saved all the same.
        } else if (offen) {
            if (dienste.EditorUmbenennen) dienste.EditorUmbenennen(t, t2);
        } else if (FirmendateiVorhanden(t)) {
            // Reading and writing resolve their names separately, because in a shared program
            // directory the template may be read from the delivered files and written to the
            // user's.
            std::ifstream ein(std::filesystem::u8path(DateinameWieAufPlatteUtf8(FirmendateiLesename(t))),
                              std::ios::binary);
            std::ostringstream inhalt;
            inhalt << ein.rdbuf();
            tAtomareDatei aus;
            const std::string ziel = FirmendateiSchreibname(t2);
            // A failed copy leaves the template where it was; the dialog is saved all the same.
            if (ein && !ziel.empty() && aus.Oeffnen(DateinameWieAufPlatteUtf8(ziel))) {
                aus.Schreiben(inhalt.str());
                aus.Fertigstellen();
            }
        }
    }
    // The new name holds even if the write then fails. The dialog stays marked as changed in that
    // case, and the next save tries the new name again.
    DateinameSetzen(neu);
    DialogSchreiben(neu);
}

// True means the caller may discard the surface's content. "Nein" gives true without saving; "Ja"
// gives true when the file was really written. Cancelling the file chooser for an untitled dialog
// leaves the changed mark standing and so gives false.
bool tDialogeditor::CloseOK() {
    Editieren();
    if (!DialogVeraendert()) return true;
    const std::int32_t r =
        MeldungsfensterZeigen("Sollen die Änderungen am Dialog gespeichert werden?"_cp, mtConfirmation, mbYesNoCancel);
    if (r == mrCancel) return false;
    if (r != mrYes) return true;
    if (NurDateiname(Dateiname) == NeuerDialogName) {
        // An untitled dialog gets a name first, so no other new dialog is overwritten.
        SpeichernUnter();
        return !DialogVeraendert();
    }
    return UeberschreibenErlaubt() && DialogSchreiben(Dateiname);
}

// More than a question: once the user agrees, it also takes the surface apart. Up to CloseOK
// nothing is lost and the window can stay open; after that the steps cannot be undone, and the
// result is true.
bool tDialogeditor::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    if (!Flaeche) return true;
    if (!CloseOK()) return false;
    // Set before the teardown, so that a FlaecheFokussieren called from a menu action no longer
    // brings up the surface.
    Schliessend = true;
    FokusZeitgeber->AktivSetzen(false);
    DialogLoeschen();
    // Read after the elements were taken off and before the surface is deleted, for it decides
    // below whether the main window's entry is worth keeping.
    const bool leer = Flaeche->EntfernteElemente == 0;
    Flaeche->DarfSchliessen = true;
    // The undo store was built on the surface's document and has to go first.
    Elementfenster.reset();
    delete Flaeche;
    Flaeche = nullptr;
    if (Fenstereintrag) {
        // For an empty dialog there is nothing to reopen, and its entry is deleted. Otherwise the
        // entry stays without its mark and, named after the file, can open the dialog again. The
        // pointer is cleared in both cases.
        if (leer) {
            delete Fenstereintrag;
        } else {
            Fenstereintrag->Markiert = false;
            Fenstereintrag->Geaendert();
        }
        Fenstereintrag = nullptr;
    }
    if (Dialogeditordienste.FensterGeschlossen) Dialogeditordienste.FensterGeschlossen();
    // With the surface gone, the window is back in its state before the first showing, and
    // GroesseGeaendert ignores size changes on the way out.
    ErstesZeigen = true;
    // The window goes once the close has finished.
    Freigeben();
    return true;
}

// Empties the surface for a new dialog or for closing, but leaves the name, the title and the
// first snapshot to the caller.
void tDialogeditor::DialogLoeschen() {
    if (!Flaeche) return;
    auto& dienste = Dialogeditordienste;
    const std::string t = Schablonendatei();
    if (dienste.EditorOffen && dienste.EditorOffen(t)) {
        // The template editor has to let go of the surface before it closes, as it would otherwise
        // hold a pointer to a window that may be deleted next.
        if (dienste.SchablonenflaecheSetzen) dienste.SchablonenflaecheSetzen(t, nullptr);
        if (dienste.EditorSchliessen) dienste.EditorSchliessen(t);
    }
    Elementfenster->Neuaufbau = true;
    Flaeche->MarkierungAufheben();
    ComponentEditLoeschen();
    Flaeche->ElementMarkieren(std::nullopt);
    Elementfenster->Neuaufbau = false;
    SchnappschuesseFreigeben(*Elementfenster, -1);
    Elementfenster->Neuaufbau = true;
    Flaeche->AlleElementeEntfernen();
    Elementfenster->Neuaufbau = false;
    // Without this the next dialog would begin with the default font of the previous one.
    Flaeche->StandardSchriftname.clear();
    Flaeche->StandardSchriftgroesse = 0;
    Verdrahten(Editiermodus);
}

void tDialogeditor::ComponentEditLoeschen() {
    // The flag is put back to what it was, not simply cleared, because this may run inside a
    // larger panel update that still needs it.
    const bool vorher = PanelAktualisierung;
    PanelAktualisierung = PositionAktualisierung = true;
    DefinitionFeld->BeschriftungSetzen("");
    NameFeld->BeschriftungSetzen("");
    // Counter and text field hold the same value separately, so both are reset; a counter left
    // behind would go on from the old element's number.
    HoeheZaehler.PositionSetzen(10);
    BreiteZaehler.PositionSetzen(10);
    LinksZaehler.PositionSetzen(0);
    UntenZaehler.PositionSetzen(0);
    HoeheFeld->BeschriftungSetzen("10");
    BreiteFeld->BeschriftungSetzen("10");
    LinksFeld->BeschriftungSetzen("0");
    UntenFeld->BeschriftungSetzen("0");
    PanelAktualisierung = vorher;
    PositionAktualisierung = false;
}

// ---------------------------------------------------------------------------
// Mode, element menu

void tDialogeditor::SteuerformEditierenTesten(bool editieren) {
    // The mark in the menu remembers the user's choice while a test hides the grid, so returning
    // to edit mode shows the grid again if it was marked before.
    Entwurfsoptionen.GitterSichtbar = editieren && MenuGitterSichtbar->Markiert;
    if (Flaeche) Flaeche->Ungueltig();
    EigenschaftenGruppe->AktiviertSetzen(editieren);
}

// Returns at once in edit mode, so commands that need it call this first without asking for the
// mode.
void tDialogeditor::Editieren() {
    if (!Flaeche || Editiermodus) return;
    ModusAuswahl->ItemIndex = 0;
    ModusAuswahl->Geaendert();
    SteuerformEditierenTesten(true);
    Verdrahten(true);
    // Set last, after the elements are switched over; Verdrahten gets the new mode as its argument
    // and does not read this field.
    Editiermodus = true;
}

void tDialogeditor::Testen() {
    if (!Flaeche || !Editiermodus) return;
    ModusAuswahl->ItemIndex = 1;
    ModusAuswahl->Geaendert();
    SteuerformEditierenTesten(false);
    Verdrahten(false);
    Editiermodus = false;
}

// Creates an entry whose click goes to MenuEvent. Where platz is given, the entry is also stored
// there, which is how MenuEvent later finds the element type that belongs to it.
tMenuepunkt* tDialogeditor::MenuEintrag(tMenuepunkt& oberpunkt, tMenuepunkt** platz, std::string_view beschriftung) {
    auto* p = new tMenuepunkt(&oberpunkt);
    oberpunkt.Hinzufuegen(p);
    if (platz) *platz = p;
    p->OnClick = [this](tMenuepunkt& s) { MenuEvent(s); };
    p->Beschriftung = TextZuUtf8(TildeZuUndZeichen(beschriftung));
    return p;
}

void tDialogeditor::ElementmenuErzeugen() {
    // The menu is built once for a window; a second run would append the same entries again.
    if (!MenuElement->Unterpunkte().empty()) return;
    Elementmenue.fill(nullptr);
    // Declared as std::function because it calls itself for submenus. Capturing by reference is
    // enough, as it is not used after this function returns.
    const std::function<void(tMenuepunkt&, const std::vector<tMenueVorlage>&)> bauen =
        [&](tMenuepunkt& ober, const std::vector<tMenueVorlage>& liste) {
            for (const auto& v : liste) {
                if (v.Typ > 0) {
                    MenuEintrag(ober, &Elementmenue[static_cast<std::size_t>(v.Typ)], v.Beschriftung);
                } else {
                    tMenuepunkt* unter = MenuEintrag(ober, nullptr, v.Beschriftung);
                    // A heading has no type number, and its click should just open the submenu, so
                    // the handler from MenuEintrag is taken off again.
                    unter->OnClick = nullptr;
                    bauen(*unter, v.Unter);
                }
            }
        };
    bauen(*MenuElement, Elementmenuevorlage(Formular));
    MenuElement->Geaendert();
}

void tDialogeditor::MenuEvent(tMenuepunkt& sender) {
    if (!Flaeche) return;
    std::int32_t t = 0;
    // The position in the array is the element type. Slots of types this kind of dialog does not
    // offer are null and match nothing; 0 remains if the sender is not an element entry.
    for (std::size_t i = 1; i < Elementmenue.size(); ++i)
        if (Elementmenue[i] == &sender) t = static_cast<std::int32_t>(i);
    if (t == 0) return;
    const kmpTyp typ = static_cast<kmpTyp>(t);
    // A picture element needs its file before it can be placed. If the chooser is cancelled, the
    // element type selected so far stays, although the help text for pictures appears all the
    // same.
    if (typ == kmpTyp::kmpBitmap) {
        std::unique_ptr<tSibOpenDialog> d(DateiOeffnenDialogErzeugen(this));
        d->DefaultExt = "PNG";
        d->Title = TextZuUtf8("Formular-Bitmap auswählen"_cp);
        BildfilterSetzen(*d);
        d->InitialDir = TextZuUtf8(FirmenverzeichnisErmitteln());
        if (d->Execute() && !d->DateinameLesen().empty()) {
            Editieren();
            // The picture element placed next shows this file.
            Flaeche->LetzteBilddatei = BildnameFuerDialog(Flaeche->Dokument, TextAusUtf8(d->DateinameLesen()));
            ElementartWaehlen(typ);
        }
    } else {
        ElementartWaehlen(typ);
    }
    // The help text arrives as UTF-8 and is converted to the internal code page, because
    // MemoSetzen turns it into UTF-8 again.
    MemoSetzen(*HilfeMemo, TextAusUtf8(DialogelementHilfetext(std::string(ElementtypSchluessel(typ)))) +
                           "\n\nZum Aufheben der Auswahl bitte einmal in dieses Textfeld klicken");
    Flaeche->NachVorneHolen();
}

void tDialogeditor::ElementartWaehlen(kmpTyp typ) {
    ElementklasseWaehlen(typ);
    Editieren();
}

void tDialogeditor::HilfeMemoClick() {
    // Choosing kmp_no ends the placing of an element, as the last line of the help text promises.
    // The general instructions then replace the help for that element.
    ElementartWaehlen(kmpTyp::kmp_no);
    Platzierhinweis();
}

void tDialogeditor::Platzierhinweis() { MemoSetzen(*HilfeMemo, Platzieranleitung()); }

void tDialogeditor::FlaechentitelAktualisieren() {
    if (!Flaeche) return;
    // The host program may compose the caption itself; without that service the plain title is
    // shown.
    const std::string t = Dialogeditordienste.Flaechentitel ? Dialogeditordienste.Flaechentitel(*Flaeche)
                                                             : Flaeche->Dokument.Titel;
    Flaeche->BeschriftungSetzen(TextZuUtf8(t));
}

// ---------------------------------------------------------------------------
// Views and tests

void tDialogeditor::SchablonendateiZeigen() {
    Editieren();
    if (!Flaeche) return;
    auto& dienste = Dialogeditordienste;
    const std::string t = Schablonendatei();
    if (dienste.DateiOeffnen) dienste.DateiOeffnen(t, 0, 13);
    // Tested after opening, because the file may have failed to open. An editor that is open is
    // given the surface and keeps it until DialogLoeschen takes it away.
    if (dienste.EditorOffen && dienste.EditorOffen(t) && dienste.SchablonenflaecheSetzen)
        dienste.SchablonenflaecheSetzen(t, Flaeche);
}

void tDialogeditor::Testausgabe() {
    // Test mode comes first, so that the elements show computed values, not their definitions,
    // when the lines are written. The window stays in test mode afterwards.
    Testen();
    if (!Flaeche) return;
    const std::string ausgabe(TestbuchungName);
    if (!SchablonenzeilenSchreiben(Flaeche->Dokument, Schablonendatei(), ausgabe)) {
        MeldungsfensterZeigen("Die Datei \"Testbuchung.txt\" kann nicht angelegt werden."_cp, mtError, mbOK);
        return;
    }
    auto& dienste = Dialogeditordienste;
    // An output file that is still open from the last test is read again, so repeated tests do not
    // pile up windows.
    if (dienste.EditorOffen && dienste.EditorOffen(ausgabe)) {
        if (dienste.EditorNeuLaden) dienste.EditorNeuLaden(ausgabe);
    } else if (dienste.DateiOeffnen) {
        dienste.DateiOeffnen(ausgabe, 0, 2);
    }
}

void tDialogeditor::Hintergrundbild() {
    if (!Flaeche) return;
    std::unique_ptr<tSibOpenDialog> d(DateiOeffnenDialogErzeugen(this));
    d->DefaultExt = "PNG";
    d->Title = TextZuUtf8("Formular-Bitmap auswählen"_cp);
    BildfilterSetzen(*d);
    d->InitialDir = TextZuUtf8(DialogverzeichnisVorbereiten());
    if (d->Execute() && !d->DateinameLesen().empty()) {
        // Called before the picture is put in, so that undo can return to the form as it looked
        // with the old one.
        AenderungVormerken();
        if (Flaeche->HintergrundbildEinsetzen(BildnameFuerDialog(Flaeche->Dokument, TextAusUtf8(d->DateinameLesen()))))
            VeraendertSetzen(true);
        NachBildwechsel();
        return;
    }
    // Reached when the chooser was left without a picture, which makes cancelling the way to
    // remove the present one, after a confirmation.
    if (JaNeinFragen(this, "Wenn Sie das alte Bitmap löschen wollen, achten Sie darauf, dass keine Dialogelemente "
                           "außerhalb des sichtbaren Bereichs liegen. Jetzt Bitmap löschen?"_cp)) {
        AenderungVormerken();
        Flaeche->HintergrundbildEntfernen();
        VeraendertSetzen(true);
        NachBildwechsel();
    }
}

void tDialogeditor::NachBildwechsel() {
    // The elements that stayed on screen have new stored places, which the panel shows.
    Flaeche->NachAnordnenAktualisieren();
    Flaeche->Ungueltig();
    ResMessagePos();
}

void tDialogeditor::Testdruck() {
    if (!Flaeche || !Dialogeditordienste.FormularDrucken) return;
    // The print names its PDF after the dialog file being edited.
    const std::string vorher = Flaeche->Dokument.Dateiname;
    // Lent to the document for the length of the print and put back afterwards, so the test leaves
    // no trace in the document that is saved later.
    Flaeche->Dokument.Dateiname = Dateiname;
    // Forgets the target of an earlier print, so that the message below speaks of this page alone;
    // it stays empty if no file was written, and the hint text is then kept.
    DruckzielVergessen();
    Dialogeditordienste.FormularDrucken(*Flaeche);
    Flaeche->Dokument.Dateiname = vorher;
    // Where the page went is said where the editor shows its hints.
    if (const std::string meldung = GeschriebeneDateiMeldung(); !meldung.empty()) MemoSetzen(*HilfeMemo, meldung + ".");
}

void tDialogeditor::AnalyseeditorStarten() {
    auto& dienste = Dialogeditordienste;
    const std::string name(DialoganalyseName);
    // An analysis that is already open is loaded again to show its present content, instead of
    // being opened a second time.
    if (dienste.EditorOffen && dienste.EditorOffen(name)) {
        if (dienste.EditorNeuLaden) dienste.EditorNeuLaden(name);
    } else if (dienste.DateiOeffnen) {
        dienste.DateiOeffnen(name, 0, 11);
    }
}

void tDialogeditor::TextdateiOeffnen() {
    if (!Flaeche) return;
    // Called for its effect of creating the dialog folder; the chooser itself starts in the firm's
    // directory.
    DialogverzeichnisVorbereiten();
    std::unique_ptr<tSibOpenDialog> d(DateiOeffnenDialogErzeugen(this));
    d->InitialDir = TextZuUtf8(FirmenverzeichnisErmitteln());
    d->DefaultExt = "LST";
    d->Title = "Listendatei oder Textdatei öffnen";
    d->AddFilter("Listendatei (LST)", "*.LST");
    d->AddFilter("Textdatei (TXT)", "*.TXT");
    d->AddFilter("Dialogdatei als Text (DLG)", "*.DLG");
    d->AddFilter("alle Dateien", "*");
    d->FilterIndex = 1;
    if (!d->Execute()) return;
    const std::string name = TextAusUtf8(d->DateinameLesen());
    // The editor type follows from the chosen name, so one chooser can serve lists, texts and
    // dialog files read as text.
    if (Dialogeditordienste.DateiOeffnen) Dialogeditordienste.DateiOeffnen(name, 0, EdtypErmitteln(name));
}

void tDialogeditor::GitterSichtbarKlick() {
    Entwurfsoptionen.GitterSichtbar = !Entwurfsoptionen.GitterSichtbar;
    MenuGitterSichtbar->Markiert = Entwurfsoptionen.GitterSichtbar;
    MenuGitterSichtbar->Geaendert();
    if (Flaeche) Flaeche->Ungueltig();
}

// Holds the codes of the commands in the menu "Bearbeiten" together with the second key
// combinations named in their captions. The eight alignment commands occupy the unbroken range
// 2081 to 2088 and are tested as such.
bool tDialogeditor::IstBearbeitungstaste(tTastencode code) {
    switch (code) {
        case 46: case 557: case 558: case 1069: case 1070: case 2056: case 3080:
        case TastencodeCtrl + 'Z': case TastencodeCtrl + 'X': case TastencodeCtrl + 'C': case TastencodeCtrl + 'V':
        case TastencodeCtrl + 'Y': case TastencodeCtrl + TastencodeShift + 'Z':
            return true;
        default: return code >= 2081 && code <= 2088;
    }
}

void tDialogeditor::Bearbeiten(tTastencode code) {
    if (!Flaeche) return;
    // The surface edits its elements in edit mode, so a command given during a test ends the test
    // first.
    Editieren();
    Flaeche->TasteGedrueckt(code, 1);
}

void tDialogeditor::GitterAktivKlick() {
    Entwurfsoptionen.AmGitterAusrichten = !Entwurfsoptionen.AmGitterAusrichten;
    MenuGitterAktiv->Markiert = Entwurfsoptionen.AmGitterAusrichten;
    MenuGitterAktiv->Geaendert();
}

// ---------------------------------------------------------------------------
// Window handling

void tDialogeditor::GroesseGeaendert() {
    tVuvurForm::GroesseGeaendert();
    // Sizes also change while the window is being built or taken apart; the margins are not
    // measured then, or the panel does not exist yet.
    if (ErstesZeigen || !EigenschaftenGruppe) return;
    // A window that has become too small is enlarged again, and the controls are not laid out for
    // the small size, which could give them negative widths.
    if (ClientBreite() < Mindestmass.X || ClientHoehe() < Mindestmass.Y) {
        GrenzenSetzen(Links(), Oben(), std::max(Breite(), Mindestmass.X), std::max(Hoehe(), Mindestmass.Y));
        return;
    }
    // With the margins measured at a client width of 600, a width of 700 makes the group 684 and
    // the title field 300 wide and moves the mode choice, which keeps its width, from 392 to 492.
    EigenschaftenGruppe->BreiteSetzen(ClientBreite() - RandEigenschaftenGruppe);
    DefinitionFeld->BreiteSetzen(EigenschaftenGruppe->ClientBreite() - RandDefinitionFeld);
    TitelFeld->BreiteSetzen(ClientBreite() - RandTitelFeld);
    ModusAuswahl->LinksSetzen(ClientBreite() - ModusAuswahl->Breite() - RandModusAuswahl);
}

void tDialogeditor::DialogeditorOnWindowStateChange() {
    if (!Flaeche) return;
    const bool minimiert = Fensterzustand() == tFensterzustand::wsMinimized;
    // The handlers are off while the surface changes its state and come back in the mode that was
    // in force, because Editiermodus is not touched here.
    Verdrahten(false);
    Flaeche->FensterzustandSetzen(minimiert ? tFensterzustand::wsMinimized : tFensterzustand::wsNormal);
    Verdrahten(Editiermodus);
}

void tDialogeditor::FokusZeitgeberTimer() {
    if (!Flaeche) return;
    // Focus is polled and compared with the previous tick. The windows are raised on the tick that
    // finds the surface newly focused; while the focus stays there, nothing more happens, so other
    // windows placed above are not pushed back every 250 ms.
    const bool fenster = SteuerelementHatFokus(*this);
    const bool flaeche = SteuerelementHatFokus(*Flaeche);
    // The surface just took the focus: both windows come up together, the surface last,
    // without taking the focus from it again.
    if (flaeche && !FlaecheHatteFokus) {
        Anheben();
        Flaeche->Anheben();
    }
    FensterHatteFokus = fenster;
    FlaecheHatteFokus = flaeche;
}

void tDialogeditor::BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) {
    tTastencode code = 0;
    // Keys are offered in a fixed order: function keys, saving, editing commands, then the base
    // class. A key that forms no code goes straight to the base class.
    if (TastencodeBilden(taste, umschalt, code)) {
        const bool genommen = Dialogeditordienste.Funktionstaste ? Dialogeditordienste.Funktionstaste(code)
                                                                 : FunktionstasteAuswerten(code);
        if (genommen) return;
        // Ctrl+S saves from every field of the window, as "Speichern" in the menu.
        if (code == TastencodeCtrl + 'S') {
            Speichern();
            FlaecheFokussieren();
            return;
        }
        // The editing keys act on the surface, as its menu commands do, unless a text
        // field of this window has the keyboard: there they edit the text.
        bool textfeld = HilfeMemo && HilfeMemo->HatFokusSelbst();
        for (const tEdit* e : std::initializer_list<const tEdit*>{DefinitionFeld, NameFeld, TitelFeld, HoeheFeld, BreiteFeld, LinksFeld, UntenFeld})
            textfeld = textfeld || (e && e->HatFokusSelbst());
        if (IstBearbeitungstaste(code) && !textfeld) {
            Bearbeiten(code);
            return;
        }
    }
    tVuvurForm::BeiTasteNieder(taste, umschalt);
}

void tDialogeditor::BeiNachricht(tNachricht& nachricht) {
    // The surface reports a new current element and a changed position by message, and the panel
    // follows. A position message with another WParam is left to the base class.
    if (nachricht.Nummer == NachrichtAktuellesElement) ResMessageText();
    else if (nachricht.Nummer == NachrichtPositionZeigen && nachricht.WParam == 0) ResMessagePos();
    else tVuvurForm::BeiNachricht(nachricht);
}

// ---------------------------------------------------------------------------

tDialogeditor* DialogeditorErzeugen(tKomponente* besitzer, bool formular, tMenuepunkt* eintrag, const std::string& datei) {
    auto* f = Erzeugen<tDialogeditor>(besitzer);
    // Kind and entry must be set before Show, since the first showing builds the surface, the
    // menus and the document's kind from them.
    f->Formular = formular;
    // The editor takes charge of this entry and may delete it when an empty dialog is closed, so
    // the caller should not hold on to the pointer beyond that.
    f->Fenstereintrag = eintrag;
    f->Show();
    // Without a file name the window keeps the untitled, empty dialog that the first showing has
    // prepared. Loading has to wait until here, because DateinameLaden returns without effect
    // while there is no surface.
    if (!datei.empty()) {
        f->DateinameSetzen(datei);
        f->DateinameLaden();
    }
    return f;
}

bool DialogeditorenSchliessen() {
    // Goes through a copy of the list, as closing removes windows from the original. Hidden
    // editors are passed over.
    for (tDialogeditor* f : Dialogeditoren()) {
        if (!f->Sichtbar()) continue;
        f->Schliessen();
        // Without a message loop the window may be gone already: look it up again.
        const auto& noch = Liste();
        // An editor still listed with its surface was kept open by the user. The loop stops there
        // and reports false; editors closed before it stay closed.
        if (std::find(noch.begin(), noch.end(), f) != noch.end() && f->Flaeche) return false;
    }
    return true;
}

}  // namespace km
