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

TForm16::TForm16(tKomponente* besitzer) : tVuvurForm(besitzer) {}

TForm16::~TForm16() {
    if (Form16 == this) Form16 = nullptr;
}

void TForm16::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form16";
    GrenzenSetzen(Links(), Oben(), 680, 440);
    BeschriftungSetzen("Positionen anzeigen");
    Hilfekontext = PositionsfensterHilfethema;
    MindestgroesseSetzen({520, 360});

    // Created in tab order: the tree, the quick entry, the buttons.
    Outline1 = TreeViewErzeugen(this, 0, 0, 200, 200, "");
    Outline1->Name = "Outline1";
    Outline1->TabStop = true;
    Outline1->BeschriftungSetzen("Positionen");
    Label4 = LabelErzeugen(this, 0, 0, 80, 40, "");
    Label4->Name = "Label4";
    Label4->WordWrap = true;
    Label4->AutoSize = false;
    Label4->BeschriftungSetzen("&Schnell- eingabe");
    Edit1 = EditErzeugen(this, 0, 0, 200, 24, "", "");
    Edit1->Name = "Edit1";
    Edit1->TabStop = true;
    Edit1->BeschriftungSetzen("");
    Edit1->HinweisSetzen(TextZuUtf8("alternativ zum Anklicken in der\nBaumstruktur können Sie hier Sie\n"
                                    "einen Positionsbezeichner direkt\neintippen"_cp),
                         true);
    const auto knopf = [this](const char* name, std::string_view text) {
        tButton* b = ButtonErzeugen(this, 0, 0, 80, Knopfhoehe, text, "");
        b->Name = name;
        return b;
    };
    Button4 = knopf("Button4", TextZuUtf8("&Auswählen"_cp));
    Button1 = knopf("Button1", "OK");
    BitBtn1 = BitBtnErzeugen(this, 0, 0, 150, Knopfhoehe, tKnopfart::bkCustom, "&Positionsdatei", "");
    BitBtn1->Name = "BitBtn1";
    Button3 = knopf("Button3", ">&Clip");
    Button3->HinweisSetzen("kopiert alle Daten zur\ngewählten Position in die\nZwischenablage", true);
    Button2 = knopf("Button2", "&Hilfe");

    Label1 = LabelErzeugen(this, 0, 0, RechteSpalte, 20, "");
    Label1->Name = "Label1";
    Label1->AutoSize = false;
    tSchrift fett = Label1->Schrift();
    fett.Fett = true;
    Label1->SchriftSetzen(fett);
    Label1->ShowAccelChar = false;
    Label2 = LabelErzeugen(this, 0, 0, RechteSpalte, 20, "");
    Label2->Name = "Label2";
    Label2->AutoSize = false;
    Label2->ShowAccelChar = false;
    Label3 = LabelErzeugen(this, 0, 0, RechteSpalte, 20, "");
    Label3->Name = "Label3";
    Label3->AutoSize = false;
    Label3->ShowAccelChar = false;
    Label3->FarbeSetzen(clMaroon);
    tSchrift kastanie = Label3->Schrift();
    kastanie.Farbe = clMaroon;
    Label3->SchriftSetzen(kastanie);
    Memo1 = MemoErzeugen(this, 0, 0, RechteSpalte, 200, "");
    Memo1->Name = "Memo1";
    Memo1->BeschriftungSetzen("Summen");
    tSchrift fest = Memo1->Schrift();
    fest.Name = "Monospace";
    fest.FesteBreite = true;
    Memo1->SchriftSetzen(fest);
    GroesseGeaendert();

    Outline1->OnChange = [this](tTreeView&) { PositionAktualisieren(); };
    Outline1->OnDblClick = [this](tTreeView&) { Outline1OnDblClick(); };
    Edit1->OnChange = [this](tEdit& e) { PositionAnzeigen(TextAusUtf8(e.Beschriftung())); };
    Button1->OnClick = [this](tSteuerelement&) { Schliessen(); };
    Button2->OnClick = [this](tSteuerelement&) {
        if (Dienste.Hilfe) Dienste.Hilfe(PositionsfensterHilfethema);
    };
    Button3->OnClick = [this](tSteuerelement&) { Button3OnClick(); };
    Button4->OnClick = [this](tSteuerelement&) { Button4OnClick(); };
    BitBtn1->OnClick = [this](tSteuerelement&) { BitBtn1OnClick(); };
    OnKeyDown = [](tFormular&, std::uint16_t& taste, tUmschaltzustand umschalt) {
        tTastencode code{};
        if (TastencodeBilden(taste, umschalt, code) && FunktionstasteAuswerten(code)) taste = 0;
    };
}

