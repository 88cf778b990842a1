/*
 * Places and creates controls whose y is measured upwards from the bottom, and holds small helpers
 * for hints, fonts, number texts, memory and menu names. Each factory builds the control with its
 * bounds, sets its properties and only then attaches and shows it through Einsetzen. Texts in the
 * internal encoding are converted to UTF-8 on their way to hints, canvas and font names. Without a
 * window layer, fixed values stand in for screen size and resolution.
 */
#include "forms/control_helpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <thread>

#include "base/beep.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "forms/backend.h"

namespace km {

namespace {

tPunkt Schirm() {
    return Fensterschicht ? Fensterschicht->Bildschirmgroesse() : tPunkt{1024, 768};
}

// The height y is measured up from: the parent's client height, or the screen's.
std::int32_t Bezugshoehe(const tSteuerelement& c) {
    return c.Eltern() ? c.Eltern()->ClientHoehe() : Schirm().Y;
}

}  // namespace

// The same subtraction serves both directions: at a client height of 200, 30 becomes 170 and 170
// becomes 30 again.
std::int32_t YVonOben(const tSteuerelement& c, std::int32_t y) {
    return c.ClientHoehe() - y;
}

std::int32_t YVonUnten(const tSteuerelement& c, std::int32_t y) {
    return c.ClientHoehe() - y;
}

tRechteck ClientRechteckVonUnten(const tSteuerelement& c) {
    const tRechteck r = c.ClientRechteck();
    // Top and Bottom keep their edges but now count upwards, so Top is the larger number: a client
    // area from 0 to 100 gives Top 100 and Bottom 0.
    return {r.Left, c.ClientHoehe() - r.Top, r.Right, c.ClientHoehe() - r.Bottom};
}

void AbstandUntenSetzen(tSteuerelement& c, std::int32_t abstand) {
    // The current height enters here, so set the height before the distance. With a reference
    // height of 300, a distance of 10 and a height of 25 the top is 265; AbstandUntenLesen gets
    // back 300 - 25 - 265 = 10.
    c.ObenSetzen(Bezugshoehe(c) - abstand - c.Hoehe());
}

std::int32_t AbstandUntenLesen(const tSteuerelement& c) {
    return Bezugshoehe(c) - c.Hoehe() - c.Oben();
}

void UnterkanteSetzen(tSteuerelement& c, std::int32_t y) {
    // Here y counts from the top of the parent, unlike the distance in AbstandUntenSetzen, so no
    // reference height is needed.
    c.ObenSetzen(y - c.Hoehe());
}

std::int32_t UnterkanteLesen(const tSteuerelement& c) {
    return c.Oben() + c.Hoehe();
}

void LageVonUntenSetzen(tSteuerelement& c, std::int32_t x, std::int32_t y, std::int32_t breite, std::int32_t hoehe) {
    std::int32_t h = 0;
    // Tested before the parent, so a form is placed against the screen even if it has a parent.
    if (c.Art() == tElementart::Formular) {
        h = Schirm().Y;
    } else if (c.Eltern()) {
        h = c.Eltern()->ClientHoehe();
    } else {
        // Without a parent there is no height to measure from: the control beeps and keeps its old
        // bounds.
        Piepton(100, 50);
        return;
    }
    c.GrenzenSetzen(x, h - y - hoehe, breite, hoehe);
}

void GrenzenSetzen(tSteuerelement& c, std::int32_t links, std::int32_t oben, std::int32_t breite, std::int32_t hoehe) {
    c.GrenzenSetzen(links, oben, breite, hoehe);
}

// ---------------------------------------------------------------------------
// Factories

namespace {

template <class T>
T* Bauen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h) {
    T* neu = Erzeugen<T>(eltern);
    // The height comes from the argument because the parent is attached only later, in Einsetzen.
    // Without a parent the screen height is used. At a height of 300, y = 10 and h = 25 put the
    // top at 265.
    const std::int32_t bezug = eltern ? eltern->ClientHoehe() : Schirm().Y;
    neu->GrenzenSetzen(x, bezug - y - h, b, h);
    return neu;
}

// The parent first: a control shown before it has its parent would get a window of
// its own, which a parent realised later no longer takes in.
template <class T>
T* Einsetzen(T* neu, tSteuerelement* eltern) {
    neu->ElternSetzen(eltern);
    neu->SichtbarSetzen(true);
    return neu;
}

}  // namespace

