/*
 * Builds the editor's menus as plain data: trees of entries with caption, command, argument, tick
 * and separator mark, worked out from a tMenueLage. The builder tBau has one method per menu,
 * which adds entries according to editor type, key map and switches, and Alle puts the menus in
 * order. The main menu is that list as it stands; the popup is either the same list or the editing
 * commands with the other menus in a submenu. Captions and ticks are fixed while building, so a
 * changed situation needs a new model. Two helpers list the dialog files of a directory and find
 * an entry by the start of its caption.
 */
#include "bookeditor/menus/editor_menu_model.h"

#include <algorithm>
#include <filesystem>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/colouring/syntax_colouring.h"
#include "dialogs/user_data.h"

namespace km {

namespace {

using B = tEditorbefehl;

// Holds a reference to the situation, not a copy, so the situation must outlive the builder. Both
// public functions below use a builder only within their own call.
struct tBau {
    const tMenueLage& L;
    // Key map 0 is WordStar, 1 is CUA and 2 is mixed, as the ticks in Optionen show. Mixed does
    // not count as WordStar here, so it shows the second shortcut text, in line with its rule that
    // CUA wins where both know a command.
    bool Wordstar() const { return L.Tastenbelegung == 0; }
    bool Typ(std::initializer_list<std::int32_t> typen) const {
        return std::find(typen.begin(), typen.end(), L.Editortyp) != typen.end();
    }
    // The shortcut text of the key map: the first with WordStar, else the second (or the
    // first when there is no second).
    std::string Kurz(std::string_view wordstar, std::string_view andere = {}) const {
        // Kurz("Strg-QW", "Strg-W") gives "Strg-QW" with key map 0 and "Strg-W" with 1 or 2. Kurz
        // called with one text gives that text with each key map.
        return std::string(Wordstar() || andere.empty() ? wordstar : andere);
    }
    // The shortcut becomes part of the caption: "~Sichern" with "Strg-S, F2" turns into "~Sichern
    // (Strg-S, F2)". The tilde stays in as well, so code that compares captions has to include it.
    static tMenueEintrag E(std::string_view text, B befehl, std::string_view kurz = {},
                           std::int32_t argument = 0) {
        tMenueEintrag e;
        e.Beschriftung = std::string(text);
        if (!kurz.empty()) e.Beschriftung += "  (" + std::string(kurz) + ")";
        e.Befehl = befehl;
        e.Argument = argument;
        return e;
    }
    // The head of a submenu: it sets no command, and the caller fills in Unterpunkte.
    static tMenueEintrag Menue(std::string_view text) {
        tMenueEintrag e;
        e.Beschriftung = std::string(text);
        return e;
    }
    // A separator is a mark on the entry before it, not an entry of its own. On a menu that is
    // still empty nothing happens, so no separator can stand at the top.
    static void Trenner(tMenueEintrag& menue) {
        if (!menue.Unterpunkte.empty()) menue.Unterpunkte.back().TrennerDanach = true;
    }

    tMenueEintrag Datei() const {
        tMenueEintrag m = Menue("~Datei");
        auto& u = m.Unterpunkte;
        u.push_back(E("~Weiteres Fenster", B::WeiteresFenster, Kurz("Strg-QW", "Strg-W")));
        u.push_back(E("~Importieren", B::Importieren, "Strg-KR"));
        u.push_back(E("~Exportieren", B::Exportieren, "Strg-KW"));
        u.push_back(E("~Sichern", B::Sichern, Kurz("Strg-KS, F2", "Strg-S, F2")));
        u.push_back(E("Sichern ~unter", B::SichernUnter));
        if (Typ({2, 3, 4, 5, 7, 9, 14, 16})) {
            u.push_back(E("Öffne ~Vorjahr"_cp, B::Vorjahr));
            u.push_back(E("Öffne ~Folgejahr"_cp, B::Folgejahr));
        }
        // Type 14 never gets this entry, even where giving up the write permission is allowed.
        if (L.SchreibrechtErlaubt && L.Editortyp != 14)
            u.push_back(E("Schreibrecht ~abgeben", B::SchreibrechtAbgeben));
        // The mark goes to whichever entry came last, so the line is right with or without the
        // optional entries above.
        Trenner(m);
        u.push_back(E("~Drucken", B::Drucken));
        Trenner(m);
        u.push_back(E("Editor ~Beenden", B::Beenden));
        return m;
    }

