// Texts the HTML pages take from the settings: the title, description and status-bar
// templates with their placeholders, the extra attributes of a page body, the block a
// browser without frames shows, and the picture in front of web links.
#pragma once

#include <cstdint>
#include <string>

#include "converter/settings/converter_settings.h"
#include "converter/writers/text_file.h"

namespace km {

// Writes the template with DOCTITLE, HEADING and FILENAME replaced. The heading is the
// node's text (limited to 51 characters with `begrenzt`), without a node the notes
// text (kind 5) or the caption of the contents or index button (kinds 3, 4).
void VorlageAusgeben(tTextdatei& datei, int knoten, std::uint8_t art, bool begrenzt, bool ohneAnfuehrung,
                     const std::string& dateiname, const tXtitle& vorlage);
// The caption of the last navigation button of that kind; empty when none.
std::string ButtontextSuchen(std::uint8_t art);
void NoFramesBlockSchreiben(tTextdatei& datei, const std::string& seite, int knoten, std::uint8_t art);
void BodyZusatzSchreiben(tTextdatei& datei, bool maskieren, int knoten, std::uint8_t art);
// The picture in front of a web link; registered for copying the first time.
void LinkgrafikSchreiben(const std::string& name);

}  // namespace km