tListBox* ListBoxErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                          std::string_view hinweis) {
    auto* c = Bauen<tListBox>(eltern, x, y, b, h);
    HinweisSetzen(*c, hinweis);
    return Einsetzen(c, eltern);
}

tEdit* EditErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                    std::string_view text, std::string_view hinweis) {
    auto* c = Bauen<tEdit>(eltern, x, y, b, h);
    c->BeschriftungSetzen(text);
    HinweisSetzen(*c, hinweis);
    c->AutoSize = true;
    return Einsetzen(c, eltern);
}

tLabel* LabelErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                      std::string_view beschriftung) {
    auto* c = Bauen<tLabel>(eltern, x, y, b, h);
    // Switched off before the caption arrives, so that the caption is set on a label that already
    // has its fixed size.
    c->AutoSize = false;
    c->BeschriftungSetzen(beschriftung);
    return Einsetzen(c, eltern);
}

tImage* ImageErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                      std::string_view utf8Datei) {
    auto* c = Bauen<tImage>(eltern, x, y, b, h);
    c->DateiSetzen(utf8Datei);
    return Einsetzen(c, eltern);
}

tGroupBox* GroupBoxErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                            std::string_view beschriftung) {
    auto* c = Bauen<tGroupBox>(eltern, x, y, b, h);
    c->BeschriftungSetzen(beschriftung);
    return Einsetzen(c, eltern);
}

tComboBox* ComboBoxErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                            tComboBoxStil stil) {
    auto* c = Bauen<tComboBox>(eltern, x, y, b, h);
    c->Stil = stil;
    // Stil is a plain field, so the control has to be told of the change.
    c->Geaendert();
    return Einsetzen(c, eltern);
}

tMemo* MemoErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                    std::string_view hinweis) {
    auto* c = Bauen<tMemo>(eltern, x, y, b, h);
    HinweisSetzen(*c, hinweis);
    return Einsetzen(c, eltern);
}

tScrollBar* ScrollBarErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                              tScrollBarKind art) {
    // Bauen cannot be used here, since it sets the bounds before the kind could be given.
    auto* c = Erzeugen<tScrollBar>(eltern);
    c->KindSetzen(art);  // before the bounds
    const std::int32_t bezug = eltern ? eltern->ClientHoehe() : Schirm().Y;
    c->GrenzenSetzen(x, bezug - y - h, b, h);
    // A scroll bar of its own is a control the user sets, as a slider: Tab reaches it and
    // the arrow keys move it. The scroll bars of a scrolling control are not.
    c->TabStop = true;
    return Einsetzen(c, eltern);
}

namespace {
// Buttons, option fields and check boxes: caption, hint and a tab stop.
template <class T>
T* KnopfBauen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
              std::string_view beschriftung, std::string_view hinweis) {
    // The common path for controls that the user operates with the keyboard; they differ only in
    // the type T.
    auto* c = Bauen<T>(eltern, x, y, b, h);
    c->BeschriftungSetzen(beschriftung);
    HinweisSetzen(*c, hinweis);
    c->TabStop = true;
    return Einsetzen(c, eltern);
}
}  // namespace

tButton* ButtonErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                        std::string_view beschriftung, std::string_view hinweis) {
    return KnopfBauen<tButton>(eltern, x, y, b, h, beschriftung, hinweis);
}

tRadioButton* RadioButtonErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b,
                                  std::int32_t h, std::string_view beschriftung, std::string_view hinweis) {
    return KnopfBauen<tRadioButton>(eltern, x, y, b, h, beschriftung, hinweis);
}

tCheckBox* CheckBoxErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                            std::string_view beschriftung, std::string_view hinweis) {
    return KnopfBauen<tCheckBox>(eltern, x, y, b, h, beschriftung, hinweis);
}