    // Returns the bare entries without a menu head, because they serve twice: under "~Editieren"
    // and at the top level of the Windows-like popup.
    std::vector<tMenueEintrag> Editierbefehle() const {
        std::vector<tMenueEintrag> u;
        u.push_back(E("~Widerrufen", B::Widerrufen, "Strg-Rück"_cp));
        u.push_back(E("Widerrufen ~rückgängig"_cp, B::Wiederherstellen, "Umsch-Strg-Rück"_cp));
        u.back().TrennerDanach = true;
        u.push_back(E("A~usschneiden", B::Ausschneiden, Kurz("Umsch-Entf", "Umsch-Entf,Strg-X")));
        u.push_back(E("~Kopieren", B::Kopieren, Kurz("Strg-Einf", "Strg-Einf,Strg-C")));
        u.push_back(E("~Einfügen"_cp, B::Einfuegen, Kurz("Umsch-Einf", "Umsch-Einf,Strg-V")));
        u.push_back(E("~Löschen"_cp, B::Loeschen, "Entf"));
        u.push_back(E("~Zeile Löschen"_cp, B::ZeileLoeschen, "Strg-Y"));
        if (Typ({2})) {
            u.push_back(E("~Buchungszeile zentrieren", B::BuchungszeileZentrieren, "Strg-B"));
            u.push_back(E("~Variablen ausführen"_cp, B::VariablenAusfuehren));
        }
        u.push_back(E("~Alles auswählen"_cp, B::AllesAuswaehlen, Kurz("Strg-KG", "Strg-A")));
        u.push_back(E("Block ein/ausk~omment.", B::BlockKommentieren, "Strg-KM"));
        u.push_back(E("S~paltenblock", B::Spaltenblock, "Strg-KN"));
        u.back().Haken = L.Spaltenblock;
        u.back().TrennerDanach = true;
        u.push_back(E("~Suchen ", B::Suchen, Kurz("Strg-QF", "Strg-F")));
        u.push_back(E("Aus~tauschen ", B::Austauschen, Kurz("Strg-QA", "Strg-R")));
        u.push_back(E("Suchen/aust. w~iederholen ", B::Wiederholen, Kurz("Strg-L", "Strg-G")));
        u.push_back(E("Suchwortmarkierung", B::Suchwortmarkierung, "Strg-OF"));
        u.back().TrennerDanach = true;
        u.push_back(E("Syntaxfarbe ändern"_cp, B::SyntaxfarbeAendern, "Strg-F5"));
        return u;
    }

    tMenueEintrag Editieren() const {
        tMenueEintrag m = Menue("~Editieren");
        m.Unterpunkte = Editierbefehle();
        return m;
    }

    tMenueEintrag Programm() const {
        tMenueEintrag m = Menue("~Programm");
        auto& u = m.Unterpunkte;
        u.push_back(E("Fenster~liste", B::Fensterliste, "ESC"));
        // F3 is shown for two different commands: searching the scripts in a script editor,
        // searching booking records in the others.
        if (L.Editortyp == EditortypSkript) u.push_back(E("Skripte durch~suchen", B::SkripteDurchsuchen, "F3"));
        else u.push_back(E("Buchungssatz ~suchen", B::BuchungssatzSuchen, "F3"));
        u.push_back(E("~Konto aufrufen", B::KontoAufrufen, "F4"));
        if (Typ({2})) u.push_back(E("~Positionen aufrufen", B::PositionenAufrufen, "F5"));
        u.push_back(E("~Hilfefenster ein/aus", B::HilfefensterUmschalten, "F7"));
        u.push_back(E("Haupt~fenster", B::Hauptfenster, "F8"));
        if (Typ({2, 6})) u.push_back(E("~Verarbeiten starten", B::VerarbeitenStarten, "F9"));
        if (Typ({2})) u.push_back(E("Buchungs~auswahlfenster", B::Buchungsauswahl, "Ctrl-F11"));
        if (Typ({6})) u.push_back(E("Dieses ~Skript starten", B::SkriptStarten, "Strg-F9"));
        return m;
    }

