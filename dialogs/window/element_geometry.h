// Where dialog elements lie relative to each other: the gap between two elements,
// the nearest element of a type, the quantity or amount field beside an item choice,
// the neighbour in the direction of an arrow key, and the background picture's area.
// Positions are the stored ones (bottom measured upwards); only their differences
// matter, so scrolling does not change any answer.
#pragma once

#include <cstdint>
#include <limits>

#include "dialogs/dlgfile/dialog_document.h"

namespace km {

struct tElementrechteck {
    std::int32_t Links = 0, Oben = 0, Breite = 0, Hoehe = 0;  // Oben measured downwards
};
// The element's rectangle with the top measured downwards from the bottom reference.
tElementrechteck ElementRechteck(const tDialogelement& e);

inline constexpr std::int32_t KeinAbstand = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t NaeheGrenze = 80;

std::int32_t ElementabstandErmitteln(const tElementrechteck& a, const tElementrechteck& b);
// The nearest element (of the type, or of any type but RECHTECK and RAHMEN for
// kmp_no); the element itself is not excluded. The first in child order wins a tie.
tDialogelement* NaechstesElementSuchen(tDialogdokument& d, const tDialogelement& e, kmpTyp typ, std::int32_t& abstand);
// ZAHL, then FIXZAHL, within 80 pixels; the one found is marked InDerNaehe.
tDialogelement* MengenfeldInDerNaehe(tDialogdokument& d, const tDialogelement& e);
// BETRAG, then FIXBETRAG.
tDialogelement* BetragsfeldInDerNaehe(tDialogdokument& d, const tDialogelement& e);
// ZAHL, FIXZAHL, EINGABE, EINGABER in turn.
tDialogelement* ZahlfeldInDerNaehe(tDialogdokument& d, const tDialogelement& e);

enum : std::int32_t { PfeilLinks = 37, PfeilOben = 38, PfeilRechts = 39, PfeilUnten = 40 };
tDialogelement* NachbarelementInRichtung(tDialogdokument& d, const tDialogelement& e, std::int32_t taste);

// Keeps a picture element's width/height ratio r: shrinks the side that is too long.
void BildSeitenverhaeltnisHalten(std::int32_t& breite, std::int32_t& hoehe, double r);

// The virtual A4 page at screen resolution: `massstab` screen pixels per print dot
// (300 per inch); h is the picture's top offset, x its shown left edge.
std::int32_t SeitenhoeheBerechnen(double massstab, std::int32_t h);
std::int32_t SeitenbreiteBerechnen(double massstab, std::int32_t x);

}  // namespace km
