// The window layer's object model: components with owners, controls with parents,
// bounds and properties, forms, and the base classes the program's own windows and
// controls derive from (the custom-drawn `tVuvurControl` with its scrolling and
// editor descendants, the editor's host window `tEditorForm`, the dialog base
// `tVuvurForm`). All state lives here, display-free; each control has a native side
// (`tNativ`, backend.h) that the installed backend creates and that reports the
// user's input back through the `Bei...` operations.
//
// Creation is two-step, as the set-up hooks are virtual: create every component with
// Erzeugen<T>(owner, ...), which constructs it and then runs ErzeugungAbschliessen()
// (for controls: SetupComponent; for forms: the create handling). A component is
// freed with its owner, or by `delete` (it then leaves its owner).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/canvas.h"
#include "forms/colours.h"
#include "forms/drag_drop.h"
#include "forms/geometry.h"
#include "forms/keys.h"
#include "forms/messages.h"

namespace km {

class tNativ;
class tFormular;
class tMenuepunkt;
class tScrollBar;
class tEditorForm;

class tKomponente {
  public:
    explicit tKomponente(tKomponente* besitzer);
    virtual ~tKomponente();
    tKomponente(const tKomponente&) = delete;
    tKomponente& operator=(const tKomponente&) = delete;

    tKomponente* Besitzer() const { return besitzer_; }
    const std::vector<tKomponente*>& EigeneKomponenten() const { return eigene_; }

    std::string Name;  // component name (letters, digits, '_')
    std::intptr_t Tag = 0;

    // Second step of creation, run once by Erzeugen<T>().
    virtual void ErzeugungAbschliessen() {}

  protected:
    // Frees the owned components now (destructors that still need their own parts call it first).
    void EigeneFreigeben();

  private:
    tKomponente* besitzer_;
    std::vector<tKomponente*> eigene_;
};

template <class T, class... A>
T* Erzeugen(A&&... argumente) {
    T* neu = new T(std::forward<A>(argumente)...);
    neu->ErzeugungAbschliessen();
    return neu;
}

// Modal results.
inline constexpr std::int32_t mrNone = 0;
inline constexpr std::int32_t mrOk = 1;
inline constexpr std::int32_t mrCancel = 2;
inline constexpr std::int32_t mrAbort = 3;
inline constexpr std::int32_t mrRetry = 4;
inline constexpr std::int32_t mrIgnore = 5;
inline constexpr std::int32_t mrYes = 6;
inline constexpr std::int32_t mrNo = 7;
inline constexpr std::int32_t mrAll = 8;
inline constexpr std::int32_t mrNoToAll = 9;
inline constexpr std::int32_t mrYesToAll = 10;
inline constexpr std::int32_t mrClose = 11;

// What kind of native object a control needs.
enum class tElementart : std::uint8_t {
    Eigen,  // custom-drawn control (tVuvurControl and descendants)
    Formular,
    Label,
    Button,
    BitBtn,
    Edit,
    Memo,
    ListBox,
    ComboBox,
    ScrollBar,
    CheckBox,
    RadioButton,
    GroupBox,
    RadioGroup,
    Shape,
    TreeView,  // outline tree (tree_view.h)
    Image,     // a picture from a file
};

enum class tAusrichtung : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// What changed, for the native side to follow.
enum class tAenderung : std::uint8_t {
    Grenzen,
    Sichtbar,
    Aktiviert,
    Beschriftung,
    Hinweis,
    Schrift,
    Farbe,
    Eltern,
    Inhalt,  // items, text, checked state, scroll range and position, style
    Menue,
    Fensterzustand,
    Rahmen,
    Mindestgroesse,  // forms: the smallest client size the user may give the window
    Fuehrung,        // forms: the window that opened this one (tFormular::Fuehrungsfenster)
};

enum class TZOrder : std::uint8_t { zoTop, zoBottom, zoNone };

class tSteuerelement : public tKomponente {
  public:
    tSteuerelement(tKomponente* besitzer, tElementart art);
    ~tSteuerelement() override;

    tElementart Art() const { return art_; }

    // Bounds in the parent's client area, top-down (for a form: on the screen).
    std::int32_t Links() const { return links_; }
    std::int32_t Oben() const { return oben_; }
    std::int32_t Breite() const { return breite_; }
    std::int32_t Hoehe() const { return hoehe_; }
    void GrenzenSetzen(std::int32_t links, std::int32_t oben, std::int32_t breite, std::int32_t hoehe);
    void LinksSetzen(std::int32_t v) { GrenzenSetzen(v, oben_, breite_, hoehe_); }
    void ObenSetzen(std::int32_t v) { GrenzenSetzen(links_, v, breite_, hoehe_); }
    void BreiteSetzen(std::int32_t v) { GrenzenSetzen(links_, oben_, v, hoehe_); }
    void HoeheSetzen(std::int32_t v) { GrenzenSetzen(links_, oben_, breite_, v); }
    // The client area is the whole control (forms: the window without its frame).
    std::int32_t ClientBreite() const { return breite_; }
    std::int32_t ClientHoehe() const { return hoehe_; }
    tRechteck ClientRechteck() const { return {0, 0, breite_, hoehe_}; }

