#include "forms/controls.h"

#include <algorithm>

#include "base/text/code_pages.h"
#include "forms/backend.h"
#include "forms/key_window.h"
#include "forms/layout_fit.h"
#include "forms/threads.h"

namespace km {

// ---------------------------------------------------------------------------
// Components

tKomponente::tKomponente(tKomponente* besitzer) : besitzer_(besitzer) {
    if (besitzer_) besitzer_->eigene_.push_back(this);
}

tKomponente::~tKomponente() {
    EigeneFreigeben();
    if (besitzer_) {
        auto& liste = besitzer_->eigene_;
        liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
    }
}

void tKomponente::EigeneFreigeben() {
    // The last made goes first; each leaves the list in its own destructor.
    while (!eigene_.empty()) delete eigene_.back();
}

// ---------------------------------------------------------------------------
// Controls

tSteuerelement::tSteuerelement(tKomponente* besitzer, tElementart art) : tKomponente(besitzer), art_(art) {}

tSteuerelement::~tSteuerelement() {
    ZiehelementVergessen(*this);
    EigeneFreigeben();
    for (tSteuerelement* kind : kinder_) {
        kind->HandleFreigeben();
        kind->eltern_ = nullptr;
    }
    kinder_.clear();
    HandleFreigeben();
    if (eltern_) {
        auto& liste = eltern_->kinder_;
        liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
        if (ausrichtung_ != tAusrichtung::alNone) eltern_->KinderAusrichten();
    }
}

void tSteuerelement::Melden(tAenderung a) {
    if (!nativ_) return;
    GuiThreadPruefen("Steuerelement geändert");
    nativ_->Aktualisieren(a);
}

void tSteuerelement::GrenzenSetzen(std::int32_t links, std::int32_t oben, std::int32_t breite, std::int32_t hoehe) {
    if (breite < 0) breite = 0;
    if (hoehe < 0) hoehe = 0;
    if (art_ == tElementart::Formular) {
        // The toolkit keeps a window at its minimum; the layer must not believe a
        // smaller size and lay the controls out for an area the window does not have.
        const tPunkt m = static_cast<const tFormular*>(this)->Mindestgroesse();
        breite = std::max(breite, m.X);
        hoehe = std::max(hoehe, m.Y);
    }
    const bool groesse = breite != breite_ || hoehe != hoehe_;
    if (!groesse && links == links_ && oben == oben_) return;
    links_ = links;
    oben_ = oben;
    breite_ = breite;
    hoehe_ = hoehe;
    Melden(tAenderung::Grenzen);
    if (groesse) KinderAusrichten();
    if (eltern_ && ausrichtung_ != tAusrichtung::alNone && groesse) eltern_->KinderAusrichten();
    if (groesse) GroesseGeaendert();
}

void tSteuerelement::PopupmenueZeigen(tMenuepunkt& menue, tPunkt position) {
    GuiThreadPruefen("Popupmenü");
    if (nativ_) nativ_->PopupZeigen(menue, position);
}

void tSteuerelement::BeiNativerGroesse(std::int32_t breite, std::int32_t hoehe) {
    if (breite == breite_ && hoehe == hoehe_) return;
    breite_ = std::max(0, breite);
    hoehe_ = std::max(0, hoehe);
    KinderAusrichten();
    GroesseGeaendert();
}

void tSteuerelement::AusrichtungSetzen(tAusrichtung a) {
    ausrichtung_ = a;
    if (eltern_) eltern_->KinderAusrichten();
}

void tSteuerelement::KinderAusrichten() {
    // A layout asked for while one runs (a child that resizes its host) runs again
    // afterwards, a bounded number of times.
    if (richtetAus_) {
        nochmalAusrichten_ = true;
        return;
    }
    richtetAus_ = true;
    for (int durchgang = 0; durchgang < 4; ++durchgang) {
        nochmalAusrichten_ = false;
        KinderEinmalAusrichten();
        if (!nochmalAusrichten_) break;
    }
    richtetAus_ = false;
}

void tSteuerelement::KinderEinmalAusrichten() {
    tRechteck rest = ClientRechteck();
    // Top, bottom, left and right edges first, then what is left to the client fill.
    const tAusrichtung reihenfolge[] = {tAusrichtung::alTop, tAusrichtung::alBottom, tAusrichtung::alLeft,
                                        tAusrichtung::alRight, tAusrichtung::alClient};
    for (tAusrichtung a : reihenfolge) {
        for (tSteuerelement* k : kinder_) {
            if (k->ausrichtung_ != a || !k->sichtbar_) continue;
            const std::int32_t restB = std::max(0, rest.Breite());
            const std::int32_t restH = std::max(0, rest.Hoehe());
            switch (a) {
                case tAusrichtung::alTop:
                    k->GrenzenSetzen(rest.Left, rest.Top, restB, k->hoehe_);
                    rest.Top += k->hoehe_;
                    break;
                case tAusrichtung::alBottom:
                    k->GrenzenSetzen(rest.Left, rest.Bottom - k->hoehe_, restB, k->hoehe_);
                    rest.Bottom -= k->hoehe_;
                    break;
                case tAusrichtung::alLeft:
                    k->GrenzenSetzen(rest.Left, rest.Top, k->breite_, restH);
                    rest.Left += k->breite_;
                    break;
                case tAusrichtung::alRight:
                    k->GrenzenSetzen(rest.Right - k->breite_, rest.Top, k->breite_, restH);
                    rest.Right -= k->breite_;
                    break;
                case tAusrichtung::alClient:
                    k->GrenzenSetzen(rest.Left, rest.Top, restB, restH);
                    break;
                case tAusrichtung::alNone:
                    break;
            }
        }
    }
}

void tSteuerelement::ElternSetzen(tSteuerelement* eltern) {
    if (eltern == eltern_ || eltern == this) return;
    if (eltern_) {
        auto& liste = eltern_->kinder_;
        liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
        if (ausrichtung_ != tAusrichtung::alNone) eltern_->KinderAusrichten();
    }
    eltern_ = eltern;
    if (eltern_) {
        eltern_->kinder_.push_back(this);
        if (ausrichtung_ != tAusrichtung::alNone) eltern_->KinderAusrichten();
        // A control placed into a realised parent is realised with it.
        if (eltern_->HatHandle()) HandleSicherstellen();
    }
    Melden(tAenderung::Eltern);
}

tFormular* tSteuerelement::Formular() {
    tSteuerelement* e = this;
    while (e->eltern_) e = e->eltern_;
    return dynamic_cast<tFormular*>(e);
}

void tSteuerelement::SichtbarSetzen(bool sichtbar) {
    if (sichtbar) {
        if (eltern_ == nullptr || eltern_->HatHandle()) HandleSicherstellen();
    }
    if (sichtbar == sichtbar_) return;
    sichtbar_ = sichtbar;
    Melden(tAenderung::Sichtbar);
    if (eltern_ && ausrichtung_ != tAusrichtung::alNone) eltern_->KinderAusrichten();
}

void tSteuerelement::AktiviertSetzen(bool a) {
    if (a == aktiviert_) return;
    aktiviert_ = a;
    Melden(tAenderung::Aktiviert);
}

void tSteuerelement::BeschriftungSetzen(std::string_view utf8) {
    beschriftung_ = std::string(utf8);
    Melden(tAenderung::Beschriftung);
}

void tSteuerelement::HinweisSetzen(std::string_view utf8, bool zeigen) {
    hinweis_ = std::string(utf8);
    hinweisZeigen_ = zeigen;
    Melden(tAenderung::Hinweis);
}

void tSteuerelement::SchriftSetzen(const tSchrift& s) {
    schrift_ = s;
    Melden(tAenderung::Schrift);
}

void tSteuerelement::FarbeSetzen(tFarbe f) {
    farbe_ = f;
    Elternfarbe = false;
    Melden(tAenderung::Farbe);
}

void tSteuerelement::FokusSetzen() {
    GuiThreadPruefen("FokusSetzen");
    if (tFormular* f = Formular(); f && f != this) f->AktivesElement = this;
    if (nativ_) nativ_->FokusSetzen();
}

bool tSteuerelement::HatFokusSelbst() const {
    return nativ_ && nativ_->HatFokus();
}

void tSteuerelement::ZOrderSetzen(TZOrder o) {
    if (!nativ_) return;
    if (o == TZOrder::zoTop) nativ_->NachVorne();
    if (o == TZOrder::zoBottom) nativ_->NachHinten();
}

void tSteuerelement::HandleSicherstellen() {
    if (nativ_ || !Fensterschicht) return;
    GuiThreadPruefen("HandleSicherstellen");
    if (eltern_ && !eltern_->HatHandle()) {
        eltern_->HandleSicherstellen();
        if (nativ_) return;  // the parent realised its children, this one included
    }
    handle_ = HandleVergeben(*this);
    nativ_ = Fensterschicht->NativErzeugen(*this);
    for (tSteuerelement* k : kinder_) k->HandleSicherstellen();
}

void tSteuerelement::HandleFreigeben() {
    if (!nativ_) return;
    GuiThreadPruefen("HandleFreigeben");
    for (tSteuerelement* k : kinder_) k->HandleFreigeben();
    HandleZuruecknehmen(handle_);
    handle_ = 0;
    nativ_.reset();
}

tCanvas* tSteuerelement::Canvas() const {
    return nativ_ ? nativ_->Canvas() : nullptr;
}

void tSteuerelement::Ungueltig() {
    if (!nativ_) return;
    GuiThreadPruefen("Ungueltig");
    nativ_->Ungueltig(ClientRechteck());
}

void tSteuerelement::Ungueltig(const tRechteck& r) {
    if (!nativ_) return;
    GuiThreadPruefen("Ungueltig");
    nativ_->Ungueltig(r);
}

void tSteuerelement::BeiTasteNieder(std::uint16_t, tUmschaltzustand) {}
void tSteuerelement::BeiUtf8Zeichen(std::string_view) {}
void tSteuerelement::BeiMausNieder(tMaustaste, tUmschaltzustand, std::int32_t, std::int32_t) {}
void tSteuerelement::BeiMausHoch(tMaustaste, tUmschaltzustand, std::int32_t, std::int32_t) {}
void tSteuerelement::BeiMausBewegung(tUmschaltzustand, std::int32_t, std::int32_t) {}
void tSteuerelement::BeiDoppelklick() {}
void tSteuerelement::BeiMausrad(std::int32_t, tUmschaltzustand, std::int32_t, std::int32_t) {}
void tSteuerelement::BeiZiehenUeber(tSteuerelement* quelle, std::int32_t x, std::int32_t y, tZiehstatus status,
                                    bool& annehmen) {
    annehmen = false;
    if (OnZiehenUeber) OnZiehenUeber(*this, quelle, x, y, status, annehmen);
}
void tSteuerelement::BeiAblegen(tSteuerelement* quelle, std::int32_t x, std::int32_t y) {
    if (OnAblegen) OnAblegen(*this, quelle, x, y);
}
void tSteuerelement::BeiZiehenEnde(tSteuerelement*, std::int32_t, std::int32_t) {}
void tSteuerelement::BeiZeichnen(const tRechteck&) {}
namespace {
// The window whose control last took the focus, by handle (it may be gone).
tHandle zuletztAktiv = 0;
}  // namespace

tFormular* ZuletztAktivesFenster() {
    return zuletztAktiv ? dynamic_cast<tFormular*>(ElementZuHandle(zuletztAktiv)) : nullptr;
}

namespace {
// By handle: a handler may close and free the window while its key still runs.
tHandle tastenfenster = 0;
}  // namespace

tFormular* Tastenfenster() {
    return tastenfenster ? dynamic_cast<tFormular*>(ElementZuHandle(tastenfenster)) : nullptr;
}

tTastenfensterBereich::tTastenfensterBereich(tSteuerelement* empfaenger) : vorher_(tastenfenster) {
    tFormular* f = empfaenger ? empfaenger->Formular() : nullptr;
    tastenfenster = f && f->HatHandle() ? f->Handle() : 0;
}

tTastenfensterBereich::~tTastenfensterBereich() {
    tastenfenster = vorher_;
}

bool EscapeIstAbbruch(const tFormular& fenster) {
    if (fenster.Eltern() || &fenster == Anwendung.Hauptformular) return false;
    if (dynamic_cast<const tEditorForm*>(&fenster)) return false;
    return fenster.Menue() == nullptr;
}

void tSteuerelement::BeiFokusErhalt() {
    tFormular* f = Formular();
    if (f && f != this) f->AktivesElement = this;
    if (f && f->HatHandle()) zuletztAktiv = f->Handle();
}
void tSteuerelement::BeiFokusVerlust() {}
void tSteuerelement::BeiKlick() {
    if (OnClick) OnClick(*this);
}
void tSteuerelement::BeiNachricht(tNachricht&) {}

// ---------------------------------------------------------------------------
// Custom-drawn controls

tVuvurControl::tVuvurControl(tKomponente* besitzer) : tSteuerelement(besitzer, tElementart::Eigen) {}

void tVuvurControl::SetupComponent() {
    SetupShowErledigt = false;
    LetzteNachricht = -1;
}

void tVuvurControl::SetupShowEinmal() {
    if (!SetupShowErledigt) SetupShow();
    SetupShowErledigt = true;
}

void tVuvurControl::Show() {
    tSteuerelement::Show();
    SetupShowEinmal();
}

void tVuvurControl::FokusAbgeben(bool melden) {
    if (tFormular* f = Formular(); f && static_cast<tSteuerelement*>(f) != this) {
        for (tSteuerelement* e = f->AktivesElement; e; e = e->Eltern()) {
            if (e == this) {
                f->AktivesElement = nullptr;
                if (f->HatHandle()) f->Nativ()->FokusSetzen();
                break;
            }
        }
    }
    if (melden) FokusVerloren();
}

void tVuvurControl::ZeichenEingabe(char&, std::int32_t) {}
void tVuvurControl::TasteGedrueckt(tTastencode&, std::int32_t) {}
void tVuvurControl::Doppelklick(tMaustaste, tUmschaltzustand, std::int32_t, std::int32_t) {}
void tVuvurControl::Neuzeichnen(const tRechteck&) {}

void tVuvurControl::ZeichenfarbeSetzen(tFarbe farbe) {
    if (tCanvas* c = Canvas()) {
        c->Stiftfarbe = farbe;
        c->Schrift.Farbe = farbe;
    }
}

void tVuvurControl::BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) {
    Umschalttasten = umschalt;
    if (taste > VK_HIGHESTVALUE) return;
    tTastencode code = 0;
    if (TastencodeBilden(taste, umschalt, code)) {
        TasteGedrueckt(code, 1);
        TastencodeGemeldet = true;
    }
}

