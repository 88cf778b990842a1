/*
 * Provides timers, a blinking caret, a pointer list, status lamps and the clipboard on top of the
 * window backend. Timers and clipboard go through Fensterschicht and do without it when there is
 * none. The caret runs on a timer of its own and leaves the drawing to its callbacks. Clipboard
 * reads return pointers into one shared stream, so opening, closing or reading again ends their
 * validity. Format numbers come from a shared table that DiensteInitialisieren empties.
 */
#include "forms/services.h"

#include "base/text/code_pages.h"
#include "forms/backend.h"

namespace km {

// ---------------------------------------------------------------------------
// Timers

tVuvurTimer::tVuvurTimer(tKomponente* besitzer) : tKomponente(besitzer) {
    // The native timer is made only here: a timer constructed before the backend exists stays
    // without one and gets no ticks from it.
    if (Fensterschicht) nativ_ = Fensterschicht->ZeitgeberErzeugen(*this);
    Einstellen();
}

tVuvurTimer::~tVuvurTimer() = default;

void tVuvurTimer::Einstellen() {
    // Each change of state or interval ends up here. The native timer runs only if switched on
    // with an interval above 0, so an interval of 0 pauses it without losing the switched-on
    // state.
    if (nativ_) nativ_->Einstellen(aktiv_ && intervall_ > 0, intervall_);
}

void tVuvurTimer::AktivSetzen(bool aktiv) {
    aktiv_ = aktiv;
    Einstellen();
}

void tVuvurTimer::IntervallSetzen(std::int32_t ms) {
    intervall_ = ms;
    Einstellen();
}

void tVuvurTimer::Zeitschritt() {
    if (OnTimer) OnTimer(*this);
}

void tVuvurTimer::BeiZeitgeber() {
    // A tick that arrives after the timer was switched off is dropped.
    if (aktiv_) Zeitschritt();
}

void TimerEinschalten(tVuvurTimer& t) {
    t.AktivSetzen(true);
}

void TimerAusschalten(tVuvurTimer& t) {
    t.AktivSetzen(false);
}

// ---------------------------------------------------------------------------
// Caret

TCaret::TCaret(tSteuerelement* fenster) : Fenster(fenster) {
    // The caret owns its timer, so no tick can reach a caret that is gone.
    eigenerZeitgeber_ = std::make_unique<tVuvurTimer>(nullptr);
    Zeitgeber = eigenerZeitgeber_.get();
    Zeitgeber->IntervallSetzen(600);
    Zeitgeber->OnTimer = [this](tVuvurTimer&) { Blinken(); };
    Zeitgeber->AktivSetzen(true);
    Blinkzeit = 600;
    HatForm = false;
    Phase = false;
}

TCaret::~TCaret() = default;

void TCaret::Blinken() {
    Phase = !Phase;
    // Until GroesseSetzen has given the caret a shape, the phase goes on changing but nothing is
    // drawn.
    if (!HatForm) return;
    if (Phase) {
        if (BeimZeigen) BeimZeigen(*this);
    } else {
        if (BeimVerbergen) BeimVerbergen(*this);
    }
}

void TCaret::PositionSetzen(std::int32_t x, std::int32_t y) {
    // Hides while X and Y still hold the old place, because the callback reads the position from
    // the caret; moving first would leave the old image behind. Without a window handle nothing is
    // drawn, but the new position is still stored.
    Verbergen();
    X = x;
    Y = y;
    Zeigen();
}

void TCaret::GroesseSetzen(std::int32_t breite, std::int32_t hoehe) {
    Breite = breite;
    Hoehe = hoehe;
    HatForm = true;
}

void TCaret::Zeigen() {
    if (!Fenster || !Fenster->HatHandle()) return;
    Zeitgeber->AktivSetzen(true);
    if (BeimZeigen) BeimZeigen(*this);
}

void TCaret::Verbergen() {
    if (!Fenster || !Fenster->HatHandle()) return;
    Zeitgeber->AktivSetzen(false);
    if (BeimVerbergen) BeimVerbergen(*this);
}

void TCaret::Entfernen() {
    Verbergen();
    HatForm = false;
}

void TCaret::BlinkzeitSetzen(std::int32_t ms) {
    // A value of 0 or less stops the blinking, since the timer runs only with a positive interval.
    Zeitgeber->IntervallSetzen(ms);
    Blinkzeit = ms;
}

// ---------------------------------------------------------------------------
// List

bool tVuvurList::Entfernen(std::size_t index) {
    if (index >= Elemente.size()) return false;
    void* e = Elemente[index];
    Elemente.erase(Elemente.begin() + static_cast<std::ptrdiff_t>(index));
    // Called once the entry is out of the list, with the removed pointer, so whoever handles it
    // sees the list without the entry.
    Geaendert(e);
    return true;
}

// Removes from the end so that no entries need shifting, and through Entfernen so that each one is
// reported.
void tVuvurList::Leeren() {
    while (!Elemente.empty()) Entfernen(Elemente.size() - 1);
}

// ---------------------------------------------------------------------------
// Status lamp

tUniLED::tUniLED(tShape* form) : Form(form) {
    if (!Form) return;
    // The shape's colour is taken as the lit colour before the shape is darkened; in the other
    // order the lit colour would be lost.
    Farbe = Form->Pinselfarbe();
    Form->PinselfarbeSetzen(FarbenMischen(Farbe, clBlack));
    An = false;
}

void tUniLED::Schalten(bool an) {
    An = an;
    if (Form) Form->PinselfarbeSetzen(an ? Farbe : FarbenMischen(Farbe, clBlack));
}

void tUniLED::FarbeSetzen(tFarbe farbe) {
    Farbe = farbe;
    // Applies the new colour in the present state: full if lit, mixed with black if not.
    Schalten(An);
}

// Hands the lit colour back through farbe for switching on later. A second call on the darkened
// shape would take the dark colour for the lit one.
void LampeAbdunkeln(tShape& form, tFarbe& farbe) {
    farbe = form.Pinselfarbe();
    form.PinselfarbeSetzen(FarbenMischen(farbe, clBlack));
}

void LampeRot(tShape& form) {
    form.PinselfarbeSetzen(clRed);
}

// Mixes from the colour passed in, not from the shape's own, so repeated calls do not darken it
// further.
void LampeHalbhell(tShape& form, tFarbe farbe) {
    form.PinselfarbeSetzen(FarbenMischen(farbe, clBlack));
}

// ---------------------------------------------------------------------------
// Clipboard

namespace {
constexpr tZwischenablageformat Textformat = 1;

std::string Mime(tZwischenablageformat format) {
    if (format == Textformat) return "text/plain";
    // Looks up without inserting; an unregistered number gives an empty name, which the callers
    // treat as no such format.
    auto it = Zwischenablage.Formate.find(format);
    return it == Zwischenablage.Formate.end() ? std::string() : it->second;
}
}  // namespace

bool ZwischenablageOeffnen() {
    // Replaces the stream, so pointers from earlier reads become invalid.
    Zwischenablage.Strom = std::make_unique<std::string>();
    return true;
}

void ZwischenablageSchliessen() {
    Zwischenablage.Strom.reset();
}

tZwischenablageformat ZwischenablageFormatRegistrieren(const std::string& name) {
    if (name == "text/plain") return Textformat;
    // The same name yields the same number again. After initialisation the first new name gets
    // 0xC000 and the next 0xC001.
    for (const auto& [nummer, mime] : Zwischenablage.Formate)
        if (mime == name) return nummer;
    const tZwischenablageformat neu = Zwischenablage.NaechstesFormat++;
    Zwischenablage.Formate[neu] = name;
    return neu;
}

tZwischenablageformat RichtextFormatRegistrieren() {
    return ZwischenablageFormatRegistrieren("text/richtext");
}

tZwischenablageformat ZwischenablageTextformat() {
    return Textformat;
}

bool ZwischenablageFormatVorhanden(tZwischenablageformat format) {
    const std::string mime = Mime(format);
    return Fensterschicht && !mime.empty() && Fensterschicht->ZwischenablageHat(mime);
}

namespace {
std::optional<std::string> Holen(tZwischenablageformat format) {
    const std::string mime = Mime(format);
    // Nothing there gives no value, which differs from data that is present but empty.
    if (!Fensterschicht || mime.empty() || !Fensterschicht->ZwischenablageHat(mime)) return std::nullopt;
    return Fensterschicht->ZwischenablageLesen(mime);
}
}  // namespace

const char* ZwischenablageTextLesen(tZwischenablageformat format) {
    auto daten = Holen(format);
    if (!daten) return nullptr;
    // Outside an open bracket the stream is made for this read and lives until the next open.
    if (!Zwischenablage.Strom) Zwischenablage.Strom = std::make_unique<std::string>();
    *Zwischenablage.Strom = std::move(*daten);
    // The terminating zero lets callers read the text as a C string. Empty text gives a pointer to
    // that zero, absent text a null pointer.
    Zwischenablage.Strom->push_back('\0');
    return Zwischenablage.Strom->data();
}

const char* ZwischenablageDatenLesen(tZwischenablageformat format, std::size_t& laenge) {
    laenge = 0;
    auto daten = Holen(format);
    if (!daten) return nullptr;
    if (!Zwischenablage.Strom) Zwischenablage.Strom = std::make_unique<std::string>();
    *Zwischenablage.Strom = std::move(*daten);
    // No zero is appended here, as the length tells where the data ends. Empty data gives length 0
    // with a valid pointer.
    laenge = Zwischenablage.Strom->size();
    return Zwischenablage.Strom->data();
}

void ZwischenablageTextSetzen(std::string& block) {
    // Works on the caller's own block, while the zeros are stripped from a copy. Only trailing
    // ones go: "AB" followed by two zero bytes becomes "AB", and a zero in the middle stays.
    TextpufferZuUtf8(block);
    if (!Fensterschicht) return;
    // A block ending in the zero byte keeps it out of the clipboard text.
    std::string text = block;
    while (!text.empty() && text.back() == '\0') text.pop_back();
    Fensterschicht->ZwischenablageSetzen("text/plain", text);
}

void ZwischenablageDatenSetzen(tZwischenablageformat format, const std::string& daten) {
    const std::string mime = Mime(format);
    // An unregistered format number does nothing. The data goes out unchanged, trailing zero bytes
    // included.
    if (Fensterschicht && !mime.empty()) Fensterschicht->ZwischenablageSetzen(mime, daten);
}

void ZwischenablageLeeren() {
    if (Fensterschicht) Fensterschicht->ZwischenablageLeeren();
}

// Format numbers handed out before this call lose their meaning and may be given to other names,
// so formats must be registered again afterwards.
void DiensteInitialisieren() {
    Zwischenablage.Strom.reset();
    Zwischenablage.Formate.clear();
    Zwischenablage.NaechstesFormat = 0xC000;
}

}  // namespace km
