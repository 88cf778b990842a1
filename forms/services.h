// Small services of the window layer: timers, the software caret, the notifying list,
// the status lamp, and the clipboard service that moves blocks of internal text and of
// registered formats.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/controls.h"

namespace km {

class tZeitgeberNativ;

// Timer owned by a component: Zeitschritt runs on every tick while it is enabled.
class tVuvurTimer : public tKomponente {
  public:
    explicit tVuvurTimer(tKomponente* besitzer);
    ~tVuvurTimer() override;

    bool Aktiv() const { return aktiv_; }
    void AktivSetzen(bool aktiv);
    std::int32_t Intervall() const { return intervall_; }
    void IntervallSetzen(std::int32_t ms);
    std::function<void(tVuvurTimer&)> OnTimer;

    // Tick hook; the base raises OnTimer.
    virtual void Zeitschritt();
    // Called by the backend on every tick.
    void BeiZeitgeber();

  private:
    void Einstellen();
    bool aktiv_ = true;
    std::int32_t intervall_ = 1000;
    std::unique_ptr<tZeitgeberNativ> nativ_;
};

void TimerEinschalten(tVuvurTimer& t);
void TimerAusschalten(tVuvurTimer& t);

// Software caret without drawing of its own: it blinks by calling its two events, the
// owner draws (usually by inverting a frame).
class TCaret {
  public:
    explicit TCaret(tSteuerelement* fenster);
    ~TCaret();
    TCaret(const TCaret&) = delete;
    TCaret& operator=(const TCaret&) = delete;

    std::int32_t X = 0, Y = 0;
    std::int32_t Breite = 0, Hoehe = 0;
    bool HatForm = false;
    std::int32_t Blinkzeit = 600;
    tSteuerelement* Fenster = nullptr;
    tVuvurTimer* Zeitgeber = nullptr;  // owned by the caret
    bool Phase = false;
    std::function<void(TCaret&)> BeimZeigen;
    std::function<void(TCaret&)> BeimVerbergen;

    void PositionSetzen(std::int32_t x, std::int32_t y);
    void GroesseSetzen(std::int32_t breite, std::int32_t hoehe);
    void Zeigen();
    void Verbergen();
    void Entfernen();
    void BlinkzeitSetzen(std::int32_t ms);
    // Timer handler: flips the phase and shows or hides while the caret has a shape.
    void Blinken();

  private:
    std::unique_ptr<tVuvurTimer> eigenerZeitgeber_;
};

// A pointer list whose owner hears of every item removed from it.
class tVuvurList {
  public:
    std::vector<void*> Elemente;
    std::function<void(tVuvurList&, void*)> Aenderungsereignis;

    virtual ~tVuvurList() = default;
    virtual void Geaendert(void* element) {
        if (Aenderungsereignis) Aenderungsereignis(*this, element);
    }
    std::size_t Anzahl() const { return Elemente.size(); }
    void Hinzufuegen(void* e) { Elemente.push_back(e); }
    // Removes the item at the index and reports it; false for an index outside.
    bool Entfernen(std::size_t index);
    // Removes every item, reporting each.
    void Leeren();
};

// Status lamp drawn on a shape: full colour when on, half brightness when off.
class tUniLED {
  public:
    explicit tUniLED(tShape* form);
    tFarbe Farbe = clWhite;
    bool An = false;
    tShape* Form = nullptr;
    void Schalten(bool an);
    void FarbeSetzen(tFarbe farbe);
};

void LampeAbdunkeln(tShape& form, tFarbe& farbe);
void LampeRot(tShape& form);
void LampeHalbhell(tShape& form, tFarbe farbe);

// Clipboard formats: numbers handed out per MIME name.
using tZwischenablageformat = std::uint32_t;

struct tZwischenablage {
    // The transfer stream of one open ... close bracket; null outside it.
    std::unique_ptr<std::string> Strom;
    std::map<tZwischenablageformat, std::string> Formate;  // number -> MIME name
    tZwischenablageformat NaechstesFormat = 0xC000;
};
inline tZwischenablage Zwischenablage;

bool ZwischenablageOeffnen();
void ZwischenablageSchliessen();
tZwischenablageformat ZwischenablageFormatRegistrieren(const std::string& name);
tZwischenablageformat RichtextFormatRegistrieren();
tZwischenablageformat ZwischenablageTextformat();
bool ZwischenablageFormatVorhanden(tZwischenablageformat format);
// The data with one zero byte appended, in the transfer stream; null when the format
// cannot be read. Text is UTF-8: convert it with TextpufferAusUtf8.
const char* ZwischenablageTextLesen(tZwischenablageformat format);
// The data without zero byte; the length in laenge. Null when absent.
const char* ZwischenablageDatenLesen(tZwischenablageformat format, std::size_t& laenge);
// Converts the internal text block to UTF-8 (the caller's block becomes the UTF-8 one)
// and puts it on the clipboard as text.
void ZwischenablageTextSetzen(std::string& block);
void ZwischenablageDatenSetzen(tZwischenablageformat format, const std::string& daten);
void ZwischenablageLeeren();

void DiensteInitialisieren();

}  // namespace km