void tVuvurControl::BeiUtf8Zeichen(std::string_view utf8) {
    char zeichen = 0;
    if (Utf8ZeichenWandeln(utf8, zeichen)) ZeichenEingabe(zeichen, 1);
}

void tVuvurControl::BeiMausBewegung(tUmschaltzustand, std::int32_t x, std::int32_t y) {
    MausX = x;
    MausY = y;
}

void tVuvurControl::BeiDoppelklick() {
    tSteuerelement::BeiDoppelklick();
    // The shift state is the one of the last key-down, as the hook has always had it.
    Doppelklick(tMaustaste::mbLeft, Umschalttasten, MausX, MausY);
}

void tVuvurControl::BeiZeichnen(const tRechteck& bereich) {
    // Nothing is painted before the control has been shown once.
    if (!SetupShowErledigt) return;
    Neuzeichnen(bereich);
}

void tVuvurControl::BeiFokusVerlust() {}

// ---------------------------------------------------------------------------
// Scroll control

namespace {
inline constexpr std::int32_t Scrollbarstaerke = 17;

tScrollBar* BalkenErzeugen(tSteuerelement* eltern, tScrollBarKind art, const char* name,
                           std::function<void(tScrollBar&, std::int32_t, std::int32_t&)> weiter) {
    auto* bar = Erzeugen<tScrollBar>(eltern);
    bar->KindSetzen(art);
    bar->Name = name;
    if (art == tScrollBarKind::sbHorizontal)
        bar->GrenzenSetzen(0, 0, 100, Scrollbarstaerke);
    else
        bar->GrenzenSetzen(0, 0, Scrollbarstaerke, 100);
    bar->AusrichtungSetzen(art == tScrollBarKind::sbHorizontal ? tAusrichtung::alBottom : tAusrichtung::alRight);
    bar->LargeChange = 10;
    bar->SmallChange = 5;
    bar->TabStop = false;
    bar->OnScroll = std::move(weiter);
    bar->ElternSetzen(eltern);
    return bar;
}

void BalkenSetzen(tScrollBar* unten, tScrollBar* rechts, std::int32_t n) {
    if (unten) unten->SichtbarSetzen(n == 1 || n == 3);
    if (rechts) rechts->SichtbarSetzen(n == 2 || n == 3);
}
}  // namespace

