// The menus of a bookkeeping editor window as data: which entries a window of an editor
// type shows with a key map and the program's switches, their captions (with '~' before
// the access letter and the shortcut text in brackets), check marks and the command each
// stands for. The window's menu objects are built from this, and the tables of the
// menus are tested without a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace km {

enum class tEditorbefehl : std::uint8_t {
    Keiner,
    // "~Datei"
    WeiteresFenster, Importieren, Exportieren, Sichern, SichernUnter, Vorjahr, Folgejahr,
    SchreibrechtAbgeben, Drucken, Beenden,
    // "~Editieren"
    Widerrufen, Wiederherstellen, Ausschneiden, Kopieren, Einfuegen, Loeschen, ZeileLoeschen,
    BuchungszeileZentrieren, VariablenAusfuehren, AllesAuswaehlen, BlockKommentieren, Spaltenblock,
    Suchen, Austauschen, Wiederholen, Suchwortmarkierung, SyntaxfarbeAendern,
    // "~Programm"
    Fensterliste, BuchungssatzSuchen, SkripteDurchsuchen, KontoAufrufen, PositionenAufrufen,
    HilfefensterUmschalten, Hauptfenster, VerarbeitenStarten, Buchungsauswahl, SkriptStarten,
    // "~Buchungsdialoge"
    StandardBuchungsdialog, Buchungsdialog,
    // "E~inrichten"
    FreieKontobuchstaben, WeitereKontenplaene, ZusatzkontenSkr04,
    // "~Optionen"
    Zeilenumbruch, Menueleiste, PopupWindowsLike, SchriftNaechste, SchriftVorherige, SchriftWeitere,
    SchriftHilfe, Schrift, Schriftfarbe, Hintergrundfarbe, TastenCua, TastenWordstar, TastenGemischt,
    BetragZentrieren, BuchungssatzZentrieren, AutoBuchungsauswahl, Verhalten,
    // "~Hilfe"
    HilfeInhalt, HilfeIndex, Hilfethema, HilfeBegriff, AfaZeitraeume,
};

struct tMenueEintrag {
    // Internal text; '~' before the access letter; the shortcut text, when there is one,
    // follows after two blanks in brackets (booking dialogs: a TAB and "Doppelklick").
    std::string Beschriftung;
    tEditorbefehl Befehl = tEditorbefehl::Keiner;
    // Help topic, font entry or booking-dialog entry (from 0) of the command.
    std::int32_t Argument = 0;
    bool Haken = false;
    // A separator line follows the entry.
    bool TrennerDanach = false;
    std::string Hinweis;
    std::vector<tMenueEintrag> Unterpunkte;
};

// What the menus of one window depend on.
struct tMenueLage {
    std::int32_t Editortyp = 0;
    // 0 WordStar, 1 CUA, 2 mixed.
    std::int32_t Tastenbelegung = 0;
    bool Menueleiste = true;
    bool PopupWindowsLike = false;
    bool Zeilenumbruch = false;
    bool SchreibrechtErlaubt = false;
    bool Spaltenblock = false;
    bool BetragZentrieren = false;
    bool BuchungssatzZentrieren = false;
    bool AutoBuchungsauswahl = false;
    // The fonts of the editor font table and the current entry.
    std::vector<std::string> Schriften;
    std::int32_t Schrift = -1;
    // Booking dialogs: the dialog files, then the dialogs scripts activated; the chosen
    // double-click dialog (empty: the standard dialog).
    std::vector<std::string> Dialogdateien;
    std::vector<std::string> Skriptdialoge;
    std::string Doppelklickdialog;
};

// The booking-dialog menu holds at most this many dialogs.
inline constexpr std::size_t BuchungsdialogeHoechstens = 50;

// The main menu: one entry per menu of the bar, the commands as its sub-entries.
std::vector<tMenueEintrag> EditorHauptmenueModell(const tMenueLage& lage);
// The popup menu: the main menu's menus; with the Windows-like layout the edit commands
// first and everything else under "Hauptmenü".
std::vector<tMenueEintrag> EditorPopupModell(const tMenueLage& lage);

// The dialog files of the booking-dialog menu: "*.dlg" (any case) of the directory in
// directory order, the first 50.
std::vector<std::string> BuchungsdialogdateienLesen(const std::string& verzeichnis);

// The first entry of the model (depth first) whose caption begins with `beschriftung`;
// null when none.
const tMenueEintrag* MenueEintragSuchen(const std::vector<tMenueEintrag>& modell, std::string_view beschriftung);

}  // namespace km