tRadioGroup* RadioGroupErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b,
                                std::int32_t h, std::string_view beschriftung) {
    auto* c = Bauen<tRadioGroup>(eltern, x, y, b, h);
    c->BeschriftungSetzen(beschriftung);
    return Einsetzen(c, eltern);
}

tBitBtn* BitBtnErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                        tKnopfart art, std::string_view beschriftung, std::string_view hinweis) {
    auto* c = Bauen<tBitBtn>(eltern, x, y, b, h);
    c->KnopfartSetzen(art);  // before the caption, so the caption wins
    c->BeschriftungSetzen(beschriftung);
    HinweisSetzen(*c, hinweis);
    c->TabStop = true;
    return Einsetzen(c, eltern);
}

// ---------------------------------------------------------------------------
// Hints

std::string HinweisUmbrechen(std::string_view text) {
    std::string s(text);
    // Short texts stay on one line, and a text that already has a carriage return keeps its own
    // breaks.
    if (s.size() < 50 || s.find('\r') != std::string::npos) return s;
    // Positions count from 1, as the breaking rule is stated.
    auto zeichen = [&s](std::size_t p) { return s[p - 1]; };
    std::size_t p = 1;
    // Every round moves p forward by at least two, so the loop ends.
    while (true) {
        const std::size_t start = p;
        // A line holds at most 50 bytes, so the search for a space starts at the 51st. With the
        // last space at position 45, the line gets 44 bytes, the space is removed and the next
        // line starts at position 47, behind the inserted break.
        p += 50;
        // The rest, at most 51 bytes, is left unbroken.
        if (p >= s.size()) break;
        while (p > start && zeichen(p) != ' ') --p;
        if (p == start) p = start + 50;  // a long word is cut hard
        // After a hard cut this is never a space, as the backward search began at this very
        // position; nothing but a found space is dropped.
        if (zeichen(p) == ' ') s.erase(p - 1, 1);
        s.insert(p - 1, "\r\n");
        p += 2;
    }
    return s;
}

void HinweisSetzen(tSteuerelement& c, std::string_view text) {
    // Breaking comes before the conversion because it counts bytes: in UTF-8 a hard cut could
    // split a multi-byte character.
    std::string s = HinweisUmbrechen(text);
    TextpufferZuUtf8(s);
    c.HinweisSetzen(s, true);
}

// ---------------------------------------------------------------------------
// Single controls

void SteuerelementFokussieren(tSteuerelement& c) {
    c.FokusSetzen();
}

bool SteuerelementHatFokus(const tSteuerelement& c) {
    return c.HatFokusSelbst();
}

void ZOrderSetzen(tSteuerelement& c, TZOrder ordnung) {
    c.ZOrderSetzen(ordnung);
}

void SchriftfarbeSetzen(tSteuerelement& c, tFarbe farbe) {
    // The font is changed in a copy and set as a whole, so name, size and styles are kept.
    tSchrift s = c.Schrift();
    s.Farbe = farbe;
    c.SchriftSetzen(s);
}

void SchriftfarbeZuruecksetzen(tSteuerelement& c) {
    SchriftfarbeSetzen(c, clDefault);
}

bool IstWinControl(const tKomponente* k) {
    // The cast gives null both for a null pointer and for a component that is no control, so both
    // answer false. Labels and shapes are controls but do not count here, whereas
    // IstSteuerelementMitFlaeche accepts them.
    auto* c = dynamic_cast<const tSteuerelement*>(k);
    return c && c->Art() != tElementart::Label && c->Art() != tElementart::Shape;
}

bool IstSteuerelementMitFlaeche(const tKomponente* k) {
    return dynamic_cast<const tSteuerelement*>(k) != nullptr;
}

void RechteckFuellen(tSteuerelement& c, const tRechteck& r, tFarbe farbe) {
    tCanvas* canvas = c.Canvas();
    if (!canvas) return;
    // The brush set here stays on the canvas after the call.
    canvas->Pinselfarbe = farbe;
    canvas->Pinselstil = tPinselstil::Voll;
    canvas->RechteckFuellen(r);
}

