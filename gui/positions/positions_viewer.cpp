/*
 * Shows the positions in a window, with the tree on the left and the name, period and sums of the
 * selected node on the right. One window, held in the global Positionsansicht, serves for looking
 * and for modal choosing; the free functions at the end create or reuse it and set Auswahlmodus
 * before showing it, because ZeigenBehandeln picks the buttons by it. OutlineAktualisieren stores
 * the data in abbild_, builds knoten_ from it and fills the tree control. Each control node
 * carries its place in knoten_, counted from 1, by which PositionAktualisieren finds the values.
 * knoten_ points into abbild_, so a new abbild_ calls for new nodes.
 */
#include "gui/positions/positions_viewer.h"

#include <algorithm>
#include <cmath>

#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/core_access.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "forms/colours.h"
#include "forms/control_helpers.h"
#include "forms/keys.h"
#include "forms/layout_fit.h"
#include "forms/services.h"
#include "gui/positions/positions_data.h"
#include "gui/programs/if_window.h"

namespace km {

namespace {

constexpr std::size_t Textlaenge = 255;
constexpr std::int32_t Rand = 8;
constexpr std::int32_t RechteSpalte = 380;
constexpr std::int32_t Knopfhoehe = 28;
constexpr std::int32_t Knopfzeile = Knopfhoehe + 2 * Rand;
// The tree tells its native side about the nodes after this many, so that a long fill
// is drawn while it goes on.
constexpr std::int32_t KnotenJeZeichnen = 100;

// The first bytes of a UTF-8 text, never ending inside a character.
std::string Utf8Anfang(const std::string& utf8, std::size_t n) {
    // Past this test utf8[n] exists. For "aö", three bytes, and n = 2 the byte at 2 continues the
    // ö, so n falls to 1 and "a" is left.
    if (utf8.size() <= n) return utf8;
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    return utf8.substr(0, n);
}

std::optional<tPositionsabbild> LiveDatenLesen() {
    std::optional<tPositionsabbild> daten;
    KerndatenLesen([&daten] { daten = PositionsabbildErstellen(); });
    return daten;
}

}  // namespace

tPositionsansicht::tPositionsansicht(tKomponente* besitzer) : tVuvurForm(besitzer) {}

tPositionsansicht::~tPositionsansicht() {
    // Without the reset the free functions would go on using a destroyed window; the test keeps a
    // window that is not the registered one from clearing the pointer.
    if (Positionsansicht == this) Positionsansicht = nullptr;
}

void tPositionsansicht::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form16";
    GrenzenSetzen(Links(), Oben(), 680, 440);
    BeschriftungSetzen("Positionen anzeigen");
    Hilfekontext = PositionsfensterHilfethema;
    MindestgroesseSetzen({520, 360});

    // Created in tab order: the tree, the quick entry, the buttons.
    PositionenBaum = TreeViewErzeugen(this, 0, 0, 200, 200, "");
    PositionenBaum->Name = "PositionenBaum";
    PositionenBaum->TabStop = true;
    PositionenBaum->BeschriftungSetzen("Positionen");
    SchnelleingabeBeschriftung = LabelErzeugen(this, 0, 0, 80, 40, "");
    SchnelleingabeBeschriftung->Name = "SchnelleingabeBeschriftung";
    SchnelleingabeBeschriftung->WordWrap = true;
    SchnelleingabeBeschriftung->AutoSize = false;
    SchnelleingabeBeschriftung->BeschriftungSetzen("&Schnell- eingabe");
    SchnelleingabeFeld = EditErzeugen(this, 0, 0, 200, 24, "", "");
    SchnelleingabeFeld->Name = "SchnelleingabeFeld";
    SchnelleingabeFeld->TabStop = true;
    SchnelleingabeFeld->BeschriftungSetzen("");
    SchnelleingabeFeld->HinweisSetzen(TextZuUtf8("alternativ zum Anklicken in der\nBaumstruktur können Sie hier Sie\n"
                                    "einen Positionsbezeichner direkt\neintippen"_cp),
                         true);
    const auto knopf = [this](const char* name, std::string_view text) {
        tButton* b = ButtonErzeugen(this, 0, 0, 80, Knopfhoehe, text, "");
        b->Name = name;
        return b;
    };
    AuswaehlenKnopf = knopf("AuswaehlenKnopf", TextZuUtf8("&Auswählen"_cp));
    OkKnopf = knopf("OkKnopf", "OK");
    PositionsdateiKnopf = BitBtnErzeugen(this, 0, 0, 150, Knopfhoehe, tKnopfart::bkCustom, "&Positionsdatei", "");
    PositionsdateiKnopf->Name = "PositionsdateiKnopf";
    ClipKnopf = knopf("ClipKnopf", ">&Clip");
    ClipKnopf->HinweisSetzen("kopiert alle Daten zur\ngewählten Position in die\nZwischenablage", true);
    HilfeKnopf = knopf("HilfeKnopf", "&Hilfe");