tVuvurScrollControl::tVuvurScrollControl(tKomponente* besitzer) : tVuvurControl(besitzer) {}

void tVuvurScrollControl::SetupComponent() {
    tVuvurControl::SetupComponent();
    BottomScrollbar = BalkenErzeugen(this, tScrollBarKind::sbHorizontal, "BottomScrollbar",
                                     [this](tScrollBar& b, std::int32_t c, std::int32_t& p) { ScrollbarBewegt(b, c, p); });
    RightScrollbar = BalkenErzeugen(this, tScrollBarKind::sbVertical, "RightScrollbar",
                                    [this](tScrollBar& b, std::int32_t c, std::int32_t& p) { ScrollbarBewegt(b, c, p); });
    Scrollbars = 0;
}

void tVuvurScrollControl::ScrollbarBewegt(tScrollBar&, std::int32_t, std::int32_t&) {}
void tVuvurScrollControl::MausGehalten(bool) {}

void tVuvurScrollControl::ScrollbarsSetzen(std::int32_t n) {
    BalkenSetzen(BottomScrollbar, RightScrollbar, n);
    Scrollbars = n;
}

std::int32_t tVuvurScrollControl::ScrollbarBreiteLesen() const {
    return RightScrollbar ? RightScrollbar->Breite() : 0;
}

void tVuvurScrollControl::ScrollbarBereichSetzen(tScrollBar& bar, std::int32_t minimum, std::int32_t maximum,
                                                 std::int32_t seite) {
    bar.BereichSetzen(minimum, maximum, seite);
}

