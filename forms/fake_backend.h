// A recording backend for tests without a display. It gives every control a native
// side that records what the layer asks of it (paint calls, repaint requests, focus),
// answers message boxes, file and font dialogs and modal forms from scripted answers,
// keeps the clipboard in memory, runs timers when the test lets time pass and
// delivers posted window messages when the test says so.
//
// Text metrics are fixed: every character is 8 pixels wide and 16 high, times the
// scale a test sets (Skalierung 2 stands for a toolkit that draws its fonts in device
// pixels on a screen of twice the density). The active window is the form of the
// control with the focus, unless the test names one.
//
//   tFensterschichtAttrappe attrappe;   // installs itself as Fensterschicht
//   attrappe.Meldungsantworten.push_back(mrYes);
//   ...
//   attrappe.ZeitVergehen(600);          // fires due timers
//   attrappe.NachrichtenVerarbeiten();   // delivers posted messages
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/beep.h"
#include "forms/backend.h"
#include "forms/printer.h"
#include "forms/services.h"

namespace km {

inline constexpr std::int32_t AttrappeZeichenbreite = 8;
inline constexpr std::int32_t AttrappeZeichenhoehe = 16;

// Number of UTF-8 characters in the text.
std::int32_t Utf8Zeichenzahl(std::string_view utf8);

// One text output with the colours it was drawn in.
struct tTextlauf {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::string Text;  // UTF-8
    tFarbe Schriftfarbe = clDefault;
    tFarbe Pinselfarbe = clDefault;  // clNone when the brush was empty
};

// Canvas that records every call as one line, e.g. "RechteckFuellen 0 0 10 10 $0000FF",
// and every text output with its colours.
class tAufzeichnungsCanvas : public tCanvas {
  public:
    std::vector<std::string> Aufrufe;
    std::vector<tTextlauf> Textlaeufe;
    tRechteck Clip{0, 0, 0, 0};

    void RechteckFuellen(const tRechteck& r) override;
    void Rechteck(const tRechteck& r) override;
    void LinieZu(std::int32_t x, std::int32_t y) override;
    void TextAusgeben(std::int32_t x, std::int32_t y, std::string_view utf8) override;
    void RechteckInvertieren(const tRechteck& r) override;
    std::int32_t TextBreite(std::string_view utf8) override;
    std::int32_t TextHoehe(std::string_view utf8) override;
    tRechteck ClipRechteck() override { return Clip; }
    void BildZeichnen(const tRechteck& ziel, std::string_view utf8Datei) override;
};

class tFensterschichtAttrappe;

class tNativAttrappe : public tNativ {
  public:
    tNativAttrappe(tFensterschichtAttrappe& schicht, tSteuerelement& element);
    ~tNativAttrappe() override;

    tFensterschichtAttrappe& Schicht;
    tSteuerelement& Element;
    tAufzeichnungsCanvas Leinwand;
    std::vector<tAenderung> Aenderungen;
    std::vector<tRechteck> Ungueltige;

    void Aktualisieren(tAenderung aenderung) override;
    tCanvas* Canvas() override { return &Leinwand; }
    void Ungueltig(const tRechteck& r) override { Ungueltige.push_back(r); }
    void FokusSetzen() override;
    bool HatFokus() const override;
    void NachVorne() override { ++NachVorneZahl; }
    void NachHinten() override {}
    void Anheben() override { ++AnhebenZahl; }
    void ModalAusfuehren() override;
    void ModalBeenden() override { ModalBeendet = true; }
    void PopupZeigen(tMenuepunkt& menue, tPunkt position) override {
        Popup = &menue;
        Popupposition = position;
    }

    std::int32_t NachVorneZahl = 0;
    // The last popup shown and where.
    tMenuepunkt* Popup = nullptr;
    tPunkt Popupposition{0, 0};
    std::int32_t AnhebenZahl = 0;
    bool ModalBeendet = false;
};

class tZeitgeberAttrappe : public tZeitgeberNativ {
  public:
    tZeitgeberAttrappe(tFensterschichtAttrappe& schicht, tVuvurTimer& zeitgeber);
    ~tZeitgeberAttrappe() override;
    void Einstellen(bool aktiv, std::int32_t intervallMs) override;