    tAusrichtung Ausrichtung() const { return ausrichtung_; }
    void AusrichtungSetzen(tAusrichtung a);

    tSteuerelement* Eltern() const { return eltern_; }
    void ElternSetzen(tSteuerelement* eltern);
    const std::vector<tSteuerelement*>& Kinder() const { return kinder_; }
    // The form this control lies on (itself for a form); null when none.
    tFormular* Formular();

    bool Sichtbar() const { return sichtbar_; }
    void SichtbarSetzen(bool sichtbar);
    virtual void Show() { SichtbarSetzen(true); }
    void Hide() { SichtbarSetzen(false); }
    bool Aktiviert() const { return aktiviert_; }
    void AktiviertSetzen(bool a);

    // Caption of labels, buttons, boxes and forms, text of edits; UTF-8.
    const std::string& Beschriftung() const { return beschriftung_; }
    void BeschriftungSetzen(std::string_view utf8);
    // Hint text (UTF-8) and whether it is shown.
    const std::string& Hinweis() const { return hinweis_; }
    bool HinweisZeigen() const { return hinweisZeigen_; }
    void HinweisSetzen(std::string_view utf8, bool zeigen);

    const tSchrift& Schrift() const { return schrift_; }
    void SchriftSetzen(const tSchrift& s);
    tFarbe Farbe() const { return farbe_; }
    void FarbeSetzen(tFarbe f);
    bool Elternfarbe = true;
    bool TabStop = false;
    std::int32_t Hilfekontext = 0;

    void FokusSetzen();
    bool HatFokusSelbst() const;
    void ZOrderSetzen(TZOrder o);

    // The native side; none before a backend created it, or after HandleFreigeben.
    bool HatHandle() const { return nativ_ != nullptr; }
    tHandle Handle() const { return handle_; }
    // Creates the native side when a backend is installed and there is none yet.
    void HandleSicherstellen();
    void HandleFreigeben();
    tNativ* Nativ() const { return nativ_.get(); }
    // Shows the menu's items as a popup at the client position; a chosen item is
    // clicked before this returns. Nothing happens while the control has no handle.
    void PopupmenueZeigen(tMenuepunkt& menue, tPunkt position);
    // The drawing surface; null without a native side.
    tCanvas* Canvas() const;
    void Ungueltig();
    void Ungueltig(const tRechteck& r);

    std::function<void(tSteuerelement&)> OnClick;

