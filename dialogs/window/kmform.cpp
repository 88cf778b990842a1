#include "dialogs/window/kmform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "base/frontend.h"

#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "dialogs/dlgfile/choice_lists.h"
#include "dialogs/dlgfile/element_variables.h"
#include "dialogs/user_data.h"
#include "dialogs/window/element_behaviour.h"
#include "dialogs/print/form_printing.h"
#include "dialogs/window/element_geometry.h"
#include "forms/backend.h"
#include "forms/control_helpers.h"
#include "forms/layout_fit.h"
#include "forms/messages.h"

namespace km {

tPunkt BildgroesseLesen(const std::string& utf8Datei) {
    std::ifstream ein(utf8Datei, std::ios::binary);
    unsigned char k[32] = {};
    ein.read(reinterpret_cast<char*>(k), sizeof k);
    const auto gelesen = ein.gcount();
    const auto be = [&](int i) { return (k[i] << 24) | (k[i + 1] << 16) | (k[i + 2] << 8) | k[i + 3]; };
    const auto le = [&](int i) { return k[i] | (k[i + 1] << 8) | (k[i + 2] << 16) | (k[i + 3] << 24); };
    if (gelesen >= 24 && k[0] == 0x89 && k[1] == 'P' && k[2] == 'N' && k[3] == 'G') return {be(16), be(20)};
    if (gelesen >= 26 && k[0] == 'B' && k[1] == 'M') {
        const std::int32_t h = le(22);
        return {le(18), h < 0 ? -h : h};
    }
    return {0, 0};
}

KMForm::KMForm(tKomponente* besitzer) : tVuvurScrollForm(besitzer) { AktuellesTestformular = nullptr; }

KMForm::~KMForm() {
    if (AktuellesTestformular == this) AktuellesTestformular = nullptr;
    Dokument.Ausgabezeilen.clear();
}

bool KMForm::NimmtFokus(kmpTyp typ) {
    const auto art = ElementartVon(typ);
    return art != tDialogelementart::Beschriftung && art != tDialogelementart::Rechteck &&
           art != tDialogelementart::Rahmen;
}

void KMForm::AusgangZuruecksetzen() {
    LetzterKnopf = kmpTyp::kmp_no;
    Vollstaendig = false;
}

void KMForm::ZeigenBehandeln() {
    AusgangZuruecksetzen();
    Geschlossen = true;
    GetipptElement = -1;
    const bool wieder = SetupShowErledigt;
    tVuvurScrollForm::ZeigenBehandeln();
    // Shown again, for the next booking after "+nächster": the input starts in the first
    // field as at the first showing, not on the button that closed the window, where a
    // key press would transfer once more.
    if (wieder) ErstesElementFokussieren();
}

bool KMForm::SchliessenErlaubt() {
    if (!tVuvurScrollForm::SchliessenErlaubt()) return false;
    km::CloseQuery(*this);
    return true;
}

void KMForm::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    if (code != VK_ESCAPE || Dokument.Designer) {
        tVuvurScrollForm::TasteGedrueckt(code, wiederholung);
        return;
    }
    code = 0;
    if (Vorschlagsliste && Vorschlagsliste->Sichtbar()) {
        VorschlaegeVerbergen();
        return;
    }
    for (std::size_t i = 0; i < Dokument.Elemente.size(); ++i) {
        const kmpTyp typ = Dokument.Elemente[i].Eig.Typ;
        if (typ != kmpTyp::kmpButtonVerw && typ != kmpTyp::kmpButtonSchliessen) continue;
        tSteuerelement* knopf = ElementControl(i);
        if (knopf && knopf->Sichtbar() && knopf->Aktiviert()) {
            knopf->BeiKlick();
            return;
        }
    }
    Schliessen();
}

