// A user dialog as data: the window record, the background picture record and one
// record per element, together with what the element's control shows (caption,
// entries, selection, check mark, focus). Reading, writing, evaluating and expanding a
// template all work on this document, so they are tested without a window; the dialog
// window only mirrors it into controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/colours.h"

namespace km {

enum class kmpTyp : std::int32_t {
    kmp_no = 0,
    kmpEingabefeld,
    kmpDatumsfeld,
    kmpFixerText,
    kmpFixMehrzeil,
    kmpAuswahl,
    kmpBetrag,
    kmpBetragFrei,
    kmpKontenauswahl,
    kmpMengenauswahl,
    kmpZeitraumAuswahl,
    kmpPosAuswahl,
    kmpButtonAfa,
    xxxkmpButtonAfaTyp,
    kmpGegAuswahl,
    kmpButtonKonto,
    kmpButtonClip,
    kmpBelegNr,
    kmpRadioMwst,
    kmpRadioBN,
    kmpRadioSonst,
    kmpHaken,
    kmpVergleichZahl,
    kmpVergleichBetrag,
    kmpVergleichText,
    kmpVirtBetrag,
    kmpVirtZahl,
    kmpVirtText,
    kmpButtonUeb,
    kmpButtonNaech,
    kmpButtonAehn,
    kmpButtonVerw,
    kmpButtonSchliessen,
    kmpBitmap,
    kmpEingabefeldR,
    kmpFixerTextR,
    kmpFixerBetrag,
    kmpFixerBetragFrei,
    kmpRechteck,
    kmpRahmen,
    kmpButtonSkript,
    kmpButtonSkriptWeiter,
    kmpButtonDrucken,
    kmpButtonDruckenWeiter,
    kmpButtonDruckerSetup,
};
inline constexpr int ElementtypAnzahl = 44;

// The keyword of a type 1..44 ("" for 0 and out of range).
std::string_view ElementtypSchluessel(kmpTyp typ);
// Type number 1..44 of a keyword compared in capitals; kmp_no when unknown.
kmpTyp ElementtypSuchen(std::string_view schluessel);
// The definition a newly placed element of the type gets (internal text).
std::string ElementStandarddefinition(kmpTyp typ);

// The control kind each type is shown with.
enum class tDialogelementart { Eingabe, Beschriftung, Auswahlliste, Optionsgruppe, Haken, Knopf, Bild, Rechteck, Rahmen };
tDialogelementart ElementartVon(kmpTyp typ);
bool IstBetragstyp(kmpTyp typ);       // 6, 25, 36
bool IstZahltyp(kmpTyp typ);          // 7, 26, 37
bool IstVergleichstyp(kmpTyp typ);    // 22..24
bool IstVirtuellerTyp(kmpTyp typ);    // 25..27
bool IstRechtsbuendig(kmpTyp typ);    // 6, 7, 25, 26, 34..37

// The record behind every element control.
struct tKMproperties {
    std::string Name;
    std::string Text2;
    std::string Merktext;
    std::string Definition;
    std::string Skriptwert;
    std::string Auswertung;
    bool Pflicht = false;
    bool Sichtbar = false;
    bool Erledigt = false;
    bool InDerNaehe = false;
    bool Markiert = false;
    bool Rekursiv = false;
    bool Besucht = false;
    tFarbe FarbeVorMarke = 0;
    bool VergleichWahr = false;
    std::int32_t Links = 0, Unten = 0, Breite = 0, Hoehe = 0;
    tFarbe GespeicherteFarbe = 0;
    kmpTyp Typ = kmpTyp::kmp_no;
    std::int32_t Konto = 0;
};

// One element: its record and what its control shows.
struct tDialogelement {
    tKMproperties Eig;
    std::string Beschriftung;              // caption (internal text)
    std::vector<std::string> Eintraege;    // entries of a combo box or radio group
    std::int32_t Auswahlindex = -1;        // selected entry, -1 none
    std::int32_t Spalten = 1;              // columns of a radio group
    bool Angehakt = false;                 // check box
    bool Fokus = false;                    // has the input focus
    bool Aktiv = true;                     // enabled
    tFarbe Farbe = clDefault;              // background colour
    tFarbe Schriftfarbe = clDefault;
    std::string Schriftname;               // empty: the window's font
    std::int32_t Schriftgroesse = 0;
};

struct tHintergrundbild {
    std::string Datei;
    std::int32_t X = 0, Y = 0, H = 0;
};

struct tDialogdokument {
    std::uint8_t Art = 0;  // 0 booking dialog, 1 form
    std::string Dateiname;
    std::int64_t Dateialter = 0;  // modification time of the file read, seconds
    // The line end the file was read with; a new dialog is written as the firm's other
    // text files are, with CR LF.
    std::string Zeilenende = "\r\n";
    // The bytes of the file as read, and what the writer made of the dialog just read.
    // While the dialog would still be written as that, it is unchanged and a save writes
    // the file's own bytes: its comment lines, its spelling of the fields and its code
    // page stay as the user wrote them. Both empty for a dialog not read from a file.
    std::string GelesenerText;
    std::string GelesenAlsText;
    std::string Titel;
    std::int32_t Links = 0, Unten = 0, Breite = 0, Hoehe = 0;
    std::optional<tHintergrundbild> Bild;
    std::vector<tDialogelement> Elemente;  // in child order
    bool Designer = false;                 // the dialog editor's surface
    std::int32_t ZeichenhoeheX = 13;       // height of "X" in the elements' font (list widths)