void TForm16::GroesseGeaendert() {
    tVuvurForm::GroesseGeaendert();
    if (!Memo1) return;
    // The measures are design pixels. Once the form is fitted to its font they are
    // scaled as the fit scaled the rest; unscaled, a later resize would put back
    // buttons and fields too small for their text in a larger font.
    const tSkala s = Formskala(*this);
    const auto x = [&s](std::int32_t v) { return static_cast<std::int32_t>(std::lround(v * s.X)); };
    const auto y = [&s](std::int32_t v) { return static_cast<std::int32_t>(std::lround(v * s.Y)); };
    const std::int32_t randX = x(Rand), randY = y(Rand), spalte = x(RechteSpalte);
    // The right-hand column keeps its width at the right edge; the tree takes the rest.
    const std::int32_t b = ClientBreite(), h = ClientHoehe();
    const std::int32_t links0 = std::max(randX, b - randX - spalte);
    const std::int32_t unten = std::max(randY, h - y(Knopfzeile));
    Outline1->GrenzenSetzen(randX, randY, std::max(x(40), links0 - 2 * randX),
                            std::max(y(40), unten - randY));
    Label1->GrenzenSetzen(links0, randY, spalte, y(20));
    Label2->GrenzenSetzen(links0, randY + y(22), spalte, y(20));
    Label3->GrenzenSetzen(links0, randY + y(44), spalte, y(20));
    const std::int32_t schnell = unten - y(44);
    Memo1->GrenzenSetzen(links0, randY + y(70), spalte, std::max(y(40), schnell - randY - (randY + y(70))));
    Label4->GrenzenSetzen(links0, schnell, x(80), y(40));
    Edit1->GrenzenSetzen(links0 + x(86), schnell + y(8), spalte - x(86), y(24));
    std::int32_t links = randX;
    for (auto [knopf, breite] : {std::pair<tButton*, std::int32_t>{Button4, 100}, {Button1, 80}, {BitBtn1, 150},
                                 {Button3, 80}, {Button2, 80}}) {
        knopf->GrenzenSetzen(links, unten + randY, x(breite), y(Knopfhoehe));
        if (knopf->Sichtbar()) links += x(breite) + randX;
    }
}

void TForm16::ZeigenBehandeln() {
    if (NeuAufbauen) {
        NeuAufbauen = false;
        Button4->SichtbarSetzen(Auswahlmodus);
        Button1->SichtbarSetzen(!Auswahlmodus);
        BitBtn1->SichtbarSetzen(!Auswahlmodus);
        // The saved placement is the size the user saw, fitted to the font already; fitted
        // after it is restored, the window would grow by the font's scale at every start.
        FormularEinpassen(*this);
        FormPosSetzen(this, true, dngemeinsam.NeueNotebookdaten.Formpos[PositionsfensterFormpos]);
        GroesseGeaendert();
        Leer();
        Hilfekontext = PositionsfensterHilfethema;
        Melden(24);
        Fenstergeschlossen = true;
    }
    tVuvurForm::ZeigenBehandeln();
}

bool TForm16::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    FormPosSichern(this, dngemeinsam.NeueNotebookdaten.Formpos[PositionsfensterFormpos]);
    NeuAufbauen = true;
    Fenstergeschlossen = true;
    return true;
}

void TForm16::OutlineAktualisieren() {
    std::optional<tPositionsabbild> daten = Dienste.Daten ? Dienste.Daten() : LiveDatenLesen();
    // While a job holds the positions the tree keeps showing the last sums read.
    if (daten) abbild_ = std::move(*daten);
    knoten_ = PositionsbaumAufbauen(abbild_);
    Outline1->AktualisierungAnhalten();
    Outline1->Leeren();
    std::vector<std::int32_t> nummern(knoten_.size(), 0);
    for (std::size_t i = 0; i < knoten_.size(); ++i) {
        const tPositionsknoten& k = knoten_[i];
        const std::int32_t eltern = k.Eltern > 0 ? nummern[static_cast<std::size_t>(k.Eltern - 1)] : 0;
        nummern[i] = Outline1->KnotenHinzufuegen(eltern, TextZuUtf8(k.Text), static_cast<std::intptr_t>(i + 1));
        if ((i + 1) % KnotenJeZeichnen == 0) {
            Outline1->AktualisierungFortsetzen();
            Outline1->AktualisierungAnhalten();
        }
    }
    if (!ErsteFuellungWaehlt) {
        PositionAnzeigen(GemerktePosition);
        Outline1->AktualisierungFortsetzen();
    } else {
        Outline1->AktualisierungFortsetzen();
        PositionAnzeigen(AuszuwaehlenderText);
        ErsteFuellungWaehlt = false;
    }
}

void TForm16::OutlineLoeschen() {
    const tPositionsangabe* p = GewaehltePosition();
    GemerktePosition = p ? p->Name : std::string();
    Outline1->Leeren();
    knoten_.clear();
    PositionAktualisieren();
}

const tPositionsangabe* TForm16::GewaehltePosition() const {
    const std::int32_t a = Outline1->Auswahl();
    if (!Outline1->PositionGueltig(a)) return nullptr;
    const auto i = static_cast<std::size_t>(Outline1->Knoten(a).Daten);
    return i >= 1 && i <= knoten_.size() ? knoten_[i - 1].Position : nullptr;
}

bool TForm16::PositionAnzeigen(const std::string& text) {
    const std::int32_t n = PositionImBaumSuchen(knoten_, text);
    if (n == 0) return false;
    Outline1->AuswahlSetzen(n);
    PositionAktualisieren();
    return true;
}