void KMForm::VorschlaegeZeigen(std::size_t element, const std::vector<std::string>& eintraege) {
    tSteuerelement* box = ElementControl(element);
    if (!box) return;
    if (!Vorschlagsliste) {
        Vorschlagsliste = ListBoxErzeugen(this, 0, 0, 10, 10, "");
        Vorschlagsliste->Name = "Vorschlagsliste";
        Vorschlagsliste->OnChange = [this](tListenelement&) { VorschlaglisteOnClick(*this); };
    }
    VorschlagElement = static_cast<std::int32_t>(element);
    Vorschlagsliste->SchriftSetzen(box->Schrift());
    std::vector<std::string> texte;
    for (const auto& t : eintraege) texte.push_back(TextZuUtf8(t));
    Vorschlagsliste->Eintraege = texte;
    Vorschlagsliste->ItemIndex = -1;
    Vorschlagsliste->Geaendert();
    const std::int32_t zeile =
        Fensterschicht ? std::max(1, Fensterschicht->TextHoehe(box->Schrift(), "Xg")) : 16;
    const std::int32_t oben = box->Oben() + box->Hoehe();
    const std::int32_t hoehe = std::min(zeile * static_cast<std::int32_t>(texte.size()) + 5, ClientHoehe() - 10 - oben);
    Vorschlagsliste->GrenzenSetzen(box->Links(), oben, box->Breite(), std::max(0, hoehe));
    Vorschlagsliste->ZOrderSetzen(TZOrder::zoTop);
    Vorschlagsliste->SichtbarSetzen(!texte.empty());
}

void KMForm::VorschlaegeVerbergen() {
    if (Vorschlagsliste) Vorschlagsliste->SichtbarSetzen(false);
}

void KMForm::SetupComponent() {
    tVuvurScrollForm::SetupComponent();
    Name = "KMForm";
    // The user placed the elements in screen pixels, measured from the bottom; the
    // layer's fitting to the font would move them away from where the file (and the
    // scripts and the printout) has them.
    Eingepasst = true;
    const std::int32_t dpi = Fensterschicht ? Fensterschicht->BildschirmDpi() : 96;
    Massstab = static_cast<double>(dpi > 0 ? dpi : 96) / Druckaufloesung;
    LetzteClientHoehe = ClientHoehe();
    // Date fields complete to the year being booked until the opening editor says
    // otherwise.
    const std::string jahr = Bildschirm ? Bildschirm->JahrName() : std::string();
    std::int32_t j = 0;
    const auto [rest, fehler] = std::from_chars(jahr.data(), jahr.data() + jahr.size(), j);
    if (fehler == std::errc() && rest == jahr.data() + jahr.size()) Buchungsjahr = j;
}

void KMForm::SetupShow() {
    tVuvurScrollForm::SetupShow();
    LetzterKnopf = kmpTyp::kmp_no;
    // A combo box shows the entry its caption names.
    ImSetup = true;
    for (auto& e : Dokument.Elemente) {
        if (ElementartVon(e.Eig.Typ) != tDialogelementart::Auswahlliste || e.Beschriftung.empty()) continue;
        const auto p = std::find(e.Eintraege.begin(), e.Eintraege.end(), e.Beschriftung);
        if (p != e.Eintraege.end()) e.Auswahlindex = static_cast<std::int32_t>(p - e.Eintraege.begin());
    }
    AnzeigeAktualisieren();
    ImSetup = false;
    ErstesElementFokussieren();
}

tSteuerelement* KMForm::ElementControl(std::size_t i) const {
    return i < Elementcontrols.size() ? Elementcontrols[i] : nullptr;
}

