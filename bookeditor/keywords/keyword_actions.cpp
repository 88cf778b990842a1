// The double click on a keyword line of the bookkeeping editor opens what the line
// names; the mouse resting on a word shows its hint.
#include <algorithm>
#include <filesystem>

#include "accounts/bookings/foreign_formats.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/text/code_pages.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/eur/simplified_bookings.h"
#include "bookeditor/keywords/editor_hints.h"
#include "bookeditor/record/record_editor.h"
#include "bookeditor/windows/editor_list.h"
#include "dialogs/command_codes.h"
#include "dialogs/core_access.h"
#include "dialogs/user_data.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "processing/script/commands_programs.h"

namespace km {

namespace {

bool BeginntGross(std::string_view zeile, std::string_view muster) {
    return zeile.size() >= muster.size() &&
           InGrossbuchstabenMitUmlauten(std::string(zeile.substr(0, muster.size()))) == muster;
}

std::string OhneRandblanks(std::string_view t) {
    const std::size_t a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    const std::size_t e = t.find_last_not_of(' ');
    return std::string(t.substr(a, e + 1 - a));
}

}  // namespace

std::string tKalmorenEditor::SchluesselwortDateiname(std::string_view text, bool sternDurchJahr) const {
    std::string name = OhneRandblanks(text);
    // The line's text in the program's own code page: the name reaches the file system
    // from there.
    if (!AnzeigeAnsiLesen()) ZeichensatzIbmZuWin(name);
    if (sternDurchJahr) name = SternDurchJahrErsetzen(name);
    if (Bildschirm) name = Bildschirm->PlatzhalterAufloesen(name, 0, 0);
    return name;
}

std::string tKalmorenEditor::ImDateiverzeichnis(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos) return name;
    const std::string& eigene = DateinameLesen();
    const std::size_t schraegstrich = eigene.rfind('/');
    return schraegstrich == std::string::npos ? name : eigene.substr(0, schraegstrich + 1) + name;
}

void tKalmorenEditor::Doppelklick(tMaustaste taste, tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    TNotMEditor::Doppelklick(taste, umschalt, x, y);
    if (taste == tMaustaste::mbLeft) DoppelklickAuswerten();
}