    // Evaluation state (element variables and template expansion).
    bool Schablonenmodus = false;
    bool Auswertungslauf = false;
    bool LogischerFehler = false;
    std::int32_t Ersetzungstiefe = 0;
    std::int32_t Rekursionstiefe = 0;
    std::int32_t Auswertungstiefe = 0;
    bool TiefenmeldungGezeigt = false;  // the depth message of this pass was shown
    std::vector<std::string> Analyse;   // lines of the analysis file while it is written
    bool AnalyseOffen = false;
    std::vector<std::string> Ausgabezeilen;  // lines of the last template expansion
};

// Up to 30 fields split at the separator, each at most 255 characters; fields beyond
// the 30th are dropped.
std::vector<std::string> FelderTrennen(std::string_view text, char trenner);

std::string DialogartWort(const tDialogdokument& d);
std::string DialogverzeichnisName(const tDialogdokument& d);

// The name a dialog file is read from or written to: "standard.dlg" for an empty name,
// the kind's folder in front of a name without '/', then the user-data mapping (for
// reading the user's copy only when it exists), in the spelling found on disk.
std::string DialogdateinameAufloesen(const tDialogdokument& d, std::string name, bool zumSchreiben);

// A name without '/' lies in the kind's folder: folder, '/', name; any other stays.
std::string ImDialogordner(const tDialogdokument& d, const std::string& name);
// A picture file of the dialog (the background or a BITMAP element) as it is read,
// UTF-8, in the spelling found on disk.
std::string BilddateiAufloesen(const tDialogdokument& d, const std::string& name);

tDialogelement* ElementSuchen(tDialogdokument& d, std::string_view name);
const tDialogelement* ElementSuchen(const tDialogdokument& d, std::string_view name);
// No element bears the name, ignoring case; an empty name is never free.
bool ElementnameFrei(const tDialogdokument& d, std::string_view name);
std::string EindeutigerElementname(const tDialogdokument& d, std::string_view basis);

// Positions and sizes in a dialog line lie within this (in either direction).
inline constexpr std::int32_t GroessteKoordinate = 100000;
// Interprets one record line; the element created (with the create flag) or re-read,
// none otherwise.
tDialogelement* DialogzeileLesen(tDialogdokument& d, const std::string& zeile, bool eindeutigerName, bool erzeugen);
// Reads a dialog file; false when it could not be opened (with its message).
bool DialogdateiLaden(tDialogdokument& d, const std::string& name, bool erzeugen);
// The element line, or the reason it cannot be written unchanged (a field holding ';'
// or a line passing 255 characters), in `fehler`.
std::string ElementzeileSchreiben(const tDialogdokument& d, const tDialogelement& e, std::string* fehler = nullptr);
// The window record, or the reason it cannot be written (a title holding ';' or too
// long for its line) in `fehler`.
std::string FensterzeileSchreiben(const tDialogdokument& d, std::string* fehler = nullptr);
// The background picture's record, or the reason it cannot be written in `fehler`.
std::string HintergrundbildzeileSchreiben(const tHintergrundbild& b, std::string* fehler = nullptr);
// The whole file as the writer makes it, or false with the reason in `fehler`.
bool DialogtextBilden(const tDialogdokument& d, std::string& text, std::string& fehler);
// Writes the dialog file through the atomic-file unit. A line that would read back
// differently refuses the whole save with a message naming the element, and the file
// stays as it was. An unchanged dialog read from a file is written with that file's
// bytes. False when nothing was written.
bool DialogdateiSchreiben(tDialogdokument& d, const std::string& name);

// Sets the type's initial state of an element (after creating or re-reading it).
void ElementEinrichten(tDialogdokument& d, tDialogelement& e);

}  // namespace km
