/*
 * Turns an RTF help file, or plain RTF in text mode, into converter source by reading the same
 * bytes twice. Pass 1 notes the characters in use, the titles and the picture names, and stores
 * topics without a title as popup texts; pass 2 writes the source with that knowledge. RtfLesen
 * splits the input into groups, control words and text; Steuerwort sets flags on the current
 * group, and FlagWechsel reacts to flags that change with a word or a closing brace. Converted
 * text passes through Schreiben, which holds one item back, so GehaltenesSchreiben must run before
 * the target changes or closes.
 */
#include "converter/reverse/rtf_reader.h"

#include <algorithm>

#include "base/files/input_files.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"

namespace km {

namespace {

// Items of the writer beside plain characters.
constexpr std::int32_t Zeilenende = 256;
// Both markers lie above 255, so no text byte can be taken for them, and 0 stays free to mean that
// nothing is held.
constexpr std::int32_t Spaltentrenner = 257;

// Group flags.
enum : std::size_t {
    // Drops the text of the group and also keeps its formatting toggles from being written.
    fUnterdrueckt = 0,
    // Set by \keepn and cleared by \pard. The text is dropped, except for footnotes inside the
    // region, which carry title, id and keywords.
    fKopfbereich = 1,
    // Text mode only: the end of the group writes the closing footnote character.
    fTextfussnote = 2,
    fFussnote = 3,
    // Superscript inside a help footnote, which repeats the mark and is dropped. It is set in pass
    // 2 only, so pass 1 sees the mark as text and has to strip it.
    fFussnotenmarke = 4,
    fStichwort = 5,
    fFett = 6,
    fKursiv = 7,
    fUnterstrichen = 8,
    fTitel = 9,
    fThemenId = 10,
    // Hidden text after an underlined passage: the id of the popup to insert there.
    fPopupziel = 11,
    // Pass 1: the text of a header destination (font table, information...) marks the
    // characters in use but belongs to no topic.
    fKopftext = 12,
};

constexpr std::size_t KurzerText = 255;

using tFlags = std::bitset<13>;

// Where the reader stands in the RTF bytes of one pass.
struct tRtfLeser {
    std::string Wort;
    // True from the backslash on, while Wort may still be empty.
    bool WortAktiv = false;
    bool Bildklammer = false;  // after an escaped opening brace: a picture reference
    char Vorher = 0;
    char Vorvorher = 0;
};

auto& R = RtfRueck;

void KurzAnhaengen(std::string& text, char c) {
    if (text.size() < KurzerText) text += c;
}

char Gross(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Getrimmt(const std::string& t) {
    const auto a = t.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    const auto e = t.find_last_not_of(' ');
    return t.substr(a, e - a + 1);
}

// A character of the RTF in the code page of the source.
char Quellzeichen(std::uint8_t wert) {
    // With the ISO code page the byte stays as it is; otherwise the table gives its counterpart.
    // Zero maps to itself and is not marked.
    if (IniDaten.IsoCodeseite) return static_cast<char>(wert);
    const std::uint8_t ibm = KonverterCodeseiten.Rueckcodetabelle[wert];
    // A character without a counterpart in the IBM code page is marked, not lost.
    return static_cast<char>((ibm == 0 && wert != 0) ? '?' : ibm);
}

std::string InQuellcodeseite(const std::string& text) {
    std::string t;
    for (char c : text) t += Quellzeichen(static_cast<std::uint8_t>(c));
    return t;
}

// ---- group flags -------------------------------------------------------------

tFlags Vereinigung() {
    // Returned by value, so callers can keep the state from before a change and compare it with
    // the state after it.
    return R.Vereinigt.back();
}

// The union is rebuilt from the outer level and the group's own flags. A flag inherited from an
// outer group therefore stays set when FlagLoeschen clears it here.
void VereinigungNeu() {
    const std::size_t n = R.Vereinigt.size();
    R.Vereinigt[n - 1] = (n > 1 ? R.Vereinigt[n - 2] : tFlags{}) | R.Eigene[n - 1];
}

// Setting only adds a bit, so both levels can be updated directly without a rebuild.
void FlagSetzen(std::size_t f) {
    R.Eigene.back().set(f);
    R.Vereinigt.back().set(f);
}

void FlagLoeschen(std::size_t f) {
    R.Eigene.back().reset(f);
    VereinigungNeu();
}

void GruppenZuruecksetzen() {
    // The bottom level stands for text outside every group; it is never closed.
    R.Eigene.assign(1, tFlags{});
    R.Vereinigt.assign(1, tFlags{});
    R.Marken.assign(1, 0);
}

// Both passes ask this before a text byte is used, so characters of dropped text are not counted
// as used either.
bool TextUnterdrueckt() {
    const tFlags u = Vereinigung();
    return u[fUnterdrueckt] || (u[fKopfbereich] && !u[fFussnote]) || u[fFussnotenmarke];
}

// ---- character writer ----------------------------------------------------------

tTextdatei* Zieldatei() {
    // The popup file is the target only while Seitenende writes a topic. Without it, pass 1 has no
    // target: Ausgeben then only keeps track of the line start.
    if (R.Ziel == 1) return &R.Popupdatei;
    return R.Durchlauf == 2 ? &R.Quelldatei : nullptr;
}

// The message comes once, but reading goes on and further items are dropped. Result code 31
// records that the text is incomplete.
void PufferFullMelden() {
    if (!R.PufferVollGemeldet) {
        R.PufferVollGemeldet = true;
        KonverterMeldung("Fehler: das ist keine korrekte RTF-Hilfedatei.", "Error: This is not a correct RTF help format",
                         true);
        if (!R.Textmodus)
            KonverterMeldung("Versuchen Sie es bitte mit dem Parameter /RTFTEXT", "Try the /RTFTEXT parameter please", true);
    }
    KonverterLauf.KonverterErgebnis = 31;
}

void Ausgeben(const tRtfZeichen& z) {
    tTextdatei* d = Zieldatei();
    if (z.Zeichen == Zeilenende) {
        if (d) d->Zeilenende();
        R.Zeilenanfang = true;
    } else if (z.Zeichen == Spaltentrenner) {
        // Inside a table the separator is three blanks. Elsewhere it starts an indented line: "a",
        // tab, "b" becomes "a" and, on the next line, four blanks and "b".
        if (d) d->Schreiben(R.TabelleOffen ? "   " : R.Zeilenanfang ? "    " : "\r\n    ");
        R.Zeilenanfang = false;
    } else {
        if (d) {
            d->Zeichen(static_cast<char>(z.Zeichen));
            if (z.Doppeln) d->Zeichen(static_cast<char>(z.Zeichen));
        }
        R.Zeilenanfang = false;
    }
}

// The hold is emptied before the item is passed on. While a topic is being collected, the item
// goes to the topic buffer instead of a file.
void GehaltenesSchreiben() {
    if (R.Gehalten.Zeichen == 0) return;
    const tRtfZeichen z = R.Gehalten;
    R.Gehalten = {};
    if (R.Sammeln) {
        if (R.Themenpuffer.size() < RtfThemenpufferGroesse)
            R.Themenpuffer.push_back(z);
        else
            PufferFullMelden();
    } else {
        Ausgeben(z);
    }
}

// Delaying each item by one lets the next one cancel it. This serves toggle pairs, footnote marks
// and the blank before an inline picture.
void Schreiben(const tRtfZeichen& z) {
    if (z.Zeichen == 0) return;
    // A column separator directly before a line end is dropped, so the last cell of a row leaves
    // no trailing blanks.
    if (z.Zeichen == Zeilenende && R.Gehalten.Zeichen == Spaltentrenner) R.Gehalten = {};
    GehaltenesSchreiben();
    R.Gehalten = z;
}

void ZeileEnde() {
    Schreiben({Zeilenende, false});
}

// Text the run writes itself (dot commands): never doubled.
void TextSchreiben(const std::string& text) {
    for (char c : text) Schreiben({static_cast<std::uint8_t>(c), false});
}

// A character of the converted text: a toggle character stands for itself only when doubled.
void Textzeichen(char c) {
    // The doubling is only noted here and carried out in Ausgeben. A held item with this note is
    // real text and is not mistaken for a toggle or a mark.
    Schreiben({static_cast<std::uint8_t>(c), IstSteuerzeichen(c)});
}

char Umschaltzeichen(std::size_t position) {
    const std::string& s = Quelle.Steuerzeichen;
    return position >= 1 && position <= s.size() ? s[position - 1] : '?';
}

void UmschalterSchreiben(std::size_t position) {
    const char t = Umschaltzeichen(position);
    if (t == '?' || t == 0) return;
    // Going through the unsigned type keeps toggles above 127 positive. Otherwise they would not
    // equal the held value, and an empty on/off pair would stay in the text.
    const auto wert = static_cast<std::int32_t>(static_cast<std::uint8_t>(t));
    // Off and at once on again: neither toggle is written.
    if (R.Gehalten.Zeichen == wert && !R.Gehalten.Doppeln) {
        R.Gehalten = {};
        return;
    }
    Schreiben({wert, false});
}

// ---- footnotes, keywords, hot spots ---------------------------------------------

void StichwortBeenden() {
    // Runs at each ';' and again when the footnote ends: "K alpha;beta" gives ".IN alpha" and ".IN
    // beta". The leading "K " is the mark when it arrives as text, and empty pieces write nothing.
    std::string k = Getrimmt(R.Stichwort);
    if (k.rfind("K ", 0) == 0) k.erase(0, 2);
    if (!k.empty()) {
        ZeileEnde();
        TextSchreiben(".IN " + k);
    }
    R.Stichwort.clear();
}

char Titelebene() {
    // Without a contents file all headings get level 1. Otherwise the title comes from the list of
    // pass 1, where the n-th title belongs to the n-th '$' footnote, so the index must move on
    // even when the lookup fails.
    if (!R.InhaltsdateiGefunden) return '1';
    const std::string titel = R.NaechsterTitel < R.Titel.size() ? R.Titel[R.NaechsterTitel] : std::string();
    ++R.NaechsterTitel;
    for (const auto& z : R.Inhalt)
        if (z.Text == titel) return z.Ebene;
    if (!R.FragezeichenGemeldet) {
        R.FragezeichenGemeldet = true;
        KonverterMeldung(std::string("Überschriften nicht in CNT-Datei gefunden:   "_cp) + titel,
                         "Headings not found in CNT file:   " + titel, false);
    }
    // The '?' ends up in the source as ".?", which the closing message tells the user to search
    // for.
    R.FragezeichenGeschrieben = true;
    return '?';
}

void HotspotVervollstaendigen() {
    // Seitenende stores popup ids in capitals, so the target has to be raised to capitals as well
    // before the comparison.
    std::string ziel = InGrossbuchstabenKopie(R.Sprungziel);
    if (!ziel.empty() && ziel.front() == ' ') ziel.erase(0, 1);
    R.Sprungziel.clear();
    R.PopupAusstehend = false;
    const auto p = std::find_if(R.Popups.begin(), R.Popups.end(), [&](const tRtfPopup& r) { return r.Id == ziel; });
    if (p != R.Popups.end()) {
        // Used in pass 2, when the popup file has already been closed. The stored offsets rely on
        // its content still being available in memory.
        const std::string& inhalt = R.Popupdatei.Inhalt();
        std::string text = inhalt.substr(p->Anfang, p->Ende - p->Anfang);
        // The footnote stands inline: the line ends around the topic text stay outside.
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
        std::size_t a = 0;
        while (a < text.size() && (text[a] == '\r' || text[a] == '\n')) ++a;
        Schreiben({static_cast<std::uint8_t>(R.FussnoteAuf), false});
        for (std::size_t i = a; i < text.size(); ++i) {
            // Line ends are stored as CR LF: the CR gives the line end and the LF is skipped.
            // Toggles in the stored text were already doubled when it was written, so nothing is
            // doubled here.
            if (text[i] == '\n') continue;
            if (text[i] == '\r')
                ZeileEnde();
            else
                Schreiben({static_cast<std::uint8_t>(text[i]), false});
        }
        Schreiben({static_cast<std::uint8_t>(R.FussnoteZu), false});
        return;
    }
    if (R.PopupdateiAngelegt)
        KonverterMeldung("Querverweis FOOTNOTE \"" + ziel + "\"" +
                             std::string(" Ziel nicht gefunden; verfügbare Ziele siehe DFPOPUP.TXT"_cp),
                         "Link FOOTNOTE \"" + ziel + "\" target not found; available targets see DFPOPUP.TXT", true);
    else
        KonverterMeldung("Querverweis FOOTNOTE \"" + ziel + "\" Ziel nicht gefunden.",
                         "Link FOOTNOTE \"" + ziel + "\" target not found.", true);
}

void FlagWechsel(const tFlags& alt, const tFlags& neu) {
    // A flag ends when it held before and no longer does. Title and id are handled first and
    // exclude the formatting branch, so their end writes no toggles.
    auto endet = [&](std::size_t f) { return alt[f] && !neu[f]; };
    const bool zweiter = R.Durchlauf == 2;
    if (endet(fTitel)) {
        if (zweiter) {
            // Text that was buffered before the title appeared now follows it. Sammeln is already
            // false here, so the items go to the file and not back into the buffer.
            const std::vector<tRtfZeichen> puffer = std::move(R.Themenpuffer);
            R.Themenpuffer.clear();
            for (const auto& z : puffer) Schreiben(z);
        } else {
            R.Themenpuffer.clear();
        }
        R.DollarUeberspringen = false;
        if (!zweiter) {
            // Pass 1 has the footnote mark in the title: "$ Intro" is stored as "Intro", the form
            // in which the contents file lists it.
            std::string t = R.TitelSammlung;
            if (!t.empty() && t.front() == '$') t.erase(0, 1);
            if (!t.empty() && t.front() == ' ') t.erase(0, 1);
            R.Titel.push_back(t);
        }
    } else if (endet(fThemenId)) {
        std::string id = R.IdText;
        if (KonverterSchalter.IstProgramm) {
            id = Getrimmt(id);
            if (id.rfind("# ", 0) == 0) id.erase(0, 2);
            if (zweiter && !id.empty()) {
                ZeileEnde();
                TextSchreiben(".ID " + id);
            }
        }
        if (zweiter) ZeileEnde();
        // Kept for Seitenende, which names the popup after it when the topic turns out to have no
        // title.
        R.ThemenId = id;
    } else if (!endet(fPopupziel)) {
        if (zweiter) {
            // Each change writes the same toggle, once for on and once for off. In suppressed text
            // or while a list number is collected it would stand without the text it belongs to.
            if (!alt[fUnterdrueckt] && !neu[fUnterdrueckt] && !R.NummerSammeln) {
                if (alt[fFett] != neu[fFett]) UmschalterSchreiben(3);
                if (alt[fKursiv] != neu[fKursiv]) UmschalterSchreiben(2);
                if (alt[fUnterstrichen] != neu[fUnterstrichen]) UmschalterSchreiben(4);
            }
            if (R.Textmodus && endet(fTextfussnote)) Schreiben({static_cast<std::uint8_t>(R.FussnoteZu), false});
            if (endet(fStichwort)) {
                StichwortBeenden();
                ZeileEnde();
            }
        }
    }
    // The target id is complete only now that the hidden group has ended.
    if (zweiter && endet(fPopupziel)) HotspotVervollstaendigen();
}

void GehaltenesVerwerfenWenn(char marke) {
    // The mark before a footnote has been passed on as text but is still held, so it can be taken
    // back.
    if (R.Gehalten.Zeichen == static_cast<std::uint8_t>(marke) && !R.Gehalten.Doppeln) R.Gehalten = {};
}

void Fussnote() {
    const bool zweiter = R.Durchlauf == 2;
    if (R.Textmodus) {
        if (zweiter) Schreiben({static_cast<std::uint8_t>(R.FussnoteAuf), false});
        FlagSetzen(fTextfussnote);
        R.TextfussnotenGesehen = true;
        return;
    }
    FlagSetzen(fFussnote);
    R.UeberschriftOderFussnote = true;
    // The mark is the character that stood directly before the group's opening brace, in capitals,
    // as RtfLesen recorded it.
    const char marke = R.Marken.back();
    switch (marke) {
        case '$':
            R.TitelGefunden = true;
            GehaltenesVerwerfenWenn(marke);
            FlagSetzen(fTitel);
            R.DollarUeberspringen = true;
            // From the title to the next \page the topic is written directly. A topic that reaches
            // \page while still collecting has no title and is a popup.
            R.Sammeln = false;
            // These line ends must follow the title text, so RtfLesen writes them once the
            // footnote group is closed.
            R.FaelligeZeilenenden = 2;
            if (zweiter) {
                ZeileEnde();
                ZeileEnde();
                TextSchreiben(".");
                Schreiben({static_cast<std::uint8_t>(Titelebene()), false});
                ZeileEnde();
            } else {
                R.TitelSammlung.clear();
            }
            break;
        case '#':
            FlagSetzen(fThemenId);
            GehaltenesVerwerfenWenn(marke);
            R.IdText.clear();
            break;
        case '+':
        case '!':
            // The text of these footnotes has no counterpart in the source and is dropped.
            FlagSetzen(fUnterdrueckt);
            GehaltenesVerwerfenWenn(marke);
            break;
        case 'K':
            FlagSetzen(fStichwort);
            GehaltenesVerwerfenWenn(marke);
            R.Stichwort.clear();
            break;
        default:
            break;
    }
}

void Seitenende() {
    // The held item belongs to the ending topic and must be in the buffer before its size is
    // tested. For a topic with a title the buffer was emptied when the title ended, so it normally
    // fails the test and is not stored as a popup.
    GehaltenesSchreiben();
    if (R.Durchlauf == 1 && R.Themenpuffer.size() > 2) {
        if (!R.PopupdateiAngelegt) {
            R.PopupdateiAngelegt = true;
            R.Popupdatei.Anlegen(R.Ordner + "DFPOPUP.TXT");
        }
        std::string id = R.ThemenId;
        if (!id.empty() && id.front() == '#') id.erase(0, 1);
        // If only blanks remain, the search returns npos and the min turns that into removing the
        // whole text. "# abc" ends up as "ABC".
        id.erase(0, std::min(id.size(), id.find_first_not_of(' ')));
        id = InGrossbuchstabenKopie(id);
        const std::vector<tRtfZeichen> puffer = std::move(R.Themenpuffer);
        R.Themenpuffer.clear();
        // Collecting is switched off and the popup file made the target, otherwise the items
        // written below would go back into the topic buffer.
        const bool sammeln = R.Sammeln;
        R.Sammeln = false;
        R.Ziel = 1;
        ZeileEnde();
        ZeileEnde();
        ZeileEnde();
        TextSchreiben("footnote " + id);
        ZeileEnde();
        ZeileEnde();
        // The hold is flushed before each offset is taken: here so that the heading lines lie
        // before Anfang, and further down so that the last character lies before Ende.
        GehaltenesSchreiben();
        tRtfPopup p;
        p.Id = id;
        p.Anfang = R.Popupdatei.Inhalt().size();
        for (std::size_t i = 0; i < puffer.size(); ++i)
            if (i > 0 || puffer[i].Zeichen != ' ') Schreiben(puffer[i]);
        GehaltenesSchreiben();
        p.Ende = R.Popupdatei.Inhalt().size();
        R.Popups.push_back(std::move(p));
        R.Ziel = 0;
        R.Sammeln = sammeln;
    }
    // In pass 2 a topic without a title is discarded here, since its text is inserted wherever a
    // hot spot refers to it.
    R.Themenpuffer.clear();
    R.Sammeln = true;
}

// ---- control words ---------------------------------------------------------------

bool IstBuchstabe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool BeginntMit(const std::string& w, const char* anfang) {
    return w.rfind(anfang, 0) == 0;
}

void Bildverweis(const std::string& wort) {
    // The word holds the whole reference: "BMC PIC.BMP" has its first three letters removed, then
    // the blank and the ending, which leaves "PIC".
    std::string name = wort.size() > 3 ? wort.substr(3) : std::string();
    if (!name.empty() && name.front() == ' ') name.erase(0, 1);
    if (const auto p = name.find(".BMP"); p != std::string::npos) name.erase(p);
    // Pass 1 lists each name once, whatever the kind of reference. Character 0 means that none has
    // been assigned yet.
    if (R.Durchlauf == 1) {
        if (std::none_of(R.Bilder.begin(), R.Bilder.end(), [&](const tRtfBild& b) { return b.Name == name; }))
            R.Bilder.push_back({name, 0});
        return;
    }
    // The C form stands within the line and is replaced by the picture's character. If none was
    // free, nothing is written. The other forms get a command line of their own.
    if (wort.size() > 2 && wort[2] == 'C') {
        const auto b = std::find_if(R.Bilder.begin(), R.Bilder.end(), [&](const tRtfBild& x) { return x.Name == name; });
        if (b != R.Bilder.end() && b->Zeichen != 0) {
            if (R.Gehalten.Zeichen == ' ') R.Gehalten = {};
            Schreiben({b->Zeichen, false});
        }
    } else {
        ZeileEnde();
        TextSchreiben(".BM " + name);
        ZeileEnde();
    }
}

// Destinations whose text is no topic text: pass 1 marks them with fKopftext, pass 2 suppresses
// them.
bool IstKopfziel(const std::string& name) {
    return name == "INFO" || name == "FONTTBL" || name == "COLORTBL" || name == "STYLESHEET" || name == "PGDSCTBL" ||
           name == "LISTTABLE" || name == "LISTOVERRIDETABLE" || name == "HEADER" || name == "PNSECLVL" ||
           (name == "LISTTEXT" && R.Textmodus);
}

// A control word is compared by its name; its number (\cellx100, \b0) is its parameter.
void Steuerwort(const std::string& wort, bool bildklammer) {
    const bool zweiter = R.Durchlauf == 2;
    const bool hilfe = !R.Textmodus;
    if (bildklammer && BeginntMit(wort, "BM")) {
        Bildverweis(wort);
        return;
    }
    // Splits "CELLX100" into "CELLX" and "100", and "B0" into "B" and "0", the value that switches
    // a format off.
    std::size_t n = 0;
    while (n < wort.size() && IstBuchstabe(wort[n])) ++n;
    const std::string w = wort.substr(0, n);
    const std::string zahl = wort.substr(n);
    const bool aus = zahl == "0";
    if (w == "FOOTNOTE") {
        Fussnote();
    } else if (w == "PAGE") {
        if (hilfe) Seitenende();
    } else if (w == "V") {
        if (aus) return;
        if (R.PopupAusstehend) {
            FlagSetzen(fPopupziel);
            R.Sprungziel.clear();
        } else {
            FlagSetzen(fUnterdrueckt);
        }
    } else if (!zweiter) {
        // The branches below this one are for pass 2. Pass 1 needs only line ends for the
        // collected topic and the header destinations.
        if ((w == "PAR" || w == "LINE") && R.Sammeln) ZeileEnde();
        if (IstKopfziel(w)) FlagSetzen(fKopftext);
    } else if (IstKopfziel(w)) {
        FlagSetzen(fUnterdrueckt);
    } else if (w == "ILVL" || w == "OUTLINELEVEL") {
        // Only the first digit counts and levels start at 1, so \ilvl0 gives ".1" and 8 or more
        // gives ".9". The pending mark prevents a second heading command until \par, \line or
        // \pard clears it.
        if (R.Textmodus && !R.UeberschriftAusstehend && !zahl.empty() && zahl[0] >= '0' && zahl[0] <= '9') {
            ZeileEnde();
            TextSchreiben(".");
            Schreiben({static_cast<std::int32_t>('1' + std::min(zahl[0] - '0', 8)), false});
            ZeileEnde();
            R.UeberschriftAusstehend = true;
            R.UeberschriftOderFussnote = true;
        }
    } else if (w == "SUPER") {
        if (Vereinigung()[fFussnote]) FlagSetzen(fFussnotenmarke);
    } else if (w == "PNTEXT") {
        if (R.Textmodus) {
            R.NummerSammeln = true;
            R.Nummerntext.clear();
        }
    } else if (w == "KEEPN") {
        if (hilfe) FlagSetzen(fKopfbereich);
    } else if (w == "PAR" || w == "LINE") {
        ZeileEnde();
        R.UeberschriftAusstehend = false;
    } else if (w == "PARD") {
        FlagLoeschen(fKopfbereich);
        // A \pard after table rows is taken as the end of the table and writes the closing
        // command.
        if (R.TabelleOffen) {
            ZeileEnde();
            TextSchreiben(".TA");
            ZeileEnde();
            R.TabelleOffen = false;
        }
        R.UeberschriftAusstehend = false;
    } else if (w == "ROW") {
        ZeileEnde();
    } else if (w == "CELL") {
        Schreiben({Spaltentrenner, false});
    } else if (w == "CELLX") {
        // Each row repeats \cellx for its columns; only the first one opens the table.
        if (!R.TabelleOffen) {
            R.TabelleOffen = true;
            ZeileEnde();
            TextSchreiben(".TA Table");
            ZeileEnde();
            R.TabellenGesehen = true;
        }
    } else if (w == "TAB") {
        // A tab between a heading command and its text, or within a list number, would break the
        // heading.
        if (!R.UeberschriftAusstehend && !R.NummerSammeln) Schreiben({Spaltentrenner, false});
    } else if (w == "B") {
        if (aus)
            FlagLoeschen(fFett);
        else
            FlagSetzen(fFett);
    } else if (w == "I") {
        if (aus)
            FlagLoeschen(fKursiv);
        else
            FlagSetzen(fKursiv);
    } else if (w == "ULDB") {
        // A double underline marks a jump and no popup, so the hidden target behind it is to be
        // dropped.
        R.PopupAusstehend = false;
    } else if (w == "UL") {
        if (aus) {
            FlagLoeschen(fUnterstrichen);
            R.PopupAusstehend = false;
        } else {
            FlagSetzen(fUnterstrichen);
            R.PopupAusstehend = true;
        }
    }
}

// ---- reading ----------------------------------------------------------------------

void Zeichenbehandlung(char c) {
    // Zero means an empty hold and cannot be written as text.
    if (c == 0) return;
    const tFlags u = Vereinigung();
    if (u[fThemenId]) KurzAnhaengen(R.IdText, c);
    if (R.Durchlauf == 1) {
        // Pass 1 collects topic text for popups only. The character is marked as used in any case,
        // because the footnote and picture characters are chosen from the unused ones.
        if (!u[fThemenId] && !u[fStichwort] && !u[fPopupziel] && !u[fKopftext] && R.Sammeln) Textzeichen(c);
        R.Benutzt[static_cast<std::uint8_t>(c)] = true;
        return;
    }
    if (u[fStichwort]) {
        if (c == ';')
            StichwortBeenden();
        else
            KurzAnhaengen(R.Stichwort, c);
    } else if (u[fPopupziel]) {
        KurzAnhaengen(R.Sprungziel, c);
    } else if (!u[fThemenId]) {
        Textzeichen(c);
    }
}

void NummerUeberschriftSchreiben() {
    R.NummerSammeln = false;
    // The level is the number of dots plus one, without the final dot: "1.2." becomes "1.2" and
    // gives ".2". Deeper numbers stop at 9.
    std::string t = R.Nummerntext;
    if (!t.empty() && t.back() == '.') t.pop_back();
    const auto ebene = 1 + std::count(t.begin(), t.end(), '.');
    TextSchreiben(".");
    Schreiben({static_cast<std::int32_t>('0' + std::min<long>(ebene, 9)), false});
    ZeileEnde();
    R.UeberschriftAusstehend = true;
    R.UeberschriftOderFussnote = true;
}

// Does nothing without an open word, so callers can use it at each possible end. The flags are
// compared around Steuerwort, which lets FlagWechsel write what the word switched on or off.
void WortBeenden(tRtfLeser& l) {
    if (!l.WortAktiv) return;
    l.WortAktiv = false;
    const std::string w = std::move(l.Wort);
    l.Wort.clear();
    const bool bild = l.Bildklammer;
    l.Bildklammer = false;
    const tFlags alt = Vereinigung();
    Steuerwort(w, bild);
    FlagWechsel(alt, Vereinigung());
}

bool IstHexziffer(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Expects a digit or a capital A to F, which the caller ensures with Gross and IstHexziffer.
int Hexwert(char c) {
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// A text byte of the RTF (not a brace, not a backslash, not inside a control word).
void Textbyte(char b) {
    // List numbers are collected before suppression is checked. Line ends in the raw file are no
    // text, since RTF marks its own with \par and \line.
    if (R.NummerSammeln) {
        if (b != '\r' && b != '\n') KurzAnhaengen(R.Nummerntext, b);
        return;
    }
    if (TextUnterdrueckt() || b == '\r' || b == '\n') return;
    if (Vereinigung()[fTitel]) {
        if (R.Durchlauf == 1) KurzAnhaengen(R.TitelSammlung, b);
        // Skips the mark and the blanks at the start of a title. The first other character ends
        // this, so a '$' further on in the title is kept.
        if (R.DollarUeberspringen && (b == '$' || b == ' ')) return;
        R.DollarUeberspringen = false;
    }
    Zeichenbehandlung(b);
}

void Hexzeichen(std::uint8_t wert) {
    // Converted first, so that titles, numbers and the table of used characters hold source
    // characters. The same gates as in Textbyte follow.
    const char c = Quellzeichen(wert);
    if (R.NummerSammeln) {
        KurzAnhaengen(R.Nummerntext, c);
        return;
    }
    if (TextUnterdrueckt()) return;
    if (Vereinigung()[fTitel]) {
        if (R.Durchlauf == 1) KurzAnhaengen(R.TitelSammlung, c);
        R.DollarUeberspringen = false;
    }
    Zeichenbehandlung(c);
}

void GruppeSchliessen() {
    if (R.Eigene.size() <= 1) return;  // a closing brace without an open group
    // The flags are read before the levels are removed. What ended with the group, such as bold, a
    // title or a popup target, is then handled by FlagWechsel.
    const tFlags alt = Vereinigung();
    R.Eigene.pop_back();
    R.Vereinigt.pop_back();
    R.Marken.pop_back();
    FlagWechsel(alt, Vereinigung());
}

// One byte after a backslash; false when it ended the control word without
// belonging to it, so that it is text. A control word ends where RTF ends it: letters
// and an optional number, a blank after it being its delimiter. Inside an embedded
// picture reference the blank and the file name belong to the word.
bool WortzeichenNehmen(tRtfLeser& l, char b) {
    if (b == '\r' || b == '\n') {
        WortBeenden(l);
        return true;
    }
    std::string& w = l.Wort;
    // An embedded picture reference takes everything up to the next backslash or brace, including
    // blanks and the dot of the file name.
    if (l.Bildklammer) {
        if (w.size() < KurzerText) w += Gross(b);
        return true;
    }
    if (!w.empty() && w[0] == '\'') {
        // An incomplete hex escape ends the word, and the byte that broke it is treated as text.
        if (!IstHexziffer(Gross(b))) {
            WortBeenden(l);
            return false;
        }
        w += Gross(b);
        if (w.size() == 3) {
            // \'e4 arrives as E and 4: 14 * 16 + 4 = 228.
            const auto wert = static_cast<std::uint8_t>(Hexwert(w[1]) * 16 + Hexwert(w[2]));
            w.clear();
            l.WortAktiv = false;
            Hexzeichen(wert);
        }
        return true;
    }
    if (w.empty()) {
        if (IstBuchstabe(b) || b == '\'') {
            w += Gross(b);
            return true;
        }
        // A control symbol such as \~ or \*: one character, nothing written for it.
        w += b;
        WortBeenden(l);
        return true;
    }
    // Once a digit or minus sign is taken, the next letter ends the word: in \b0x the x is text. A
    // minus sign is accepted only right after the letters.
    const bool zahlBegonnen = !IstBuchstabe(w.back());
    if (IstBuchstabe(b) && !zahlBegonnen) {
        if (w.size() < KurzerText) w += Gross(b);
        return true;
    }
    if ((b >= '0' && b <= '9') || (b == '-' && !zahlBegonnen)) {
        if (w.size() < KurzerText) w += b;
        return true;
    }
    WortBeenden(l);
    return b == ' ';
}

// Reads one whole pass. Each byte is a brace, a backslash, part of an open control word or text,
// and an open word is ended before a group is opened or closed so that its flags land in the right
// group.
void RtfLesen(const std::string& rtf) {
    tRtfLeser l;
    for (const char b : rtf) {
        if (b == '{') {
            if (l.Vorher == '\\') {
                l.Bildklammer = true;
            } else {
                WortBeenden(l);
                // Line breaks between mark and brace are skipped: with "K", CR LF, "{" the
                // previous byte is the CR, as LF is not recorded, and the one before it is the K.
                const char marke = Gross(l.Vorher == '\r' ? l.Vorvorher : l.Vorher);
                R.Eigene.push_back({});
                // The new group starts with the flags in force around it but owns none of them, so
                // closing it restores the outer state.
                R.Vereinigt.push_back(R.Vereinigt.back());
                R.Marken.push_back(marke);
            }
        } else if (b == '}') {
            if (R.NummerSammeln) NummerUeberschriftSchreiben();
            // An escaped brace ends a picture reference and must not close a group.
            const bool literal = l.Vorher == '\\';
            WortBeenden(l);
            if (!literal) GruppeSchliessen();
            // The line ends owed after a title wait until the footnote is fully closed, not just a
            // group nested in it. Pass 1 only clears the count.
            if (R.FaelligeZeilenenden > 0 && !Vereinigung()[fFussnote]) {
                if (R.Durchlauf == 2)
                    for (int i = 0; i < R.FaelligeZeilenenden; ++i) ZeileEnde();
                R.FaelligeZeilenenden = 0;
            }
        } else if (b == '\\') {
            WortBeenden(l);
            l.WortAktiv = true;
        } else if (!(l.WortAktiv && WortzeichenNehmen(l, b))) {
            Textbyte(b);
        }
        if (b != '\n') {
            l.Vorvorher = l.Vorher;
            l.Vorher = b;
        }
    }
    // A control word at the very end of the input has no following byte to end it.
    WortBeenden(l);
}

// ---- pass 2 preparations -----------------------------------------------------------

void InhaltsdateiLesen(const std::string& rtfdatei) {
    const std::string name = EndungTauschen(rtfdatei, "cnt");
    std::string inhalt;
    if (!DateiLesbar(name) || !DateiInSpeicherLaden(name, inhalt)) {
        // Only help files are expected to have a contents file, so text mode passes over its
        // absence in silence.
        if (!R.Textmodus) {
            KonverterMeldung(std::string("Datei ") + name + std::string(" nicht vorhanden. Alle Überschriften"_cp),
                             "File " + name + " not found. All headings", false);
            KonverterMeldung("erhalten die Gliederungsebene 1", "get the heading level 1", false);
        }
        return;
    }
    R.InhaltsdateiGefunden = true;
    KonverterMeldung("Datei " + name + " gefunden", "file " + name + " found", false);
    for (const std::string& zeile : TextdateiZeilen(inhalt)) {
        if (zeile.empty()) continue;
        // The length 7 covers the colon, TITLE and the blank; what follows is the title of the
        // help.
        if (zeile[0] == ':' && InGrossbuchstabenKopie(zeile).compare(1, 6, "TITLE ") == 0) {
            R.Hilfetitel = zeile.size() > 7 ? zeile.substr(7) : std::string();
        } else if (zeile[0] >= '0' && zeile[0] <= '9' && zeile.size() > 1 && zeile[1] == ' ') {
            std::string text = zeile.substr(2);
            // "1 Intro=Topic1" is stored as level '1' with the text "Intro", because only the part
            // before '=' is compared with headings.
            if (const auto p = text.find('='); p != std::string::npos) text.erase(p);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            // Titles reach pass 1 in the source's code page; so must the headings they are looked up by.
            R.Inhalt.push_back({zeile[0], InQuellcodeseite(text)});
        }
    }
}

void FussnotenzeichenWaehlen() {
    R.FussnoteAuf = '[';
    R.FussnoteZu = ']';
    // Without popups or text footnotes no command is written and the brackets remain as defaults.
    if (!R.PopupdateiAngelegt && !R.TextfussnotenGesehen) return;
    auto benutzt = [](int a, int b) { return R.Benutzt[static_cast<std::size_t>(a)] || R.Benutzt[static_cast<std::size_t>(b)]; };
    tTextdatei& d = R.Quelldatei;
    // A pair given on the command line is taken without asking whether it is in use. Otherwise the
    // pairs are tried in turn, and the last one is used without a test.
    if (KonverterSchalter.Fu1 != 0 && KonverterSchalter.Fu2 != 0) {
        R.FussnoteAuf = KonverterSchalter.Fu1;
        R.FussnoteZu = KonverterSchalter.Fu2;
    } else if (benutzt('[', ']')) {
        R.FussnoteAuf = '{';
        R.FussnoteZu = '}';
        if (benutzt('{', '}')) {
            R.FussnoteAuf = '<';
            R.FussnoteZu = '>';
            if (benutzt('<', '>')) {
                const int a = IniDaten.IsoCodeseite ? 171 : 220;
                const int z = IniDaten.IsoCodeseite ? 187 : 223;
                R.FussnoteAuf = static_cast<char>(a);
                R.FussnoteZu = static_cast<char>(z);
                d.Schreiben("..footnote chars: Alt-" + std::to_string(a) + ", Alt-" + std::to_string(z));
                d.Zeilenende();
            }
        }
    }
    d.Schreiben(std::string(".fu") + R.FussnoteAuf + R.FussnoteZu);
    d.Zeilenende();
}

void BildzeilenSchreiben() {
    tTextdatei& d = R.Quelldatei;
    int naechstes = 161;
    bool gemeldet = false;
    // Characters from 161 to 254 are given out in order, skipping those in use or listed as
    // extended letters: with 162 in use, the first two pictures get 161 and 163.
    for (auto& b : R.Bilder) {
        while (naechstes <= 254 && (R.Benutzt[static_cast<std::size_t>(naechstes)] ||
                                    IniDaten.ErweiterteBuchstaben.find(static_cast<char>(naechstes)) != std::string::npos))
            ++naechstes;
        if (naechstes > 254) {
            if (!gemeldet)
                KonverterMeldung(
                    std::string("Die \\BMC-Grafiken wurden nicht vollständig konvertiert (es gibt zu viele davon)"_cp),
                    "The \\BMC graphics files are not converted all. There are too much of them.", true);
            // Pictures beyond the supply keep character 0, and Bildverweis then leaves out their
            // inline references.
            gemeldet = true;
            continue;
        }
        b.Zeichen = static_cast<std::uint8_t>(naechstes++);
        d.Schreiben(std::string("..") + static_cast<char>(b.Zeichen) + " = Alt-" + std::to_string(b.Zeichen));
        d.Zeilenende();
        d.Schreiben(std::string(".BT") + static_cast<char>(b.Zeichen) + " " + b.Name);
        d.Zeilenende();
    }
}

void Schlussmeldungen() {
    if (R.FragezeichenGeschrieben) {
        KonverterMeldung("Durchsuchen Sie den erzeugten Text bitte nach .?", "Please search .? in the generated text.",
                         false);
        KonverterMeldung(std::string("Die Überschriften in der CNT-Datei müssen exakt mit denen in der RTF-Datei "
                                     "identisch sein, damit die Gliederungsebene richtig erkannt wird."_cp),
                         "The headings in the CNT file and in the RTF file have to be exactly identical to get the "
                         "correct heading level.",
                         false);
    }
    // Cast to unsigned because both characters can lie above 127 and serve as table indexes.
    const auto auf = static_cast<std::uint8_t>(R.FussnoteAuf);
    const auto zu = static_cast<std::uint8_t>(R.FussnoteZu);
    // Possible when the pair came from the command line or when the other pairs were in use as
    // well.
    if (R.PopupdateiAngelegt && (R.Benutzt[auf] || R.Benutzt[zu])) {
        KonverterMeldung(std::string("Es hat einen Konflikt bgzl. Fußnoten gegeben."_cp), "There was a conflict with footnotes.",
                         false);
        const std::string a(1, R.FussnoteAuf), z(1, R.FussnoteZu);
        KonverterMeldung(std::string("Die Fußnoten-Anfangs- und Ende-Zeichen \""_cp) + a + "\" und \"" + z +
                             "\" sind schon verwendet.",
                         "The footnote begin and end character  \"" + a + "\" and \"" + z + "\" are already used.", false);
    }
    if (R.TabellenGesehen)
        KonverterMeldung(std::string("Der Text enthält Tabellen, die nur rudimentär konvertiert wurden.\r\n"
                                     "Tipp: Kopieren Sie aus der Windows-Hilfe per Zwischenablage die Tabellen in\r\n"
                                     "den Dforg-Quelltext zwischen die zwei .TA Befehle."_cp),
                         "This text contains tables. There's only a rudimentary conversion available.\r\n"
                         "Hint: Copy the table from the Windows help file to the clipboard into the Dforg\r\n"
                         "source file between the two .TA commands.",
                         false);
    if (!R.Textmodus && !R.TitelGefunden) {
        KonverterMeldung("Das ist keine korrekte RTF-Hilfedatei.", "This is not a correct RTF help format", false);
        KonverterMeldung("Versuchen Sie es bitte auch einmal mit dem Parameter /RTFTEXT",
                         "Also try the /RTFTEXT parameter please", false);
    } else if (!R.UeberschriftOderFussnote) {
        KonverterMeldung(std::string("Dieser Text enthält keine Überschriften. Diese sind aber bei Docuforge Pflicht."_cp),
                         "The text has no headings, but they are obligated in Docuforge.", false);
        KonverterMeldung(std::string("Fügen Sie deshalb bitte Docuforge Kapitel Überschrifts-Befehle von Hand ein!"_cp),
                         "Please insert heading commands manually!", false);
    }
}

// Resets what belongs to one reading of the file. The findings of pass 1, such as used characters,
// titles, pictures and popups, are left alone because pass 2 depends on them.
void DurchlaufBeginnen(int durchlauf) {
    R.Durchlauf = durchlauf;
    GruppenZuruecksetzen();
    R.Gehalten = {};
    R.Zeilenanfang = true;
    R.Ziel = 0;
    // A help file begins in collecting mode until its first title. In text mode this stays false,
    // as \page, which would turn it on, is ignored there.
    R.Sammeln = !R.Textmodus;
    R.Themenpuffer.clear();
    R.PopupAusstehend = false;
    R.UeberschriftAusstehend = false;
    R.TabelleOffen = false;
    R.NummerSammeln = false;
    R.Nummerntext.clear();
    R.DollarUeberspringen = false;
    R.FaelligeZeilenenden = 0;
    R.NaechsterTitel = 0;
    R.ThemenId.clear();
    R.IdText.clear();
    R.Stichwort.clear();
    R.Sprungziel.clear();
}

}  // namespace

void RtfRueckInitialisieren() {
    // The output name is the one value that outlives a reset, so it can be set before the
    // conversion starts.
    const std::string quellname = RtfRueck.Quellname;
    RtfRueck = tRtfRueckstand{};
    RtfRueck.Quellname = quellname;
    // The flag functions read the last level without checking, so the bottom level must exist
    // before any of them runs.
    GruppenZuruecksetzen();
}

bool RtfRueckwaertsKonvertieren(const std::string& rtfdatei) {
    RtfRueckInitialisieren();
    KonverterLauf.KonvertierungFehlerfrei = true;
    KonverterMeldung(std::string("Rückwärts-Konvertierung RTF nach Form&Flow/Docuforge"_cp),
                     "reverse conversion mode RTF to Form&Flow/Docuforge", false);
    Quelle.Steuerzeichen = IniDaten.Umschaltzeichen.substr(0, 20);
    SteuerzeichenTabelleAufbauen();
    R.Textmodus = KonverterSchalter.IstText;
    R.Ordner = VerzeichnisteilErmitteln(rtfdatei) + "/";
    // Without a given name the source is written beside the RTF file.
    const std::string quellname = R.Quellname.empty() ? R.Ordner + "DFSOURCE.TXT" : R.Quellname;
    std::string rtf;
    for (int durchlauf = 1; durchlauf <= 2; ++durchlauf) {
        // The file is loaded anew for each pass, and a failure in either one ends the run with
        // result code 11.
        if (!DateiLesbar(rtfdatei) || !DateiInSpeicherLaden(rtfdatei, rtf)) {
            KonverterMeldung("RTF-Datei nicht gefunden.", "RTF file not found.", true);
            KonverterLauf.KonverterErgebnis = 11;
            return false;
        }
        if (durchlauf == 1) {
            const std::string text = DateinameOhneVerzeichnis(rtfdatei) + " --> " + DateinameOhneVerzeichnis(quellname);
            KonverterMeldung(text, text, false);
            KonverterMeldung("Analysieren des RTF Quelltextes...", "Analyzing the RTF source text...", false);
        } else {
            // This preparation needs the finished pass 1: the footnote and picture characters
            // depend on the table of used characters. It must also precede the reading, as pass 2
            // writes these characters and looks up heading levels.
            InhaltsdateiLesen(rtfdatei);
            R.Quelldatei.Anlegen(quellname);
            KonverterMeldung("Schreiben des Form&Flow/Docuforge Quelltextes...", "Writing Form&Flow/Docuforge source...",
                             false);
            tTextdatei& d = R.Quelldatei;
            d.Schreiben(".TI");
            d.Zeilenende();
            d.Schreiben((R.TitelGefunden || R.Textmodus) ? InQuellcodeseite(R.Hilfetitel) : "title of hypertext");
            d.Zeilenende();
            FussnotenzeichenWaehlen();
            BildzeilenSchreiben();
        }
        DurchlaufBeginnen(durchlauf);
        RtfLesen(rtf);
        if (durchlauf == 1 && R.PopupdateiAngelegt) {
            // Kept beside the source: the messages about missing popup targets point to it.
            AusgabedateiSchliessen(R.Popupdatei);
        }
    }
    // The last item is still held and would be missing from the file if it were closed first.
    GehaltenesSchreiben();
    const bool geschrieben = AusgabedateiSchliessen(R.Quelldatei);
    Schlussmeldungen();
    // Reports only whether the source could be closed properly. Problems in the content show in
    // the messages and in KonverterErgebnis.
    return geschrieben;
}

bool RtfRueckwaertsStarten() {
    return RtfRueckwaertsKonvertieren(KonverterSchalter.RueckEingabename);
}

}  // namespace km