    NameAnzeige = LabelErzeugen(this, 0, 0, RechteSpalte, 20, "");
    NameAnzeige->Name = "NameAnzeige";
    NameAnzeige->AutoSize = false;
    tSchrift fett = NameAnzeige->Schrift();
    fett.Fett = true;
    NameAnzeige->SchriftSetzen(fett);
    NameAnzeige->ShowAccelChar = false;
    ErklaerungAnzeige = LabelErzeugen(this, 0, 0, RechteSpalte, 20, "");
    ErklaerungAnzeige->Name = "ErklaerungAnzeige";
    ErklaerungAnzeige->AutoSize = false;
    ErklaerungAnzeige->ShowAccelChar = false;
    ZeitraumAnzeige = LabelErzeugen(this, 0, 0, RechteSpalte, 20, "");
    ZeitraumAnzeige->Name = "ZeitraumAnzeige";
    ZeitraumAnzeige->AutoSize = false;
    ZeitraumAnzeige->ShowAccelChar = false;
    ZeitraumAnzeige->FarbeSetzen(clMaroon);
    tSchrift kastanie = ZeitraumAnzeige->Schrift();
    kastanie.Farbe = clMaroon;
    ZeitraumAnzeige->SchriftSetzen(kastanie);
    SummenMemo = MemoErzeugen(this, 0, 0, RechteSpalte, 200, "");
    SummenMemo->Name = "SummenMemo";
    SummenMemo->BeschriftungSetzen("Summen");
    tSchrift fest = SummenMemo->Schrift();
    fest.Name = "Monospace";
    fest.FesteBreite = true;
    SummenMemo->SchriftSetzen(fest);
    // The controls can be laid out only now that they all exist. The handlers are attached
    // afterwards, so no step of the setup runs them.
    GroesseGeaendert();

    PositionenBaum->OnChange = [this](tTreeView&) { PositionAktualisieren(); };
    PositionenBaum->OnDblClick = [this](tTreeView&) { PositionenBaumOnDblClick(); };
    // The field holds UTF-8 and the nodes hold Windows-1252, hence the conversion. Text that
    // matches nothing leaves the selection as it was.
    SchnelleingabeFeld->OnChange = [this](tEdit& e) { PositionAnzeigen(TextAusUtf8(e.Beschriftung())); };
    OkKnopf->OnClick = [this](tSteuerelement&) { Schliessen(); };
    HilfeKnopf->OnClick = [this](tSteuerelement&) {
        if (Dienste.Hilfe) Dienste.Hilfe(PositionsfensterHilfethema);
    };
    ClipKnopf->OnClick = [this](tSteuerelement&) { ClipKnopfOnClick(); };
    AuswaehlenKnopf->OnClick = [this](tSteuerelement&) { AuswaehlenKnopfOnClick(); };
    PositionsdateiKnopf->OnClick = [this](tSteuerelement&) { PositionsdateiKnopfOnClick(); };
    // A key that FunktionstasteAuswerten accepts is cleared to 0 to mark it as used.
    OnKeyDown = [](tFormular&, std::uint16_t& taste, tUmschaltzustand umschalt) {
        tTastencode code{};
        if (TastencodeBilden(taste, umschalt, code) && FunktionstasteAuswerten(code)) taste = 0;
    };
}

