/*
 * Moves window settings between editor windows and the entry table dngemeinsam.Editoren, and
 * reopens the files listed in an ini section. Saving and loading come in two layers: the overloads
 * taking a tListenEditor collect values from the window or apply them to it, the others work on
 * plain values and the table. Entries are matched by the last part of the file name, and an empty
 * name marks a free entry. Loading also changes the table, because it clears duplicates it meets
 * on the way.
 */
#include "bookeditor/memory/editor_memory.h"

#include "base/files/program_log.h"
#include "base/settings/ini_file.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/file_names.h"
#include "dialogs/user_data.h"
#include "base/text/text_basics.h"
#include "forms/backend.h"

namespace km {

namespace {

// Entries count from 1, and the searches below use 0 for "nothing found", so they test for 0
// before coming here. The result refers to the shared record itself: writing through it changes
// the remembered settings at once.
EditorenRecord& Eintrag(std::int32_t i) { return dngemeinsam.Editoren[static_cast<std::size_t>(i)]; }

std::string Zahl(std::int32_t n) { return std::to_string(n); }

}  // namespace

bool EditoreintragGleich(const std::string& a, const std::string& b) {
    return DateinameInGrossbuchstaben(NurDateiname(a)) == DateinameInGrossbuchstaben(NurDateiname(b));
}

void EditoreinstellungenSichern(const tEditorfensterwerte& w, bool sitzungsende) {
    // An automatic backup offered after a crash is no file of the firm.
    if (w.Editortyp == 17) return;
    LogdateiSchreiben("EditorEinstellungenSichern Dateiname0: " + w.Dateiname);
    std::int32_t gewaehlt = 0;
    // The first free entry ends the search: an equal name behind it is not found.
    for (std::int32_t i = 1; i <= EditorenAnzahl; ++i) {
        const EditorenRecord& e = Eintrag(i);
        if (e.Dateiname.empty() || EditoreintragGleich(e.Dateiname, w.Dateiname)) {
            gewaehlt = i;
            break;
        }
    }
    if (gewaehlt == 0) return;
    EditorenRecord& e = Eintrag(gewaehlt);
    // The name is stored as given, directory included, though the comparison ignores the
    // directory. The entry therefore carries the path of whichever equally named file was saved
    // last.
    e.Dateiname = w.Dateiname.substr(0, 255);
    LogdateiSchreiben("EditorEinstellungenSichern Dateiname1: " + Zahl(gewaehlt) + " " + e.Dateiname);
    // The place is kept as corner plus size, and loading adds them up again. Without a host window
    // the entry keeps the place of an earlier saving.
    if (w.MitFenster) {
        e.Height = w.Platz.Hoehe();
        e.Width = w.Platz.Breite();
        e.Top = w.Platz.Top;
        e.Left = w.Platz.Left;
    }
    e.PenColor = w.Textfarbe;
    if (!w.NurLesen) e.Color = w.Hintergrundfarbe;
    e.Fontnummer = w.Fontnummer;
    // Written on every saving, so a window closed in mid-session also clears a mark left by an
    // earlier session end.
    e.Restaurieren = sitzungsende;
    e.Editortyp = w.Editortyp;
    e.Zeilennummer = w.Zeile;
}

tEditoreinstellungen EditoreinstellungenLaden(const std::string& dateiname, tPunkt bildschirm, tFarbe textfarbe,
                                              tFarbe hintergrundfarbe) {
    LogdateiSchreiben("EditorEinstellungenLaden...");
    std::int32_t gefunden = 0;
    for (std::int32_t i = 1; i <= EditorenAnzahl; ++i) {
        const EditorenRecord& e = Eintrag(i);
        // Free entries are skipped here instead of ending the search, since clearing duplicates
        // leaves gaps with used entries behind them.
        if (e.Dateiname.empty() || !EditoreintragGleich(e.Dateiname, dateiname)) continue;
        // The later of two entries of one file wins; the earlier one is freed.
        if (gefunden != 0) {
            Eintrag(gefunden) = EditorenRecord{};
            Eintrag(gefunden).Color = clWhite;
        }
        gefunden = i;
    }
    tEditoreinstellungen r;
    r.Textfarbe = textfarbe;
    r.Hintergrundfarbe = hintergrundfarbe;
    if (gefunden == 0) {
        // The default place for a file without an entry. On a screen of 1024 by 768: left 256, top
        // 192, right 256 + 341 = 597, bottom 192 + 384 = 576.
        r.Platz.Left = bildschirm.X / 4;
        r.Platz.Top = bildschirm.Y / 4;
        r.Platz.Right = r.Platz.Left + bildschirm.X / 3;
        r.Platz.Bottom = r.Platz.Top + bildschirm.Y / 2;
    } else {
        const EditorenRecord& e = Eintrag(gefunden);
        LogdateiSchreiben("EditorEinstellungenLaden Dateiname gefunden: " + e.Dateiname + " left " + Zahl(e.Left));
        r.Gefunden = true;
        r.Platz = {e.Left, e.Top, e.Left + e.Width, e.Top + e.Height};
        r.Fontnummer = e.Fontnummer;
        r.Textfarbe = e.PenColor;
        r.Hintergrundfarbe = e.Color;
    }
    // Text in its background's colour would be invisible.
    if (r.Textfarbe == r.Hintergrundfarbe) {
        r.Textfarbe = clBlack;
        r.Hintergrundfarbe = clWhite;
    }
    return r;
}

void EditoreinstellungenSichern(tListenEditor& editor, bool sitzungsende) {
    tEditorfensterwerte w;
    w.Dateiname = editor.Dateiname();
    w.Editortyp = editor.Editortyp();
    w.Platz = editor.Fensterplatz();
    w.Zeile = editor.Cursorzeile();
    w.Fontnummer = editor.Fontnummer();
    w.Textfarbe = editor.Textfarbe();
    w.Hintergrundfarbe = editor.Hintergrundfarbe();
    w.NurLesen = editor.NurLesen();
    EditoreinstellungenSichern(w, sitzungsende);
}

bool EditoreinstellungenLaden(tListenEditor& editor, const std::string& dateiname) {
    // Without a window layer a screen of 1024 by 768 is assumed, so the default place can still be
    // worked out.
    const tPunkt bildschirm = Fensterschicht ? Fensterschicht->Bildschirmgroesse() : tPunkt{1024, 768};
    const tEditoreinstellungen e =
        EditoreinstellungenLaden(dateiname, bildschirm, editor.Textfarbe(), editor.Hintergrundfarbe());
    editor.FensterplatzSetzen(e.Platz);
    editor.DarstellungSetzen(e.Fontnummer, e.Textfarbe, e.Hintergrundfarbe);
    return e.Gefunden;
}

void SitzungWiederherstellen(const tIniDatei& ini) {
    // Raised before the loop and lowered once a file has been handed to AktiviereDatei; it stays
    // raised when no listed name gets that far.
    Einstellungsstand.RestaurierenAusstehend = true;
    const std::string abschnitt = "restaurieren";
    for (std::int32_t n = 1; n <= RestaurierenAnzahl; ++n) {
        // Builds keys such as "restaur.1.Dateiname". An empty name skips only its own number, so
        // gaps in the list do no harm.
        const std::string s = "restaur." + Zahl(n) + ".";
        // A name below the firm is taken relative to it; a full name elsewhere belongs to
        // another firm (a copied firm carries its original's list) and is not reopened.
        const std::string name = FirmendateiRelativ(ini.WertLesen(abschnitt, s + "Dateiname", ""));
        if (name.empty()) continue;
        if (PfadIstAbsolut(name)) {
            LogdateiSchreiben("restaurieren: " + name + " liegt nicht im Firmenverzeichnis");
            continue;
        }
        const std::int32_t typ = ini.GanzzahlLesen(abschnitt, s + "Editortyp", 0);
        const std::int32_t zeile = ini.GanzzahlLesen(abschnitt, s + "Zeile", 0);
        AktiviereDatei(name, zeile, static_cast<std::uint8_t>(typ & 0xFF), 0);
        Einstellungsstand.RestaurierenAusstehend = false;
    }
}

void SitzungWiederherstellen() {
    if (Einstellungsstand.Ini) SitzungWiederherstellen(*Einstellungsstand.Ini);
}

}  // namespace km