void tVuvurScrollControl::BeiMausNieder(tMaustaste t, tUmschaltzustand u, std::int32_t x, std::int32_t y) {
    tVuvurControl::BeiMausNieder(t, u, x, y);
    MaustasteUnten = true;
    MausGehalten(true);
}

void tVuvurScrollControl::BeiMausHoch(tMaustaste t, tUmschaltzustand u, std::int32_t x, std::int32_t y) {
    tVuvurControl::BeiMausHoch(t, u, x, y);
    MaustasteUnten = false;
    MausGehalten(false);
}

// ---------------------------------------------------------------------------
// Editor control

tEditorControl::tEditorControl(tKomponente* besitzer) : tVuvurScrollControl(besitzer) {}

void tEditorControl::SetupComponent() {
    tVuvurScrollControl::SetupComponent();
    CaptionWirdGesetzt = false;
    TastencodeGemeldet = false;
    if (auto* wirt = dynamic_cast<tEditorForm*>(Besitzer())) {
        Wirtsfenster = wirt;
        AusrichtungSetzen(tAusrichtung::alClient);
        ElternSetzen(wirt);
        wirt->Editor = this;
    }
}

void tEditorControl::NachVorneHolen() {
    if (Wirtsfenster) Wirtsfenster->NachVorneHolen();
    FokusSetzen();
}

void tEditorControl::Fokussieren() {
    if (Wirtsfenster) Wirtsfenster->FokusSetzen();
    FokusSetzen();
}

void tEditorControl::MenueBefehl(tMenuepunkt&) {}
void tEditorControl::DateiFallengelassen(const std::string&) {}

void tEditorControl::FensterSchliessen() {
    if (Wirtsfenster) Wirtsfenster->Schliessen();
}

tFensterzustand tEditorControl::FensterzustandLesen() const {
    return Wirtsfenster ? Wirtsfenster->Fensterzustand() : tFensterzustand::wsNormal;
}

void tEditorControl::FensterzustandSetzen(tFensterzustand z) {
    if (Wirtsfenster) Wirtsfenster->FensterzustandSetzen(z);
}

tMenuepunkt* tEditorControl::MenueLesen() const {
    return Wirtsfenster ? Wirtsfenster->Menue() : nullptr;
}

void tEditorControl::MenueSetzen(tMenuepunkt* menue) {
    if (Wirtsfenster) Wirtsfenster->MenueSetzen(menue);
}

std::string tEditorControl::CaptionLesen() const {
    return Wirtsfenster ? TextAusUtf8(Wirtsfenster->Beschriftung()) : std::string();
}

void tEditorControl::CaptionSetzen(std::string_view text) {
    if (!Wirtsfenster) return;
    CaptionWirdGesetzt = true;
    Wirtsfenster->BeschriftungSetzen(TextZuUtf8(text));
    CaptionWirdGesetzt = false;
}

bool tEditorControl::IstHauptfenster() const {
    return Wirtsfenster && Anwendung.Hauptformular == Wirtsfenster;
}

bool tEditorControl::HatFokus() const {
    if (HatFokusSelbst()) return true;
    return Wirtsfenster && Wirtsfenster->HatFokusSelbst();
}

// ---------------------------------------------------------------------------
// Forms

namespace {
// Every live form in the order of creation (the screen's form list).
std::vector<tFormular*>& Formularliste() {
    static std::vector<tFormular*> liste;
    return liste;
}
}  // namespace

std::vector<tFormular*> Bildschirmformulare() { return Formularliste(); }

tFormular::tFormular(tKomponente* besitzer) : tSteuerelement(besitzer, tElementart::Formular) {
    Formularliste().push_back(this);
}

tFormular::~tFormular() {
    std::erase(Formularliste(), this);
    if (OnDestroy) OnDestroy(*this);
    if (Anwendung.Hauptformular == this) Anwendung.Hauptformular = nullptr;
}

void tFormular::ErzeugenBehandeln() {
    if (OnCreate) OnCreate(*this);
}

void tFormular::ZeigenBehandeln() {
    if (OnShow) OnShow(*this);
}

void tFormular::Show() {
    HandleSicherstellen();
    if (!Sichtbar()) {
        // The owner first: the show handling may move the focus into this window.
        FuehrungBestimmen();
        ZeigenBehandeln();
        UeberFuehrungPlatzieren();
    }
    gezeigt_ = true;
    SichtbarSetzen(true);
    // Shown, the window has the size the window system gave it (never below what its
    // menu bar and controls need): fitted once more by that.
    if (!Eltern()) AufDemSchirmHalten();
    if (HatHandle()) Nativ()->NachVorne();
}

std::int32_t tFormular::ZeigenModal() {
    modalResult_ = mrNone;
    modal_ = true;
    ++modalOffen_;
    struct tZaehler {
        ~tZaehler() { --modalOffen_; }
    } const zaehler;
    Show();
    if (HatHandle()) Nativ()->ModalAusfuehren();
    modal_ = false;
    // Closed by its close box (or never shown): cancelled.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    Hide();
    return modalResult_;
}

void tFormular::ModalResultSetzen(std::int32_t r) {
    modalResult_ = r;
    if (modal_ && r != mrNone && HatHandle()) Nativ()->ModalBeenden();
}

void tFormular::Schliessen() {
    if (SchliessenGesperrt()) {
        schliessenAusstehend_ = true;
        return;
    }
    // The close query may itself run a nested loop (a save question): a close or free
    // asked for meanwhile waits for it.
    tSchliessensperre sperre(this);
    if (!SchliessenErlaubt()) return;
    if (modal_) {
        ModalResultSetzen(modalResult_ == mrNone ? mrCancel : modalResult_);
        return;
    }
    Hide();
}

void tFormular::Freigeben() {
    freigebenAusstehend_ = true;
    if (SchliessenGesperrt()) return;
    if (HatHandle() && Fensterschicht) {
        AufschubPosten();
        return;
    }
    delete this;
}

void tFormular::SchliessenSperren() {
    ++schliessSperre_;
}