tSteuerelement* KMForm::ControlErzeugen(tDialogelement& e) {
    const auto& p = e.Eig;
    const std::string text = TextZuUtf8(e.Beschriftung);
    tSteuerelement* c = nullptr;
    switch (ElementartVon(p.Typ)) {
        case tDialogelementart::Eingabe: {
            auto* ed = EditErzeugen(this, 0, 0, p.Breite, p.Hoehe, text, "");
            ed->Rechtsbuendig = IstRechtsbuendig(p.Typ);
            ed->OnChange = [this](tEdit& x) { GeneralOnChange(*this, x); };
            c = ed;
            break;
        }
        case tDialogelementart::Auswahlliste: {
            // The user types an account number or an item name into these.
            const bool tippbar = p.Typ == kmpTyp::kmpKontenauswahl || p.Typ == kmpTyp::kmpGegAuswahl;
            auto* cb = ComboBoxErzeugen(this, 0, 0, p.Breite, p.Hoehe,
                                        tippbar ? tComboBoxStil::csDropDown : tComboBoxStil::csDropDownList);
            cb->OnChange = [this](tListenelement& x) { ComboboxOnSelect(*this, x); };
            cb->OnTextChange = [this](tComboBox& x) { ComboboxOnChange(*this, x); };
            c = cb;
            break;
        }
        case tDialogelementart::Optionsgruppe: {
            auto* rg = RadioGroupErzeugen(this, 0, 0, p.Breite, p.Hoehe, text);
            rg->OnChange = [this](tListenelement& x) { AuswahlOnClick(*this, x); };
            c = rg;
            break;
        }
        case tDialogelementart::Haken: {
            auto* cb = CheckBoxErzeugen(this, 0, 0, p.Breite, p.Hoehe, text, "");
            cb->OnClick = [this](tSteuerelement& x) { AuswahlOnClick(*this, x); };
            c = cb;
            break;
        }
        case tDialogelementart::Knopf: {
            auto* b = ButtonErzeugen(this, 0, 0, p.Breite, p.Hoehe, text, "");
            b->OnClick = [this](tSteuerelement& x) { ElementButtonClick(*this, x); };
            b->AbbrechenSetzen(IstAbbruchknopf(p.Typ));
            c = b;
            break;
        }
        case tDialogelementart::Rahmen: c = GroupBoxErzeugen(this, 0, 0, p.Breite, p.Hoehe, text); break;
        case tDialogelementart::Rechteck: {
            auto* s = new tShape(this);
            s->ElternSetzen(this);
            c = s;
            break;
        }
        case tDialogelementart::Bild:
            c = ImageErzeugen(this, 0, 0, p.Breite, p.Hoehe, BilddateiAufloesen(Dokument, p.Text2));
            break;
        default: {
            auto* l = LabelErzeugen(this, 0, 0, p.Breite, p.Hoehe, text);
            l->AutoSize = false;
            l->WordWrap = p.Typ == kmpTyp::kmpFixMehrzeil;
            l->ShowAccelChar = false;
            l->Rechtsbuendig = IstRechtsbuendig(p.Typ);
            c = l;
            break;
        }
    }
    c->Name = p.Name;
    if (Elementliste) {
        Elementliste->Eintraege.push_back(TextZuUtf8(p.Name));
        Elementliste->Geaendert();
    }
    // Labels take no focus; every other windowed element is reached by Tab, but not
    // while a designer window places them.
    c->TabStop = NimmtFokus(p.Typ) && !Editiermodus;
    if (e.Farbe != clDefault) c->FarbeSetzen(e.Farbe);
    if (e.Schriftfarbe != clDefault) SchriftfarbeSetzen(*c, e.Schriftfarbe);
    if (p.Typ == kmpTyp::kmpRechteck || p.Typ == kmpTyp::kmpRahmen || p.Typ == kmpTyp::kmpBitmap)
        c->ZOrderSetzen(TZOrder::zoBottom);
    return c;
}

void KMForm::ElementEinrichten(std::size_t i) {
    if (i >= Dokument.Elemente.size()) return;
    km::ElementEinrichten(Dokument, Dokument.Elemente[i]);
}

