// Element references in definitions: "<NAME>" stands for the value of the element
// NAME, "<NAME.n>" for part n of it. Values are computed on the dialog document (the
// captions, selections and check marks its controls show), so the evaluation runs
// without a window. Circles are found and leave the elements that take part empty.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/dlgfile/dialog_document.h"

namespace km {

inline constexpr std::int32_t ErsetzungstiefeGrenze = 21;
inline constexpr std::int32_t RekursionstiefeGrenze = 16;
inline constexpr std::int32_t AuswertungstiefeGrenze = 15;

// The text before its first '.' names an element exactly, and what follows is digits
// and '.' only.
bool IstElementvariable(const tDialogdokument& d, const std::string& text);
// The caption; for a KONTO element up to its first blank.
std::string ModifCaption(const tDialogelement& e);
// Part n of the selected entry (combo box, radio group), the checked or unchecked
// part (check box); the text itself for n = -1 and every other element.
std::string ElementwertNachIndex(const tDialogdokument& d, const tDialogelement& e, const std::string& text,
                                 std::int32_t n);
std::string BedingungAuswerten(const std::string& bedingung, const std::string& wahr, const std::string& falsch,
                               kmpTyp typ);
std::string VergleichselementAuswerten(const std::string& definition, kmpTyp typ);

std::string ElementvariablenErsetzen(tDialogdokument& d, tDialogelement* ziel, const std::string& text, bool fokus);
std::string VariableAufloesen(tDialogdokument& d, const std::string& verweis, tDialogelement* rechnend, bool& ok,
                              bool fokus);
bool RekursionPruefen(tDialogdokument& d, const tDialogelement* ursprung, tDialogelement& e, std::string formel,
                      bool fokus);
bool RekursivesControl(tDialogdokument& d, tDialogelement& e, bool fokus);

void CaptionSetzen(tDialogdokument& d, tDialogelement& e, const std::string& text);
void CaptionAusDefinitionSetzen(tDialogdokument& d, tDialogelement& e);
void DefinitionUndCaptionSetzen(tDialogdokument& d, tDialogelement& e, const std::string& text);
void ControlMitEVaAktualisieren(tDialogdokument& d, tDialogelement& e, bool analyse, bool zweiterLauf, bool& abbruch);
// An edit field keeps the value it shows as its memory text, when its line can hold it.
void MerktextUebernehmen(const tDialogdokument& d, tDialogelement& e);
// Computes every element; with `analyse` the analysis file "DialogAnalyse.txt" is
// written in the firm directory (a shared program directory's in the user-data directory).
// Without `rechnen` the elements show their definitions, and with `analyse` their test
// values become memory texts first.
void AlleCaptionsSetzen(tDialogdokument& d, bool rechnen, bool analyse);
// After a change of `geaendert` (or of anything, for none): the elements that depend
// on it are computed again.
void EVcaptionsAktualisieren(tDialogdokument& d, tDialogelement* geaendert);

// Renames references "<old>" and "<old.n>" (in any case) in the definitions of the
// other elements and shows the new definitions.
void ElementverweiseUmbenennen(tDialogdokument& d, const std::string& alt, const std::string& neu);

}  // namespace km
