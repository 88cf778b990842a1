// The editor's three keystroke maps (WordStar, CUA, default) as constant tables: each
// key code, after a pending prefix key has been added to it, names one editor command.
#pragma once

#include <cstdint>
#include <optional>

#include "editor/document/document.h"
#include "forms/keys.h"

namespace km {

// Bits a pending prefix key adds to the next key code.
inline constexpr std::uint32_t PraefixStrgK = 8192 + 512;
inline constexpr std::uint32_t PraefixStrgQ = 16384 + 512;
inline constexpr std::uint32_t PraefixStrgO = 32768 + 512;
inline constexpr std::uint32_t PraefixStrgU = 65536 + 512;

enum class tEditorBefehl : std::uint8_t {
    Praefix,  // the argument is the prefix value to store
    Rueckschritt,
    Tabulator,
    Zeilenumbruch,
    SeiteAufwaerts,
    SeiteAbwaerts,
    CursorZeilenende,
    CursorZeilenanfang,
    CursorLinks,
    CursorAufwaerts,
    CursorRechts,
    CursorAbwaerts,
    EinfuegemodusWechseln,
    ZeichenLoeschen,
    Rueckgaengig,
    Wiederherstellen,
    LeerzeichenTippen,
    ZumFensteranfang,
    ZumFensterende,
    ZumTextende,
    ZumTextanfang,
    WortLinks,
    WortRechts,
    Kopieren,
    Einfuegen,
    Ausschneiden,
    BlockEntfernen,
    AktuelleZeileLoeschen,
    TabZurueck,
    AuswahlSeiteAufwaerts,
    AuswahlSeiteAbwaerts,
    AuswahlZeilenende,
    AuswahlZeilenanfang,
    AuswahlLinks,
    AuswahlAufwaerts,
    AuswahlRechts,
    AuswahlAbwaerts,
    AuswahlWortLinks,
    AuswahlWortRechts,
    AuswahlTextanfang,
    AuswahlTextende,
    AuswahlFensteranfang,
    AuswahlFensterende,
    AllesAuswaehlen,
    MakroAbspielen,
    MakroAufzeichnen,
    BlockAufheben,
    LesezeichenSetzen,     // bookmark number from the key's digit
    LesezeichenAnspringen,  // bookmark number from the key's digit
    LesezeichenLoeschen,    // bookmark number from the key's digit
    AlleLesezeichenLoeschen,
    BlockGross,
    BlockKlein,
    AnsichtZeileAufwaerts,
    AnsichtZeileAbwaerts,
    InkrementellSuchen,
    SuchenDialog,
    ErsetzenDialog,
    WeiterSuchen,
    ZeilenumbruchEinfuegen,
    Sichern,
    WortRechtsLoeschen,
    WortLinksLoeschen,
    BisZeilenendeLoeschen,
    BlockNachLinks,
    BlockNachRechts,
    BlockanfangSetzen,
    BlockendeSetzen,
    BlockKopieren,
    BlockVerschieben,
    WortKlein,
    WortGross,
    BlockVerbergenOderZeigen,
    ZeileMarkieren,
    AuswahlmodusWechseln,
    BlockAusDateiLesen,
    BlockInDateiSchreiben,
    WortMarkieren,
    ZumBlockanfang,
    ZumBlockende,
    Spaltenblockmodus,
    Streamblockmodus,
    ZeichenGrossKleinWechseln,
};

// What one key does in one map.
struct tTastenaktion {
    tEditorBefehl Befehl;
    std::int32_t Argument = 0;     // prefix value or bookmark number
    bool Spaltenmodus = false;     // switch to column blocks before the command
    bool operator==(const tTastenaktion&) const = default;
};

// The action of a key code (prefix bits included) in the given map; empty when the map
// does not know the code.
std::optional<tTastenaktion> TasteNachschlagen(TKeystrokeMap map, std::uint32_t code);

}  // namespace km