    // Input reported by the native side (GUI thread). The base versions do nothing.
    virtual void BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt);
    virtual void BeiUtf8Zeichen(std::string_view utf8);
    virtual void BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    virtual void BeiMausHoch(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    virtual void BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    virtual void BeiDoppelklick();
    // The wheel turned: delta in units of 120 per notch (touchpads send smaller steps),
    // positive away from the user.
    virtual void BeiMausrad(std::int32_t delta, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    virtual void BeiZeichnen(const tRechteck& bereich);
    virtual void BeiFokusErhalt();
    virtual void BeiFokusVerlust();
    // Buttons, check boxes, menu items: calls OnClick.
    virtual void BeiKlick();
    // The native side's size changed by the user (top-level windows).
    virtual void BeiNativerGroesse(std::int32_t breite, std::int32_t hoehe);
    // The control's size changed, whoever changed it; the base does nothing.
    virtual void GroesseGeaendert() {}
    // A window message (1024 to 1033 and the like) reached this window.
    virtual void BeiNachricht(tNachricht& nachricht);

    // Dragging between controls (drag_drop.h). The pointer is over this control during
    // a drag from `quelle`; the answer says whether a drop here is taken. The base
    // refuses, unless OnZiehenUeber says otherwise.
    virtual void BeiZiehenUeber(tSteuerelement* quelle, std::int32_t x, std::int32_t y, tZiehstatus status,
                                bool& annehmen);
    // A drop on this control; the base raises OnAblegen.
    virtual void BeiAblegen(tSteuerelement* quelle, std::int32_t x, std::int32_t y);
    // The drag that this control started ended on `ziel` (null: nothing took it).
    virtual void BeiZiehenEnde(tSteuerelement* ziel, std::int32_t x, std::int32_t y);
    std::function<void(tSteuerelement&, tSteuerelement* quelle, std::int32_t x, std::int32_t y, tZiehstatus,
                       bool& annehmen)>
        OnZiehenUeber;
    std::function<void(tSteuerelement&, tSteuerelement* quelle, std::int32_t x, std::int32_t y)> OnAblegen;

  protected:
    // Lays out the children by their alignment (bottom and right bars, client fill).
    void KinderAusrichten();
    void Melden(tAenderung a);

  private:
    void KinderEinmalAusrichten();

    tElementart art_;
    std::int32_t links_ = 0, oben_ = 0, breite_ = 0, hoehe_ = 0;
    tAusrichtung ausrichtung_ = tAusrichtung::alNone;
    tSteuerelement* eltern_ = nullptr;
    std::vector<tSteuerelement*> kinder_;
    bool sichtbar_ = false;
    bool aktiviert_ = true;
    std::string beschriftung_;
    std::string hinweis_;
    bool hinweisZeigen_ = false;
    tSchrift schrift_;
    tFarbe farbe_ = clDefault;
    std::unique_ptr<tNativ> nativ_;
    tHandle handle_ = 0;
    bool richtetAus_ = false;
    bool nochmalAusrichten_ = false;
};

// ---------------------------------------------------------------------------
// Custom-drawn controls.

// Base of every custom-drawn control: set-up protocol, key codes and typed
// characters, double click, focus loss, redraw and colour hooks.
class tVuvurControl : public tSteuerelement {
  public:
    explicit tVuvurControl(tKomponente* besitzer);

    bool TastencodeGemeldet = false;  // a key-down was reported through TasteGedrueckt
    // Read when the native side is made. The control takes the focus (a plain container
    // or a bar does not), and Tab and Shift+Tab reach it as keys, as the editor types
    // them, instead of moving the focus on.
    bool Fokussierbar = true;
    bool TabBehalten = true;
    bool SetupShowErledigt = false;
    tUmschaltzustand Umschalttasten = 0;  // shift state of the last key-down
    std::int32_t MausX = 0, MausY = 0;    // last mouse-move position, client coordinates
    // Last mouse message; the editor sets it to -1 so that no double click is pending.
    std::int32_t LetzteNachricht = -1;

    virtual void SetupShowEinmal();
    // Takes the focus away from this control (on its form); then FokusVerloren when melden.
    virtual void FokusAbgeben(bool melden);
    virtual void SetupShow() {}
    virtual void SetupComponent();
    virtual void ZeichenEingabe(char& zeichen, std::int32_t wiederholung);
    virtual void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung);
    virtual void Doppelklick(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y);
    virtual void FokusVerloren() {}
    virtual void Neuzeichnen(const tRechteck& bereich);
    // Pen colour and font colour of the canvas.
    virtual void ZeichenfarbeSetzen(tFarbe farbe);

    // The layer's spelling of the same hook, for callers written against it.
    void ZeichenGetippt(char& zeichen, std::int32_t wiederholung) { ZeichenEingabe(zeichen, wiederholung); }

    void Show() override;  // inherited Show, then SetupShowEinmal
    void ErzeugungAbschliessen() override { SetupComponent(); }

    // Key-down: stores the shift state, reports the key code through TasteGedrueckt.
    void BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) override;
    // A typed character in UTF-8: converted to one internal character, or dropped.
    void BeiUtf8Zeichen(std::string_view utf8) override;
    void BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void MausBewegt(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) { BeiMausBewegung(umschalt, x, y); }
    void BeiDoppelklick() override;
    void BeiZeichnen(const tRechteck& bereich) override;
    void BeiFokusVerlust() override;
};

class tVuvurScrollControl : public tVuvurControl {
  public:
    explicit tVuvurScrollControl(tKomponente* besitzer);

    tScrollBar* RightScrollbar = nullptr;
    tScrollBar* BottomScrollbar = nullptr;
    std::int32_t Scrollbars = 0;  // 0 none, 1 bottom, 2 right, 3 both
    bool MaustasteUnten = false;

    // Called for every scroll event of either bar; code 0..8 (scLineUp .. scEndScroll).
    virtual void ScrollbarBewegt(tScrollBar& sender, std::int32_t code, std::int32_t& position);
    virtual void MausGehalten(bool gehalten);

    void ScrollbarsSetzen(std::int32_t n);
    std::int32_t ScrollbarBreiteLesen() const;
    void ScrollbarBereichSetzen(tScrollBar& bar, std::int32_t minimum, std::int32_t maximum, std::int32_t seite);