void tKalmorenEditor::DoppelklickAuswerten() {
    ArbeitszeileSichern();
    const TEditorPos pos = CursorLesen();
    const std::string zeile = ZeilentextLesen(pos.Zeile);
    const auto programm = static_cast<std::uint8_t>(Programmnummer);
    const bool buchungen = Editortyp == EditortypBuchungen;

    // An included file, in this file's directory unless the name has one.
    if (BeginntGross(zeile, ".FI ")) {
        const std::string name = ImDateiverzeichnis(SchluesselwortDateiname(zeile.substr(4), true));
        if (!name.empty()) AktiviereDatei(name, 0, static_cast<std::uint8_t>(Editortyp), programm);
        return;
    }
    // The parts list of a booking line, with the kind of its debit account.
    if (buchungen && IstStuecklistenzeile(zeile)) {
        const std::size_t doppelpunkt = zeile.rfind(':');
        if (doppelpunkt == std::string::npos) return;
        const std::size_t feld = zeile.rfind(' ', doppelpunkt);
        if (feld == std::string::npos) return;
        const std::size_t wortende = zeile.find_last_not_of(' ', feld);
        if (wortende == std::string::npos || wortende + 1 < 15) return;
        const std::string name = ImDateiverzeichnis(SchluesselwortDateiname(zeile.substr(14, wortende + 1 - 14), true));
        std::size_t feldende = zeile.find(' ', doppelpunkt);
        if (feldende == std::string::npos) feldende = zeile.size();
        const std::string soll = zeile.substr(feld + 1, doppelpunkt - feld - 1);
        std::uint8_t unterart = 1;
        KerndatenLesen([&] {
            const std::int32_t konto = KontoFinden(soll);
            if (konto > 0 && (KontoInMenge(konto, Menge::AUFWANDSKONTEN) ||
                              KontoInMenge(konto, Menge::ZUSATZKOSTENKONTEN)))
                unterart = 0;
        });
        if (!name.empty()) AktiviereDatei(name, 0, EditortypStueckliste, programm, unterart);
        return;
    }
    // The import file of foreign booking lines.
    if (buchungen && BeginntGross(zeile, "***IMPORTIERE ")) {
        tImportParameter parameter;
        if (!ImportiereOptionenLesen(parameter, SchluesselwortDateiname(zeile.substr(14), true))) return;
        const std::string name = ImDateiverzeichnis(parameter.Dateiname);
        if (!name.empty()) AktiviereDatei(name, 0, EditortypSonstige, programm, 1, parameter.Windows);
        return;
    }
    // An output file of the script, in the output directory.
    if (Editortyp == EditortypSkript && BeginntGross(zeile, "***DATEI ")) {
        const std::string name = SchluesselwortDateiname(zeile.substr(9), false);
        // No output directory yet: the name as it stands, never one at the root.
        const std::string verzeichnis = AusgabeverzeichnisErmitteln();
        if (!name.empty()) AktiviereDatei(verzeichnis.empty() ? name : verzeichnis + "/" + name, 0, EditortypAusgabe, 1);
        return;
    }
    // A form or booking dialog of the script, in the dialog editor.
    if (Editortyp == EditortypSkript && (BeginntGross(zeile, "***FORMULAR") || BeginntGross(zeile, "***BUCHUNGSDIALOG"))) {
        const std::uint8_t art = BeginntGross(zeile, "***BUCHUNGSDIALOG") ? 0 : 1;
        std::string name;
        const std::size_t blank = zeile.find(' ');
        if (blank != std::string::npos) {
            name = DialogdateinameBilden(SchluesselwortDateiname(zeile.substr(blank + 1), false), art);
            if (!name.starts_with("/")) {
                const std::string firma = FirmenverzeichnisErmitteln();
                if (!firma.empty()) name = (firma.ends_with("/") ? firma : firma + "/") + name;
            }
            if (!FirmendateiVorhanden(name) &&
                FrageZeigen("Dialogdatei " + name + " nicht gefunden. Wollen Sie jetzt den Dialogeditor aufrufen?",
                            mtConfirmation, mbYesNo) != mrYes)
                return;
        }
        if (EditorVerbindungen.GemeinsamerText) EditorVerbindungen.GemeinsamerText(name);
        HauptfensterBefehlPosten(Botschaft::FormulardialogEditor);
        return;
    }
    if (buchungen) {
        const bool leer = zeile.find_first_not_of(' ') == std::string::npos;
        // A "***KONTO" line, and an empty line of its block, choose the simplified
        // bookings' income or expense account.
        if (BeginntGross(zeile, "***KONTO") ||
            (leer && Faerber().BuchungsmodusAn(pos.Zeile) != tBuchungszeilentyp::bzNormal)) {
            KontoDialogOeffnen(*this, pos.Zeile);
            return;
        }
        // Comment and command lines ("//", ".", "*") open no booking dialog.
        if (zeile.starts_with("//") || (zeile.size() >= 2 && (zeile[0] == '.' || zeile[0] == '*'))) return;
        if (leer && !Doppelklickdialog.empty()) {
            if (EditorVerbindungen.BuchungsdialogStarten)
                EditorVerbindungen.BuchungsdialogStarten(*this, Doppelklickdialog);
            return;
        }
        BuchungssatzDialogOeffnen(*this, pos.Zeile, pos.Spalte);
        return;
    }
    // A line of the chart of accounts goes to the clipboard as text.
    if (Editortyp == EditortypKontenplan) {
        tTextblock block = zeile + "\r\n";
        ZwischenablageSetzen(block);
    }
}

// ---- Hints ----

void tKalmorenEditor::MausBewegt(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    TNotMEditor::MausBewegt(umschalt, x, y);
    // No hints while the mouse marks text.
    if (MaustasteGedrueckt || (umschalt & ssLeft)) return;
    HinweisZeigen(x, y);
}

void tKalmorenEditor::HinweisZeigen(std::int32_t x, std::int32_t y) {
    if (!Dokument) return;
    std::int32_t fensterzeile = 0, fensterspalte = 0;
    FensterpositionAusPunkt(x, ClientHoehe() - y, fensterzeile, fensterspalte);
    const std::int32_t zeile = std::clamp(Zeilennummer + fensterzeile - Fensterzeile, 1, ZeilenanzahlLesen());
    const std::int32_t spalte = std::max(Spalte + fensterspalte - Fensterspalte, 1);
    if (zeile == HinweisZeile && spalte == HinweisSpalte) return;
    std::string text = ZeilentextLesen(zeile);
    if (!AnzeigeAnsiLesen()) ZeichensatzIbmZuWin(text);
    tHinweis hinweis;
    // The chart belongs to a running job: the hint stays as it is.
    KerndatenLesen([&] { hinweis = HinweisErmitteln(Editortyp, text, spalte, Skripthinweise); });
    switch (hinweis.Art) {
        case tHinweisart::Unveraendert: break;
        case tHinweisart::Aus: HinweisSetzen("", false); break;
        case tHinweisart::Text: km::HinweisSetzen(*this, hinweis.Text); break;
    }
    HinweisZeile = zeile;
    HinweisSpalte = spalte;
}

}  // namespace km