void tFormular::SchliessenEntsperren() {
    if (schliessSperre_ > 0) --schliessSperre_;
    if (schliessSperre_ == 0 && (schliessenAusstehend_ || freigebenAusstehend_)) AufschubPosten();
}

void tFormular::AufschubPosten() {
    if (aufschubGepostet_) return;
    aufschubGepostet_ = NachrichtPosten(Handle(), NachrichtAufgeschoben, 0, 0);
}

void tFormular::AufgeschobenesAusfuehren() {
    aufschubGepostet_ = false;
    // Locked again since the post: the unlock posts anew.
    if (SchliessenGesperrt()) return;
    if (schliessenAusstehend_) {
        schliessenAusstehend_ = false;
        Schliessen();
        // The close query's nested loop may have locked or posted again.
        if (SchliessenGesperrt() || aufschubGepostet_) return;
    }
    if (freigebenAusstehend_) delete this;
}

void tFormular::MindestgroesseSetzen(tPunkt groesse) {
    mindestgroesse_ = {std::max(0, groesse.X), std::max(0, groesse.Y)};
    const tPunkt vorher{Breite(), Hoehe()};
    // The window system may grow the window itself as soon as it learns the minimum.
    Melden(tAenderung::Mindestgroesse);
    if (Breite() < mindestgroesse_.X || Hoehe() < mindestgroesse_.Y)
        GrenzenSetzen(Links(), Oben(), std::max(Breite(), mindestgroesse_.X), std::max(Hoehe(), mindestgroesse_.Y));
    // Grown to the right and down where it stands, a showing window near the screen's
    // edge ran past it: the main window on a small screen, once its strip took the
    // positions button.
    if (Sichtbar() && !Eltern() && (Breite() > vorher.X || Hoehe() > vorher.Y)) AufDemSchirmHalten();
}

tFormular* tFormular::Fuehrungsfenster() const {
    return fuehrung_ ? dynamic_cast<tFormular*>(ElementZuHandle(fuehrung_)) : nullptr;
}

void tFormular::FuehrungsfensterSetzen(tFormular* fenster) {
    // Told to the native side at every call: a window made anew has lost it.
    fuehrung_ = fenster && fenster != this ? fenster->Handle() : 0;
    Melden(tAenderung::Fuehrung);
}

void tFormular::FuehrungBestimmen() {
    if (Eltern()) return;
    // A resizable window shown modally (a chooser) is a dialog as well: it belongs over
    // the window that asked for it. Shown on its own later (the account chooser is both)
    // it is a window of its own again, kept above nothing.
    if (!IstDialogfenster() && !modal_) {
        if (fuehrung_ != 0) FuehrungsfensterSetzen(nullptr);
        return;
    }
    // Found anew at every showing.
    FuehrungsfensterSetzen(AufrufendesFenster());
}

tFormular* tFormular::AufrufendesFenster() const {
    auto taugt = [this](const tFormular* f) { return f && f != this && f->Sichtbar() && !f->Eltern(); };
    tFormular* besitzer = nullptr;
    for (tKomponente* k = Besitzer(); !besitzer && k; k = k->Besitzer())
        if (auto* s = dynamic_cast<tSteuerelement*>(k)) besitzer = s->Formular();
    if (taugt(besitzer) && besitzer != Anwendung.Hauptformular) return besitzer;
    // The window system may know no active window (just after another dialog closed):
    // then the one whose control last had the focus.
    for (tFormular* f : {Fensterschicht ? Fensterschicht->AktivesFenster() : nullptr, ZuletztAktivesFenster(), besitzer,
                         Anwendung.Hauptformular})
        if (taugt(f)) return f;
    return nullptr;
}

void tFormular::UeberFuehrungPlatzieren() {
    // A window its caller did not place opens over the window that asked for it, not in
    // the screen's corner: a dialog over the window it belongs to, any other window (a
    // chooser, a viewer, a table) over the window that opened it or the one the user
    // works in. Centring keeps it on the screen.
    if (!gezeigt_ && Links() == 0 && Oben() == 0 && !Eltern()) {
        tFormular* ueber = Fuehrungsfenster();
        if (!ueber || ueber == this || !ueber->Sichtbar() || ueber->Eltern()) ueber = AufrufendesFenster();
        if (ueber) {
            UeberFensterZentrieren(*ueber);
            return;
        }
    }
    // Where its caller or a saved placement put it, on the screen, at every showing: a
    // dialog placed at the caret, a placement saved on a larger screen or at another
    // scale ran past the screen's edges, out of reach of the mouse.
    AufDemSchirmHalten();
}

void tFormular::AufDemSchirmHalten() {
    if (Eltern() || fensterzustand_ != tFensterzustand::wsNormal) return;
    const tRechteck bereich = Fensterschicht ? Fensterschicht->Arbeitsbereich() : RechteckAus(0, 0, 1024, 768);
    const tRechteck rahmen = Fensterschicht ? Fensterschicht->Rahmenbreiten(*this) : tRechteck{};
    const tRechteck jetzt = RechteckAus(Links(), Oben(), Breite(), Hoehe());
    const tRechteck ziel = AufDenSchirmGelegt(jetzt, rahmen, bereich, Mindestgroesse(), AufDenSchirmVerkleinern());
    if (ziel == jetzt) return;
    // The caller's placement is remembered only the first time: a window moved onto the
    // screen again without the user having moved it (only grown by the window system)
    // still came from there.
    if (!aufDenSchirmGelegt_ || jetzt.Left != lageNachher_.Left || jetzt.Top != lageNachher_.Top) lageVorher_ = jetzt;
    GrenzenSetzen(ziel.Left, ziel.Top, ziel.Breite(), ziel.Hoehe());
    lageNachher_ = RechteckAus(Links(), Oben(), Breite(), Hoehe());
    aufDenSchirmGelegt_ = true;
}

tRechteck tFormular::GesetzteLage() const {
    const tRechteck jetzt = RechteckAus(Links(), Oben(), Breite(), Hoehe());
    return aufDenSchirmGelegt_ && jetzt == lageNachher_ ? lageVorher_ : jetzt;
}