    tMenueEintrag Buchungsdialoge() const {
        tMenueEintrag m = Menue("~Buchungsdialoge");
        auto& u = m.Unterpunkte;
        // An empty Doppelklickdialog means that the standard dialog takes the double click.
        // Otherwise the tick goes to the listed name that equals it regardless of case; if the
        // chosen dialog is not in the list, nothing is ticked.
        const bool standard = L.Doppelklickdialog.empty();
        tMenueEintrag s = E("~Standard", B::StandardBuchungsdialog, standard ? "Doppelklick" : "");
        s.Haken = standard;
        u.push_back(s);
        // Files come before the script's dialogs, so the cut to BuchungsdialogeHoechstens drops
        // script dialogs first.
        std::vector<std::string> dialoge = L.Dialogdateien;
        for (const std::string& d : L.Skriptdialoge) dialoge.push_back(d);
        if (dialoge.size() > BuchungsdialogeHoechstens) dialoge.resize(BuchungsdialogeHoechstens);
        for (std::size_t i = 0; i < dialoge.size(); ++i) {
            const bool gewaehlt = !standard && InGrossbuchstabenMitUmlauten(dialoge[i]) ==
                                                   InGrossbuchstabenMitUmlauten(L.Doppelklickdialog);
            // The argument is the position in the joined list: after three files the first script
            // dialog gets 3. Whoever turns the argument back into a name must join the two lists
            // in the same order. "Doppelklick" is attached with a tab here, not in brackets as E
            // does with shortcuts.
            tMenueEintrag e = E(gewaehlt ? dialoge[i] + "\tDoppelklick" : dialoge[i], B::Buchungsdialog, {},
                                static_cast<std::int32_t>(i));
            e.Haken = gewaehlt;
            u.push_back(e);
        }
        return m;
    }

    tMenueEintrag Einrichten() const {
        tMenueEintrag m = Menue("E~inrichten");
        m.Unterpunkte.push_back(E("~freie Konto-Buchst. anzeigen", B::FreieKontobuchstaben));
        m.Unterpunkte.push_back(E("~Weitere Kontenpläne"_cp, B::WeitereKontenplaene));
        m.Unterpunkte.push_back(E("~zusätzl. Konten für SKR04 klein"_cp, B::ZusatzkontenSkr04));
        return m;
    }