    tFensterschichtAttrappe& Schicht;
    tVuvurTimer& Zeitgeber;
    bool Aktiv = false;
    std::int32_t Intervall = 0;
    std::int64_t Faellig = 0;  // time of the next tick
};

class tFensterschichtAttrappe : public tFensterschicht, public tPiepser {
  public:
    // Installs itself as Fensterschicht and as the beeper; the destructor uninstalls.
    tFensterschichtAttrappe();
    ~tFensterschichtAttrappe() override;

    // Screen and mouse.
    tPunkt Bildschirm{1024, 768};
    tRechteck Rahmen{};  // the frame a window manager would draw around each window
    std::int32_t Dpi = 96;
    tPunkt Maus{0, 0};
    tUmschaltzustand Tastatur = 0;  // modifier keys held
    std::vector<std::pair<std::int32_t, std::int32_t>> Pieptoene;
    std::int32_t Skalierung = 1;  // factor on the text metrics
    tFormular* AktivesFensterVorgabe = nullptr;

    // Scripted answers. An empty queue answers a message box with mrCancel (closed),
    // a file or font dialog with "cancelled" and a modal form with mrCancel.
    std::deque<std::int32_t> Meldungsantworten;
    std::vector<tMeldung> Meldungen;
    std::deque<std::optional<std::string>> Dateidialogantworten;
    std::vector<tDateidialogAuftrag> Dateidialoge;
    std::deque<std::optional<tSchrift>> Schriftdialogantworten;
    // Colour dialogs: the answers in turn (none: cancelled), and the captions and presets asked.
    std::deque<std::optional<tFarbe>> Farbdialogantworten;
    std::vector<std::pair<std::string, tFarbe>> Farbdialoge;
    // Runs while a form is shown modally; it should set the form's modal result.
    std::deque<std::function<void(tFormular&)>> Modalskripte;

    // Runs each time an operation lets pending input through (AusstehendesVerarbeiten),
    // before the posted messages are delivered; the number of such calls.
    std::function<void()> BeiAusstehendem;
    std::int32_t AusstehendesAufrufe = 0;

    // Clipboard.
    std::map<std::string, std::string> Zwischenablage;

    // The control with the focus.
    tSteuerelement* Fokus = nullptr;
    std::vector<tNativAttrappe*> Nativen;
    std::vector<tZeitgeberAttrappe*> Zeitgeber;
    std::int64_t Jetzt = 0;  // ms

    // The recording side of a control; null when it has none.
    tNativAttrappe* NativVon(const tSteuerelement& element);
    // Lets time pass, firing every due timer tick in order of time.
    void ZeitVergehen(std::int32_t ms);
    // Delivers the posted messages, also those posted meanwhile, until none waits (at
    // most `hoechstens`); the number delivered to live windows. A thread that posts
    // and waits for each answer keeps one call busy as long as it posts; a test that
    // must act between two of its messages delivers them one at a time.
    std::int32_t NachrichtenVerarbeiten(std::size_t hoechstens = SIZE_MAX);
    std::size_t WartendeNachrichten();

    std::unique_ptr<tNativ> NativErzeugen(tSteuerelement& element) override;
    std::unique_ptr<tZeitgeberNativ> ZeitgeberErzeugen(tVuvurTimer& zeitgeber) override;
    tPunkt Bildschirmgroesse() override { return Bildschirm; }
    tRechteck Rahmenbreiten(const tFormular&) override { return Rahmen; }
    std::int32_t BildschirmDpi() override { return Dpi; }
    tPunkt Mausposition() override { return Maus; }
    tUmschaltzustand Umschalttasten() override { return Tastatur; }
    void Piepton(std::int32_t frequenz, std::int32_t dauer) override;
    std::int32_t TextBreite(const tSchrift& schrift, std::string_view utf8) override;
    std::int32_t TextHoehe(const tSchrift& schrift, std::string_view utf8) override;
    tFormular* AktivesFenster() override;
    std::int32_t MeldungZeigen(const tMeldung& meldung) override;
    bool DateidialogAusfuehren(tDateidialogAuftrag& auftrag) override;
    bool SchriftdialogAusfuehren(tSchrift& schrift, bool nurFesteBreite) override;
    bool FarbdialogAusfuehren(tFarbe& farbe, const std::string& titel) override;
    // The installed fonts the fake reports.
    std::vector<std::string> Schriften;
    std::vector<std::string> Schriftfamilien() override { return Schriften; }
    // The fonts of the list whose characters differ in width; the system's fixed-pitch one.
    std::vector<std::string> Proportionalschriften;
    std::string Systemfestschrift;
    bool SchriftHatFesteBreite(const std::string& familie) override {
        return std::find(Proportionalschriften.begin(), Proportionalschriften.end(), familie) ==
               Proportionalschriften.end();
    }
    std::string FesteSystemschrift() override { return Systemfestschrift; }
    // The help window: off unless a test turns it on; the pages shown ("page#anchor").
    bool Hilfefenster = false;
    std::vector<std::string> Hilfeseiten;
    bool HilfefensterZeigen(const std::string& seite, const std::string& anker, const std::string&) override {
        if (!Hilfefenster) return false;
        Hilfeseiten.push_back(anker.empty() ? seite : seite + "#" + anker);
        return true;
    }
    bool NachrichtEinreihen(tHandle fenster, const tNachricht& nachricht) override;
    void AusstehendesVerarbeiten() override;
    void ZwischenablageLeeren() override { Zwischenablage.clear(); }
    bool ZwischenablageHat(const std::string& mime) override { return Zwischenablage.count(mime) != 0; }
    std::optional<std::string> ZwischenablageLesen(const std::string& mime) override;
    void ZwischenablageSetzen(const std::string& mime, const std::string& daten) override {
        Zwischenablage[mime] = daten;
    }