bool KMForm::DialogLaden(const std::string& name, bool erzeugen) {
    if (erzeugen) {
        AlleElementeEntfernen();
        Testwerte = false;
    }
    if (!DialogdateiLaden(Dokument, name, erzeugen)) return false;
    if (erzeugen) {
        const std::int32_t schirm = Fensterschicht ? Fensterschicht->Bildschirmgroesse().Y : 768;
        GrenzenSetzen(Dokument.Links, schirm - Dokument.Unten - Dokument.Hoehe, Dokument.Breite, Dokument.Hoehe);
        // A window that shows already (the dialog editor's surface) is not shown again,
        // where the layer would move it onto the screen.
        if (Sichtbar()) AufDemSchirmHalten();
        BeschriftungSetzen(TextZuUtf8(Dokument.Titel));
        for (auto& e : Dokument.Elemente) Elementcontrols.push_back(ControlErzeugen(e));
        // A form that prints says with which printer.
        if (Dokument.Art == 1) TitelMitDrucker(*this);
        DokumentbildLaden();
    }
    // Read again for an unchanged file, the window keeps what the user entered: the
    // booking loop computes it anew only after the window was closed, so that
    // "+ähnlicher" offers the entries of the last booking.
    if (erzeugen) AlleCaptionsSetzen(Dokument, true, false);
    ElementePositionieren();
    AnzeigeAktualisieren();
    // A dialog without scroll bars cannot be made smaller than its elements need; a
    // form that scrolls over its page can.
    if (erzeugen) MindestgroesseSetzen(Scrollbars == 0 ? MindestgroesseErmitteln(*this) : tPunkt{200, 150});
    return true;
}

std::size_t KMForm::NeuesElementAnlegen(kmpTyp typ, std::int32_t links, std::int32_t unten, std::int32_t breite,
                                        std::int32_t hoehe) {
    tDialogelement e;
    e.Eig.Name = EindeutigerElementname(Dokument, ElementtypSchluessel(typ));
    e.Eig.Typ = typ;
    e.Eig.Links = links;
    e.Eig.Unten = unten;
    e.Eig.Breite = ElementartVon(typ) == tDialogelementart::Knopf ? NeueKnopfbreite : breite;
    e.Eig.Hoehe = hoehe;
    if (typ == kmpTyp::kmpBitmap) {
        // The picture chosen with the element's menu entry, undistorted.
        e.Eig.Text2 = LetzteBilddatei;
        const tPunkt g = BildgroesseLesen(BilddateiAufloesen(Dokument, e.Eig.Text2));
        if (g.X > 0 && g.Y > 0)
            BildSeitenverhaeltnisHalten(e.Eig.Breite, e.Eig.Hoehe, static_cast<double>(g.X) / g.Y);
    }
    e.Eig.Definition = ElementStandarddefinition(typ);
    // Visible also beside a form's background picture: an element the user has just
    // placed and sees on the surface, which the print then left out without a word,
    // made a new form print as its background only.
    e.Eig.Sichtbar = true;
    e.Beschriftung = e.Eig.Definition;
    Dokument.Elemente.push_back(e);
    auto& neu = Dokument.Elemente.back();
    km::ElementEinrichten(Dokument, neu);
    if (ElementartVon(typ) == tDialogelementart::Optionsgruppe) CaptionSetzen(Dokument, neu, neu.Eig.Definition);
    Elementcontrols.push_back(ControlErzeugen(neu));
    ControlAnzeigen(Elementcontrols.size() - 1);
    // A new button is as wide as its caption needs: "Skript starten" showed as
    // "kript starte" in the 70 pixels every button got.
    if (ElementartVon(typ) == tDialogelementart::Knopf)
        neu.Eig.Breite = std::max(neu.Eig.Breite, Wunschgroesse(*Elementcontrols.back()).X);
    ElementePositionieren();
    return Elementcontrols.size() - 1;
}

