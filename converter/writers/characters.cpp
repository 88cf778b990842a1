/*
 * Turns single characters into what the current target accepts, and writes line and paragraph
 * breaks. The target comes from Ziele(), the source code page from IniDaten.IsoCodeseite, and the
 * modes in the shared KonverterAusgabe decide how a blank, a quote or a line end comes out.
 * SonderzeichenSchreiben is the full path for running text, while TextCodiertSchreiben only
 * recodes and escapes, whatever the target. KonverterAusgabeInitialisieren has to run first, since
 * the code page tables hold zeros until then. In RTF a break also calls SchriftWechseln, which in
 * turn comes back here for the flow line end.
 */
#include "converter/writers/characters.h"

#include "converter/run/messages.h"
#include "converter/settings/converter_settings.h"
#include "converter/writers/fonts.h"

namespace km {

namespace {

// Latin-1 code of each code page 850 character from 128 on; 0 where Latin-1 has none.
constexpr std::uint8_t Ibm850NachLatin1[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,  // 128
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0,     // 144
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,  // 160
    0,    0,    0,    0,    0,    0xC1, 0xC2, 0xC0, 0xA9, 0,    0,    0,    0,    0xA2, 0xA5, 0,     // 176
    0,    0,    0,    0,    0,    0,    0xE3, 0xC3, 0,    0,    0,    0,    0,    0,    0,    0xA4,  // 192
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0,    0xCD, 0xCE, 0xCF, 0,    0,    0,    0,    0xA6, 0xCC, 0,     // 208
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,  // 224
    0xAD, 0xB1, 0,    0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0,    0xA0}; // 240

struct tEntitaet {
    std::uint8_t code;
    const char* text;
};

// Searched from front to back by code, so the order has no meaning. A Latin-1 character that is
// absent here, such as 162, goes out as a numeric reference instead.
constexpr tEntitaet IsoEntitaeten[] = {
    {38, "&amp;"},     {60, "&lt;"},      {62, "&gt;"},       {161, "&iexcl;"},  {163, "&pound;"},  {169, "&copy;"},
    {174, "&reg;"},    {176, "&deg;"},    {177, "&plusmn;"},  {178, "&sup2;"},   {179, "&sup3;"},   {181, "&micro;"},
    {183, "&middot;"}, {185, "&sup1;"},   {188, "&frac14;"},  {189, "&frac12;"}, {190, "&frac34;"}, {191, "&iquest;"},
    {193, "&Aacute;"}, {196, "&Auml;"},   {197, "&Aring;"},   {198, "&Aelig;"},  {199, "&Ccedil;"}, {201, "&Eacute;"},
    {209, "&Ntilde;"}, {213, "&Otilde;"}, {214, "&Ouml;"},    {216, "&Oslash;"}, {218, "&Uacute;"}, {219, "&Ucirc;"},
    {220, "&Uuml;"},   {223, "&szlig;"},  {224, "&agrave;"},  {225, "&aacute;"}, {226, "&acirc;"},  {228, "&auml;"},
    {229, "&aring;"},  {230, "&aelig;"},  {231, "&ccedil;"},  {232, "&egrave;"}, {233, "&eacute;"}, {234, "&ecirc;"},
    {235, "&euml;"},   {236, "&igrave;"}, {237, "&iacute;"},  {238, "&icirc;"},  {239, "&iuml;"},   {241, "&ntilde;"},
    {242, "&ograve;"}, {243, "&oacute;"}, {244, "&ocirc;"},   {245, "&otilde;"}, {246, "&ouml;"},   {248, "&oslash;"},
    {249, "&ugrave;"}, {250, "&uacute;"}, {251, "&ucirc;"},   {252, "&uuml;"},   {255, "&yuml;"}};

// Keyed by code page 850. Frame characters get ASCII look-alikes, 196 a hyphen and 218 a plus
// sign; without these entries they would come out as blanks.
constexpr tEntitaet IbmEntitaeten[] = {
    {21, "&#167;"},    {38, "&amp;"},     {60, "&lt;"},       {62, "&gt;"},      {128, "&Ccedil;"}, {129, "&uuml;"},
    {130, "&eacute;"}, {131, "&acirc;"},  {132, "&auml;"},    {133, "&agrave;"}, {134, "&aring;"},  {135, "&ccedil;"},
    {136, "&ecirc;"},  {137, "&euml;"},   {138, "&egrave;"},  {139, "&iuml;"},   {140, "&icirc;"},  {141, "&igrave;"},
    {142, "&Auml;"},   {143, "&Aring;"},  {144, "&Eacute;"},  {145, "&aelig;"},  {146, "&Aelig;"},  {147, "&ocirc;"},
    {148, "&ouml;"},   {149, "&ograve;"}, {150, "&ucirc;"},   {151, "&ugrave;"}, {152, "&yuml;"},   {153, "&Ouml;"},
    {154, "&Uuml;"},   {155, "&oslash;"}, {156, "&pound;"},   {157, "&Oslash;"}, {160, "&aacute;"}, {161, "&iacute;"},
    {162, "&oacute;"}, {163, "&uacute;"}, {164, "&ntilde;"},  {165, "&Ntilde;"}, {168, "&iquest;"}, {169, "&reg;"},
    {171, "&frac12;"}, {172, "&frac14;"}, {173, "&iexcl;"},   {181, "&Aacute;"}, {184, "&copy;"},   {225, "&szlig;"},
    {228, "&otilde;"}, {229, "&Otilde;"}, {230, "&micro;"},   {233, "&Uacute;"}, {234, "&Ucirc;"},  {241, "&plusmn;"},
    {245, "&#167;"},   {248, "&deg;"},    {250, "&middot;"},  {251, "&sup1;"},   {252, "&sup3;"},   {253, "&sup2;"},
    {179, "|"},        {186, "|"},        {196, "-"},         {205, "-"},        {180, "+"},        {185, "+"},
    {188, "+"},        {191, "+"},        {192, "+"},         {193, "+"},        {194, "+"},        {195, "+"},
    {197, "+"},        {200, "+"},        {201, "+"},         {202, "+"},        {203, "+"},        {204, "+"},
    {206, "+"},        {217, "+"},        {218, "+"}};

// Plain char may be signed, so a code above 127 could be negative as a table index or in a
// comparison.
std::uint8_t Code(char c) {
    return static_cast<std::uint8_t>(c);
}

bool Iso() {
    return IniDaten.IsoCodeseite;
}


// In RTF a break also closes the brace group of the finished paragraph and opens the next;
// RtfGruppeOffen keeps the braces balanced.
void ZeilenwechselSchreiben(bool absatz) {
    auto& a = KonverterAusgabe;
    auto& d = a.Datei;
    if (Ziele().Html) {
        d.Schreiben(absatz ? "<p>" : "<br>");
        d.Zeilenende();
    } else if (Ziele().Ipf) {
        d.Schreiben(absatz ? ":p." : ".br");
        d.Zeilenende();
    } else if (Ziele().Rtf) {
        // A group opened before a list stays open until the first break at list level 0.
        if (a.RtfGruppeOffen && a.Listenebene == 0) {
            d.Schreiben("}");
            a.RtfGruppeOffen = false;
        }
        if (absatz)
            d.Schreiben(a.Fliessmodus ? "\\par\\par\\pard" : "\\par\\par\\keep");
        else
            d.Schreiben(a.Fliessmodus ? "\\par\\pard" : "\\par\\keep");
        d.Zeilenende();
        if (a.Listenebene != 0) return;
        // The indent counts in steps of RtfEinheit: 2 for leading blanks plus a base margin of 1
        // give 3 * 144 = 432.
        d.Schreiben("\\li" + std::to_string((a.RandAusLeerzeichen + a.Grundrand) * RtfEinheit) + "{");
        a.RtfGruppeOffen = true;
        // Font settings made inside the old group ended with its brace, so the current font is
        // written again.
        SchriftWechseln(d, a.AktuelleSchrift, false);
    }
}

}  // namespace

// The reverse table is derived from the forward one, so every correction to the forward table must
// stand before the last loop.
void CodeseitentabellenAufbauen() {
    auto& t = KonverterCodeseiten;
    for (int i = 0; i < 256; ++i) t.Codeseitentabelle[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // A zero entry leaves the code as it is: 176 stays 176, while 132 becomes 228.
    for (int i = 128; i < 256; ++i)
        if (Ibm850NachLatin1[i - 128] != 0) t.Codeseitentabelle[static_cast<std::size_t>(i)] = Ibm850NachLatin1[i - 128];
    // These four override the loop above. Without the first two, 189 would become 162 and 255
    // would become 160; as it is, Latin-1 162 and 160 have no way back.
    t.Codeseitentabelle[189] = 189;
    t.Codeseitentabelle[255] = 255;
    t.Codeseitentabelle[21] = 167;
    t.Codeseitentabelle[191] = 172;
    t.Rueckcodetabelle.fill(0);
    for (int c = 0; c < 256; ++c) {
        const std::uint8_t v = t.Codeseitentabelle[static_cast<std::size_t>(c)];
        // Several codes can lead to one Latin-1 value. A real mapping replaces a code that merely
        // maps to itself, and the first real one stays: 176 points to 176 at first and then to
        // 248, while 167 keeps 21 although 245 leads there too. Zero is left where there is no
        // counterpart.
        if (t.Rueckcodetabelle[v] == 0 || t.Rueckcodetabelle[v] == v) t.Rueckcodetabelle[v] = static_cast<std::uint8_t>(c);
    }
}

// An empty result means that the character has no entry and the caller must write it another way.
std::string HtmlZeichen(char c, bool iso) {
    const std::uint8_t code = Code(c);
    if (iso) {
        for (const auto& e : IsoEntitaeten)
            if (e.code == code) return e.text;
    } else {
        for (const auto& e : IbmEntitaeten)
            if (e.code == code) return e.text;
    }
    return {};
}

// Code 26 is the end-of-file mark of DOS text files, and programs that honour it would stop
// reading there.
void RohzeichenSchreiben(tTextdatei& datei, char c) {
    if (c != 26) datei.Zeichen(c);
}

// Last resort of HTML output for code page 850: a character above 127 without an entry, such as
// 158, becomes a blank instead of a raw byte.
void EinfachzeichenSchreiben(tTextdatei& datei, char c) {
    if (Code(c) > 127)
        datei.Zeichen(' ');
    else
        RohzeichenSchreiben(datei, c);
}

// Expects plain text, not finished markup, because the reserved characters of the target are
// escaped whatever they were meant for.
void SonderzeichenSchreiben(tTextdatei& datei, char c) {
    auto& a = KonverterAusgabe;
    const std::uint8_t code = Code(c);
    if (Ziele().Ipf) {
        if (c == ' ') {
            // SchriftWechseln sets the suppress flag, so a blank directly after a font change is
            // dropped here unless line mode is on.
            if (!(a.LeerzeichenUnterdruecken && !a.Linienmodus)) datei.Zeichen(' ');
        } else if (c == '&') {
            // Ampersand, full stop and colon take part in IPF markup, so each is written as a
            // symbol.
            datei.Schreiben("&amp.");
        } else if (c == '.') {
            datei.Schreiben("&per.");
        } else if (c == ':') {
            datei.Schreiben("&colon.");
        } else if (code == 250) {
            datei.Schreiben("&dot.");
        } else if (!Iso()) {
            RohzeichenSchreiben(datei, c);
        } else {
            const std::uint8_t r = KonverterCodeseiten.Rueckcodetabelle[code];
            // A Latin-1 character without a code page 850 counterpart becomes a blank
            // rather than a zero byte in the IPF text.
            RohzeichenSchreiben(datei, r == 0 && code != 0 ? ' ' : static_cast<char>(r));
        }
    } else if (Ziele().Rtf) {
        if (code == 26) {
            // never written
        } else if (code < 32 || code > 127 || c == '{' || c == '}' || c == '\\') {
            // From code page 850, three frame characters get ASCII look-alikes and the rest is
            // converted: 132 becomes 228 and is written below as hex e4.
            std::uint8_t v = code;
            if (!Iso()) {
                if (v == 196)
                    v = '-';
                else if (v == 179)
                    v = '|';
                else if (v == 197)
                    v = '+';
                else
                    v = KonverterCodeseiten.Codeseitentabelle[v];
            }
            // Only a changed, printable value goes out bare. An opening brace keeps its code 123
            // and takes the hex form 7b, so RTF does not read it as the start of a group.
            if (v != code && v >= 32 && v < 128 && v != '{' && v != '}' && v != '\\') {
                datei.Zeichen(static_cast<char>(v));  // a box character drawn with ASCII
            } else if (v > 31) {
                static constexpr char Hex[] = "0123456789abcdef";
                datei.Schreiben("\\'");
                datei.Zeichen(Hex[v >> 4]);
                datei.Zeichen(Hex[v & 15]);
            } else {
                // A control code that is still below 32 here, such as a tab, is reported and not
                // written. Code 21 of code page 850 does not get here, as it became 167.
                KonverterStelleMelden("Sonderzeichen ASCII dezimal " + std::to_string(v) + " bei Winhelp nicht erlaubt",
                                      "Character ASCII decimal " + std::to_string(v) + " not allowed with Winhelp", 0);
            }
        } else {
            datei.Zeichen(c);
        }
    } else {
        const std::string entitaet = HtmlZeichen(c, Iso());
        if (c == ' ') {
            datei.Schreiben(a.PopupModus ? "&#32;" : " ");
        } else if (c == '"') {
            // Inside a script string or popup text a bare quote would end the string around it.
            datei.Schreiben(a.JsTextModus || a.PopupModus ? "\\\"" : "\"");
        } else if (!entitaet.empty()) {
            datei.Schreiben(entitaet);
        } else if (Iso() && code > 127) {
            // Works without a table because Latin-1 codes from 160 on equal their Unicode numbers.
            datei.Schreiben("&#" + std::to_string(code) + ";");
        } else {
            EinfachzeichenSchreiben(datei, c);
        }
    }
    // Cleared after any character, so a font change swallows one blank at most.
    a.LeerzeichenUnterdruecken = false;
}

// The limit of 255 counts characters before escaping, so the written text can be longer.
void SonderzeichenTextSchreiben(tTextdatei& datei, const std::string& text) {
    for (char c : text.substr(0, 255)) SonderzeichenSchreiben(datei, c);
}

// An entity comes first, then the swap of a double quote for an apostrophe if anfuehrung is set,
// then the recoding to Latin-1. With entitaeten off, ampersands and angle brackets pass unchanged.
void TextCodiertSchreiben(tTextdatei& datei, const std::string& text, bool anfuehrung, bool entitaeten) {
    for (char c : text) {
        const std::string e = entitaeten ? HtmlZeichen(c, Iso()) : std::string();
        if (!e.empty())
            datei.Schreiben(e);
        else if (anfuehrung && c == '"')
            datei.Zeichen('\'');
        else if (Iso())
            datei.Zeichen(c);
        else
            datei.Zeichen(static_cast<char>(KonverterCodeseiten.Codeseitentabelle[Code(c)]));
    }
}

// In flowing text a line end does not show as a break, so it may be added freely. Outside flow
// mode it could, and popup text and centred IPF text are left out as well.
void FliesszeilenendeSchreiben(tTextdatei& datei) {
    const auto& a = KonverterAusgabe;
    if (a.Fliessmodus && !(a.Zentriert && Ziele().Ipf) && !a.PopupModus) datei.Zeilenende();
}

void ZeilenumbruchSchreiben() {
    ZeilenwechselSchreiben(false);
}

void AbsatzSchreiben() {
    ZeilenwechselSchreiben(true);
}

// Filters first and cuts afterwards, so removed characters do not count towards the 255.
std::string IndexfilterEntfernen(const std::string& text) {
    std::string r;
    for (char c : text)
        if (IniDaten.Indexfilter.find(c) == std::string::npos) r += c;
    return r.substr(0, 255);
}

// Replaces the whole state, the current file object included, so it belongs before any output is
// opened.
void KonverterAusgabeInitialisieren() {
    KonverterAusgabe = tAusgabestand{};
    CodeseitentabellenAufbauen();
}


}  // namespace km
