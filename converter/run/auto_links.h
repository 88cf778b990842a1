// Automatic links of the writing pass: every character of running text passes the
// link filter, which collects words, looks them up in the keyword and link table and
// writes a link around a word that may be linked here, follows web addresses, and
// hands index markers to the index writer. Also the writers of the link texts of each
// target, with link targets escaped for the place they are written into.
#pragma once

#include <cstdint>
#include <string>

namespace km {

struct tLinkfilter {
    std::string Wort;
    char Vorher = '\r';
    bool Marke = false;
    bool PhrasenMarke = false;
    std::string Markentext;
    bool UrlSammeln = false;
    std::size_t PhrasenEnde = std::string::npos;  // source position where a multi-word link ends
    std::string PhrasenEndtext;
    std::uint16_t InterneLinks = 0;
    std::uint16_t ExterneLinks = 0;
};

inline tLinkfilter Linkfilter;

void LinkfilterInitialisieren();

// The only way of running text into the output; 0 flushes the word.
void AutoVerweisZeichen(char c);
// Closes a multi-word link once the source position passed its end.
void LinkendeSchreiben();
void VerweisAnfangSchreiben(int eintrag);
void VerweisEndeSchreiben(int eintrag, bool spaeter);
void ExternVerweisSchreiben(const std::string& url);
std::string DateiUrlBilden(const std::string& text);
void DateiPraefixEntfernen(std::string& text);
// The index entry of a marker or an index line (IPF index tags).
void IndexwortSchreiben(const std::string& text, bool phrase, bool letztesZuerst, bool ausPunktzeile);

// The file a link to a heading on that page goes to: the text part of a page that
// has a footnote frame, else the page.
std::string VerweisSeite(std::int32_t seite);

// Escaping of a link target for an HTML attribute, an IPF attribute and a WinHelp macro.
std::string HtmlAttributText(const std::string& text);
std::string IpfAttributText(const std::string& text);
std::string WinhelpMakroText(const std::string& text);

}  // namespace km