void tFormular::UeberFensterZentrieren(const tFormular& fenster) {
    const tPunkt schirm = Fensterschicht ? Fensterschicht->Bildschirmgroesse() : tPunkt{1024, 768};
    const tRechteck r = RechteckAus(fenster.Links(), fenster.Oben(), fenster.Breite(), fenster.Hoehe());
    const tPunkt p = ZentriertUeber(r, {Breite(), Hoehe()}, schirm);
    GrenzenSetzen(p.X, p.Y, Breite(), Hoehe());
    // The centred place is the layer's own, not a placement of the caller's.
    aufDenSchirmGelegt_ = false;
    AufDemSchirmHalten();
}

void tFormular::NachVorneHolen() {
    if (HatHandle()) Nativ()->NachVorne();
}

void tFormular::Anheben() {
    if (HatHandle()) Nativ()->Anheben();
}

void tFormular::FensterzustandSetzen(tFensterzustand z) {
    fensterzustand_ = z;
    Melden(tAenderung::Fensterzustand);
}

void tFormular::BeiNativemFensterzustand(tFensterzustand z) {
    // The layer's own change comes back from the native side as well; only a change
    // the form did not know of is news.
    if (fensterzustand_ == z) return;
    fensterzustand_ = z;
    if (OnWindowStateChange) OnWindowStateChange(*this);
}

void tFormular::MenueSetzen(tMenuepunkt* menue) {
    menue_ = menue;
    Melden(tAenderung::Menue);
}

void tFormular::RahmenstilSetzen(tRahmenstil s) {
    rahmenstil_ = s;
    Melden(tAenderung::Rahmen);
}

void tFormular::ObenBleibenSetzen(bool oben) {
    if (obenBleiben_ == oben) return;
    obenBleiben_ = oben;
    Melden(tAenderung::Rahmen);
}

bool tFormular::SchliessenErlaubt() {
    bool erlaubt = true;
    if (OnCloseQuery) OnCloseQuery(*this, erlaubt);
    return erlaubt;
}

void tFormular::BeiDateienFallengelassen(const std::vector<std::string>&) {}

void tFormular::BeiSchliessknopf() {
    Schliessen();
}

void tFormular::BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) {
    if (OnKeyDown) OnKeyDown(*this, taste, umschalt);
    if (taste != 0) DialogtasteAuswerten(taste, umschalt);
}

namespace {

// The form's buttons in the order of its control tree, without those of a form placed
// within it (that form takes its own keys).
void KnoepfeSammeln(const tSteuerelement& c, std::vector<tButton*>& knoepfe) {
    for (tSteuerelement* k : c.Kinder()) {
        if (dynamic_cast<tFormular*>(k)) continue;
        if (auto* b = dynamic_cast<tButton*>(k)) knoepfe.push_back(b);
        KnoepfeSammeln(*k, knoepfe);
    }
}

// The button and every parent up to the form are shown and enabled.
bool Bedienbar(const tSteuerelement* c, const tFormular* formular) {
    for (; c && c != formular; c = c->Eltern())
        if (!c->Sichtbar() || !c->Aktiviert()) return false;
    return c == formular;
}

}  // namespace

bool tFormular::DialogtasteAuswerten(std::uint16_t taste, tUmschaltzustand umschalt) {
    // Lock keys are states, not modifiers; every held modifier leaves the key alone.
    constexpr tUmschaltzustand modifikatoren = ssShift | ssAlt | ssCtrl | ssMeta | ssSuper | ssHyper | ssAltGr;
    if ((taste != VK_RETURN && taste != VK_ESCAPE) || (umschalt & modifikatoren) != 0) return false;
    std::vector<tButton*> knoepfe;
    KnoepfeSammeln(*this, knoepfe);
    tButton* ziel = nullptr;
    for (tButton* b : knoepfe) {
        if (!Bedienbar(b, this)) continue;
        if (taste == VK_RETURN && b->HatFokusSelbst()) {
            ziel = b;
            break;
        }
        if (!ziel && (taste == VK_RETURN ? b->Standard() : b->Abbrechen())) ziel = b;
    }
    if (!ziel) {
        // Escape in a dialog that has no cancel button closes it, as its close box does:
        // a user expects every dialog to go with Escape.
        if (taste != VK_ESCAPE || !Sichtbar() || !EscapeIstAbbruch(*this)) return false;
        Schliessen();
        return true;
    }
    ziel->BeiKlick();
    return true;
}

// ---------------------------------------------------------------------------
// Editor host window

tRechteck EditorfensterPlatz(std::int32_t bildschirmBreite, std::int32_t bildschirmHoehe) {
    const std::int32_t breite = bildschirmBreite < 801 ? bildschirmBreite - 100 : 700;
    const std::int32_t hoehe = bildschirmHoehe < 601 ? bildschirmHoehe - 100 : 500;
    // Integer division truncates towards zero, as the placement always has.
    const std::int32_t links = (bildschirmBreite - breite) / 3 * 2;
    const std::int32_t oben = (bildschirmHoehe - hoehe) / 3;
    return RechteckAus(links, oben, breite, hoehe);
}

tEditorForm::tEditorForm(tKomponente* besitzer) : tFormular(besitzer) {
    const tPunkt schirm = Fensterschicht ? Fensterschicht->Bildschirmgroesse() : tPunkt{1024, 768};
    const tRechteck r = EditorfensterPlatz(schirm.X, schirm.Y);
    GrenzenSetzen(r.Left, r.Top, r.Breite(), r.Hoehe());
}

void tEditorForm::ErzeugenBehandeln() {
    Editor = nullptr;
    DateienAnnehmen = true;
    tFormular::ErzeugenBehandeln();
}

void tEditorForm::ZeigenBehandeln() {
    // Its only child fills it: the fit sets the minimum that keeps the editor's bars.
    FormularEinpassen(*this);
    tFormular::ZeigenBehandeln();
    if (Editor) {
        Editor->AktiviertSetzen(true);
        Editor->Show();
        Editor->FokusSetzen();
    }
}

bool tEditorForm::SchliessenErlaubt() {
    if (Editor) return Editor->DarfSchliessen();
    return tFormular::SchliessenErlaubt();
}

void tEditorForm::BeiDateienFallengelassen(const std::vector<std::string>& namen) {
    if (namen.empty() || !Editor) return;
    Editor->DateiFallengelassen(DateinameAusUtf8(namen.front()));
}

