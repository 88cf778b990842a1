/*
 * Runs the search-word window and the editors' reaction to it. Typing stores the word in the
 * shared Suchwort and posts code 121; each editor that handles it reads the word from there,
 * because the message carries only the code. The editor linked to the box answers with 1031, which
 * sets the colour of the input line. Closing switches SuchwortmarkierungAktiv off and posts 121
 * again, so that the same path removes the highlighting.
 */
#include "bookeditor/search_word/search_word_box.h"

#include <algorithm>

#include "base/frontend.h"
#include "base/text/code_pages.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "forms/colours.h"
#include "forms/control_helpers.h"
#include "forms/messages.h"

namespace km {

namespace {

// Counted in characters of the internal code, after the conversion from UTF-8.
constexpr std::size_t SuchwortLaenge = 255;

// 1028 for every editor window: through the main window, which relays it to all.
void AnAlleEditoren(std::int64_t code) {
    // Without a screen object or a main window the handle is 0, and nothing is posted.
    const tHandle haupt = Bildschirm ? Bildschirm->HauptfensterHandle() : tHandle{0};
    if (haupt != 0) NachrichtPosten(haupt, 1028, static_cast<std::intptr_t>(code), 0);
}

void AnZielfenster(std::int64_t code) {
    // Without an editor that had the focus there is no one to ask.
    if (SuchwortZielfenster != 0) NachrichtPosten(SuchwortZielfenster, 1028, static_cast<std::intptr_t>(code), 0);
}

}  // namespace

// Pure red, held in the low byte, is mixed with white twice to make it pale enough as a background
// for text.
tFarbe SuchwortFehltFarbe() { return FarbenMischen(FarbenMischen(0x0000FF, 0xFFFFFF), 0xFFFFFF); }

tSuchwortbox::tSuchwortbox(tKomponente* besitzer) : tVuvurForm(besitzer) {}

// The owner may destroy the box, so the shared pointer is cleared and SuchwortboxZeigen makes a
// new one next time. The comparison leaves the pointer alone if it refers to another box.
tSuchwortbox::~tSuchwortbox() {
    if (Suchwortbox == this) Suchwortbox = nullptr;
}

void tSuchwortbox::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form11";
    GrenzenSetzen(300, 120, 330, 74);
    RahmenstilSetzen(tRahmenstil::bsToolWindow);
    BeschriftungSetzen("Suchwortmarkierung");
    SuchwortFeld = EditErzeugen(this, 0, 0, 320, 24, "", "");
    SuchwortFeld->Name = "SuchwortFeld";
    // The km:: is needed: inside the class the form's own GrenzenSetzen hides the free function
    // that places a control.
    km::GrenzenSetzen(*SuchwortFeld, 5, 6, 320, 24);
    SuchwortFeld->OnChange = [this](tEdit&) { SuchwortFeldChange(); };
    km::HinweisSetzen(*SuchwortFeld, "Suchw\xF6rter, mehrere durch ; getrennt");
    VorigesKnopf = ButtonErzeugen(this, 0, 0, 36, 27, "&<", "");
    VorigesKnopf->Name = "VorigesKnopf";
    km::GrenzenSetzen(*VorigesKnopf, 5, 38, 36, 27);
    km::HinweisSetzen(*VorigesKnopf, "voriges Vorkommen");
    // The jump buttons address only the editor window noted in SuchwortZielfenster, while a new
    // word goes to all.
    VorigesKnopf->OnClick = [](tSteuerelement&) { AnZielfenster(SuchwortZurueckCode); };
    NaechstesKnopf = ButtonErzeugen(this, 0, 0, 36, 27, "&>", "");
    NaechstesKnopf->Name = "NaechstesKnopf";
    km::GrenzenSetzen(*NaechstesKnopf, 45, 38, 36, 27);
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // the "c" of "chstes" would become part of the character code.
    km::HinweisSetzen(*NaechstesKnopf, "n\xE4" "chstes Vorkommen");
    NaechstesKnopf->OnClick = [](tSteuerelement&) { AnZielfenster(SuchwortVorCode); };
    BeendenKnopf = ButtonErzeugen(this, 0, 0, 100, 27, "&Beenden", "");
    BeendenKnopf->Name = "BeendenKnopf";
    km::GrenzenSetzen(*BeendenKnopf, 115, 38, 100, 27);
    BeendenKnopf->OnClick = [this](tSteuerelement&) { Schliessen(); };
    HilfeKnopf = ButtonErzeugen(this, 0, 0, 100, 27, "&Hilfe", "");
    HilfeKnopf->Name = "HilfeKnopf";
    km::GrenzenSetzen(*HilfeKnopf, 225, 38, 100, 27);
    HilfeKnopf->OnClick = [](tSteuerelement&) {
        if (EditorVerbindungen.Hilfethema) EditorVerbindungen.Hilfethema(SuchwortHilfethema);
    };
    MindestgroesseSetzen({ClientBreite(), ClientHoehe()});
    ErsteAnzeige = true;
}