void tPositionsansicht::GroesseGeaendert() {
    tVuvurForm::GroesseGeaendert();
    // SummenMemo is the last control SetupComponent creates, so once it is set the others are too;
    // an earlier resize has nothing to lay out.
    if (!SummenMemo) return;
    // The measures are design pixels. Once the form is fitted to its font they are
    // scaled as the fit scaled the rest; unscaled, a later resize would put back
    // buttons and fields too small for their text in a larger font.
    const tSkala s = Formskala(*this);
    const auto x = [&s](std::int32_t v) { return static_cast<std::int32_t>(std::lround(v * s.X)); };
    const auto y = [&s](std::int32_t v) { return static_cast<std::int32_t>(std::lround(v * s.Y)); };
    const std::int32_t randX = x(Rand), randY = y(Rand), spalte = x(RechteSpalte);
    // The right-hand column keeps its width at the right edge; the tree takes the rest.
    const std::int32_t b = ClientBreite(), h = ClientHoehe();
    // At scale 1 and a client width of 680 the column starts at 680 - 8 - 380 = 292, and the tree
    // is 292 - 16 = 276 wide, ending 8 short of it. In a window too narrow for both, the column
    // starts at the left margin.
    const std::int32_t links0 = std::max(randX, b - randX - spalte);
    const std::int32_t unten = std::max(randY, h - y(Knopfzeile));
    PositionenBaum->GrenzenSetzen(randX, randY, std::max(x(40), links0 - 2 * randX),
                            std::max(y(40), unten - randY));
    NameAnzeige->GrenzenSetzen(links0, randY, spalte, y(20));
    ErklaerungAnzeige->GrenzenSetzen(links0, randY + y(22), spalte, y(20));
    ZeitraumAnzeige->GrenzenSetzen(links0, randY + y(44), spalte, y(20));
    const std::int32_t schnell = unten - y(44);
    // With a client height of 440 unten is 396 and schnell 352; the memo starts at 78 and is 352 -
    // 8 - 78 = 266 high, which leaves a margin of 8 above the quick entry.
    SummenMemo->GrenzenSetzen(links0, randY + y(70), spalte, std::max(y(40), schnell - randY - (randY + y(70))));
    SchnelleingabeBeschriftung->GrenzenSetzen(links0, schnell, x(80), y(40));
    SchnelleingabeFeld->GrenzenSetzen(links0 + x(86), schnell + y(8), spalte - x(86), y(24));
    std::int32_t links = randX;
    for (auto [knopf, breite] : {std::pair<tButton*, std::int32_t>{AuswaehlenKnopf, 100}, {OkKnopf, 80}, {PositionsdateiKnopf, 150},
                                 {ClipKnopf, 80}, {HilfeKnopf, 80}}) {
        knopf->GrenzenSetzen(links, unten + randY, x(breite), y(Knopfhoehe));
        // A hidden button gets bounds but takes up no width, so the next one moves into its place:
        // when looking, OK stands at 8 and PositionsdateiKnopf at 8 + 80 + 8 = 96. The row has to
        // be laid out again after a change of visibility.
        if (knopf->Sichtbar()) links += x(breite) + randX;
    }
}

