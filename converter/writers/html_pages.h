// The files of the HTML targets: the page of every heading up to the new-file level,
// the frame set around contents and pages, the contents and index pages, the notes
// page and the footnote frames, the frame sets of window groups, the page for the text
// before the first heading, the head and end of every page and the navigation button
// lines at the top and bottom of the pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/writers/text_file.h"

namespace km {

// Page kinds of a page head.
inline constexpr std::uint8_t SeiteText = 0;
inline constexpr std::uint8_t SeiteInhalt = 3;
inline constexpr std::uint8_t SeiteIndex = 4;
inline constexpr std::uint8_t SeiteNotizen = 5;
inline constexpr std::uint8_t SeiteRahmen = 6;

struct tHtmlSeitenstand {
    bool ErsteDatei = true;        // the next file is the first one of the run
    bool JedeKopfdatei = false;    // the EVERY head file exists
    std::string Kopfendung = ".head";
    std::string AktuellerDateiname;  // relative to the output folder
    std::vector<std::string> GeschriebeneDateien;  // for the HTML Help project, in writing order
    std::int64_t Gesamtgroesse = 0;
    std::int32_t Dateianzahl = 0;
    std::int32_t BegonneneSeiten = 0;       // pages begun at headings
    std::int32_t Fensterzeilen = 0;         // .WA/.FA lines of the writing pass
    // The open main page.
    bool LeereSeiteOffen = false;           // EMPTY takes the text before the first heading
    bool SeiteIstRahmen = false;            // the page file is the frame set of a window group
    bool SeiteMitHauptkapitellink = false;  // a window group page: no button lines
    bool KopfGeschrieben = false;           // a heading page has been begun
    int Knoten = -1;                        // the heading that opened the page
    int VorigerKnoten = -1;                 // the back button's node
    // The second files: the footnote frame of the page, and the notes page that takes
    // every note no frame takes (all of them without frames).
    tTextdatei Zweitdatei;
    tTextdatei Notizseite;
    bool NotizseiteOffen = false;
    bool FussrahmenOffen = false;
    bool ButtonOhneId = false;  // a user button had no .ID target
    bool LinkgrafikRegistriert = false;
    bool Schreibfehler = false;
    std::int32_t Randtiefe = 0;  // open <dl> margin blocks
};

inline tHtmlSeitenstand HtmlSeiten;

void HtmlSeitenInitialisieren();
// A new run.
void HtmlSeitenZuruecksetzen();

// Frames mode: contents and pages side by side in the INDXF frame set.
bool HtmlRahmenmodus();
// Frames may be used for footnotes and window groups.
bool HtmlRahmenErlaubt();
// The notes page (prefix + NOTES + extension) and the frame set page.
std::string NotizseiteName();
std::string RahmenseiteName();

// Before the writing pass: frame set, notes page, contents and index pages, EMPTY.
bool HtmlRahmenseitenSchreiben();
// At a heading that starts a page (the node of the heading).
bool HtmlSeiteBeginnen(int knoten);
bool HtmlSeiteSchliessen(bool letzte);
bool FussnotenRahmenSchliessen();
// Whether the run writes popup footnotes in place of notes pages and frames.
bool Popupfussnoten();
bool HtmlKopfSchreiben(tTextdatei& datei, bool ohneBody, int knoten, std::uint8_t art, bool meta);
void HtmlSeitenEnde(tTextdatei& datei, bool kopfende, bool bodyende, int knoten, std::uint8_t art);
void KopfdateiEinfuegen(tTextdatei& datei, const std::string& name);
bool AusgabedateiOeffnen(tTextdatei& datei, bool erste, const std::string& ordner, const std::string& name, bool merken);
void AusgabedateiMerken(const std::string& name);
// Closes the file and counts its size; false when it could not be written.
bool HtmlDateiSchliessen(tTextdatei& datei);

// Navigation buttons.
void ButtonzeileSchreiben(bool unten, bool rahmenAnforderung, bool unterUeberschrift, int naechster);
void ButtonSchreiben(std::uint8_t art);
std::string ButtonZielrahmen(std::uint8_t art);
std::string ButtonZieladresse(std::uint8_t art);
void ButtonzeileBeginnen();
void ButtonzeileBeenden();
bool ButtonstilGesetzt();

struct tUeb;
// The heading node of that index into the heading tree; nullptr outside the tree.
const tUeb* KnotenVon(int knoten);

// The back button's node of a heading: its previous sibling, else its parent.
int VorigerKnotenVon(int knoten);

// Nested margin blocks for the left margin in force.
void HtmlEinzugSetzen();
// Closes every open margin block (at the end of a page).
void RandbloeckeSchliessen();

}  // namespace km