    void SetupComponent() override;
    void BeiMausNieder(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void BeiMausHoch(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) override;
    void MausGedrueckt(tMaustaste t, tUmschaltzustand u, std::int32_t x, std::int32_t y) { BeiMausNieder(t, u, x, y); }
    void MausLosgelassen(tMaustaste t, tUmschaltzustand u, std::int32_t x, std::int32_t y) { BeiMausHoch(t, u, x, y); }
};

enum class tFensterzustand : std::int32_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// Base of the text editor: binds to a hosting tEditorForm and hands window state,
// menu, caption and focus to it.
class tEditorControl : public tVuvurScrollControl {
  public:
    explicit tEditorControl(tKomponente* besitzer);

    tEditorForm* Wirtsfenster = nullptr;
    bool CaptionWirdGesetzt = false;

    virtual void NachVorneHolen();
    virtual void Fokussieren();
    // A menu item made by MenuepunktErzeugen was clicked.
    virtual void MenueBefehl(tMenuepunkt& punkt);
    // A file (internal text) was dropped on the host window.
    virtual void DateiFallengelassen(const std::string& name);
    virtual void FensterSchliessen();
    virtual bool DarfSchliessen() { return true; }
    // Messages 1024 to 1033 received by the host window, the code in WParam.
    virtual void Nachricht1024(tNachricht&) {}
    virtual void Nachricht1025(tNachricht&) {}
    virtual void Nachricht1026(tNachricht&) {}
    virtual void Nachricht1027(tNachricht&) {}
    virtual void Nachricht1028(tNachricht&) {}
    virtual void Nachricht1029(tNachricht&) {}
    virtual void Nachricht1030(tNachricht&) {}
    virtual void Nachricht1031(tNachricht&) {}
    virtual void Nachricht1032(tNachricht&) {}
    virtual void Nachricht1033(tNachricht&) {}

    tFensterzustand FensterzustandLesen() const;
    void FensterzustandSetzen(tFensterzustand z);
    tMenuepunkt* MenueLesen() const;
    void MenueSetzen(tMenuepunkt* menue);
    // The host window's caption as internal text (converted from and to UTF-8).
    std::string CaptionLesen() const;
    void CaptionSetzen(std::string_view text);
    bool IstHauptfenster() const;
    bool HatFokus() const;

    // What a screen reader reads of the text: all of it, in UTF-8 with the lines joined
    // by '\n', and the caret (X the character in its line, Y the line, both from 0).
    // The base has none.
    virtual std::string ZugangText() const { return {}; }
    virtual tPunkt ZugangCaret() const { return {0, 0}; }

    void SetupComponent() override;
};

// ---------------------------------------------------------------------------
// Forms.

enum class tRahmenstil : std::uint8_t { bsSizeable, bsDialog, bsSingle, bsNone, bsToolWindow };

class tFormular : public tSteuerelement {
  public:
    explicit tFormular(tKomponente* besitzer);
    ~tFormular() override;

    std::int32_t ModalResult() const { return modalResult_; }
    // Setting a non-zero result while the form is shown modally ends the modal loop.
    void ModalResultSetzen(std::int32_t r);
    bool IstModal() const { return modal_; }
    // Some form of ours is shown modally now.
    static bool ModalOffen() { return modalOffen_ > 0; }
    // Shows the form modally and returns its modal result (mrCancel when closed by its box).
    virtual std::int32_t ZeigenModal();
    // Close request: asks the close query; when allowed, hides the form (a modal one
    // ends with mrCancel unless it has a result already). While the form is locked it
    // is only remembered (see SchliessenSperren).
    void Schliessen();
    // Frees the form from the message loop, never from inside an operation that still
    // runs on it: the free is posted and, while the form is locked, waits for the lock
    // to go. Without a backend that could post it, the form is freed at once.
    void Freigeben();
    // An operation that runs a nested message loop (a modal dialog, a message box, a
    // long loop that lets pending messages through) locks its window: a close or free
    // asked for meanwhile is carried out, through a posted message, only after the
    // last lock has gone, so no operation goes on on a freed window.
    void SchliessenSperren();
    void SchliessenEntsperren();
    bool SchliessenGesperrt() const { return schliessSperre_ > 0; }
    bool SchliessenAusstehend() const { return schliessenAusstehend_ || freigebenAusstehend_; }
    // The posted message's handler: the waiting close, then the waiting free.
    void AufgeschobenesAusfuehren();
    void NachVorneHolen();
    // Above the other windows, the focus staying where it is.
    void Anheben();

