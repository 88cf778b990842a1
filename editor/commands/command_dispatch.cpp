// The cursor, selection, line, block and case commands behind the keystroke maps.
#include "editor/editor.h"

namespace km {

// Turns a keystroke action into a call of the matching editor command and reports whether it knew
// the command. Just aktion.Befehl is read; the commands take no arguments and find cursor, block
// and repeat count in the editor's own members. True means that the command was recognised, not
// that it changed anything: a command refused on read-only text still counts as handled. A new
// command of these groups needs its own case here, or the caller is told false.
bool TEditor::BearbeitungsbefehlAusfuehren(const tTastenaktion& aktion) {
    using B = tEditorBefehl;
    switch (aktion.Befehl) {
        case B::CursorAbwaerts: CursorAbwaerts(); break;
        case B::CursorAufwaerts: CursorAufwaerts(); break;
        case B::CursorRechts: CursorRechts(); break;
        case B::CursorLinks: CursorLinks(); break;
        case B::CursorZeilenanfang: CursorZeilenanfang(); break;
        case B::CursorZeilenende: CursorZeilenende(); break;
        case B::SeiteAbwaerts: SeiteAbwaerts(); break;
        case B::SeiteAufwaerts: SeiteAufwaerts(); break;
        case B::AnsichtZeileAbwaerts: AnsichtZeileAbwaerts(); break;
        case B::AnsichtZeileAufwaerts: AnsichtZeileAufwaerts(); break;
        case B::WortRechts: WortRechts(); break;
        case B::WortLinks: WortLinks(); break;
        case B::ZumTextanfang: ZumTextanfang(); break;
        case B::ZumTextende: ZumTextende(); break;
        case B::ZumFensteranfang: ZumFensteranfang(); break;
        case B::ZumFensterende: ZumFensterende(); break;
        case B::TabZurueck: TabZurueck(); break;

        // The selection commands mirror the cursor moves above but are methods of their own, so a
        // change to one group does not reach the other by way of this switch.
        case B::AuswahlLinks: AuswahlLinks(); break;
        case B::AuswahlRechts: AuswahlRechts(); break;
        case B::AuswahlAufwaerts: AuswahlAufwaerts(); break;
        case B::AuswahlAbwaerts: AuswahlAbwaerts(); break;
        case B::AuswahlSeiteAufwaerts: AuswahlSeiteAufwaerts(); break;
        case B::AuswahlSeiteAbwaerts: AuswahlSeiteAbwaerts(); break;
        case B::AuswahlZeilenanfang: AuswahlZeilenanfang(); break;
        case B::AuswahlZeilenende: AuswahlZeilenende(); break;
        case B::AuswahlWortLinks: AuswahlWortLinks(); break;
        case B::AuswahlWortRechts: AuswahlWortRechts(); break;
        case B::AuswahlTextanfang: AuswahlTextanfang(); break;
        case B::AuswahlTextende: AuswahlTextende(); break;
        case B::AuswahlFensteranfang: AuswahlFensteranfang(); break;
        case B::AuswahlFensterende: AuswahlFensterende(); break;

        case B::Zeilenumbruch: Zeilenumbruch(); break;
        case B::ZeilenumbruchEinfuegen: ZeilenumbruchEinfuegen(); break;
        case B::Tabulator: Tabulator(); break;
        case B::Rueckschritt: Rueckschritt(); break;
        case B::ZeichenLoeschen: ZeichenLoeschen(); break;
        case B::AktuelleZeileLoeschen: AktuelleZeileLoeschen(); break;
        case B::BisZeilenendeLoeschen: BisZeilenendeLoeschen(); break;
        case B::WortRechtsLoeschen: WortRechtsLoeschen(); break;
        case B::WortLinksLoeschen: WortLinksLoeschen(); break;

        // BlockInEditorKopieren needs a target editor as its argument and has no case here.
        case B::BlockKopieren: BlockKopieren(); break;
        case B::BlockVerschieben: BlockVerschieben(); break;
        case B::BlockNachRechts: BlockNachRechts(); break;
        case B::BlockNachLinks: BlockNachLinks(); break;
        case B::Ausschneiden: Ausschneiden(); break;
        case B::Kopieren: Kopieren(); break;
        // The bool from Einfuegen is dropped, so a clipboard that could not be read also ends in
        // true.
        case B::Einfuegen: Einfuegen(); break;
        case B::BlockAusDateiLesen: BlockAusDateiLesen(); break;
        case B::BlockInDateiSchreiben: BlockInDateiSchreiben(); break;

        // The paired commands differ only in the flag they pass to BlockUmwandeln or
        // WortUmwandeln.
        case B::BlockGross: BlockGross(); break;
        case B::BlockKlein: BlockKlein(); break;
        case B::WortGross: WortGross(); break;
        case B::WortKlein: WortKlein(); break;
        case B::ZeichenGrossKleinWechseln: ZeichenGrossKleinWechseln(); break;
        // Nothing has been done at this point, so the caller can still try the action elsewhere.
        default: return false;
    }
    return true;
}

}  // namespace km