    tMenueEintrag Optionen() const {
        tMenueEintrag m = Menue("~Optionen");
        auto& u = m.Unterpunkte;
        // Type 11 has the entry at any time. Another type has it only while wrapping is on, which
        // leaves a way to switch it off but not to switch it on from this menu.
        if (L.Editortyp == 11 || L.Zeilenumbruch) {
            u.push_back(E("~Zeilenumbruch", B::Zeilenumbruch));
            u.back().Haken = L.Zeilenumbruch;
        }
        u.push_back(E("~Menüleiste"_cp, B::Menueleiste));
        u.back().Haken = L.Menueleiste;
        u.push_back(E("~Popupmenü Windows-like"_cp, B::PopupWindowsLike));
        u.back().Haken = L.PopupWindowsLike;
        u.back().TrennerDanach = true;
        tMenueEintrag schrift = Menue("~Schrift auswählen"_cp);
        schrift.Unterpunkte.push_back(E("~nächste"_cp, B::SchriftNaechste, Kurz("Strg-OE", "Strg-E")));
        schrift.Unterpunkte.push_back(E("~vorherige", B::SchriftVorherige, Kurz("Strg-OR", "Strg-D")));
        schrift.Unterpunkte.push_back(E("~Weitere Schrift", B::SchriftWeitere));
        schrift.Unterpunkte.push_back(E("~Hilfe Schriften", B::SchriftHilfe, {}, 75));
        schrift.Unterpunkte.back().TrennerDanach = true;
        // The argument is the font's position from 0, compared with L.Schrift for the tick. Fonts
        // after the first 200 are left out of the menu.
        for (std::size_t i = 0; i < L.Schriften.size() && i < 200; ++i) {
            schrift.Unterpunkte.push_back(E(L.Schriften[i], B::Schrift, {}, static_cast<std::int32_t>(i)));
            schrift.Unterpunkte.back().Haken = static_cast<std::int32_t>(i) == L.Schrift;
        }
        // The submenu is copied into the list, so it has to be complete by now. The separator set
        // next belongs to that copy and stands below the whole submenu, unlike the one set inside
        // it before the font names.
        u.push_back(schrift);
        u.back().TrennerDanach = true;
        u.push_back(E("Schrift~farbe", B::Schriftfarbe));
        u.push_back(E("~Hintergrundfarbe", B::Hintergrundfarbe));
        u.back().TrennerDanach = true;
        tMenueEintrag tasten = Menue("~Tastenbelegung");
        tasten.Unterpunkte.push_back(E("~CUA", B::TastenCua));
        // The menu order differs from the numbers: CUA is 1, WordStar 0 and mixed 2. With any
        // other value none of the three is ticked.
        tasten.Unterpunkte.back().Haken = L.Tastenbelegung == 1;
        tasten.Unterpunkte.back().Hinweis =
            "Common User Architecture: Standardisierte Tastenbelegung wie bei Windows Notepad oder OS/2 "
            "System-Editor";
        tasten.Unterpunkte.push_back(E("~Wordstar", B::TastenWordstar));
        tasten.Unterpunkte.back().Haken = L.Tastenbelegung == 0;
        tasten.Unterpunkte.back().Hinweis =
            "WordStar Tastenbelegung mit Strg+1 bis 2 Tasten plus Markieren und Zwischenablage wie bei CUA";
        tasten.Unterpunkte.push_back(E("~gemischt", B::TastenGemischt));
        tasten.Unterpunkte.back().Haken = L.Tastenbelegung == 2;
        tasten.Unterpunkte.back().Hinweis =
            "Mischung von CUA und Wordstar. Wenn ein Kommando sowohl unter CUA als auch unter WordStar "
            "existiert, gilt CUA.";
        u.push_back(tasten);
        if (Typ({2, 10})) {
            u.push_back(E("~Betrag zentrieren", B::BetragZentrieren));
            u.back().Haken = L.BetragZentrieren;
        }
        if (Typ({2})) {
            u.push_back(E("Buchungssatz ~zentrieren", B::BuchungssatzZentrieren));
            u.back().Haken = L.BuchungssatzZentrieren;
        }
        // From here on the entries are the same for all editor types.
        u.push_back(E("~autom. Buchungsauswahlfenster", B::AutoBuchungsauswahl));
        u.back().Haken = L.AutoBuchungsauswahl;
        u.push_back(E("~Verhalten", B::Verhalten, {}, 10));
        return m;
    }

    tMenueEintrag Hilfe() const {
        tMenueEintrag m = Menue("~Hilfe");
        auto& u = m.Unterpunkte;
        u.push_back(E("~Inhalt", B::HilfeInhalt));
        u.push_back(E("Inde~x", B::HilfeIndex));
        u.back().TrennerDanach = true;
        u.push_back(E("~Editor allgemein", B::Hilfethema, {}, 65));
        // Shortens the common case of a help topic, whose number travels as the argument. Entries
        // with another command, such as B::HilfeBegriff, still go through E directly.
        const auto thema = [&](std::string_view text, std::int32_t nummer) { u.push_back(E(text, B::Hilfethema, {}, nummer)); };
        // Adds the topics of the editor type below the general ones. Types without a case, 11 for
        // example, keep just the general entries.
        switch (L.Editortyp) {
            case 1:
                thema("~Kontenplan ausführlich"_cp, 102);
                thema("~Kontenplan Zusammenf.", 121);
                break;
            case 2:
                thema("~Buchungssätze"_cp, 124);
                u.push_back(E("~Afa-Zeiträume/Methoden"_cp, B::AfaZeitraeume));
                break;
            case 3: thema("~Anfangsbestand Gegenstände"_cp, 226); break;
            case 4: thema("A~nfangsbestand", 122); break;
            case 5: thema("~Budget", 123); break;
            case 6:
                u.push_back(E("~Aktueller Begriff (F6)", B::HilfeBegriff));
                thema("~Skripte allgemein", 141);
                thema("~Skript-Befehle Zusammenf.", 359);
                thema("~Kontenmengen", 163);
                break;
            case 7: thema("ANE-~Dateien", 44); break;
            case 8:
                thema("~Positionsdatei", 247);
                thema("~Kostenrechnung", 244);
                break;
            case 9: thema("A~nf.bestand Positionen", 249); break;
            case 10:
                thema("~Buchungssätze"_cp, 124);
                thema("~Stücklisten"_cp, 132);
                break;
            case 12: thema("~Gegenstandsdatei", 233); break;
            default: break;
        }
        return m;
    }

