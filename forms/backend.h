// The interface a display backend implements. The layer (controls.h and the services)
// keeps all state; a backend gives each control a native side (`tNativ`) that follows
// the control's changes and reports the user's input through the control's `Bei...`
// operations, and it offers the desktop services: screen, message dialogs, file
// dialogs, timers, the clipboard and posting window messages to the GUI thread.
// forms/qt/ holds the one real backend; fake_backend.h a recording one for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/canvas.h"
#include "forms/controls.h"
#include "base/text/language.h"
#include "forms/messages.h"
#include "forms/threads.h"

namespace km {

class tVuvurTimer;

class tNativ {
  public:
    virtual ~tNativ() = default;
    // The control changed; the native side reads the new values from it.
    virtual void Aktualisieren(tAenderung aenderung) = 0;
    // Drawing surface of custom-drawn controls and forms; null for stock controls.
    virtual tCanvas* Canvas() = 0;
    // Schedules the rectangle (client pixels) for repainting.
    virtual void Ungueltig(const tRechteck& r) = 0;
    virtual void FokusSetzen() = 0;
    virtual bool HatFokus() const = 0;
    virtual void NachVorne() = 0;
    virtual void NachHinten() = 0;
    // Windows: above the others without taking the focus from the window that has it.
    virtual void Anheben() {}
    // Forms: runs a modal loop until the form's modal result is set or it is closed.
    virtual void ModalAusfuehren() = 0;
    // Forms: ends a running modal loop.
    virtual void ModalBeenden() = 0;
    // Shows the menu's items as a popup at the position (client pixels) and returns
    // once it is closed; a chosen item has been clicked by then.
    virtual void PopupZeigen(tMenuepunkt& /*menue*/, tPunkt /*position*/) {}
};

class tZeitgeberNativ {
  public:
    virtual ~tZeitgeberNativ() = default;
    // Follows the timer's enabled state and interval.
    virtual void Einstellen(bool aktiv, std::int32_t intervallMs) = 0;
};

// Message dialog request: title (empty: the kind's standard title), kind and buttons.
enum class tMeldungsart : std::int32_t { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

struct tMeldungsknopf {
    std::string Beschriftung;  // UTF-8
    std::int32_t Ergebnis = 0;
};

struct tMeldung {
    std::string Titel;  // UTF-8
    std::string Text;   // UTF-8
    tMeldungsart Art = tMeldungsart::mtInformation;
    std::vector<tMeldungsknopf> Knoepfe;
    std::int32_t Standardknopf = 0;  // index of the button with the focus
};

// File dialog request; names and filter are UTF-8 as the desktop gives them.
struct tDateidialogAuftrag {
    bool Speichern = false;
    std::string Titel;
    std::string Dateiname;
    std::string Filter;  // "Name|mask;mask|Name|mask"
    std::int32_t FilterIndex = 1;
    std::string Standardendung;
    std::string Startverzeichnis;
    // Choose a directory instead of a file (its name comes back in Dateiname); one typed
    // by name that does not exist yet is made after asking.
    bool Verzeichnis = false;
};

class tFensterschicht {
  public:
    // The thread that makes the backend is the GUI thread (threads.h).
    tFensterschicht() { GuiThreadFestlegen(); }
    virtual ~tFensterschicht() = default;

    virtual std::unique_ptr<tNativ> NativErzeugen(tSteuerelement& element) = 0;
    virtual std::unique_ptr<tZeitgeberNativ> ZeitgeberErzeugen(tVuvurTimer& zeitgeber) = 0;