void KMForm::ElementEntfernen(std::size_t i) {
    if (i >= Elementcontrols.size()) return;
    if (Elementliste) {
        auto& namen = Elementliste->Eintraege;
        const auto p = std::find(namen.begin(), namen.end(), TextZuUtf8(Dokument.Elemente[i].Eig.Name));
        if (p != namen.end()) {
            namen.erase(p);
            Elementliste->ItemIndex = -1;
            Elementliste->Geaendert();
        } else {
            PieptonMitCode(100, 50, PiepNameFehlt);
        }
    }
    tSteuerelement* c = Elementcontrols[i];
    std::erase(Auswahl, c);
    if (EinzelAuswahl == c) EinzelAuswahl = nullptr;
    delete c;
    Elementcontrols.erase(Elementcontrols.begin() + static_cast<std::ptrdiff_t>(i));
    Dokument.Elemente.erase(Dokument.Elemente.begin() + static_cast<std::ptrdiff_t>(i));
    ++EntfernteElemente;
}

void KMForm::MarkierteElementeEntfernen() {
    while (!Auswahl.empty()) {
        tSteuerelement* c = Auswahl.back();
        const auto p = std::find(Elementcontrols.begin(), Elementcontrols.end(), c);
        if (p == Elementcontrols.end()) {
            Auswahl.pop_back();
            continue;
        }
        ElementEntfernen(static_cast<std::size_t>(p - Elementcontrols.begin()));
    }
}

void KMForm::ElementeAusListeMarkieren() {
    if (!Elementliste) return;
    ListeAktualisieren = true;
    Auswahl.clear();
    // The layer's list box has one selected line.
    const std::int32_t zeile = Elementliste->ItemIndex;
    if (zeile >= 0 && zeile < static_cast<std::int32_t>(Elementliste->Eintraege.size())) {
        const std::string name = TextAusUtf8(Elementliste->Eintraege[static_cast<std::size_t>(zeile)]);
        for (std::size_t i = 0; i < Dokument.Elemente.size(); ++i)
            if (Dokument.Elemente[i].Eig.Name == name) Auswahl.push_back(Elementcontrols[i]);
    }
    EinzelAuswahl = Auswahl.size() == 1 ? Auswahl.front() : nullptr;
    if (auto* besitzer = dynamic_cast<tSteuerelement*>(Besitzer()); besitzer && besitzer->HatHandle())
        NachrichtPosten(besitzer->Handle(), 1027, 0, 0);
    ListeAktualisieren = false;
}

void KMForm::AlleElementeEntfernen() {
    Auswahl.clear();
    EinzelAuswahl = nullptr;
    EntfernteElemente = 0;
    while (!Elementcontrols.empty()) ElementEntfernen(Elementcontrols.size() - 1);
    HintergrundbildEntfernen();
    BildlaufbereichSetzen(true);
}

bool KMForm::HintergrundbildLaden(const std::string& name) {
    // A picture the user put into a shared program directory's mirror counts too.
    const std::string datei = FirmendateiLesename(name);
    std::error_code ec;
    if (!std::filesystem::exists(DateinameWieAufPlatteUtf8(datei), ec)) {
        Fehlerzeile("Hintergrund-Bitmap Dateiname " + datei + " nicht gefunden.");
        return false;
    }
    const tPunkt groesse = BildgroesseLesen(DateinameWieAufPlatteUtf8(datei));
    BildPixelBreite = groesse.X;
    BildPixelHoehe = groesse.Y;
    BildBreite = static_cast<std::int32_t>(std::lround(groesse.X * Massstab));
    BildHoehe = static_cast<std::int32_t>(std::lround(groesse.Y * Massstab));
    BildX = BildY = 1;
    BildGeladen = true;
    Bilddatei = DateinameWieAufPlatteUtf8(datei);
    Ungueltig();
    BildlaufleistenEinrichten();
    return true;
}

bool KMForm::DokumentbildLaden() {
    if (!Dokument.Bild || !HintergrundbildLaden(ImDialogordner(Dokument, Dokument.Bild->Datei))) return false;
    BildlaufbereichSetzen(true);
    BildlaufpositionLesen();
    return true;
}