void CanvasTextAusgeben(tCanvas& canvas, std::string_view text) {
    std::string utf8(text);
    TextpufferZuUtf8(utf8);
    canvas.TextAusgeben(canvas.Stiftposition.X, canvas.Stiftposition.Y, utf8);
    // The pen moves to the end of the text, so successive calls write on along one line; Y stays,
    // and line breaks are up to the caller.
    canvas.Stiftposition.X += canvas.TextBreite(utf8);
}

// ---------------------------------------------------------------------------
// Resolutions

std::int32_t PunkteProMeter(double dpi) {
    // An inch has 25.4 mm: 96 dpi give 3779.53, rounded to 3780, and 300 dpi give 11811.
    return static_cast<std::int32_t>(std::nearbyint(dpi * 1000.0 / 25.4));
}

std::int32_t DruckerPunkteProMeterX() {
    return PunkteProMeter(Druckeraufloesung.DpiX);
}

std::int32_t DruckerPunkteProMeterY() {
    return PunkteProMeter(Druckeraufloesung.DpiY);
}

std::int32_t BildschirmPunkteProMeter() {
    return PunkteProMeter(Fensterschicht ? Fensterschicht->BildschirmDpi() : 96);
}

// ---------------------------------------------------------------------------
// Fonts

tSchrift SchriftErzeugen(std::string_view name, std::int32_t groesse) {
    tSchrift s;
    std::string rest(name);
    // Positions found in this copy are used to cut the original name, so upper-casing must not
    // change the length.
    const std::string gross = InGrossbuchstabenMitUmlauten(name);
    // The name is cut from the character before the style word to its end; both words
    // are sought in the whole upper-cased name.
    auto abschneiden = [&rest](std::size_t p) {
        const std::size_t ab = p == 0 ? 0 : p - 1;
        // The second cut may start behind the end of the shortened name, where erase would throw.
        // In "Courier Bold Italic" the first cut leaves 7 characters and the second would start at
        // 12; the italic flag is set all the same.
        if (ab < rest.size()) rest.erase(ab);
    };
    if (const auto p = gross.find("BOLD"); p != std::string::npos) {
        abschneiden(p);
        s.Fett = true;
    }
    if (const auto p = gross.find("ITALIC"); p != std::string::npos) {
        abschneiden(p);
        s.Kursiv = true;
    }
    // Only the spelling in capitals keeps the preset name; the comparison is case-sensitive.
    if (rest != "DEFAULT") s.Name = TextZuUtf8(rest);
    s.Groesse = groesse;
    return s;
}

void SchriftgroesseNormalSetzen(tSchrift& s) {
    s.Groesse = 12;
}

void SchriftgroesseKleinSetzen(tSchrift& s) {
    s.Groesse = 8;
}

std::string SchriftnameLesen(const tSchrift& s) {
    // The way back from the UTF-8 name that SchriftErzeugen stores to internal text.
    return TextAusUtf8(s.Name);
}

std::int32_t SchriftgroesseLesen(const tSchrift& s) {
    return s.Groesse;
}

// ---------------------------------------------------------------------------
// Numbers and texts

std::string ZahlAlsText(std::int32_t n) {
    return std::to_string(n);
}

std::string ZahlAlsTextMitBreite(std::int32_t n, std::int32_t breite) {
    std::string s = std::to_string(n);
    // The width is a minimum: 42 at width 5 gets three leading spaces, while a longer number is
    // not cut.
    if (breite > 0 && s.size() < static_cast<std::size_t>(breite))
        s.insert(0, static_cast<std::size_t>(breite) - s.size(), ' ');
    return s;
}

std::string KommazahlAlsText(double x, std::int32_t breite, std::int32_t stellen) {
    // Enough for the largest double: 309 digits before the point, a sign, the point and the 30
    // decimals allowed by the clamp make 341.
    char puffer[400];
    stellen = std::clamp(stellen, 0, 30);
    // These texts are returned at once, without padding to the width.
    if (!std::isfinite(x)) return std::isnan(x) ? "Nan" : (x > 0 ? "+Inf" : "-Inf");
    auto [p, fehler] = std::to_chars(puffer, puffer + sizeof puffer, x, std::chars_format::fixed, stellen);
    std::string s = fehler == std::errc() ? std::string(puffer, p) : std::string();
    if (breite > 0 && s.size() < static_cast<std::size_t>(breite))
        s.insert(0, static_cast<std::size_t>(std::min(breite, 255)) - s.size(), ' ');
    return s;
}