    virtual tPunkt Bildschirmgroesse() = 0;
    // The part of the screen windows may cover (panels and docks left out), in the same
    // pixels as Bildschirmgroesse; the whole screen for a backend that knows no panels.
    virtual tRechteck Arbeitsbereich() {
        const tPunkt s = Bildschirmgroesse();
        return RechteckAus(0, 0, s.X, s.Y);
    }
    // How far the window `fenster` reaches beyond its client area on each side (Left,
    // Top, Right, Bottom as widths): the window system's frame, and what the backend
    // draws outside the client area itself (a menu bar); none where there is nothing.
    virtual tRechteck Rahmenbreiten(const tFormular& /*fenster*/) { return {}; }
    virtual std::int32_t BildschirmDpi() = 0;
    virtual tPunkt Mausposition() = 0;
    // The modifier keys held now (ssShift, ssCtrl, ssAlt).
    virtual tUmschaltzustand Umschalttasten() { return 0; }
    virtual void Piepton(std::int32_t frequenz, std::int32_t dauer) = 0;
    // Text metrics of a font without a control at hand.
    virtual std::int32_t TextBreite(const tSchrift& schrift, std::string_view utf8) = 0;
    virtual std::int32_t TextHoehe(const tSchrift& schrift, std::string_view utf8) = 0;
    // What a control needs to show its caption or items whole, 0 for a side without
    // such a need, and the part of a container's client area its children may cover
    // (a group box's frame and title left out). The base answers from the text
    // metrics (layout_fit.h); a backend with a style of its own measures with it.
    virtual tPunkt Wunschgroesse(const tSteuerelement& element);
    virtual tRechteck Innenbereich(const tSteuerelement& element);
    // What a list box needs to show every item whole without scroll bars: its widest
    // item and all its rows, with the frame and the item margins the backend draws.
    // The base answers from the text metrics alone.
    virtual tPunkt Listengroesse(const tListenelement& liste);
    // The window of ours the user works in now; null when none is.
    virtual tFormular* AktivesFenster() { return nullptr; }

    // Modal message dialog; the chosen button's result, mrCancel when the dialog is
    // closed without a button.
    virtual std::int32_t MeldungZeigen(const tMeldung& meldung) = 0;
    // Modal file dialog; on confirmation true with the chosen name (UTF-8) in the
    // request's Dateiname and the chosen filter in FilterIndex.
    virtual bool DateidialogAusfuehren(tDateidialogAuftrag& auftrag) = 0;
    // Modal font dialog; true with the chosen font.
    virtual bool SchriftdialogAusfuehren(tSchrift& schrift, bool nurFesteBreite) = 0;
    // Modal colour dialog captioned `titel` (UTF-8), preset with the colour; true with
    // the chosen one. A backend without one changes nothing.
    virtual bool FarbdialogAusfuehren(tFarbe& /*farbe*/, const std::string& /*titel*/) { return false; }
    // The font families installed (UTF-8), in the desktop's order; none when the
    // backend cannot list them.
    virtual std::vector<std::string> Schriftfamilien() { return {}; }
    // Whether all characters of the family have one width (columns line up); a backend
    // that cannot tell says yes.
    virtual bool SchriftHatFesteBreite(const std::string& /*familie*/) { return true; }
    // The system's fixed-pitch font family (UTF-8), or a fixed-pitch font installed with
    // the program where the system names none; empty when there is neither.
    virtual std::string FesteSystemschrift() { return {}; }
    // The program's own help window: shows the HTML page (UTF-8 file name) at the
    // anchor (none when empty), with links, back and forward and a button to the
    // contents page; the window is made once and brought to the front. False when the
    // backend has no such window (the caller then tries the desktop's opener).
    virtual bool HilfefensterZeigen(const std::string& /*seite*/, const std::string& /*anker*/,
                                    const std::string& /*inhalt*/) {
        return false;
    }
    // The layer's language changed (SpracheSetzen): a backend with texts of its own
    // (its standard dialogs and context menus) switches them too.
    virtual void SpracheAnwenden(tLanguage /*sprache*/) {}

    // Lets the GUI thread handle what is pending once and returns: repaints, timers,
    // window-system requests and posted messages, but not keyboard and mouse input,
    // which waits until the caller is done, so nothing the user types can change the
    // text under a long operation that keeps the display alive. GUI thread only.
    virtual void AusstehendesVerarbeiten() {}

    // Hands the message to the GUI thread, which delivers it with NachrichtZustellen.
    // Any thread. False when it could not be queued.
    virtual bool NachrichtEinreihen(tHandle fenster, const tNachricht& nachricht) = 0;

    // Clipboard by MIME type ("text/plain" is UTF-8 text).
    virtual void ZwischenablageLeeren() = 0;
    virtual bool ZwischenablageHat(const std::string& mime) = 0;
    virtual std::optional<std::string> ZwischenablageLesen(const std::string& mime) = 0;
    // Adds the data to what the clipboard offers.
    virtual void ZwischenablageSetzen(const std::string& mime, const std::string& daten) = 0;
};

// The installed backend; without one, controls have no native side and the services
// give neutral answers.
inline tFensterschicht* Fensterschicht = nullptr;

}  // namespace km