void KMForm::ElementeAufSchirmHalten(std::int32_t altH, std::int32_t altV) {
    for (auto& e : Dokument.Elemente) {
        e.Eig.Links += HorizontalerVersatz - altH;
        e.Eig.Unten += VertikalerVersatz - altV;
    }
}

bool KMForm::HintergrundbildEinsetzen(const std::string& datei) {
    const std::int32_t altH = HorizontalerVersatz, altV = VertikalerVersatz;
    if (!HintergrundbildLaden(ImDialogordner(Dokument, datei))) return false;
    // The top offset from the page as it stands with the bars at their start; the page
    // then grows or shrinks by it, and the stored place is the shown one plus the
    // offsets of that page.
    Dokument.Bild = tHintergrundbild{datei, 0, 0, 0};
    BildlaufbereichSetzen(true);
    BildlaufpositionLesen();
    Dokument.Bild->H = ClientHoehe() + VertikalePosition - BildY - BildHoehe;
    BildlaufbereichSetzen(true);
    BildlaufpositionLesen();
    Dokument.Bild->X = BildX + HorizontalerVersatz;
    Dokument.Bild->Y = BildY + VertikalerVersatz;
    ElementeAufSchirmHalten(altH, altV);
    ElementePositionieren();
    return true;
}

void KMForm::HintergrundbildEntfernen() {
    const std::int32_t altH = HorizontalerVersatz, altV = VertikalerVersatz;
    BildGeladen = false;
    Bilddatei.clear();
    Dokument.Bild.reset();
    BildBreite = BildHoehe = BildX = BildY = 0;
    ScrollbarsSetzen(0);
    HorizontalerVersatz = VertikalePosition = VertikalerVersatz = 0;
    ElementeAufSchirmHalten(altH, altV);
    ElementePositionieren();
    Ungueltig();
}

tRechteck KMForm::Hintergrundbildrechteck() const {
    if (!BildGeladen) return {};
    const std::int32_t client = ClientHoehe();
    return {BildX, client - BildHoehe - BildY, BildX + BildBreite, client - BildY};
}

void KMForm::HintergrundbildZeichnen(const tRechteck& bereich) {
    if (!BildGeladen) return;
    tCanvas* c = Canvas();
    if (!c) return;
    // The picture moves when the window scrolls: what it covered before is background
    // again.
    c->Pinselstil = tPinselstil::Voll;
    c->Pinselfarbe = Farbe() == clDefault ? clForm : Farbe();
    c->RechteckFuellen(bereich);
    c->BildZeichnen(Hintergrundbildrechteck(), Bilddatei);
}

void KMForm::Neuzeichnen(const tRechteck& bereich) { HintergrundbildZeichnen(bereich); }

void KMForm::BildlaufleistenEinrichten() {
    ScrollbarsSetzen(3);
    for (tScrollBar* b : {BottomScrollbar, RightScrollbar}) {
        if (!b) continue;
        b->SmallChange = BildlaufKleinerSchritt;
        b->LargeChange = BildlaufGrosserSchritt;
    }
}

std::int32_t KMForm::Seitenhoehe() const {
    return SeitenhoeheBerechnen(Massstab, Dokument.Bild ? Dokument.Bild->H : 0);
}
std::int32_t KMForm::Seitenbreite() const { return SeitenbreiteBerechnen(Massstab, BildX); }

void KMForm::BildlaufbereichSetzen(bool zuruecksetzen) {
    if ((Scrollbars == 2 || Scrollbars == 3) && RightScrollbar)
        ScrollbarBereichSetzen(*RightScrollbar, 1, Seitenhoehe(), std::max(1, ClientHoehe()));
    if ((Scrollbars == 1 || Scrollbars == 3) && BottomScrollbar)
        ScrollbarBereichSetzen(*BottomScrollbar, 1, Seitenbreite(), std::max(1, ClientBreite()));
    if (zuruecksetzen) {
        if (RightScrollbar) RightScrollbar->PositionSetzen(1);
        if (BottomScrollbar) BottomScrollbar->PositionSetzen(1);
    }
}