    tFensterzustand Fensterzustand() const { return fensterzustand_; }
    void FensterzustandSetzen(tFensterzustand z);
    // The window system changed the state (the user minimised, maximised or restored
    // the window): the form takes it without sending it back and, when it differs,
    // raises OnWindowStateChange.
    virtual void BeiNativemFensterzustand(tFensterzustand z);
    tMenuepunkt* Menue() const { return menue_; }
    void MenueSetzen(tMenuepunkt* menue);
    tRahmenstil Rahmenstil() const { return rahmenstil_; }
    void RahmenstilSetzen(tRahmenstil s);
    // The window stays above all others (the native side follows like a border change).
    bool ObenBleiben() const { return obenBleiben_; }
    void ObenBleibenSetzen(bool oben);
    bool NurSystemmenue = false;  // border icons: the system menu only
    bool DateienAnnehmen = false;  // files may be dropped on the window
    bool KeyPreview = false;
    tSteuerelement* AktivesElement = nullptr;

    // The smallest client size the user may give the window ({0, 0}: none); the fit of
    // layout_fit.h sets it to what shows every control.
    tPunkt Mindestgroesse() const { return mindestgroesse_; }
    void MindestgroesseSetzen(tPunkt groesse);
    // The window a dialog belongs to: it stays above it and opens centred over it.
    // Looked up by handle, so an owner gone meanwhile gives null.
    tFormular* Fuehrungsfenster() const;
    void FuehrungsfensterSetzen(tFormular* fenster);
    // Centres the window over another, kept on the screen: where a dialog its caller did
    // not place opens.
    void UeberFensterZentrieren(const tFormular& fenster);
    // Moves the window, its frame included, wholly onto the screen's work area (and
    // shrinks it where it may, AufDenSchirmVerkleinern): every top-level window gets it
    // each time it is shown, and a caller that places a shown window anew asks for it.
    void AufDemSchirmHalten();
    // The placement to keep for the next start: the one the caller gave while the
    // window stands where AufDemSchirmHalten moved it from there, else where the user
    // put it. So a placement stored on another screen or at another scale comes back
    // unchanged when the user did not move the window.
    tRechteck GesetzteLage() const;
    // The window that asks for this one: the window whose component owns it, unless
    // that is the main window (which owns every window made at start-up, whoever opens
    // it); else the window the user works in, or last worked in; else the main window.
    // Null when none is shown.
    tFormular* AufrufendesFenster() const;
    // A dialog-style window (dialog border or system menu only), which gets an owner
    // window when it is shown.
    bool IstDialogfenster() const { return rahmenstil_ == tRahmenstil::bsDialog || NurSystemmenue; }
    // The fit of layout_fit.h has run on this form.
    bool Eingepasst = false;

    std::function<void(tFormular&)> OnCreate;
    std::function<void(tFormular&)> OnShow;
    std::function<void(tFormular&)> OnDestroy;
    std::function<void(tFormular&, bool&)> OnCloseQuery;
    std::function<void(tFormular&, std::uint16_t&, tUmschaltzustand)> OnKeyDown;
    std::function<void(tFormular&)> OnWindowStateChange;

    // A tab sequence of the form's own, across group boxes: Tab and Shift+Tab move
    // through these controls in this order, passing hidden and disabled ones; empty
    // leaves the native order. The form keeps it to its own living controls.
    std::vector<tSteuerelement*> Tabfolge;
    // One Tab step through Tabfolge from the focused control; false when there is none.
    bool TabSchritt(bool vorwaerts);

    // Show handling (before the window appears): raises OnShow.
    virtual void ZeigenBehandeln();
    // Create handling: raises OnCreate.
    virtual void ErzeugenBehandeln();
    // Close query; the native close box and Schliessen ask it.
    virtual bool SchliessenErlaubt();
    // Files dropped on the window (UTF-8 names).
    virtual void BeiDateienFallengelassen(const std::vector<std::string>& namen);
    // The native close box was pressed.
    virtual void BeiSchliessknopf();

    void Show() override;
    void ErzeugungAbschliessen() override { ErzeugenBehandeln(); }
    // OnKeyDown, then, for a key it left, DialogtasteAuswerten.
    void BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) override;
    // Return and Escape as a dialog takes them, for a key the form's own handling left:
    // Return without modifiers clicks the button that has the focus, else the default
    // button; Escape without modifiers clicks the cancel button. Only a shown, enabled
    // button of this form counts (not one of a form within it); the click takes the
    // button's own path, OnClick and modal result alike. True when a button was clicked.
    bool DialogtasteAuswerten(std::uint16_t taste, tUmschaltzustand umschalt);

  protected:
    // Whether AufDemSchirmHalten may make the window smaller than its caller made it
    // (down to its minimum size) where it does not fit the screen.
    virtual bool AufDenSchirmVerkleinern() const { return true; }

