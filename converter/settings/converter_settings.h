// The converter's settings file ("key = value" lines, default name dforg.ini): how
// the source is written and how the output looks. Every conversion reads it afresh;
// the hand-over of script output reads it only for the toggle characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "converter/run/messages.h"

namespace km {

struct tKapitelString {
    std::string Text;
    char Schrift = '@';
};

struct tXtitle {
    std::uint8_t DocTitle = 0;
    std::uint8_t Heading = 0;
    std::uint8_t Filename = 0;
    std::string Text;
};

// Font letters are the character range '@' (64) to 'z' (122). An array of SchriftAnzahl entries
// has one slot per letter at letter - SchriftErster, so '@' is 0 and 'A' is 1; a character outside
// the range must be turned away before it is used as an index.
inline constexpr int SchriftErster = '@';
inline constexpr int SchriftLetzter = 'z';
inline constexpr int SchriftAnzahl = SchriftLetzter - SchriftErster + 1;  // 59

struct tIniDaten {
    tLanguage Sprache = tLanguage::tLngDefault;
    bool PascalHilfetabellen = false;
    // ZeichenWeiterlesen takes the star4 reader only if Eigenformat is off; with both set, the
    // source is read as plain text.
    bool Star4 = false;
    bool Eigenformat = false;
    // Soft line ends: a line end counts only after a sentence end or another line end, so that a
    // wrapped paragraph stays one text.
    bool Weich = false;
    std::string Listenzeichen;
    bool KeinZweiterLinkImAbsatz = false;
    bool JedesVorkommenVerlinken = false;
    std::array<std::string, SchriftAnzahl> Schriften;  // '@' .. 'z'
    std::string Umschaltzeichen = "????????????";
    std::string Wortendungen;
    tKapitelString TextUnterkapitel;
    tKapitelString TextNaechstesKapitel;
    tKapitelString TextHauptkapitel;
    std::uint16_t HilfeUntertabelleStart = 0;
    std::string Hilfetabellendatei;
    std::string PanelIdDatei;
    std::string ErweiterteBuchstaben;
    std::string Indexfilter;
    // Headings up to this level start a new page. Levels begin at 1, so 0 leaves that to the other
    // conditions in UeberschriftBeginntSeite.
    std::uint8_t NeueDateiEbene = 0;
    std::string FunktionErsteZeile;
    std::string FunktionLetzteZeile;
    std::string TextErsteZeile;
    std::string TextLetzteZeile;
    bool TitelInJederDatei = false;
    bool Piepen = false;
    std::uint8_t TrennlinienEbene = 0;
    bool GifButtons = false;
    bool ZweiGifButtons = false;
    bool JavaButtons = false;
    std::string BodyTags;
    std::int32_t ErweiterterIndexEintraege = 0;
    // If set, QuelltextAusgeben writes raw characters unchanged; otherwise each goes through the
    // code page table first.
    bool IsoCodeseite = false;
    std::uint8_t InhaltEbene = 6;
    bool DateinameGrossAnfang = false;
    bool DateinameGrossRest = false;
    std::uint8_t EndungLaenge = 5;
    std::string StandardRahmen;
    std::string InhaltRahmen;
    std::string Notiztext;
    std::string UrlGrafikdatei;
    tXtitle Dateititel;
    tXtitle MetaInhalt;
    tXtitle StatuszeileMaus;
    tXtitle StatuszeileStandard;
    std::uint8_t Listeneinzug = 0;
    std::uint8_t StandardSchriftgroesse = 0;
    std::string Ueberschriftschriften;
    bool InhaltIntern = false;
    bool InhaltCnt = false;
    std::string InhaltAllgemeinText;
    bool UeberschriftHalten = false;
    std::string GedruckteListenzeichen;
    bool JavaFussnoten = false;
    bool FussnotenOhneRahmen = false;
    // DateinameFormen reports HTML names longer than 8.3 for this, but does not shorten them.
    bool DosDateinamen = false;
    bool Inhaltsbaum = false;
    std::string BaumLinkText;
    std::string BaumAufText;
    std::string BaumZuText;
    bool Feld61 = false;
    char ButtonSchrift = '@';
    std::string InhaltTags;
    char BaumSchrift = '@';
    char TitelSchrift = '@';
    bool InhaltErstellen = true;
    bool IndexErstellen = true;
    bool WinhelpSchriftenFuerHtml = false;
    bool Farbkorrektur = false;
    bool AutomatischeNummerierung = true;
    char HtmlStandardSchrift = '@';
    std::string Seitensymbol;
    std::string Grafikpfad;
    bool GrafikSuchen = false;
};

// The target flags of a run; exactly one of Html, Ipf, Rtf is set for a conversion.
struct tZiele {
    bool Html = false;
    // Tested before Html when contents and index names are chosen, so it decides the name if both
    // are set.
    bool HtmlHelp = false;
    bool Ipf = false;
    bool Rtf = false;
    bool Winhelp3 = false;
    bool Winhelp4 = false;
    bool RtfText = false;
    bool RtfTextCC = false;
};

struct tKonverterEinstellungsstand {
    tIniDaten IniDaten;
    char Indexzeichen = 0;
    std::string PreDateiname;  // "pre filename" of the settings
    std::string Zieltext;
    tZiele Ziele;
    tZiele ZieleAusIni;
    // One flag per byte value. A plain char can be negative, so it has to be cast to unsigned char
    // before it serves as an index.
    std::array<bool, 256> Wortzeichen{};
    std::array<bool, SchriftAnzahl> SchriftDefiniert{};
};

inline tKonverterEinstellungsstand KonverterEinstellungen;
// An alias for the member, not a copy: writing through either name changes the same data, also
// after KonverterEinstellungen is assigned as a whole.
inline tIniDaten& IniDaten = KonverterEinstellungen.IniDaten;

inline tZiele& Ziele() {
    return KonverterEinstellungen.Ziele;
}

bool KonverterEinstellungenLesen();
// Reads the settings without converting; on success the toggle characters become the
// run's control characters.
bool KonverterIniLesen(const std::string& inidatei);
void IniFehlerMelden(const std::string& deutsch, const std::string& englisch);
void WortzeichenAufbauen();
bool IstWortzeichen(char c);
char ZeichenAusWert(const std::string& wert);

void KonverterEinstellungenInitialisieren();

}  // namespace km