void tEditorForm::BeiNachricht(tNachricht& n) {
    if (!Editor) return;
    switch (n.Nummer) {
        case 1024: Editor->Nachricht1024(n); break;
        case 1025: Editor->Nachricht1025(n); break;
        case 1026: Editor->Nachricht1026(n); break;
        case 1027: Editor->Nachricht1027(n); break;
        case 1028: Editor->Nachricht1028(n); break;
        case 1029: Editor->Nachricht1029(n); break;
        case 1030: Editor->Nachricht1030(n); break;
        case 1031: Editor->Nachricht1031(n); break;
        case 1032: Editor->Nachricht1032(n); break;
        case 1033: Editor->Nachricht1033(n); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Dialog form base

tVuvurForm::tVuvurForm(tKomponente* besitzer) : tFormular(besitzer) {}

void tVuvurForm::ErzeugenBehandeln() {
    SetupShowErledigt = false;
    ImSetup = true;
    tFormular::ErzeugenBehandeln();
    SetupComponent();
}

void tVuvurForm::ZeigenBehandeln() {
    if (!SetupShowErledigt) {
        SetupShow();
        SetupShowErledigt = true;
    }
    // Built in design pixels; shown in the real font.
    FormularEinpassen(*this);
    tFormular::ZeigenBehandeln();
}

void tVuvurForm::ZeichenEingabe(char&, std::int32_t) {}
void tVuvurForm::TasteGedrueckt(tTastencode&, std::int32_t) {}

bool tVuvurForm::HatFokus() const {
    return HatFokusSelbst();
}

void tVuvurForm::BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) {
    // The key scan sees the key even when OnKeyDown cleared it, as it always has; the
    // dialog keys come last, so that the form's own handling can take Return or Escape.
    std::uint16_t rest = taste;
    if (OnKeyDown) OnKeyDown(*this, rest, umschalt);
    Umschalttasten = umschalt;
    if (taste > VK_HIGHESTVALUE) return;
    tTastencode code = 0;
    if (TastencodeBilden(taste, umschalt, code)) {
        TasteGedrueckt(code, 1);
        if (code == 0) return;
    }
    if (rest != 0) DialogtasteAuswerten(rest, umschalt);
}

void tVuvurForm::BeiUtf8Zeichen(std::string_view utf8) {
    char zeichen = 0;
    if (Utf8ZeichenWandeln(utf8, zeichen)) ZeichenEingabe(zeichen, 1);
}

void tVuvurForm::BeiZeichnen(const tRechteck& bereich) {
    Neuzeichnen(bereich);
}

tVuvurScrollForm::tVuvurScrollForm(tKomponente* besitzer) : tVuvurForm(besitzer) {}

void tVuvurScrollForm::SetupComponent() {
    tVuvurForm::SetupComponent();
    BottomScrollbar = BalkenErzeugen(this, tScrollBarKind::sbHorizontal, "BottomScrollbar",
                                     [this](tScrollBar& b, std::int32_t c, std::int32_t& p) { ScrollbarBewegt(b, c, p); });
    RightScrollbar = BalkenErzeugen(this, tScrollBarKind::sbVertical, "RightScrollbar",
                                    [this](tScrollBar& b, std::int32_t c, std::int32_t& p) { ScrollbarBewegt(b, c, p); });
    Scrollbars = 0;
}

void tVuvurScrollForm::ScrollbarBewegt(tScrollBar&, std::int32_t, std::int32_t&) {}

void tVuvurScrollForm::ScrollbarsSetzen(std::int32_t n) {
    BalkenSetzen(BottomScrollbar, RightScrollbar, n);
    Scrollbars = n;
}

std::int32_t tVuvurScrollForm::ScrollbarBreiteLesen() const {
    return RightScrollbar ? RightScrollbar->Breite() : 0;
}

void tVuvurScrollForm::ScrollbarBereichSetzen(tScrollBar& bar, std::int32_t minimum, std::int32_t maximum,
                                              std::int32_t seite) {
    bar.BereichSetzen(minimum, maximum, seite);
}

// ---------------------------------------------------------------------------
// Menus

tMenuepunkt::tMenuepunkt(tKomponente* besitzer) : tKomponente(besitzer) {}

tMenuepunkt::~tMenuepunkt() {
    EigeneFreigeben();
    if (!ober_) {
        // A menu going away leaves no window pointing at it.
        std::vector<tFormular*> anzeiger;
        {
            std::lock_guard<std::mutex> sperre(Fensterhandles.Sperre);
            for (const auto& [handle, element] : Fensterhandles.Tabelle)
                if (auto* f = dynamic_cast<tFormular*>(element); f && f->Menue() == this) anzeiger.push_back(f);
        }
        for (tFormular* f : anzeiger) f->MenueSetzen(nullptr);
    }
    for (tMenuepunkt* u : unter_) u->ober_ = nullptr;
    if (ober_) {
        auto& liste = ober_->unter_;
        liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
        ober_->Geaendert();
    }
}

void tMenuepunkt::Hinzufuegen(tMenuepunkt* punkt) {
    if (!punkt || punkt == this || punkt->ober_ == this) return;
    if (punkt->ober_) {
        auto& liste = punkt->ober_->unter_;
        liste.erase(std::remove(liste.begin(), liste.end(), punkt), liste.end());
    }
    punkt->ober_ = this;
    unter_.push_back(punkt);
    Geaendert();
}

void tMenuepunkt::Geaendert() {
    const tMenuepunkt* wurzel = this;
    for (int tiefe = 0; wurzel->ober_ && tiefe < 64; ++tiefe) wurzel = wurzel->ober_;
    // The windows showing this menu are found among the live ones (there are few).
    std::vector<tFormular*> anzeiger;
    {
        std::lock_guard<std::mutex> sperre(Fensterhandles.Sperre);
        for (const auto& [handle, element] : Fensterhandles.Tabelle)
            if (auto* f = dynamic_cast<tFormular*>(element); f && f->Menue() == wurzel) anzeiger.push_back(f);
    }
    for (tFormular* f : anzeiger)
        if (f->Nativ()) f->Nativ()->Aktualisieren(tAenderung::Menue);
}

void tMenuepunkt::Klick() {
    if (OnClick) OnClick(*this);
}

void MenuepunktErzeugen(tEditorControl& editor, tMenuepunkt& oberpunkt, tMenuepunkt*& punkt,
                        std::string_view beschriftung) {
    punkt = Erzeugen<tMenuepunkt>(&oberpunkt);
    punkt->Beschriftung = TextZuUtf8(beschriftung);
    tEditorControl* ziel = &editor;
    punkt->OnClick = [ziel](tMenuepunkt& p) { ziel->MenueBefehl(p); };
    oberpunkt.Hinzufuegen(punkt);
}

// ---------------------------------------------------------------------------
// Stock controls

tScrollBar::tScrollBar(tKomponente* besitzer) : tSteuerelement(besitzer, tElementart::ScrollBar) {}

void tScrollBar::KindSetzen(tScrollBarKind k) {
    kind_ = k;
    Melden(tAenderung::Inhalt);
}

std::int32_t tScrollBar::HoechstePosition() const {
    return std::max(min_, max_ - std::max(page_, 1) + 1);
}

void tScrollBar::BereichSetzen(std::int32_t minimum, std::int32_t maximum, std::int32_t seite) {
    min_ = minimum;
    max_ = std::max(minimum, maximum);
    page_ = std::max(0, seite);
    position_ = std::clamp(position_, min_, HoechstePosition());
    Melden(tAenderung::Inhalt);
}

void tScrollBar::PositionSetzen(std::int32_t p) {
    p = std::clamp(p, min_, HoechstePosition());
    if (p == position_) return;
    position_ = p;
    Melden(tAenderung::Inhalt);
}

void tScrollBar::BeiScroll(std::int32_t code, std::int32_t position) {
    std::int32_t p = std::clamp(position, min_, HoechstePosition());
    if (OnScroll) OnScroll(*this, code, p);
    PositionSetzen(p);
}

std::int32_t ModalResultZuKnopfart(tKnopfart art) {
    switch (art) {
        case tKnopfart::bkOK: return mrOk;
        case tKnopfart::bkCancel: return mrCancel;
        case tKnopfart::bkYes: return mrYes;
        case tKnopfart::bkNo: return mrNo;
        case tKnopfart::bkAbort: return mrAbort;
        case tKnopfart::bkRetry: return mrRetry;
        case tKnopfart::bkIgnore: return mrIgnore;
        case tKnopfart::bkAll: return mrAll;
        case tKnopfart::bkNoToAll: return mrNoToAll;
        case tKnopfart::bkYesToAll: return mrYesToAll;
        case tKnopfart::bkClose: return mrClose;
        case tKnopfart::bkHelp:
        case tKnopfart::bkCustom: return mrNone;
    }
    return mrNone;
}

void tButton::BeiKlick() {
    tSteuerelement::BeiKlick();
    if (ModalResultWert == mrNone) return;
    if (tFormular* f = Formular(); f && f != static_cast<tSteuerelement*>(this)) f->ModalResultSetzen(ModalResultWert);
}

void tButton::StandardSetzen(bool standard) {
    standard_ = standard;
    Melden(tAenderung::Inhalt);
}

void tBitBtn::KnopfartSetzen(tKnopfart art) {
    static constexpr const char* Beschriftungen[] = {"",       "&OK",    "Cancel",    "&Help",  "&Yes",
                                                    "&No",    "&Close", "Abort",     "&Retry", "&Ignore",
                                                    "&All",   "No to all", "Yes to all"};
    knopfart_ = art;
    ModalResultWert = ModalResultZuKnopfart(art);
    // As desktop dialogs have it: the accepting kinds take Return, the refusing ones Escape.
    StandardSetzen(art == tKnopfart::bkOK || art == tKnopfart::bkYes);
    AbbrechenSetzen(art == tKnopfart::bkCancel || art == tKnopfart::bkNo);
    if (art != tKnopfart::bkCustom) BeschriftungSetzen(Beschriftungen[static_cast<int>(art)]);
}

void tEdit::TextVomBenutzer(std::string_view utf8) {
    BeschriftungSetzen(utf8);
    if (OnChange) OnChange(*this);
}

void tComboBox::TextVomBenutzer(std::string_view utf8) {
    BeschriftungSetzen(utf8);
    if (OnTextChange) OnTextChange(*this);
}

void tMemo::TextVomBenutzer(std::string_view utf8) {
    Zeilen.clear();
    std::size_t a = 0;
    while (true) {
        const std::size_t e = utf8.find('\n', a);
        Zeilen.emplace_back(utf8.substr(a, e == std::string_view::npos ? std::string_view::npos : e - a));
        if (e == std::string_view::npos) break;
        a = e + 1;
    }
    if (OnChange) OnChange(*this);
}

void tMemo::BeiDoppelklick() {
    if (OnDblClick) OnDblClick(*this);
}

void tListenelement::AuswahlVomBenutzer(std::int32_t index) {
    ItemIndex = (index >= 0 && static_cast<std::size_t>(index) < Eintraege.size()) ? index : -1;
    if (OnChange) OnChange(*this);
}

void tListenelement::BeiDoppelklick() {
    if (OnDblClick) OnDblClick(*this);
}

void tCheckBox::MarkiertSetzen(bool m) {
    if (m && Art() == tElementart::RadioButton && Eltern()) {
        for (tSteuerelement* k : Eltern()->Kinder())
            if (k != this && k->Art() == tElementart::RadioButton) {
                auto* r = static_cast<tCheckBox*>(k);
                if (r->markiert_) {
                    r->markiert_ = false;
                    r->Melden(tAenderung::Inhalt);
                }
            }
    }
    if (m == markiert_) return;
    markiert_ = m;
    Melden(tAenderung::Inhalt);
}

void tCheckBox::BeiKlick() {
    MarkiertSetzen(Art() == tElementart::RadioButton ? true : !markiert_);
    tSteuerelement::BeiKlick();
}

void tShape::PinselfarbeSetzen(tFarbe f) {
    pinsel_ = f;
    Melden(tAenderung::Farbe);
}

void tImage::DateiSetzen(std::string_view utf8) {
    if (datei_ == utf8) return;
    datei_ = std::string(utf8);
    Melden(tAenderung::Inhalt);
}

}  // namespace km
