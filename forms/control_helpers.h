// The program's dialog code places controls with the origin at the lower-left corner
// of the parent's client area, y growing upwards. These helpers convert to the
// toolkit's top-down bounds, create the common controls in one call each, set hints
// with line breaking, and gather the small helpers around controls, fonts,
// resolutions, numbers as text and menu component names.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "forms/canvas.h"
#include "forms/controls.h"

namespace km {

// Client height of c minus y; its own inverse.
std::int32_t YVonOben(const tSteuerelement& c, std::int32_t y);
std::int32_t YVonUnten(const tSteuerelement& c, std::int32_t y);
// The client rectangle with top and bottom measured upwards.
tRechteck ClientRechteckVonUnten(const tSteuerelement& c);
// H: the parent's client height, or the screen height without a parent.
void AbstandUntenSetzen(tSteuerelement& c, std::int32_t abstand);
std::int32_t AbstandUntenLesen(const tSteuerelement& c);
void UnterkanteSetzen(tSteuerelement& c, std::int32_t y);
std::int32_t UnterkanteLesen(const tSteuerelement& c);
// Bounds with y measured upwards; a control that is neither a form nor has a parent
// gets a short beep and keeps its bounds.
void LageVonUntenSetzen(tSteuerelement& c, std::int32_t x, std::int32_t y, std::int32_t breite, std::int32_t hoehe);
void GrenzenSetzen(tSteuerelement& c, std::int32_t links, std::int32_t oben, std::int32_t breite, std::int32_t hoehe);

// Factories: parent (also owner), x, y from the parent's bottom-left, width, height.
// Captions and texts are passed unchanged (UTF-8); hints go through HinweisSetzen.
tListBox* ListBoxErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                          std::string_view hinweis);
tEdit* EditErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                    std::string_view text, std::string_view hinweis);
tLabel* LabelErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                      std::string_view beschriftung);
tGroupBox* GroupBoxErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                            std::string_view beschriftung);
tComboBox* ComboBoxErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                            tComboBoxStil stil);
tMemo* MemoErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                    std::string_view hinweis);
tScrollBar* ScrollBarErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                              tScrollBarKind art);
tButton* ButtonErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                        std::string_view beschriftung, std::string_view hinweis);
tRadioButton* RadioButtonErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b,
                                  std::int32_t h, std::string_view beschriftung, std::string_view hinweis);
tCheckBox* CheckBoxErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                            std::string_view beschriftung, std::string_view hinweis);
tRadioGroup* RadioGroupErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b,
                                std::int32_t h, std::string_view beschriftung);
// A picture from the file (UTF-8 name), stretched over the control.
tImage* ImageErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                      std::string_view utf8Datei);
// Button kinds of the factory's callers: 1 OK, 2 Cancel, 3 Help, 10 All (and the others of tKnopfart).
tBitBtn* BitBtnErzeugen(tSteuerelement* eltern, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t h,
                        tKnopfart art, std::string_view beschriftung, std::string_view hinweis);

// The hint as it is set: texts of 50 or more characters without a carriage return are
// broken into lines of about 50 characters at blanks. Internal text in and out.
std::string HinweisUmbrechen(std::string_view text);
// Sets the control's hint (internal text, converted to UTF-8) and switches hints on.
void HinweisSetzen(tSteuerelement& c, std::string_view text);

void SteuerelementFokussieren(tSteuerelement& c);
bool SteuerelementHatFokus(const tSteuerelement& c);
void ZOrderSetzen(tSteuerelement& c, TZOrder ordnung);
void SchriftfarbeSetzen(tSteuerelement& c, tFarbe farbe);
void SchriftfarbeZuruecksetzen(tSteuerelement& c);
bool IstWinControl(const tKomponente* k);
bool IstSteuerelementMitFlaeche(const tKomponente* k);
void RechteckFuellen(tSteuerelement& c, const tRechteck& r, tFarbe farbe);
// Draws at the pen position, which moves behind the text (text internal).
void CanvasTextAusgeben(tCanvas& canvas, std::string_view text);

// Dots per inch to dots per metre, nearest integer, halves to even.
std::int32_t PunkteProMeter(double dpi);
// The printer's resolution is set by the printing layer; 600 dpi until then.
struct tDruckeraufloesung {
    double DpiX = 600.0;
    double DpiY = 600.0;
};
inline tDruckeraufloesung Druckeraufloesung;
std::int32_t DruckerPunkteProMeterX();
std::int32_t DruckerPunkteProMeterY();
std::int32_t BildschirmPunkteProMeter();

// A font from a face text (internal) whose words BOLD and ITALIC set those styles;
// the face "DEFAULT" keeps the desktop's face.
tSchrift SchriftErzeugen(std::string_view name, std::int32_t groesse);
void SchriftgroesseNormalSetzen(tSchrift& s);
void SchriftgroesseKleinSetzen(tSchrift& s);
std::string SchriftnameLesen(const tSchrift& s);
std::int32_t SchriftgroesseLesen(const tSchrift& s);

std::string ZahlAlsText(std::int32_t n);
std::string ZahlAlsTextMitBreite(std::int32_t n, std::int32_t breite);
// Fixed-point text with the given decimals, right-aligned in the width ('.' as separator).
std::string KommazahlAlsText(double x, std::int32_t breite, std::int32_t stellen);
std::string HexZahlText(std::int64_t n);
bool ZahlInListe(std::int32_t n, std::initializer_list<std::int32_t> liste);
char ErstesZeichen(std::string_view text);
// The text's characters as a zero-terminated block.
char* AlsNullterminiert(std::string& text);

// Memory blocks for callers that hand blocks around with their size (the area number
// is not used); a null result means no memory. Freed with SpeicherblockFreigeben.
void SpeicherblockAnfordern(void*& zeiger, std::size_t n);
void SpeicherAusBereichAnfordern(std::int32_t bereich, void*& zeiger, std::size_t n);
void SpeicherblockFreigeben(void* zeiger, std::size_t n);

// "MENU_" + the text with letters and digits kept, every other character as '_' and
// its three-digit code; and back.
std::string MenuenameBilden(std::string_view text);
std::string MenuetextAusNamen(std::string_view name);

}  // namespace km