std::string HexZahlText(std::int64_t n) {
    std::uint64_t u = static_cast<std::uint64_t>(n);
    // Negative numbers that fit 32 bits are shown as such: -1 gives $FFFFFFFF and not sixteen
    // digits. Smaller ones keep their 64-bit form.
    if (n < 0 && n >= INT32_MIN) u = static_cast<std::uint32_t>(static_cast<std::int32_t>(n));
    char puffer[20];
    auto [p, fehler] = std::to_chars(puffer, puffer + sizeof puffer, u, 16);
    std::string s(puffer, fehler == std::errc() ? p : puffer);
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Eight digits are the minimum: 255 gives $000000FF.
    if (s.size() < 8) s.insert(0, 8 - s.size(), '0');
    return "$" + s;
}

bool ZahlInListe(std::int32_t n, std::initializer_list<std::int32_t> liste) {
    for (std::int32_t e : liste)
        if (e == n) return true;
    return false;
}

char ErstesZeichen(std::string_view text) {
    // The empty case needs its own answer, since front() on an empty view is undefined.
    return text.empty() ? '\0' : text.front();
}

// The pointer belongs to the string and holds only until the string is changed or destroyed.
char* AlsNullterminiert(std::string& text) {
    // A std::string always ends in a zero byte; the text keeps all its characters.
    return text.data();
}

void SpeicherblockAnfordern(void*& zeiger, std::size_t n) {
    // malloc(0) may return null; asking for one byte keeps null as the sign of failure. The block
    // is released with SpeicherblockFreigeben.
    zeiger = std::malloc(n == 0 ? 1 : n);
}

// The range number is ignored, and the block comes from the same heap as the others.
void SpeicherAusBereichAnfordern(std::int32_t, void*& zeiger, std::size_t n) {
    SpeicherblockAnfordern(zeiger, n);
}

void SpeicherblockFreigeben(void* zeiger, std::size_t) {
    // The size is not needed, and a null pointer is allowed.
    std::free(zeiger);
}

// ---------------------------------------------------------------------------
// Menu component names

std::string MenuenameBilden(std::string_view text) {
    // Letters and digits stay, and every other byte becomes an underscore and its three-digit
    // decimal code: "A b" gives "MENU_A_032b". The underscore itself is coded as _095, so
    // MenuetextAusNamen can tell a code from plain text.
    std::string name = "MENU_";
    for (char c : text) {
        // As a plain char, a byte above 127 could be negative and spoil the digits.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
            name += c;
        } else {
            // The leading zeros fix the length, so a digit that follows in the text is not taken
            // for part of the code: a space and a 1 give "_0321".
            char code[4] = {static_cast<char>('0' + u / 100), static_cast<char>('0' + u / 10 % 10),
                            static_cast<char>('0' + u % 10), 0};
            name += '_';
            name += code;
        }
    }
    return name;
}

std::string MenuetextAusNamen(std::string_view name) {
    std::string text;
    // Starts behind the five characters of "MENU_" without comparing them; a shorter name gives an
    // empty text.
    for (std::size_t i = 5; i < name.size(); ++i) {
        if (name[i] == '_' && i + 3 < name.size() && IstZiffer(name[i + 1]) && IstZiffer(name[i + 2]) &&
            IstZiffer(name[i + 3])) {
            const int code = (name[i + 1] - '0') * 100 + (name[i + 2] - '0') * 10 + (name[i + 3] - '0');
            // A value above 255 is no byte code, so "_300" is copied as it stands.
            if (code <= 255) {
                text += static_cast<char>(code);
                // Together with the loop's own step this passes the underscore and its three
                // digits.
                i += 3;
                continue;
            }
        }
        text += name[i];
    }
    return text;
}

}  // namespace km