  private:
    std::mutex sperre_;
    std::deque<std::pair<tHandle, tNachricht>> nachrichten_;
    tFensterschicht* vorherige_ = nullptr;
    tPiepser* vorherigerPiepser_ = nullptr;
};

// A recording printer. Installs itself as the print backend; each job's sheets keep
// what was drawn on them. Text metrics follow the font size: a character is 0.6 of the
// size wide and the size high, at the page's resolution (10 points at 600 dpi: 50 x 83).
class tDruckschichtAttrappe : public tDruckschicht {
  public:
    tDruckschichtAttrappe();
    ~tDruckschichtAttrappe() override;

    struct tBlatt {
        std::vector<std::string> Aufrufe;
        std::vector<tTextlauf> Textlaeufe;
    };
    std::vector<std::string> Namen{"Attrappe"};
    // Letter size at 600 dpi.
    tDruckerseite Seitenmasse{5100, 6600, 600.0, 600.0};
    // Scripted failures: the start, or the new sheet that would be sheet n (0: never).
    bool BeginnenScheitert = false;
    // The printer set-up dialog: how often it was shown, and the printer it chooses
    // (empty: the user cancels).
    std::int32_t Einrichtungen = 0;
    std::string EinrichtungWaehlt;
    // Or the output file it chooses, as the platform's "print to PDF file" does.
    std::string EinrichtungWaehltDatei;
    std::int32_t ScheitertVorBlatt = 0;

    // The sheets of the last job, its title and output file; counts of every call.
    std::vector<tBlatt> Blaetter;
    std::string Titel;
    std::string Ausgabedatei;
    std::int32_t Begonnen = 0;
    std::int32_t Beendet = 0;
    std::int32_t Abgebrochen = 0;
    std::int32_t Messungen = 0;
    bool Laeuft = false;

    std::vector<std::string> DruckerListe() override { return Namen; }
    tDruckerseite Seite(const std::string& drucker, const std::string& ausgabedatei) override;
    std::int32_t TextBreite(const std::string& drucker, const std::string& ausgabedatei, const tSchrift& schrift,
                            std::string_view utf8) override;
    tCanvas* Beginnen(const std::string& drucker, const std::string& ausgabedatei, const std::string& titel) override;
    bool NeueSeite() override;
    bool Beenden() override;
    void Abbrechen() override;
    bool EinrichtungZeigen(std::string& drucker, std::string& ausgabedatei) override;

    std::int32_t Zeichenbreite(const tSchrift& schrift) const;
    std::int32_t Zeichenhoehe(const tSchrift& schrift) const;

  private:
    class tBlattCanvas : public tAufzeichnungsCanvas {
      public:
        explicit tBlattCanvas(tDruckschichtAttrappe& schicht) : schicht_(schicht) {}
        std::int32_t TextBreite(std::string_view utf8) override {
            return Utf8Zeichenzahl(utf8) * schicht_.Zeichenbreite(Schrift);
        }
        std::int32_t TextHoehe(std::string_view) override { return schicht_.Zeichenhoehe(Schrift); }

      private:
        tDruckschichtAttrappe& schicht_;
    };
    void BlattAbschliessen();
    tBlattCanvas leinwand_{*this};
    tDruckschicht* vorherige_ = nullptr;
};

}  // namespace km