void tPositionsansicht::ZeigenBehandeln() {
    // Closing sets NeuAufbauen again, so this block runs once per opening and not when a window
    // still open is shown again.
    if (NeuAufbauen) {
        NeuAufbauen = false;
        AuswaehlenKnopf->SichtbarSetzen(Auswahlmodus);
        OkKnopf->SichtbarSetzen(!Auswahlmodus);
        PositionsdateiKnopf->SichtbarSetzen(!Auswahlmodus);
        // The saved placement is the size the user saw, fitted to the font already; fitted
        // after it is restored, the window would grow by the font's scale at every start.
        FormularEinpassen(*this);
        FormPosSetzen(this, true, dngemeinsam.NeueNotebookdaten.Formpos[PositionsfensterFormpos]);
        // The button visibility and the font scale may have changed above even where the restored
        // size brings no resize.
        GroesseGeaendert();
        Leer();
        Hilfekontext = PositionsfensterHilfethema;
        Melden(24);
        Fenstergeschlossen = true;
    }
    tVuvurForm::ZeigenBehandeln();
}

bool tPositionsansicht::SchliessenErlaubt() {
    // A refusal by the base class ends here, with neither the placement saved nor a rebuild
    // ordered.
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    FormPosSichern(this, dngemeinsam.NeueNotebookdaten.Formpos[PositionsfensterFormpos]);
    NeuAufbauen = true;
    Fenstergeschlossen = true;
    return true;
}

void tPositionsansicht::OutlineAktualisieren() {
    std::optional<tPositionsabbild> daten = Dienste.Daten ? Dienste.Daten() : LiveDatenLesen();
    // While a job holds the positions the tree keeps showing the last sums read.
    if (daten) abbild_ = std::move(*daten);
    // After a new copy has been stored, the old nodes point to positions that are gone, so nothing
    // may read knoten_ before this line.
    knoten_ = PositionsbaumAufbauen(abbild_);
    PositionenBaum->AktualisierungAnhalten();
    PositionenBaum->Leeren();
    std::vector<std::int32_t> nummern(knoten_.size(), 0);
    for (std::size_t i = 0; i < knoten_.size(); ++i) {
        const tPositionsknoten& k = knoten_[i];
        // Parents come before their children in knoten_, so the parent's number in the control is
        // already known.
        const std::int32_t eltern = k.Eltern > 0 ? nummern[static_cast<std::size_t>(k.Eltern - 1)] : 0;
        nummern[i] = PositionenBaum->KnotenHinzufuegen(eltern, TextZuUtf8(k.Text), static_cast<std::intptr_t>(i + 1));
        if ((i + 1) % KnotenJeZeichnen == 0) {
            PositionenBaum->AktualisierungFortsetzen();
            PositionenBaum->AktualisierungAnhalten();
        }
    }
    // An ordinary refill returns to the position OutlineLoeschen remembered. The first fill of a
    // choice looks for the caller's text instead and then clears the flag, so later refills are
    // ordinary ones.
    if (!ErsteFuellungWaehlt) {
        PositionAnzeigen(GemerktePosition);
        PositionenBaum->AktualisierungFortsetzen();
    } else {
        PositionenBaum->AktualisierungFortsetzen();
        PositionAnzeigen(AuszuwaehlenderText);
        ErsteFuellungWaehlt = false;
    }
}

void tPositionsansicht::OutlineLoeschen() {
    // The name is kept as a copy, because abbild_ may be replaced before it is looked up again; a
    // heading or group leaves it empty. abbild_ itself stays, so the tree can be rebuilt from it
    // while a job holds the positions.
    const tPositionsangabe* p = GewaehltePosition();
    GemerktePosition = p ? p->Name : std::string();
    PositionenBaum->Leeren();
    knoten_.clear();
    PositionAktualisieren();
}

// Null without a selection and also for a heading or group, so callers have to test the result.
const tPositionsangabe* tPositionsansicht::GewaehltePosition() const {
    const std::int32_t a = PositionenBaum->Auswahl();
    if (!PositionenBaum->PositionGueltig(a)) return nullptr;
    const auto i = static_cast<std::size_t>(PositionenBaum->Knoten(a).Daten);
    return i >= 1 && i <= knoten_.size() ? knoten_[i - 1].Position : nullptr;
}

