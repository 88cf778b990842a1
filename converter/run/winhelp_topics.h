// Footnotes of running text and the WinHelp topic header. A footnote stands between
// the two characters of .FU and becomes a jump into a notes page or footnote frame
// (HTML), a popup (HTML Help), a popup topic (WinHelp), an IPF footnote or a real RTF
// footnote. IPF and WinHelp keep the footnotes' source positions and write their texts
// later, WinHelp as topics of their own before the next heading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "converter/writers/text_file.h"

namespace km {

struct tFussnote {
    std::size_t Position = 0;  // the first character of the footnote's text
    std::int32_t Nummer = 0;
};

struct tFussnotenstand {
    std::int32_t Zaehler = 0;
    bool PopupOffen = false;
    bool LeerzeichenDanach = false;  // a blank right after the closing character is dropped
    std::vector<tFussnote> Ausstehend;
    std::uint16_t Themenzaehler = 0;
    // Where an HTML note goes: the footnote frame of the current page while the page
    // writer has one open, else the notes page. The page writer sets both.
    tTextdatei* Rahmen = nullptr;
    std::string Rahmenseite;  // the frame's file name, for the links from the page
    tTextdatei* Notizseite = nullptr;
};

inline tFussnotenstand Fussnoten;

void FussnotenInitialisieren();

// A character of running text on its way out: true when it opened or closed a
// footnote, belongs to a footnote whose text is written later, or is the dropped blank
// after one; nothing else is to be done with it then.
bool FussnotenzeichenVerarbeiten(char c);
void FussnoteMerken(std::size_t position, std::int32_t nummer);
// Writes and empties the pending footnotes (IPF at the end of the document, WinHelp
// before every heading topic and at the end).
void FussnotenSchreiben();
// The topic header; an empty context names the topic by name and number (no number
// when it is 0).
void WinhelpThemaBeginnen(const std::string& name, std::int32_t nummer, const std::string& kontext);

}  // namespace km