  private:
    void AufschubPosten();
    std::int32_t modalResult_ = mrNone;
    bool modal_ = false;
    static inline std::int32_t modalOffen_ = 0;  // modal loops running (they nest)
    std::int32_t schliessSperre_ = 0;
    bool schliessenAusstehend_ = false;
    bool freigebenAusstehend_ = false;
    bool aufschubGepostet_ = false;
    // Before a dialog is shown: its owner window; then, once its size is known, its
    // place centred over the owner unless the caller placed it.
    void FuehrungBestimmen();
    void UeberFuehrungPlatzieren();
    tFensterzustand fensterzustand_ = tFensterzustand::wsNormal;
    tMenuepunkt* menue_ = nullptr;
    tRahmenstil rahmenstil_ = tRahmenstil::bsSizeable;
    bool obenBleiben_ = false;
    tPunkt mindestgroesse_{};
    tHandle fuehrung_ = 0;
    bool gezeigt_ = false;
    // The last move onto the screen: the bounds before and after it.
    bool aufDenSchirmGelegt_ = false;
    tRechteck lageVorher_{}, lageNachher_{};
};

// The window whose control last took the focus; null when none did or it is gone.
tFormular* ZuletztAktivesFenster();
// Every form that exists, in the order they were made (the window list shows them).
std::vector<tFormular*> Bildschirmformulare();

// Holds a form's close lock for one scope; a null form is no lock.
class tSchliessensperre {
  public:
    explicit tSchliessensperre(tFormular* formular) : formular_(formular) {
        if (formular_) formular_->SchliessenSperren();
    }
    ~tSchliessensperre() {
        if (formular_) formular_->SchliessenEntsperren();
    }
    tSchliessensperre(const tSchliessensperre&) = delete;
    tSchliessensperre& operator=(const tSchliessensperre&) = delete;

  private:
    tFormular* formular_;
};

// The application: its main form and the screen.
struct tAnwendung {
    tFormular* Hauptformular = nullptr;
    // The program's switch for hints: off, no control shows its hint.
    bool HinweiseAn = true;
};
inline tAnwendung Anwendung;

// The host window of one editor: sized and placed by the screen, forwards messages
// 1024 to 1033, dropped files, the close query and its show to the editor.
class tEditorForm : public tFormular {
  public:
    explicit tEditorForm(tKomponente* besitzer);

    tEditorControl* Editor = nullptr;

    void ErzeugenBehandeln() override;
    void ZeigenBehandeln() override;
    bool SchliessenErlaubt() override;
    void BeiDateienFallengelassen(const std::vector<std::string>& namen) override;
    void BeiNachricht(tNachricht& nachricht) override;
};

// Size and place of a new editor window on a screen of the given size.
tRechteck EditorfensterPlatz(std::int32_t bildschirmBreite, std::int32_t bildschirmHoehe);

// Base of the program's own dialog windows.
class tVuvurForm : public tFormular {
  public:
    explicit tVuvurForm(tKomponente* besitzer);

    tUmschaltzustand Umschalttasten = 0;
    bool SetupShowErledigt = false;
    bool ImSetup = true;

    virtual void SetupShow() { ImSetup = false; }
    virtual void SetupComponent() { ImSetup = true; }
    virtual void Neuzeichnen(const tRechteck&) {}
    virtual void ZeichenEingabe(char& zeichen, std::int32_t wiederholung);
    virtual void TasteGedrueckt(tTastencode& code, std::int32_t wiederholung);
    bool HatFokus() const;

    void ErzeugenBehandeln() override;
    void ZeigenBehandeln() override;
    void BeiTasteNieder(std::uint16_t taste, tUmschaltzustand umschalt) override;
    void BeiUtf8Zeichen(std::string_view utf8) override;
    void BeiZeichnen(const tRechteck& bereich) override;
};

class tVuvurScrollForm : public tVuvurForm {
  public:
    explicit tVuvurScrollForm(tKomponente* besitzer);

    tScrollBar* BottomScrollbar = nullptr;
    tScrollBar* RightScrollbar = nullptr;
    std::int32_t Scrollbars = 0;

    virtual void ScrollbarBewegt(tScrollBar& sender, std::int32_t code, std::int32_t& position);
    void ScrollbarsSetzen(std::int32_t n);
    std::int32_t ScrollbarBreiteLesen() const;
    void ScrollbarBereichSetzen(tScrollBar& bar, std::int32_t minimum, std::int32_t maximum, std::int32_t seite);

    void SetupComponent() override;
};

// ---------------------------------------------------------------------------
// Menus. A form's menu is a root item whose children are the menu bar's entries.

class tMenuepunkt : public tKomponente {
  public:
    explicit tMenuepunkt(tKomponente* besitzer);
    ~tMenuepunkt() override;

    std::string Beschriftung;  // UTF-8, '&' marks the accelerator
    bool Markiert = false;
    bool Aktiviert = true;
    bool Sichtbar = true;
    std::function<void(tMenuepunkt&)> OnClick;