bool tPositionsansicht::PositionAnzeigen(const std::string& text) {
    const std::int32_t n = PositionImBaumSuchen(knoten_, text);
    if (n == 0) return false;
    // n counts knoten_ from 1 and is used as the control's node number, so the control must have
    // been filled in the order of knoten_.
    PositionenBaum->AuswahlSetzen(n);
    PositionAktualisieren();
    return true;
}

void tPositionsansicht::Leer() {
    SummenMemo->Hide();
    NameAnzeige->Hide();
    ErklaerungAnzeige->Hide();
    ZeitraumAnzeige->Hide();
}

void tPositionsansicht::PositionAktualisieren() {
    const std::int32_t a = PositionenBaum->Auswahl();
    AuswaehlenKnopf->AktiviertSetzen(GewaehltePosition() != nullptr);
    if (!PositionenBaum->PositionGueltig(a)) {
        Leer();
        return;
    }
    // Daten counts from 1, KnotenWerte from 0. Headings and groups have sums as well, so the memo
    // is filled for them too, while the three labels belong to a single position.
    const auto index = static_cast<std::size_t>(PositionenBaum->Knoten(a).Daten - 1);
    bool mitMenge = false;
    const tPositionswerte werte = KnotenWerte(knoten_, index, mitMenge);
    if (const tPositionsangabe* p = GewaehltePosition()) {
        NameAnzeige->BeschriftungSetzen(TextZuUtf8(p->Name));
        NameAnzeige->Show();
        ErklaerungAnzeige->BeschriftungSetzen(TextZuUtf8(p->Text.value_or("")));
        ErklaerungAnzeige->SichtbarSetzen(p->Text.has_value());
        ZeitraumAnzeige->BeschriftungSetzen(TextZuUtf8(p->Zeitraum));
        ZeitraumAnzeige->Show();
    } else {
        NameAnzeige->Hide();
        ErklaerungAnzeige->Hide();
        ZeitraumAnzeige->Hide();
    }
    SummenMemo->Zeilen.clear();
    for (const std::string& z : Summentabelle(werte, mitMenge, km::Daten.DMStellen)) SummenMemo->Zeilen.push_back(TextZuUtf8(z));
    SummenMemo->Geaendert();
    SummenMemo->Show();
}

void tPositionsansicht::Waehlen(const tPositionsangabe& p) {
    // Internal text has one byte per character, so the cut cannot split one. The result is stored
    // before closing, since closing ends the modal display the caller waits for.
    PositionswahlErgebnis = p.Name.substr(0, Textlaenge);
    Schliessen();
}

void tPositionsansicht::AuswaehlenKnopfOnClick() {
    if (const tPositionsangabe* p = GewaehltePosition()) Waehlen(*p);
}

void tPositionsansicht::PositionenBaumOnDblClick() {
    if (!Auswahlmodus) return;
    if (const tPositionsangabe* p = GewaehltePosition()) Waehlen(*p);
}

std::string tPositionsansicht::Zwischenablagetext() const {
    std::string kopf = NameAnzeige->Beschriftung() + ": " + ErklaerungAnzeige->Beschriftung() + "\r\n" + ZeitraumAnzeige->Beschriftung();
    std::string memo;
    for (std::size_t i = 0; i < SummenMemo->Zeilen.size(); ++i) memo += (i ? "\r\n" : "") + SummenMemo->Zeilen[i];
    // Both parts are limited separately and before conversion, so an umlaut counts as two of the
    // 255 bytes and a long explanation takes nothing from the table's share.
    std::string text = TextAusUtf8(Utf8Anfang(kopf, Textlaenge)) + "\r\n\r\n" + TextAusUtf8(Utf8Anfang(memo, Textlaenge));
    if (text.size() > 1000) text.resize(1000);
    return text;
}

void tPositionsansicht::ClipKnopfOnClick() {
    std::string text = Zwischenablagetext();
    ZwischenablageTextSetzen(text);
}