    // The order here is the order shown. The menu that depends on the type, for bookings or for
    // the chart of accounts, stands between "~Programm" and "~Optionen".
    std::vector<tMenueEintrag> Alle() const {
        std::vector<tMenueEintrag> menues{Datei(), Editieren(), Programm()};
        if (L.Editortyp == EditortypBuchungen) menues.push_back(Buchungsdialoge());
        if (L.Editortyp == EditortypKontenplan) menues.push_back(Einrichten());
        menues.push_back(Optionen());
        menues.push_back(Hilfe());
        return menues;
    }
};

// Searches depth first: an entry, then everything below it, then its neighbour. A short start can
// therefore hit early: "~E" finds "~Exportieren" under "~Datei" before it reaches the menu
// "~Editieren". The result points into the given model and is valid only while that model lives
// unchanged.
const tMenueEintrag* Suchen(const std::vector<tMenueEintrag>& modell, std::string_view anfang) {
    for (const tMenueEintrag& e : modell) {
        // Only the start is compared, so a caption is found without its shortcut, which changes
        // with the key map.
        if (e.Beschriftung.starts_with(anfang)) return &e;
        if (const tMenueEintrag* u = Suchen(e.Unterpunkte, anfang)) return u;
    }
    return nullptr;
}

}  // namespace

std::vector<tMenueEintrag> EditorHauptmenueModell(const tMenueLage& lage) {
    return tBau{lage}.Alle();
}

std::vector<tMenueEintrag> EditorPopupModell(const tMenueLage& lage) {
    const tBau bau{lage};
    if (!lage.PopupWindowsLike) return bau.Alle();
    std::vector<tMenueEintrag> popup = bau.Editierbefehle();
    // Divides the editing commands from the submenu that follows. The mark is needed because the
    // last command carries none of its own.
    if (!popup.empty()) popup.back().TrennerDanach = true;
    tMenueEintrag haupt = tBau::Menue("Hauptmenü"_cp);
    // Alle returns a fresh list that the loop keeps alive, so its menus can be moved out.
    // "~Editieren" is left out, as its commands already stand at the top level. The test compares
    // the whole caption, so a new caption in Editieren must be repeated here.
    for (tMenueEintrag& m : bau.Alle())
        if (m.Beschriftung != "~Editieren") haupt.Unterpunkte.push_back(std::move(m));
    popup.push_back(std::move(haupt));
    return popup;
}

std::vector<std::string> BuchungsdialogdateienLesen(const std::string& verzeichnis) {
    // The firm's dialogs and, in a shared program directory, the user's own beside them.
    std::vector<std::string> namen;
    for (const tFirmeneintrag& e : FirmenverzeichnisLesen(verzeichnis)) {
        // Stops at the same limit the menu uses. Which names remain when there are more depends on
        // the order in which the directory is listed.
        if (namen.size() >= BuchungsdialogeHoechstens) break;
        const std::string& name = e.Name;
        // The length test comes first because the subtraction would wrap around for names shorter
        // than four characters. It also asks for something before the ending: "a.dlg" is taken,
        // ".dlg" alone is not. Upper and lower case of the ending do not matter, and the name is
        // returned as listed.
        if (!e.Verzeichnis && name.size() > 4 && InGrossbuchstabenMitUmlauten(name.substr(name.size() - 4)) == ".DLG")
            namen.push_back(name);
    }
    return namen;
}

// Gives nullptr when no caption at any depth starts with the text, so callers must test the
// result. An empty text matches the first entry of the model.
const tMenueEintrag* MenueEintragSuchen(const std::vector<tMenueEintrag>& modell, std::string_view beschriftung) {
    return Suchen(modell, beschriftung);
}

}  // namespace km