    tMenuepunkt* Oberpunkt() const { return ober_; }
    const std::vector<tMenuepunkt*>& Unterpunkte() const { return unter_; }
    void Hinzufuegen(tMenuepunkt* punkt);
    // Tells the window showing this menu to follow its changes.
    void Geaendert();
    // The item was chosen.
    void Klick();

  private:
    tMenuepunkt* ober_ = nullptr;
    std::vector<tMenuepunkt*> unter_;
};

// Makes a menu item owned by and added to the parent item, caption converted to
// UTF-8, its click routed to the editor's MenueBefehl.
void MenuepunktErzeugen(tEditorControl& editor, tMenuepunkt& oberpunkt, tMenuepunkt*& punkt,
                        std::string_view beschriftung);

// ---------------------------------------------------------------------------
// Stock controls (made by the factories of control_helpers.h).

// Scroll codes of a bar's scroll event.
inline constexpr std::int32_t scLineUp = 0;
inline constexpr std::int32_t scLineDown = 1;
inline constexpr std::int32_t scPageUp = 2;
inline constexpr std::int32_t scPageDown = 3;
inline constexpr std::int32_t scPosition = 4;
inline constexpr std::int32_t scTrack = 5;
inline constexpr std::int32_t scTop = 6;
inline constexpr std::int32_t scBottom = 7;
inline constexpr std::int32_t scEndScroll = 8;

enum class tScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };

class tScrollBar : public tSteuerelement {
  public:
    explicit tScrollBar(tKomponente* besitzer);

    tScrollBarKind Kind() const { return kind_; }
    void KindSetzen(tScrollBarKind k);
    // Position runs from Min to Max - PageSize + 1.
    std::int32_t Min() const { return min_; }
    std::int32_t Max() const { return max_; }
    std::int32_t PageSize() const { return page_; }
    std::int32_t Position() const { return position_; }
    void BereichSetzen(std::int32_t minimum, std::int32_t maximum, std::int32_t seite);
    void PositionSetzen(std::int32_t p);
    std::int32_t SmallChange = 1;
    std::int32_t LargeChange = 1;
    std::function<void(tScrollBar&, std::int32_t code, std::int32_t& position)> OnScroll;

    // A scroll action of the user: raises OnScroll with the code and the proposed
    // position, then takes the (possibly changed) position.
    void BeiScroll(std::int32_t code, std::int32_t position);
    // The highest position the bar can take.
    std::int32_t HoechstePosition() const;

  private:
    tScrollBarKind kind_ = tScrollBarKind::sbHorizontal;
    std::int32_t min_ = 0, max_ = 100, page_ = 1, position_ = 0;
};

class tLabel : public tSteuerelement {
  public:
    explicit tLabel(tKomponente* besitzer) : tSteuerelement(besitzer, tElementart::Label) {}
    bool AutoSize = true;
    bool WordWrap = false;
    bool ShowAccelChar = true;  // '&' marks an accelerator
    bool Rechtsbuendig = false;  // the text ends at the right edge (amounts)
    // Instead of a text, the desktop's symbol of a message kind (tMeldungsart: 0
    // warning, 1 error, 2 information, 3 question); -1 for none. The hint names it.
    std::int8_t Meldungssymbol = -1;
};

// Button kinds (glyph and modal result).
enum class tKnopfart : std::uint8_t {
    bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll, bkNoToAll, bkYesToAll
};
std::int32_t ModalResultZuKnopfart(tKnopfart art);

class tButton : public tSteuerelement {
  public:
    explicit tButton(tKomponente* besitzer, tElementart art = tElementart::Button) : tSteuerelement(besitzer, art) {
        TabStop = true;
    }
    // Clicking closes a modal form with this result when not mrNone.
    std::int32_t ModalResultWert = mrNone;
    // The form's default button: Return on the form clicks it unless another button has
    // the focus (tFormular::DialogtasteAuswerten).
    bool Standard() const { return standard_; }
    void StandardSetzen(bool standard);
    // The form's cancel button: Escape on the form clicks it.
    bool Abbrechen() const { return abbrechen_; }
    void AbbrechenSetzen(bool abbrechen) { abbrechen_ = abbrechen; }
    void BeiKlick() override;

  private:
    bool standard_ = false;
    bool abbrechen_ = false;
};

class tBitBtn : public tButton {
  public:
    explicit tBitBtn(tKomponente* besitzer) : tButton(besitzer, tElementart::BitBtn) {}
    tKnopfart Knopfart() const { return knopfart_; }
    // Sets the glyph kind, its modal result and the kind's own caption; OK and Yes make
    // the button the default, Cancel and No the cancel button, other kinds neither.
    void KnopfartSetzen(tKnopfart art);

