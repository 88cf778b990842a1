// Links whose text is a heading's own text: the sub-chapter list under a heading, the
// link to the next chapter and the link back to the main chapter.
#pragma once

#include <cstdint>
#include <string>

namespace km {

// A complete link to the heading (index into the heading tree). The group is the
// window number a link inside a window group goes to (0: none).
void UeberschriftVerweisSchreiben(int knoten, bool mitFenster, std::uint8_t gruppe);
// The WinHelp topic name of a heading: its .ID context string, else "h" + number.
// Inside a window group: the caption of "text for link to main chapter" and a link to
// the heading one level above the heading being written.
void HauptkapitelLinkSchreiben();
std::string PanelName(std::uint16_t nummer, const std::string& kontextId);
std::string FensterZiel(bool fensterUeberschrift);

// The words of a .WA/.FA line as the frame layout of the next window group; false
// when the line is wrong and ignored.
bool RahmenAufteilungLesen(const std::string& text);
// The relative level of the heading counter's level inside its window group (1 outside).
std::uint8_t FensterEbene(std::uint8_t ebene);
// The IPF window attributes of the group's window k (long names for headings).
std::string FensterAttribute(int knoten, std::uint8_t k, bool lang);

}  // namespace km