void tPositionsansicht::PositionsdateiKnopfOnClick() {
    // This test has to come first: GewaehltePosition is null both without a selection and for a
    // group, and the two get different messages.
    if (!PositionenBaum->PositionGueltig(PositionenBaum->Auswahl())) {
        MeldungAnzeigen(this, "Wählen Sie bitte zuerst eine Position aus!"_cp, 1);
        return;
    }
    const tPositionsangabe* p = GewaehltePosition();
    if (!p) {
        MeldungZeigen(this, "Diese Position ist nicht aufrufbar!", 1);
        return;
    }
    if (p->Datei.empty()) {
        MeldungZeigen(this,
                      "Diese Position wurde in Buchungssätzen verwendet, ohne in der Positionsdatei verwendet zu sein!"_cp,
                      2);
        return;
    }
    if (Dienste.DateiOeffnen) Dienste.DateiOeffnen(p->Datei, p->Zeilennummer);
}

tPositionsansicht* PositionsfensterErzeugen(tKomponente* besitzer, const tPositionsfensterDienste& dienste) {
    if (!Positionsansicht) Positionsansicht = Erzeugen<tPositionsansicht>(besitzer);
    // A window that already exists gets the new services too, so its buttons call the latest
    // caller's functions; besitzer matters only at creation.
    Positionsansicht->Dienste = dienste;
    return Positionsansicht;
}

void PositionsfensterZeigen(tKomponente* besitzer, const tPositionsfensterDienste& dienste, bool keinePositionen) {
    // The window opens whatever the answer. The question stands before the test of dienste.Hilfe,
    // so it is asked even when there is no help service.
    if (keinePositionen &&
        JaNeinFragen(nullptr, "Es wurden keine Positionen verwendet oder es wurden noch keine Positionen "
                              "eingelesen.\r\nKALMOREN Positionen dienen der Kostenrechnung (Kostenstellen und "
                              "Kostenträger). Wollen Sie mehr darüber erfahren?"_cp) &&
        dienste.Hilfe)
        dienste.Hilfe(244);
    tPositionsansicht* f = PositionsfensterErzeugen(besitzer, dienste);
    f->Auswahlmodus = false;
    f->ErsteFuellungWaehlt = false;
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->Show();
    f->NachVorneHolen();
}

void PositionsfensterWaehlen(tKomponente* besitzer, const tPositionsfensterDienste& dienste) {
    const bool neu = Positionsansicht == nullptr;
    tPositionsansicht* f = PositionsfensterErzeugen(besitzer, dienste);
    // The window shown for looking closes first: it comes back modal.
    if (!neu && f->Sichtbar()) {
        f->Schliessen();
        if (f->Sichtbar()) f->Hide();
        // SchliessenErlaubt orders the rebuild only when closing was allowed; setting it here also
        // covers a window that was merely hidden and still has the buttons for looking.
        f->NeuAufbauen = true;
    }
    // Cleared beforehand, so that an empty result after ZeigenModal means nothing was chosen.
    PositionswahlErgebnis.clear();
    f->AuszuwaehlenderText = PositionswahlText.substr(0, Textlaenge);
    f->Auswahlmodus = true;
    f->ErsteFuellungWaehlt = true;
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->ZeigenModal();
}

void PositionsfensterLeeren() {
    if (Positionsansicht) Positionsansicht->OutlineLoeschen();
}

void PositionsfensterAktualisieren() {
    if (!Positionsansicht) return;
    if (Positionsansicht->Dienste.Protokoll) Positionsansicht->Dienste.Protokoll("Positionsdialog aktualisieren");
    Positionsansicht->OutlineAktualisieren();
    // OutlineAktualisieren refreshes the fields only if it finds a node to select; this call
    // covers the case where it finds none.
    Positionsansicht->PositionAktualisieren();
}

void PositionsfensterSchliessen() {
    if (!Positionsansicht || !Positionsansicht->Sichtbar()) return;
    // Emptying the tree first remembers the selected position for the next fill; after closing has
    // been allowed the placement is saved as well.
    Positionsansicht->OutlineLoeschen();
    Positionsansicht->Schliessen();
}

}  // namespace km
