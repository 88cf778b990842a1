/*
 * Stands in for the desktop and the printer in tests: it records what the controls ask for and
 * answers from queues the test fills beforehand. Constructing the backend installs it as
 * Fensterschicht and Piepser, and native sides and timers enter themselves in its lists and leave
 * them when destroyed. Nothing happens by itself: ZeitVergehen moves the clock and fires timers,
 * and NachrichtenVerarbeiten delivers posted messages. The printer keeps one canvas per job and
 * moves its recordings into a sheet at each page change and at the end.
 */
#include "forms/fake_backend.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/text/code_pages.h"
#include "forms/control_helpers.h"

namespace km {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "aä" with its three bytes
// gives 2. Malformed text is not detected.
std::int32_t Utf8Zeichenzahl(std::string_view utf8) {
    std::int32_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

namespace {
std::string Zahlen(const tRechteck& r) {
    return std::to_string(r.Left) + " " + std::to_string(r.Top) + " " + std::to_string(r.Right) + " " +
           std::to_string(r.Bottom);
}
}  // namespace

// ---------------------------------------------------------------------------
// Recording canvas

void tAufzeichnungsCanvas::RechteckFuellen(const tRechteck& r) {
    Aufrufe.push_back("RechteckFuellen " + Zahlen(r) + " " + HexZahlText(Pinselfarbe));
}

void tAufzeichnungsCanvas::Rechteck(const tRechteck& r) {
    // An empty brush is written as "leer", since its colour would not be painted.
    Aufrufe.push_back("Rechteck " + Zahlen(r) + " " + HexZahlText(Stiftfarbe) + " " +
                      (Pinselstil == tPinselstil::Leer ? std::string("leer") : HexZahlText(Pinselfarbe)));
}

void tAufzeichnungsCanvas::LinieZu(std::int32_t x, std::int32_t y) {
    Aufrufe.push_back("Linie " + std::to_string(Stiftposition.X) + " " + std::to_string(Stiftposition.Y) + " " +
                      std::to_string(x) + " " + std::to_string(y) + " " + HexZahlText(Stiftfarbe));
    // The end becomes the next start: from 0,0 the calls (5,0) and (5,5) record a line from 0 0 to
    // 5 0 and one from 5 0 to 5 5.
    Stiftposition = {x, y};
}

void tAufzeichnungsCanvas::TextAusgeben(std::int32_t x, std::int32_t y, std::string_view utf8) {
    Aufrufe.push_back("Text " + std::to_string(x) + " " + std::to_string(y) + " " + std::string(utf8));
    // The run also keeps its colours; clNone as background means the text was written with an
    // empty brush.
    Textlaeufe.push_back({x, y, std::string(utf8), Schrift.Farbe, Pinselstil == tPinselstil::Leer ? clNone : Pinselfarbe});
}

void tAufzeichnungsCanvas::BildZeichnen(const tRechteck& ziel, std::string_view utf8Datei) {
    Aufrufe.push_back("Bild " + Zahlen(ziel) + " " + std::string(utf8Datei));
}

void tAufzeichnungsCanvas::RechteckInvertieren(const tRechteck& r) {
    Aufrufe.push_back("Invertieren " + Zahlen(r));
}

// The font plays no part, and unlike the backend's own measure this one does not apply Skalierung.
std::int32_t tAufzeichnungsCanvas::TextBreite(std::string_view utf8) {
    return Utf8Zeichenzahl(utf8) * AttrappeZeichenbreite;
}

std::int32_t tAufzeichnungsCanvas::TextHoehe(std::string_view) {
    return AttrappeZeichenhoehe;
}

// ---------------------------------------------------------------------------
// Native side of one control

tNativAttrappe::tNativAttrappe(tFensterschichtAttrappe& schicht, tSteuerelement& element)
    : Schicht(schicht), Element(element) {
    // The clip is a copy, which is why Aktualisieren takes it again whenever the bounds change.
    Leinwand.Clip = element.ClientRechteck();
    Schicht.Nativen.push_back(this);
}

tNativAttrappe::~tNativAttrappe() {
    auto& liste = Schicht.Nativen;
    liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
    // The focus is dropped without a BeiFokusVerlust call; leaving it would keep a pointer to a
    // control without a native side.
    if (Schicht.Fokus == &Element) Schicht.Fokus = nullptr;
}

void tNativAttrappe::Aktualisieren(tAenderung aenderung) {
    Aenderungen.push_back(aenderung);
    if (aenderung == tAenderung::Grenzen) Leinwand.Clip = Element.ClientRechteck();
}

void tNativAttrappe::FokusSetzen() {
    tSteuerelement* alt = Schicht.Fokus;
    if (alt == &Element) return;
    // The focus moves before either callback, so in BeiFokusVerlust the old control already finds
    // HatFokus false. Focusing the focused control again reports nothing.
    Schicht.Fokus = &Element;
    if (alt) alt->BeiFokusVerlust();
    Element.BeiFokusErhalt();
}

bool tNativAttrappe::HatFokus() const {
    return Schicht.Fokus == &Element;
}

void tNativAttrappe::ModalAusfuehren() {
    ModalBeendet = false;
    auto* form = dynamic_cast<tFormular*>(&Element);
    if (!form || Schicht.Modalskripte.empty()) return;
    // The script leaves the queue before it runs, so a dialog opened inside it takes the next
    // script. Without a script the modal run returns at once.
    auto skript = std::move(Schicht.Modalskripte.front());
    Schicht.Modalskripte.pop_front();
    skript(*form);
}

// ---------------------------------------------------------------------------
// Timers

tZeitgeberAttrappe::tZeitgeberAttrappe(tFensterschichtAttrappe& schicht, tVuvurTimer& zeitgeber)
    : Schicht(schicht), Zeitgeber(zeitgeber) {
    Schicht.Zeitgeber.push_back(this);
}

tZeitgeberAttrappe::~tZeitgeberAttrappe() {
    auto& liste = Schicht.Zeitgeber;
    liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
}

void tZeitgeberAttrappe::Einstellen(bool aktiv, std::int32_t intervallMs) {
    // Switching on or changing the interval starts a fresh period, as a desktop timer does.
    if (aktiv && (!Aktiv || intervallMs != Intervall)) Faellig = Schicht.Jetzt + intervallMs;
    Aktiv = aktiv;
    Intervall = intervallMs;
}

// ---------------------------------------------------------------------------
// The backend

tFensterschichtAttrappe::tFensterschichtAttrappe() {
    // Saving the installed pointers lets fakes nest; they must then be destroyed in reverse order,
    // because the destructor puts the saved ones back unconditionally.
    vorherige_ = Fensterschicht;
    vorherigerPiepser_ = Piepser;
    Fensterschicht = this;
    Piepser = this;
}

tFensterschichtAttrappe::~tFensterschichtAttrappe() {
    // Controls still alive lose their recording sides only through their own handles;
    // the fake must outlive every control a test made.
    Fensterschicht = vorherige_;
    Piepser = vorherigerPiepser_;
}

tNativAttrappe* tFensterschichtAttrappe::NativVon(const tSteuerelement& element) {
    for (auto* n : Nativen)
        if (&n->Element == &element) return n;
    return nullptr;
}

std::unique_ptr<tNativ> tFensterschichtAttrappe::NativErzeugen(tSteuerelement& element) {
    return std::make_unique<tNativAttrappe>(*this, element);
}

std::unique_ptr<tZeitgeberNativ> tFensterschichtAttrappe::ZeitgeberErzeugen(tVuvurTimer& zeitgeber) {
    return std::make_unique<tZeitgeberAttrappe>(*this, zeitgeber);
}

void tFensterschichtAttrappe::Piepton(std::int32_t frequenz, std::int32_t dauer) {
    Pieptoene.emplace_back(frequenz, dauer);
}

std::int32_t tFensterschichtAttrappe::TextBreite(const tSchrift&, std::string_view utf8) {
    return Utf8Zeichenzahl(utf8) * AttrappeZeichenbreite * Skalierung;
}

std::int32_t tFensterschichtAttrappe::TextHoehe(const tSchrift&, std::string_view) {
    return AttrappeZeichenhoehe * Skalierung;
}

tFormular* tFensterschichtAttrappe::AktivesFenster() {
    // A window set by the test wins over the one that holds the focused control.
    if (AktivesFensterVorgabe) return AktivesFensterVorgabe;
    return Fokus ? Fokus->Formular() : nullptr;
}

std::int32_t tFensterschichtAttrappe::MeldungZeigen(const tMeldung& meldung) {
    Meldungen.push_back(meldung);
    // The request is recorded even when no answer is queued; an empty queue counts as Cancel.
    if (Meldungsantworten.empty()) return mrCancel;
    const std::int32_t a = Meldungsantworten.front();
    Meldungsantworten.pop_front();
    return a;
}

bool tFensterschichtAttrappe::DateidialogAusfuehren(tDateidialogAuftrag& auftrag) {
    // Recorded before the answer is applied, so the entry shows the name the caller suggested. A
    // queued empty optional cancels just as an empty queue does, and only the file name is ever
    // changed.
    Dateidialoge.push_back(auftrag);
    if (Dateidialogantworten.empty()) return false;
    auto a = std::move(Dateidialogantworten.front());
    Dateidialogantworten.pop_front();
    if (!a) return false;
    auftrag.Dateiname = *a;
    return true;
}

bool tFensterschichtAttrappe::SchriftdialogAusfuehren(tSchrift& schrift, bool) {
    if (Schriftdialogantworten.empty()) return false;
    auto a = std::move(Schriftdialogantworten.front());
    Schriftdialogantworten.pop_front();
    if (!a) return false;
    schrift = *a;
    return true;
}

bool tFensterschichtAttrappe::FarbdialogAusfuehren(tFarbe& farbe, const std::string& titel) {
    // The colour stored here is the one the dialog was opened with, not the chosen one.
    Farbdialoge.emplace_back(titel, farbe);
    if (Farbdialogantworten.empty()) return false;
    const std::optional<tFarbe> a = Farbdialogantworten.front();
    Farbdialogantworten.pop_front();
    if (!a) return false;
    farbe = *a;
    return true;
}

bool tFensterschichtAttrappe::NachrichtEinreihen(tHandle fenster, const tNachricht& nachricht) {
    std::lock_guard<std::mutex> sperre(sperre_);
    nachrichten_.emplace_back(fenster, nachricht);
    return true;
}

void tFensterschichtAttrappe::AusstehendesVerarbeiten() {
    ++AusstehendesAufrufe;
    // The hook runs first, so messages it posts are already queued for the delivery below.
    if (BeiAusstehendem) BeiAusstehendem();
    NachrichtenVerarbeiten();
}

std::size_t tFensterschichtAttrappe::WartendeNachrichten() {
    std::lock_guard<std::mutex> sperre(sperre_);
    return nachrichten_.size();
}

std::int32_t tFensterschichtAttrappe::NachrichtenVerarbeiten(std::size_t hoechstens) {
    std::int32_t zugestellt = 0;
    for (std::size_t i = 0; i < hoechstens; ++i) {
        std::pair<tHandle, tNachricht> n;
        {
            // The lock covers only the removal. Held during delivery, it would block a handler
            // that posts a message itself; such a message is still delivered in this call while
            // hoechstens allows.
            std::lock_guard<std::mutex> sperre(sperre_);
            if (nachrichten_.empty()) break;
            n = nachrichten_.front();
            nachrichten_.pop_front();
        }
        // Only messages that NachrichtZustellen reports as delivered are counted, so the result
        // can be smaller than the number removed.
        if (NachrichtZustellen(n.first, n.second)) ++zugestellt;
    }
    return zugestellt;
}

std::optional<std::string> tFensterschichtAttrappe::ZwischenablageLesen(const std::string& mime) {
    auto it = Zwischenablage.find(mime);
    if (it == Zwischenablage.end()) return std::nullopt;
    return it->second;
}

void tFensterschichtAttrappe::ZeitVergehen(std::int32_t ms) {
    // A negative span counts as zero, so the clock never runs backwards; timers already due still
    // fire.
    const std::int64_t ziel = Jetzt + std::max(0, ms);
    // Tick by tick in time order; a handler may switch timers or make new ones.
    for (int runde = 0; runde < 1000000; ++runde) {
        tZeitgeberAttrappe* naechster = nullptr;
        // Searched afresh each round because a handler may have changed the list. Of timers due at
        // the same moment the one registered first wins.
        for (auto* z : Zeitgeber)
            if (z->Aktiv && z->Intervall > 0 && z->Faellig <= ziel && (!naechster || z->Faellig < naechster->Faellig))
                naechster = z;
        if (!naechster) break;
        Jetzt = naechster->Faellig;
        // The next due time is set before the handler, which may reset or destroy the timer. With
        // interval 30 started at 0, ZeitVergehen(100) ticks at 30, 60 and 90, leaves 120 as the
        // next and ends at 100.
        naechster->Faellig += naechster->Intervall;
        naechster->Zeitgeber.BeiZeitgeber();
    }
    Jetzt = ziel;
}

// ---------------------------------------------------------------------------
// Recording printer

tDruckschichtAttrappe::tDruckschichtAttrappe() {
    vorherige_ = Druckschicht;
    Druckschicht = this;
}

tDruckschichtAttrappe::~tDruckschichtAttrappe() {
    // Restored only while this printer is still the installed one, so a later one is not
    // displaced.
    if (Druckschicht == this) Druckschicht = vorherige_;
    // With a job still running the canvas pointer could refer to leinwand_, which goes away with
    // this object.
    if (Laeuft) Drucker.Canvas = nullptr;
}

tDruckerseite tDruckschichtAttrappe::Seite(const std::string&, const std::string&) {
    ++Messungen;
    return Seitenmasse;
}

std::int32_t tDruckschichtAttrappe::Zeichenbreite(const tSchrift& schrift) const {
    // Size 10 at 300 dpi gives 10 * 300 * 0.6 / 72 = 25. Rounding happens per character, so a
    // text's width is an exact multiple of this.
    return static_cast<std::int32_t>(std::lround(schrift.Groesse * Seitenmasse.DpiX * 0.6 / 72.0));
}

std::int32_t tDruckschichtAttrappe::Zeichenhoehe(const tSchrift& schrift) const {
    // The same size and resolution give 41.67, rounded to 42.
    return static_cast<std::int32_t>(std::lround(schrift.Groesse * Seitenmasse.DpiY / 72.0));
}

std::int32_t tDruckschichtAttrappe::TextBreite(const std::string&, const std::string&, const tSchrift& schrift,
                                               std::string_view utf8) {
    ++Messungen;
    return Utf8Zeichenzahl(utf8) * Zeichenbreite(schrift);
}

tCanvas* tDruckschichtAttrappe::Beginnen(const std::string&, const std::string& ausgabedatei,
                                         const std::string& titel) {
    // A second job cannot start while one runs; the refusal leaves the counters and the recorded
    // sheets as they were.
    if (BeginnenScheitert || Laeuft) return nullptr;
    ++Begonnen;
    Laeuft = true;
    Blaetter.assign(1, tBlatt{});
    Titel = titel;
    Ausgabedatei = ausgabedatei;
    // The canvas is reused from job to job, so its tools and recordings are reset here. A page
    // change resets only the recordings; font, pen and brush carry over.
    leinwand_.Schrift = tSchrift{};
    leinwand_.Stiftfarbe = clBlack;
    leinwand_.Stiftbreite = 1;
    leinwand_.Pinselfarbe = clWhite;
    leinwand_.Pinselstil = tPinselstil::Voll;
    leinwand_.Stiftposition = {};
    leinwand_.Aufrufe.clear();
    leinwand_.Textlaeufe.clear();
    return &leinwand_;
}

void tDruckschichtAttrappe::BlattAbschliessen() {
    if (Blaetter.empty()) Blaetter.emplace_back();
    Blaetter.back().Aufrufe = std::move(leinwand_.Aufrufe);
    Blaetter.back().Textlaeufe = std::move(leinwand_.Textlaeufe);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the next
    // sheet.
    leinwand_.Aufrufe.clear();
    leinwand_.Textlaeufe.clear();
}

bool tDruckschichtAttrappe::NeueSeite() {
    if (!Laeuft) return false;
    // With ScheitertVorBlatt 3 the second sheet succeeds (2 >= 3 is false) and the third is
    // refused. The refusal comes before the sheet is closed, so its recordings stay on the canvas
    // for Beenden or Abbrechen to store.
    if (ScheitertVorBlatt > 0 && static_cast<std::int32_t>(Blaetter.size()) + 1 >= ScheitertVorBlatt) return false;
    BlattAbschliessen();
    Blaetter.emplace_back();
    return true;
}

bool tDruckschichtAttrappe::Beenden() {
    if (!Laeuft) return false;
    BlattAbschliessen();
    Laeuft = false;
    ++Beendet;
    return true;
}

bool tDruckschichtAttrappe::EinrichtungZeigen(std::string& drucker, std::string& ausgabedatei) {
    ++Einrichtungen;
    // A chosen file wins over a chosen printer and leaves the printer name alone, while choosing a
    // printer clears the file. With neither set the setup counts as cancelled.
    if (!EinrichtungWaehltDatei.empty()) {
        ausgabedatei = EinrichtungWaehltDatei;
        return true;
    }
    if (EinrichtungWaehlt.empty()) return false;
    drucker = EinrichtungWaehlt;
    ausgabedatei.clear();
    return true;
}

void tDruckschichtAttrappe::Abbrechen() {
    if (!Laeuft) return;
    // The sheets drawn so far are kept, so a test can look at what a cancelled job had produced.
    BlattAbschliessen();
    Laeuft = false;
    ++Abgebrochen;
}

}  // namespace km