void KMForm::BildlaufpositionLesen() {
    if (Scrollbars == 3 && BottomScrollbar && RightScrollbar) {
        HorizontalerVersatz = BottomScrollbar->Position();
        VertikalePosition = RightScrollbar->Position();
        VertikalerVersatz = Seitenhoehe() - VertikalePosition - ClientHoehe();
    } else {
        HorizontalerVersatz = VertikalePosition = VertikalerVersatz = 0;
    }
}

void KMForm::BildlaufAnpassen() {
    const std::int32_t altH = HorizontalerVersatz, altV = VertikalePosition;
    BildlaufpositionLesen();
    BildY += (ClientHoehe() - LetzteClientHoehe) + (VertikalePosition - altV);
    BildX += altH - HorizontalerVersatz;
    LetzteClientHoehe = ClientHoehe();
    ElementePositionieren();
}

void KMForm::GroesseGeaendert() {
    tVuvurScrollForm::GroesseGeaendert();
    if (Scrollbars == 3) {
        BildlaufbereichSetzen(false);
        BildlaufAnpassen();
        return;
    }
    const std::int32_t client = ClientHoehe();
    const std::int32_t unterschied = client - LetzteClientHoehe;
    LetzteClientHoehe = client;
    // While a file is read the controls are not there yet; they are placed afterwards
    // from the bottom distances just read, which must not move.
    if (unterschied == 0 || Elementcontrols.size() != Dokument.Elemente.size()) return;
    for (auto& e : Dokument.Elemente) e.Eig.Unten += unterschied;
    ElementePositionieren();
}

void KMForm::FensterlageUebernehmen() {
    const std::int32_t schirm = Fensterschicht ? Fensterschicht->Bildschirmgroesse().Y : 768;
    // A dialog designed on another screen or at another scale keeps the placement its
    // file gave it while the user has not moved it; it was moved onto this screen only.
    const tRechteck lage = GesetzteLage();
    Dokument.Links = lage.Left;
    Dokument.Unten = schirm - lage.Top - lage.Hoehe();
    Dokument.Breite = lage.Breite();
    Dokument.Hoehe = lage.Hoehe();
}

void KMForm::ScrollbarBewegt(tScrollBar& sender, std::int32_t, std::int32_t& position) {
    // The bar would take the proposed position only after this call; the elements
    // follow it now.
    sender.PositionSetzen(position);
    position = sender.Position();
    BildlaufAnpassen();
}

void KMForm::ElementePositionieren() {
    const std::int32_t client = ClientHoehe();
    for (std::size_t i = 0; i < Elementcontrols.size() && i < Dokument.Elemente.size(); ++i) {
        const auto& p = Dokument.Elemente[i].Eig;
        const std::int32_t unten = p.Unten - VertikalerVersatz;
        Elementcontrols[i]->GrenzenSetzen(p.Links - HorizontalerVersatz, client - unten - p.Hoehe, p.Breite, p.Hoehe);
    }
    if (Dokument.Bild && BildGeladen) {
        BildX = Dokument.Bild->X - HorizontalerVersatz;
        BildY = Dokument.Bild->Y - VertikalerVersatz;
        Ungueltig();
    }
}

void KMForm::FokusUebernehmen() {
    for (std::size_t i = 0; i < Dokument.Elemente.size(); ++i) {
        const tSteuerelement* c = ElementControl(i);
        Dokument.Elemente[i].Fokus = c && c->HatFokusSelbst();
    }
}

