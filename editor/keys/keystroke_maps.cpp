/*
 * Translates a key code into an editor command by searching constant tables of code ranges. A
 * lookup first picks the table belonging to the requested map, then tries the prefix sequences if
 * that map takes part in them, and last the rows common to all maps; the first hit decides. The
 * search keeps no state between calls, so a two-key sequence works only if the caller adds the
 * stored prefix value to the second code before asking again. Bookmark rows cover a run of digit
 * keys, and their argument is worked out from the code at lookup time.
 */
#include "editor/keys/keystroke_maps.h"

#include <span>

namespace km {
namespace {

using B = tEditorBefehl;

// One table row: an inclusive range of codes and the action they share. Rows need no sorting,
// because the search runs from top to bottom, but if two rows of a table overlapped, the upper one
// would hide the lower.
struct tZeile {
    std::uint32_t Von;
    std::uint32_t Bis;  // equal to Von except for the digit rows
    B Befehl;
    // Filled in the tables for prefix rows only. Bookmark rows leave it 0, since the lookup
    // replaces it with the digit.
    std::int32_t Argument = 0;
    bool Spaltenmodus = false;
};

// Builds a row for a single code by using it as both ends of the range, so the range test needs no
// special case.
constexpr tZeile Einzeln(std::uint32_t code, B befehl, std::int32_t argument = 0) {
    return {code, code, befehl, argument, false};
}
// Like Einzeln, but the action also asks for column blocks. These rows repeat the plain selection
// rows at a code 2048 higher: 1061 selects left, 3109 = 1061 + 2048 selects left as a column.
constexpr tZeile Spalte(std::uint32_t code, B befehl) {
    return {code, code, befehl, 0, true};
}

// Keys every map shares.
constexpr tZeile Gemeinsam[] = {
    Einzeln(8, B::Rueckschritt),
    Einzeln(9, B::Tabulator),
    Einzeln(13, B::Zeilenumbruch),
    Einzeln(33, B::SeiteAufwaerts),
    Einzeln(34, B::SeiteAbwaerts),
    Einzeln(35, B::CursorZeilenende),
    Einzeln(36, B::CursorZeilenanfang),
    Einzeln(37, B::CursorLinks),
    Einzeln(38, B::CursorAufwaerts),
    Einzeln(39, B::CursorRechts),
    Einzeln(40, B::CursorAbwaerts),
    Einzeln(45, B::EinfuegemodusWechseln),
    Einzeln(46, B::ZeichenLoeschen),
    Einzeln(520, B::Rueckgaengig),
    Einzeln(544, B::LeerzeichenTippen),
    Einzeln(545, B::ZumFensteranfang),
    Einzeln(546, B::ZumFensterende),
    Einzeln(547, B::ZumTextende),
    Einzeln(548, B::ZumTextanfang),
    Einzeln(549, B::WortLinks),
    Einzeln(551, B::WortRechts),
    Einzeln(557, B::Kopieren),
    Einzeln(558, B::BlockEntfernen),
    Einzeln(587, B::Praefix, PraefixStrgK),
    Einzeln(593, B::Praefix, PraefixStrgQ),
    Einzeln(597, B::Praefix, PraefixStrgU),
    Einzeln(601, B::AktuelleZeileLoeschen),
    Einzeln(1033, B::TabZurueck),
    Einzeln(1037, B::Zeilenumbruch),
    Einzeln(1056, B::LeerzeichenTippen),
    Einzeln(1057, B::AuswahlSeiteAufwaerts),
    Einzeln(1058, B::AuswahlSeiteAbwaerts),
    Einzeln(1059, B::AuswahlZeilenende),
    Einzeln(1060, B::AuswahlZeilenanfang),
    Einzeln(1061, B::AuswahlLinks),
    Einzeln(1062, B::AuswahlAufwaerts),
    Einzeln(1063, B::AuswahlRechts),
    Einzeln(1064, B::AuswahlAbwaerts),
    Einzeln(1069, B::Einfuegen),
    Einzeln(1070, B::Ausschneiden),
    Einzeln(1544, B::Wiederherstellen),
    Einzeln(1573, B::AuswahlWortLinks),
    Einzeln(1575, B::AuswahlWortRechts),
    Einzeln(1583, B::AllesAuswaehlen),
    Einzeln(1616, B::MakroAbspielen),
    Einzeln(1618, B::MakroAufzeichnen),
    Einzeln(1628, B::BlockAufheben),
    Einzeln(2056, B::Rueckgaengig),
    Einzeln(3080, B::Wiederherstellen),
    {8752, 8761, B::LesezeichenSetzen},
    {16944, 16953, B::LesezeichenAnspringen},
    {66096, 66105, B::LesezeichenLoeschen},
    Einzeln(66133, B::AlleLesezeichenLoeschen),
};

// The prefix sequences of the WordStar and default maps.
constexpr tZeile Praefixfolgen[] = {
    Einzeln(8770, B::BlockanfangSetzen),
    Einzeln(8771, B::BlockKopieren),
    Einzeln(8773, B::WortKlein),
    Einzeln(8774, B::WortGross),
    Einzeln(8776, B::BlockVerbergenOderZeigen),
    Einzeln(8777, B::BlockNachRechts),
    Einzeln(8779, B::BlockendeSetzen),
    Einzeln(8780, B::ZeileMarkieren),
    Einzeln(8781, B::BlockGross),
    Einzeln(8782, B::AuswahlmodusWechseln),
    Einzeln(8783, B::BlockKlein),
    Einzeln(8786, B::BlockAusDateiLesen),
    Einzeln(8787, B::Sichern),
    Einzeln(8788, B::WortMarkieren),
    Einzeln(8789, B::BlockNachLinks),
    Einzeln(8790, B::BlockVerschieben),
    Einzeln(8791, B::BlockInDateiSchreiben),
    Einzeln(8793, B::BlockEntfernen),
    Einzeln(16961, B::ErsetzenDialog),
    Einzeln(16962, B::ZumBlockanfang),
    Einzeln(16963, B::ZumTextende),
    Einzeln(16964, B::CursorZeilenende),
    Einzeln(16965, B::ZumFensteranfang),
    Einzeln(16966, B::SuchenDialog),
    Einzeln(16969, B::InkrementellSuchen),
    Einzeln(16971, B::ZumBlockende),
    Einzeln(16978, B::ZumTextanfang),
    Einzeln(16979, B::CursorZeilenanfang),
    Einzeln(16984, B::ZumFensterende),
    Einzeln(16985, B::BisZeilenendeLoeschen),
    Einzeln(33347, B::Spaltenblockmodus),
    Einzeln(33355, B::Streamblockmodus),
    Einzeln(33365, B::ZeichenGrossKleinWechseln),
};

// Searched before the shared rows, so a code added here overrides the same code there. Codes 1569
// to 1572 select to the text and window limits in a different order than in the other two maps;
// the column rows 3617 to 3620 follow that order and must change with them.
constexpr tZeile WordStar[] = {
    Einzeln(550, B::BlockGross),
    Einzeln(552, B::BlockKlein),
    {561, 569, B::LesezeichenAnspringen},
    Einzeln(577, B::WortLinks),
    Einzeln(579, B::SeiteAbwaerts),
    Einzeln(580, B::CursorRechts),
    Einzeln(581, B::CursorAufwaerts),
    Einzeln(582, B::WortRechts),
    Einzeln(583, B::ZeichenLoeschen),
    Einzeln(584, B::Rueckschritt),
    Einzeln(585, B::Tabulator),
    Einzeln(588, B::WeiterSuchen),
    Einzeln(590, B::ZeilenumbruchEinfuegen),
    Einzeln(591, B::Praefix, PraefixStrgO),
    Einzeln(594, B::SeiteAufwaerts),
    Einzeln(595, B::CursorLinks),
    Einzeln(596, B::WortRechtsLoeschen),
    Einzeln(598, B::EinfuegemodusWechseln),
    Einzeln(599, B::AnsichtZeileAufwaerts),
    Einzeln(600, B::CursorAbwaerts),
    Einzeln(602, B::AnsichtZeileAbwaerts),
    Einzeln(1032, B::WortLinksLoeschen),
    Einzeln(1569, B::AuswahlTextanfang),
    Einzeln(1570, B::AuswahlTextende),
    Einzeln(1571, B::AuswahlFensterende),
    Einzeln(1572, B::AuswahlFensteranfang),
    Einzeln(1619, B::InkrementellSuchen),
    Spalte(3105, B::AuswahlSeiteAufwaerts),
    Spalte(3106, B::AuswahlSeiteAbwaerts),
    Spalte(3107, B::AuswahlZeilenende),
    Spalte(3108, B::AuswahlZeilenanfang),
    Spalte(3109, B::AuswahlLinks),
    Spalte(3110, B::AuswahlAufwaerts),
    Spalte(3111, B::AuswahlRechts),
    Spalte(3112, B::AuswahlAbwaerts),
    Spalte(3617, B::AuswahlTextanfang),
    Spalte(3618, B::AuswahlTextende),
    Spalte(3619, B::AuswahlFensterende),
    Spalte(3620, B::AuswahlFensteranfang),
    Spalte(3621, B::AuswahlWortLinks),
    Spalte(3623, B::AuswahlWortRechts),
};

// Has no column rows and no row for PraefixStrgO. The shared table still supplies the other three
// prefixes, after which only the bookmark sequences there are found: 8753 sets bookmark 1, while
// 8770 has no action in this map.
constexpr tZeile Cua[] = {
    Einzeln(550, B::BlockGross),
    Einzeln(552, B::BlockKlein),
    Einzeln(581, B::InkrementellSuchen),
    Einzeln(582, B::SuchenDialog),
    Einzeln(585, B::InkrementellSuchen),
    Einzeln(590, B::WeiterSuchen),
    Einzeln(594, B::ErsetzenDialog),
    Einzeln(595, B::SuchenDialog),
    Einzeln(630, B::BlockNachLinks),
    Einzeln(631, B::BlockNachRechts),
    Einzeln(1032, B::AktuelleZeileLoeschen),
    Einzeln(1569, B::AuswahlFensteranfang),
    Einzeln(1570, B::AuswahlFensterende),
    Einzeln(1571, B::AuswahlTextende),
    Einzeln(1572, B::AuswahlTextanfang),
    Einzeln(2085, B::BlockNachLinks),
    Einzeln(2087, B::BlockNachRechts),
};

// Here 3617 to 3620 mirror this table's own 1569 to 1572, not those of WordStar.
constexpr tZeile Standard[] = {
    Einzeln(550, B::AnsichtZeileAufwaerts),
    Einzeln(552, B::AnsichtZeileAbwaerts),
    {561, 569, B::LesezeichenAnspringen},
    Einzeln(579, B::Kopieren),
    Einzeln(581, B::InkrementellSuchen),
    Einzeln(582, B::SuchenDialog),
    Einzeln(585, B::Tabulator),
    Einzeln(590, B::ZeilenumbruchEinfuegen),
    Einzeln(591, B::Praefix, PraefixStrgO),
    Einzeln(594, B::ErsetzenDialog),
    Einzeln(595, B::Sichern),
    Einzeln(596, B::WortRechtsLoeschen),
    Einzeln(598, B::Einfuegen),
    Einzeln(600, B::Ausschneiden),
    Einzeln(602, B::Rueckgaengig),
    Einzeln(1032, B::WortLinksLoeschen),
    Einzeln(1569, B::AuswahlFensteranfang),
    Einzeln(1570, B::AuswahlFensterende),
    Einzeln(1571, B::AuswahlTextende),
    Einzeln(1572, B::AuswahlTextanfang),
    Einzeln(1609, B::BlockNachRechts),
    Einzeln(1621, B::BlockNachLinks),
    Einzeln(1625, B::BisZeilenendeLoeschen),
    Einzeln(1626, B::Wiederherstellen),
    Einzeln(2085, B::BlockNachLinks),
    Einzeln(2087, B::BlockNachRechts),
    Spalte(3105, B::AuswahlSeiteAufwaerts),
    Spalte(3106, B::AuswahlSeiteAbwaerts),
    Spalte(3107, B::AuswahlZeilenende),
    Spalte(3108, B::AuswahlZeilenanfang),
    Spalte(3109, B::AuswahlLinks),
    Spalte(3110, B::AuswahlAufwaerts),
    Spalte(3111, B::AuswahlRechts),
    Spalte(3112, B::AuswahlAbwaerts),
    Spalte(3617, B::AuswahlFensteranfang),
    Spalte(3618, B::AuswahlFensterende),
    Spalte(3619, B::AuswahlTextende),
    Spalte(3620, B::AuswahlTextanfang),
    Spalte(3621, B::AuswahlWortLinks),
    Spalte(3623, B::AuswahlWortRechts),
};

// Returns the action of the first row whose range holds the code, or empty, which lets the caller
// go on to its next table.
std::optional<tTastenaktion> InTabelle(std::span<const tZeile> tabelle, std::uint32_t code) {
    for (const tZeile& z : tabelle) {
        if (code < z.Von || code > z.Bis) continue;
        tTastenaktion aktion{z.Befehl, z.Argument, z.Spaltenmodus};
        // Decided by the command, not by the width of the range, so a bookmark command in a
        // single-code row would get its number from the code too. The mask works because the
        // prefix bits and the 512 are multiples of 256: 16950 - 48 = 16902, and its low byte is 6;
        // 561 - 48 = 513 gives 1.
        const bool ziffernzeile = z.Befehl == B::LesezeichenSetzen || z.Befehl == B::LesezeichenAnspringen ||
                                  z.Befehl == B::LesezeichenLoeschen;
        // The bookmark number is the key's digit: the low byte of code - 48.
        if (ziffernzeile) aktion.Argument = static_cast<std::int32_t>((code - 48) & 0xFF);
        return aktion;
    }
    return std::nullopt;
}

}  // namespace

// Example with WordStar: 587 yields Praefix with argument 8704; the next key 66 then arrives as
// 8704 + 66 = 8770 and yields BlockanfangSetzen.
std::optional<tTastenaktion> TasteNachschlagen(TKeystrokeMap map, std::uint32_t code) {
    // The lowest code in the tables is 8, so smaller ones can skip the search.
    if (code < 8) return std::nullopt;
    // Only a view; the tables are constants that live as long as the program, so nothing is
    // copied.
    std::span<const tZeile> eigene;
    bool mitPraefixfolgen = true;
    switch (map) {
        case kmWordStar: eigene = WordStar; break;
        case kmCUA:
            eigene = Cua;
            mitPraefixfolgen = false;
            break;
        case kmDefault: eigene = Standard; break;
        // A value outside the three maps gets no action at all, not even for the shared keys.
        default: return std::nullopt;
    }
    // From the most specific table to the most general. The tables searched for a map have no code
    // in common at present, so the order matters only once a row is added that repeats a code.
    if (auto a = InTabelle(eigene, code)) return a;
    if (mitPraefixfolgen)
        if (auto a = InTabelle(Praefixfolgen, code)) return a;
    return InTabelle(Gemeinsam, code);
}

}  // namespace km