void TForm16::Leer() {
    Memo1->Hide();
    Label1->Hide();
    Label2->Hide();
    Label3->Hide();
}

void TForm16::PositionAktualisieren() {
    const std::int32_t a = Outline1->Auswahl();
    Button4->AktiviertSetzen(GewaehltePosition() != nullptr);
    if (!Outline1->PositionGueltig(a)) {
        Leer();
        return;
    }
    const auto index = static_cast<std::size_t>(Outline1->Knoten(a).Daten - 1);
    bool mitMenge = false;
    const tPositionswerte werte = KnotenWerte(knoten_, index, mitMenge);
    if (const tPositionsangabe* p = GewaehltePosition()) {
        Label1->BeschriftungSetzen(TextZuUtf8(p->Name));
        Label1->Show();
        Label2->BeschriftungSetzen(TextZuUtf8(p->Text.value_or("")));
        Label2->SichtbarSetzen(p->Text.has_value());
        Label3->BeschriftungSetzen(TextZuUtf8(p->Zeitraum));
        Label3->Show();
    } else {
        Label1->Hide();
        Label2->Hide();
        Label3->Hide();
    }
    Memo1->Zeilen.clear();
    for (const std::string& z : Summentabelle(werte, mitMenge, km::Daten.DMStellen)) Memo1->Zeilen.push_back(TextZuUtf8(z));
    Memo1->Geaendert();
    Memo1->Show();
}

void TForm16::Waehlen(const tPositionsangabe& p) {
    PositionswahlErgebnis = p.Name.substr(0, Textlaenge);
    Schliessen();
}

void TForm16::Button4OnClick() {
    if (const tPositionsangabe* p = GewaehltePosition()) Waehlen(*p);
}

void TForm16::Outline1OnDblClick() {
    if (!Auswahlmodus) return;
    if (const tPositionsangabe* p = GewaehltePosition()) Waehlen(*p);
}

std::string TForm16::Zwischenablagetext() const {
    std::string kopf = Label1->Beschriftung() + ": " + Label2->Beschriftung() + "\r\n" + Label3->Beschriftung();
    std::string memo;
    for (std::size_t i = 0; i < Memo1->Zeilen.size(); ++i) memo += (i ? "\r\n" : "") + Memo1->Zeilen[i];
    std::string text = TextAusUtf8(Utf8Anfang(kopf, Textlaenge)) + "\r\n\r\n" + TextAusUtf8(Utf8Anfang(memo, Textlaenge));
    if (text.size() > 1000) text.resize(1000);
    return text;
}

void TForm16::Button3OnClick() {
    std::string text = Zwischenablagetext();
    ZwischenablageTextSetzen(text);
}

void TForm16::BitBtn1OnClick() {
    if (!Outline1->PositionGueltig(Outline1->Auswahl())) {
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

TForm16* PositionsfensterErzeugen(tKomponente* besitzer, const tPositionsfensterDienste& dienste) {
    if (!Form16) Form16 = Erzeugen<TForm16>(besitzer);
    Form16->Dienste = dienste;
    return Form16;
}

void PositionsfensterZeigen(tKomponente* besitzer, const tPositionsfensterDienste& dienste, bool keinePositionen) {
    if (keinePositionen &&
        JaNeinFragen(nullptr, "Es wurden keine Positionen verwendet oder es wurden noch keine Positionen "
                              "eingelesen.\r\nKALMOREN Positionen dienen der Kostenrechnung (Kostenstellen und "
                              "Kostenträger). Wollen Sie mehr darüber erfahren?"_cp) &&
        dienste.Hilfe)
        dienste.Hilfe(244);
    TForm16* f = PositionsfensterErzeugen(besitzer, dienste);
    f->Auswahlmodus = false;
    f->ErsteFuellungWaehlt = false;
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->Show();
    f->NachVorneHolen();
}

void PositionsfensterWaehlen(tKomponente* besitzer, const tPositionsfensterDienste& dienste) {
    const bool neu = Form16 == nullptr;
    TForm16* f = PositionsfensterErzeugen(besitzer, dienste);
    // The window shown for looking closes first: it comes back modal.
    if (!neu && f->Sichtbar()) {
        f->Schliessen();
        if (f->Sichtbar()) f->Hide();
        f->NeuAufbauen = true;
    }
    PositionswahlErgebnis.clear();
    f->AuszuwaehlenderText = PositionswahlText.substr(0, Textlaenge);
    f->Auswahlmodus = true;
    f->ErsteFuellungWaehlt = true;
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->ZeigenModal();
}

void PositionsfensterLeeren() {
    if (Form16) Form16->OutlineLoeschen();
}

void PositionsfensterAktualisieren() {
    if (!Form16) return;
    if (Form16->Dienste.Protokoll) Form16->Dienste.Protokoll("Positionsdialog aktualisieren");
    Form16->OutlineAktualisieren();
    Form16->PositionAktualisieren();
}

void PositionsfensterSchliessen() {
    if (!Form16 || !Form16->Sichtbar()) return;
    Form16->OutlineLoeschen();
    Form16->Schliessen();
}

}  // namespace km