void KMForm::ErstesElementFokussieren() {
    for (std::size_t i = 0; i < Elementcontrols.size(); ++i) {
        tSteuerelement* c = Elementcontrols[i];
        if (c->Sichtbar() && c->TabStop && IstWinControl(c)) {
            SteuerelementFokussieren(*c);
            return;
        }
    }
}

void KMForm::ControlAnzeigen(std::size_t i) {
    tSteuerelement* c = Elementcontrols[i];
    const tDialogelement& e = Dokument.Elemente[i];
    // A hidden element stays hidden only in a booking dialog outside the designer;
    // in a form it is shown (and not printed).
    c->SichtbarSetzen(e.Eig.Sichtbar || Dokument.Art == 1 || Dokument.Designer);
    c->AktiviertSetzen(e.Aktiv);
    // Also the default colour: a mark taken away gives the element its own colour back.
    c->FarbeSetzen(e.Farbe);
    if (auto* l = dynamic_cast<tListenelement*>(c)) {
        std::vector<std::string> eintraege;
        for (const auto& t : e.Eintraege) eintraege.push_back(TextZuUtf8(t));
        l->Eintraege = eintraege;
        l->ItemIndex = e.Auswahlindex;
        if (auto* rg = dynamic_cast<tRadioGroup*>(l)) rg->Spalten = std::clamp(e.Spalten, 1, 9);
        l->BeschriftungSetzen(TextZuUtf8(e.Beschriftung));
        l->Geaendert();
    } else if (auto* h = dynamic_cast<tCheckBox*>(c)) {
        h->BeschriftungSetzen(TextZuUtf8(DefinitionsteilLesen(e.Eig.Definition, 1)));
        h->MarkiertSetzen(e.Angehakt);
    } else if (auto* b = dynamic_cast<tImage*>(c)) {
        b->DateiSetzen(BilddateiAufloesen(Dokument, e.Eig.Text2));
        // The definition describes the picture; without one its file's name does.
        b->BeschriftungSetzen(TextZuUtf8(!e.Beschriftung.empty() ? e.Beschriftung : NurDateiname(e.Eig.Text2)));
    } else {
        // A right-aligned text (FIXTEXTR) is a text: it stays at the right edge.
        if (auto* l = dynamic_cast<tLabel*>(c);
            l && IstRechtsbuendig(e.Eig.Typ) && e.Eig.Typ != kmpTyp::kmpFixerTextR) {
            // A figure ends at the right edge; a text in its place (the error of a formula
            // that does not compute) is read from its start, which the right edge cut off.
            const bool zahl = e.Beschriftung.find_first_not_of("0123456789.,+- ") == std::string::npos;
            l->Rechtsbuendig = zahl;
            // What the element's width cuts off is in its hint (the designer's surface
            // keeps its own hints there).
            if (!Dokument.Designer) l->HinweisSetzen(zahl ? std::string() : TextZuUtf8(e.Beschriftung), !zahl);
            // A formula that does not compute says so in a word that fits a figure's
            // field ("Fehler in For" was all the field showed); the hint holds the rest.
            if (!zahl && !Dokument.Designer && e.Beschriftung.rfind("Fehler in Formel", 0) == 0) {
                c->BeschriftungSetzen("Fehler");
                return;
            }
        }
        c->BeschriftungSetzen(TextZuUtf8(e.Beschriftung));
    }
}

void KMForm::AnzeigeAktualisieren() {
    aktualisiert_ = true;
    for (std::size_t i = 0; i < Elementcontrols.size(); ++i) ControlAnzeigen(i);
    aktualisiert_ = false;
}

void KMForm::NeueElementeAnzeigen() {
    for (std::size_t i = Elementcontrols.size(); i < Dokument.Elemente.size(); ++i)
        Elementcontrols.push_back(ControlErzeugen(Dokument.Elemente[i]));
    if (!BildGeladen) DokumentbildLaden();
    AlleCaptionsSetzen(Dokument, false, false);
    ElementePositionieren();
    AnzeigeAktualisieren();
}

}  // namespace km