  private:
    tKnopfart knopfart_ = tKnopfart::bkCustom;
};

class tEdit : public tSteuerelement {
  public:
    explicit tEdit(tKomponente* besitzer) : tSteuerelement(besitzer, tElementart::Edit) {}
    bool AutoSize = false;
    bool Rechtsbuendig = false;  // the text ends at the right edge (amounts)
    // The user changed the text (the native side has set Beschriftung already).
    std::function<void(tEdit&)> OnChange;
    void TextVomBenutzer(std::string_view utf8);
};

class tMemo : public tSteuerelement {
  public:
    explicit tMemo(tKomponente* besitzer) : tSteuerelement(besitzer, tElementart::Memo) {}
    std::vector<std::string> Zeilen;  // UTF-8
    void Geaendert() { Melden(tAenderung::Inhalt); }
    // The user typed: the native side hands its whole text over (lines split at line
    // feeds into Zeilen), then OnChange runs. A click raises OnClick.
    std::function<void(tMemo&)> OnChange;
    std::function<void(tMemo&)> OnDblClick;
    void TextVomBenutzer(std::string_view utf8);
    void BeiDoppelklick() override;
};

class tListenelement : public tSteuerelement {
  public:
    using tSteuerelement::tSteuerelement;
    std::vector<std::string> Eintraege;  // UTF-8
    std::int32_t ItemIndex = -1;
    std::function<void(tListenelement&)> OnChange;
    // The user double-clicked an item (list boxes).
    std::function<void(tListenelement&)> OnDblClick;
    void Geaendert() { Melden(tAenderung::Inhalt); }
    void AuswahlVomBenutzer(std::int32_t index);
    void BeiDoppelklick() override;
};

class tListBox : public tListenelement {
  public:
    explicit tListBox(tKomponente* besitzer) : tListenelement(besitzer, tElementart::ListBox) {}
    // Typed characters go on to the window around the list (its keys, such as the
    // main window's digits) instead of searching the list's entries.
    bool ZeichenAnsFenster = false;
};

enum class tComboBoxStil : std::uint8_t { csDropDown, csSimple, csDropDownList };

class tComboBox : public tListenelement {
  public:
    explicit tComboBox(tKomponente* besitzer) : tListenelement(besitzer, tElementart::ComboBox) {}
    tComboBoxStil Stil = tComboBoxStil::csDropDown;
    // The user typed into the box's edit field (the caption holds the text already).
    std::function<void(tComboBox&)> OnTextChange;
    // What the user typed: the caption becomes the field's text, then OnTextChange runs.
    void TextVomBenutzer(std::string_view utf8);
    // The user opens the list, before it is shown.
    std::function<void(tComboBox&)> OnDropDown;
    void AufklappenVomBenutzer() {
        if (OnDropDown) OnDropDown(*this);
    }
};

class tRadioGroup : public tListenelement {
  public:
    explicit tRadioGroup(tKomponente* besitzer) : tListenelement(besitzer, tElementart::RadioGroup) {}
    // The items fill 1 to 9 columns from top to bottom (set before Geaendert).
    std::int32_t Spalten = 1;
};

class tCheckBox : public tSteuerelement {
  public:
    explicit tCheckBox(tKomponente* besitzer, tElementart art = tElementart::CheckBox)
        : tSteuerelement(besitzer, art) {
        TabStop = true;
    }
    bool Markiert() const { return markiert_; }
    void MarkiertSetzen(bool m);
    void BeiKlick() override;

  private:
    bool markiert_ = false;
};

class tRadioButton : public tCheckBox {
  public:
    explicit tRadioButton(tKomponente* besitzer) : tCheckBox(besitzer, tElementart::RadioButton) {}
};

class tGroupBox : public tSteuerelement {
  public:
    explicit tGroupBox(tKomponente* besitzer) : tSteuerelement(besitzer, tElementart::GroupBox) {}
};

// A plain filled shape (the status lamp).
class tShape : public tSteuerelement {
  public:
    explicit tShape(tKomponente* besitzer) : tSteuerelement(besitzer, tElementart::Shape) {}
    tFarbe Pinselfarbe() const { return pinsel_; }
    void PinselfarbeSetzen(tFarbe f);

  private:
    tFarbe pinsel_ = clWhite;
};

// A picture from a file (PNG or BMP, UTF-8 name) stretched over the control; the
// caption describes it for a screen reader. A file that cannot be read shows nothing.
class tImage : public tSteuerelement {
  public:
    explicit tImage(tKomponente* besitzer) : tSteuerelement(besitzer, tElementart::Image) {}
    const std::string& Datei() const { return datei_; }
    void DateiSetzen(std::string_view utf8);

  private:
    std::string datei_;
};

}  // namespace km