void tSuchwortbox::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    // The rest runs once per opening. SchliessenErlaubt sets the flag again, so a later showing of
    // the same box reactivates the highlighting.
    if (!ErsteAnzeige) return;
    ErsteAnzeige = false;
    SuchwortmarkierungAktiv = true;
    Hilfekontext = SuchwortHilfethema;
    // The word of the last showing is offered again.
    SuchwortFeld->BeschriftungSetzen(TextZuUtf8(Suchwort));
    // Posted even when the word is unchanged, since the editors dropped their highlighting at the
    // last close.
    AnAlleEditoren(SuchwortNeuCode);
    ObenBleibenSetzen(true);
}

void tSuchwortbox::GroesseGeaendert() {
    // The field may not exist yet, as the form gets its bounds before its controls are made. A
    // client width of 330 gives 320, and the field never becomes narrower than 40.
    if (SuchwortFeld) SuchwortFeld->BreiteSetzen(std::max(40, ClientBreite() - 10));
}

void tSuchwortbox::SuchwortFeldChange() {
    // Typed in the display's encoding, compared in the editors' internal code.
    Suchwort = TextAusUtf8(SuchwortFeld->Beschriftung());
    // Only the stored word is shortened; the input line keeps what was typed.
    if (Suchwort.size() > SuchwortLaenge) Suchwort.resize(SuchwortLaenge);
    AnAlleEditoren(SuchwortNeuCode);
}

void tSuchwortbox::BearbeiteLocatestringMessage(std::int64_t code, std::int64_t argument) {
    if (code != 1) return;
    SuchwortFeld->FarbeSetzen(argument == 1 ? tFarbe{0xFFFFFF} : SuchwortFehltFarbe());
}

// The editors' answer is used up here; everything else goes to the base form.
void tSuchwortbox::BeiNachricht(tNachricht& nachricht) {
    if (nachricht.Nummer == LocatestringMessage) {
        BearbeiteLocatestringMessage(nachricht.WParam, nachricht.LParam);
        return;
    }
    tVuvurForm::BeiNachricht(nachricht);
}

// If the base form refuses, nothing is changed. Otherwise the flag goes off before the editors are
// told, because they read it when handling 121 and then take an empty word. Code 120 then returns
// the focus to the target editor.
bool tSuchwortbox::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    SuchwortmarkierungAktiv = false;
    AnAlleEditoren(SuchwortNeuCode);
    AnZielfenster(SuchwortEndeCode);
    ErsteAnzeige = true;
    return true;
}

// ---------------------------------------------------------------------------
// The editors' side

void SuchwortboxZeigen(tKalmorenEditor& editor) {
    // Owned by the main window when there is one, so it goes with the program.
    if (!Suchwortbox) Suchwortbox = Erzeugen<tSuchwortbox>(static_cast<tKomponente*>(Anwendung.Hauptformular));
    // This mark entitles the editor to answer the box; editors without it highlight but send no
    // 1031.
    editor.SuchwortmarkierungAn = true;
    // An editor without a host window leaves the previous target in place.
    if (editor.Wirtsfenster) SuchwortZielfenster = editor.Wirtsfenster->Handle();
    if (Suchwortbox->Fensterzustand() == tFensterzustand::wsMinimized) Suchwortbox->FensterzustandSetzen(tFensterzustand::wsNormal);
    Suchwortbox->Show();
    Suchwortbox->NachVorneHolen();
    SteuerelementFokussieren(*Suchwortbox->SuchwortFeld);
}

void tKalmorenEditor::BefehlOF() { SuchwortboxZeigen(*this); }

void SuchwortNachrichtBearbeiten(tKalmorenEditor& editor, std::int64_t code, std::int64_t argument) {
    switch (code) {
        case SuchwortEndeCode:
            editor.PositionsmarkeSetzen(false);
            editor.Fokussieren();
            break;
        case SuchwortNeuCode: {
            // With the box closed the word counts as empty, which clears the highlighting although
            // Suchwort itself is kept.
            const std::string text = SuchwortmarkierungAktiv ? Suchwort : std::string();
            const bool treffer = editor.SuchwoerterSetzen(TextZuUtf8(text));
            // The box may be gone by the time the posted message is handled, so its pointer and
            // handle are tested. An empty word is answered with 1 like a hit, so the line turns
            // red only for a word that was not found.
            if (editor.SuchwortmarkierungAn && Suchwortbox && Suchwortbox->HatHandle())
                NachrichtPosten(Suchwortbox->Handle(), LocatestringMessage, 1, text.empty() || treffer ? 1 : 2);
            // Argument 1 marks a message passed on by another editor, and stopping here keeps it
            // from circulating. Editor A gets 121 with 0 and posts 121 with 1 to B; B takes the
            // word and passes nothing on.
            if (argument == 1) break;
            // Editors the relay did not reach take the word as well.
            for (const tDateilisteEintrag& e : Editorliste.Dateiliste) {
                auto* andere = dynamic_cast<tListeneintragEditor*>(e.Editor);
                // Entries of another kind, this editor itself and editors without a window are
                // left out.
                if (!andere || &andere->K == &editor || !andere->K.Wirtsfenster) continue;
                if (andere->K.Wirtsfenster->HatHandle())
                    NachrichtPosten(andere->K.Wirtsfenster->Handle(), 1028, SuchwortNeuCode, 1);
            }
            break;
        }
        case SuchwortZurueckCode:
        case SuchwortVorCode:
            editor.ZumSuchwortSpringen(TextZuUtf8(Suchwort), code == SuchwortVorCode);
            break;
        default: break;
    }
}

}  // namespace km
