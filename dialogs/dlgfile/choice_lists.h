// The entries of combo boxes and radio groups of a dialog, filled from their evaluated
// definition: an account set, the account sets within one, the periods, the positions
// of a marker, a list file or an inline list "head|entry|entry", whose head gives
// caption'preselection'columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/dlgfile/dialog_document.h"

namespace km {

inline constexpr tFarbe AusgegrautFarbe = 0xD3D3D3;

// At least 4 characters, ending in ".TXT" or ".LST" (in capitals), no '|'.
bool IstListendatei(std::string_view definition);
// Fills the element's entries from the definition (internal text).
void AuswahllisteFuellen(tDialogdokument& d, tDialogelement& e, const std::string& definition);
// Caption, column count and preselection from a list head caption'preselection'columns.
// `gemerkt` says whether a selection was remembered from before the list was rebuilt;
// `eintraege` are the whole entry texts (shown text'value'...).
void AuswahlVorbelegen(tDialogelement& e, const std::string& kopf, bool gemerkt,
                       const std::vector<std::string>& eintraege);
// Part n of entry i of the list definition (part 0 the whole entry, -1 empty text).
std::string ListeneintragWert(const tDialogdokument& d, const std::string& definition, std::int32_t eintrag,
                              std::int32_t teil);
// The account's list text shortened to what fits the element's width (at least 25).
std::string KontoeintragFuerBreite(const tDialogdokument& d, const tDialogelement& e, std::int32_t konto);
void ElementFreigeben(tDialogelement& e, bool an);
// The item choice and its quantity field; the quantity is cleared when switched off.
void GegenstandsfelderFreigeben(tDialogdokument& d, tDialogelement& e, bool an);

// Part n of an apostrophe-separated text (0 whole, -1 empty).
std::string DefinitionsteilLesen(const std::string& text, std::int32_t n);
// Part n, or the whole text when part n is empty.
std::string DefinitionsteilOderGanz(const std::string& text, std::int32_t n);

}  // namespace km
