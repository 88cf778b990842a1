/*
 * Takes a booking line of the editor apart into fields, loads them into the one dialog presenter
 * and writes the finished booking back into the same line. The session record
 * Buchungsdialogsitzung carries line, column, original text, comment and layout between the steps,
 * and its Editor pointer is non-null exactly while a dialog is open. BuchungssatzDialogOeffnen
 * fills it and starts BuchungsdialogSchleifeAnfang, which protects the editor and shows the
 * window. BuchungssatzUebernehmen then lifts that protection, writes the line and either ends the
 * session or starts the loop again on a new line below.
 */
#include "bookeditor/record/record_editor.h"

#include <memory>

#include "accounts/bookings/account_pairs.h"
#include "accounts/chart/account_sets.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "bookeditor/editor/editor_links.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "dialogs/core_access.h"
#include "dialogs/settings_record.h"
#include "forms/dialogs.h"

namespace km {

namespace {

// Shorter texts are ruled out first; whatever follows the eighth character is not looked at.
bool BeginntMitDatum(std::string_view t) { return t.size() >= 8 && DatumBewerten(t.substr(0, 8)).Gueltig(); }

std::string OhneRandblanks(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    const auto e = t.find_last_not_of(' ');
    return std::string(t.substr(a, e - a + 1));
}

// The rest after the account field: VAT letters and amount, or the amount alone.
void BuchstabenUndBetrag(std::string_view rest, tBuchungszeilenfelder& f) {
    // Without the outer blanks, the first blank left can only separate two words: "  V 100.00"
    // gives the letters "V" and the amount "100.00". A single word counts as the amount.
    const std::string r = OhneRandblanks(rest);
    const auto blank = r.find(' ');
    if (blank == std::string::npos) {
        f.Betrag = r;
        return;
    }
    f.Kennbuchstaben = r.substr(0, blank);
    f.Betrag = OhneRandblanks(std::string_view(r).substr(blank));
}

std::unique_ptr<tBuchungssatzDialog>& Dialoginstanz() {
    static std::unique_ptr<tBuchungssatzDialog> dialog;
    return dialog;
}

}  // namespace

// Cuts at the first "//" and takes the blanks before it along, so that line and comment joined
// again give the old spacing: "100.00  // bar" leaves "100.00" and returns "  // bar".
std::string KommentarAbtrennen(std::string& zeile) {
    std::string kommentar;
    const auto p = zeile.find("//");
    if (p != std::string::npos) {
        std::size_t a = p;
        while (a > 0 && zeile[a - 1] == ' ') --a;
        kommentar = zeile.substr(a);
        zeile.erase(a);
    }
    // A line of blanks becomes truly empty, because the opening code decides with empty() whether
    // the line has a layout of its own.
    if (zeile.find_first_not_of(' ') == std::string::npos) zeile.clear();
    return kommentar;
}

// Columns count from 1. "4711 01.02.24 Miete 4200:1200 100.00" gives 1 for the first word, 6 for
// the date, 15 for the text, 25 for the last colon and 36 for the length. A line under 16
// characters or of blanks alone returns false and leaves `spalten` untouched.
bool LayoutspaltenErmitteln(const std::string& layout, tSpalten& spalten) {
    if (layout.size() < 16) return false;
    const auto wortanfang = [&](std::size_t ab) { return layout.find_first_not_of(' ', ab); };
    const auto wortende = [&](std::size_t ab) {
        const auto e = layout.find(' ', ab);
        return e == std::string::npos ? layout.size() : e;
    };
    // Capped before the cast: column 256 would otherwise wrap to 0, the value that stands for a
    // missing colon below.
    const auto spalte = [](std::size_t p) { return static_cast<std::uint8_t>(std::min<std::size_t>(p + 1, 255)); };
    const std::size_t erstes = wortanfang(0);
    if (erstes == std::string::npos) return false;
    std::size_t datum = erstes;
    // A line that starts with its date has no voucher number, and the first two columns are then
    // equal. Otherwise the second word is taken as the date without a check; if there is none, the
    // column just past the end stands in.
    if (!BeginntMitDatum(std::string_view(layout).substr(erstes))) {
        const std::size_t zweites = wortanfang(wortende(erstes));
        datum = zweites == std::string::npos ? layout.size() : zweites;
    }
    const std::size_t nachDatum = datum >= layout.size() ? std::string::npos : wortanfang(wortende(datum));
    spalten[0] = spalte(erstes);
    spalten[1] = spalte(datum);
    spalten[2] = spalte(nachDatum == std::string::npos ? layout.size() : nachDatum);
    const auto dp = layout.rfind(':');
    spalten[3] = dp == std::string::npos ? 0 : spalte(dp);
    spalten[4] = static_cast<std::uint8_t>(std::min<std::size_t>(layout.size(), 255));
    return true;
}

// Works from left to right, shortening `rest`: "4711 01.02.24 Miete 4200:1200 V 100.00" yields
// voucher, date, then "Miete" before the account field, both accounts around the colon, and
// letters and amount after it. Fields not found keep their defaults, as do all of them for a line
// under 16 characters.
tBuchungszeilenfelder BuchungszeileZerlegen(const std::string& zeile) {
    tBuchungszeilenfelder f;
    if (zeile.size() < 16) return f;
    std::string rest = OhneRandblanks(zeile);
    if (!BeginntMitDatum(rest)) {
        const auto blank = rest.find(' ');
        f.Beleg = rest.substr(0, blank);
        rest = blank == std::string::npos ? std::string() : OhneRandblanks(std::string_view(rest).substr(blank));
    }
    if (BeginntMitDatum(rest)) {
        f.Datum = rest.substr(0, 8);
        rest.erase(0, std::min<std::size_t>(9, rest.size()));
        // More than one blank after the date is layout, not text.
        rest = OhneRandblanks(rest);
    }
    // The last colon marks the account field, so the booking text may contain colons of its own.
    auto dp = rest.rfind(':');
    if (dp != std::string::npos) {
        // ":4400" books against the chart's automatic counter account.
        if (dp == 0 || rest[dp - 1] == ' ') {
            // The insertion works on `rest` itself, so the colon's position is searched again
            // afterwards.
            KerndatenLesen([&] { AutoGegenkontoEinsetzen(rest, dp + 1); });
            dp = rest.rfind(':');
        }
        std::size_t anfang = rest.rfind(' ', dp);
        anfang = anfang == std::string::npos ? 0 : anfang + 1;
        std::size_t ende = rest.find(' ', dp);
        if (ende == std::string::npos) ende = rest.size();
        const std::string feld = rest.substr(anfang, ende - anfang);
        // With nothing before the account field or nothing after the colon, no account is looked
        // up; only letters and amount are read.
        if (anfang == 0 || dp + 1 == ende) {
            BuchstabenUndBetrag(std::string_view(rest).substr(ende), f);
            return f;
        }
        f.Text = OhneRandblanks(std::string_view(rest).substr(0, anfang));
        const std::size_t p = feld.find(':');
        KerndatenLesen([&] {
            f.Soll = KontoFinden(feld.substr(0, p));
            f.Haben = KontoFinden(feld.substr(p + 1));
        });
        BuchstabenUndBetrag(std::string_view(rest).substr(ende), f);
        return f;
    }
    // Without an account field, two blanks in a row end the text, since single ones occur within
    // it: "Miete Mai  100.00" splits into "Miete Mai" and "100.00".
    const auto doppel = rest.find("  ");
    if (doppel == std::string::npos) {
        f.Text = rest;
        return f;
    }
    f.Text = rest.substr(0, doppel);
    BuchstabenUndBetrag(std::string_view(rest).substr(doppel), f);
    return f;
}

tBuchungssatzDialog& Buchungsdialog() {
    auto& d = Dialoginstanz();
    if (!d) d = std::make_unique<tBuchungssatzDialog>();
    return *d;
}

bool BuchungsdialogOffenFuer(const tKalmorenEditor& editor) { return Buchungsdialogsitzung.Editor == &editor; }

// An editor that goes away must not stay in the session: with the pointer cleared, a loop start
// still waiting in the queue and a later transfer both return at once.
void BuchungsdialogEditorEntfernt(const tKalmorenEditor& editor) {
    if (Buchungsdialogsitzung.Editor == &editor) Buchungsdialogsitzung.Editor = nullptr;
}

// The refusals come before anything is written to the session, so a rejected call leaves an open
// dialog's data alone. A line number outside the text appends an empty line and uses that.
void BuchungssatzDialogOeffnen(tKalmorenEditor& editor, std::int32_t zeile, std::int32_t spalte) {
    tBuchungsdialogsitzung& s = Buchungsdialogsitzung;
    if (s.Editor) {
        editor.FrageZeigen(std::string("Bitte schließen Sie zuerst den aktuell geöffneten Buchungsdialog"_cp),
                           mtWarning, mbOK);
        return;
    }
    if (KerndatenBelegt()) {
        editor.FrageZeigen(KerndatenBelegtDialogText, mtInformation, mbOK);
        return;
    }
    if (zeile > editor.ZeilenanzahlLesen() || zeile < 1) {
        if (editor.ZeileAnhaengen("") < 0) return;
        zeile = editor.ZeilenanzahlLesen();
    }
    if (editor.Faerber().BuchungsmodusAn(zeile) != tBuchungszeilentyp::bzNormal) {
        editor.FrageZeigen(
            std::string("Für vereinfachte Buchungssätze steht kein Kontendialog zur Verfügung!\n"
                        "Um den Einnahmen/Ausgabendialog zu erhalten, doppelklicken Sie auf \"***Konto\" oder in eine "
                        "leere Zeile unterhalb von \"***Konto\""_cp),
            mtInformation, mbOK);
        return;
    }
    s.Zeile = zeile;
    s.Spalte = spalte;
    // Kept whole, comment included, because the transfer compares it with the editor's line before
    // replacing anything.
    s.Zeilentext = editor.ZeilentextLesen(zeile);
    editor.Buchungsdialogzeile = zeile;
    editor.GeheZuOhneBlock({zeile, spalte});
    std::string text = s.Zeilentext;
    s.Kommentar = KommentarAbtrennen(text);

    if (!text.empty()) {
        s.Layoutzeile = text;
    } else if (s.Layoutzeile.empty()) {
        for (std::int32_t n = zeile - 1; n >= std::max(1, zeile - 2) && s.Layoutzeile.empty(); --n) {
            std::string oben = editor.ZeilentextLesen(n);
            KommentarAbtrennen(oben);
            s.Layoutzeile = oben;
        }
    }
    tBuchungssatzDialog& dialog = Buchungsdialog();
    tSpalten spalten{};
    dialog.SpaltenFehlen = !LayoutspaltenErmitteln(s.Layoutzeile, spalten);
    const tBuchungszeilenfelder f = BuchungszeileZerlegen(text);
    dialog.Buchungsjahr = editor.Buchungsjahr;
    dialog.Laden(f.Beleg, f.Datum, f.Text, f.Soll, f.Haben, f.Kennbuchstaben, f.Betrag, spalten);
    // Read before the loop start makes the editor read-only itself; afterwards the answer would
    // always be no.
    dialog.UebertragenErlaubt = !editor.NurLesenLesen();
    s.Editor = &editor;
    // If the command cannot be posted to the main window, the loop starts directly.
    if (!HauptfensterBefehlPosten(BuchungsdialogSchleifeAnfangCode)) BuchungsdialogSchleifeAnfang();
}

void BuchungsdialogSchleifeAnfang() {
    tBuchungsdialogsitzung& s = Buchungsdialogsitzung;
    if (!s.Editor) return;
    // An editor that was already read-only is not marked, so the transfer does not lift a
    // protection it did not set.
    if (!s.Editor->NurLesenLesen()) {
        // Marked before: the editor keeps its colour for a protection of the dialog's making.
        s.NurLesenDurchDialog = true;
        s.Editor->NurLesenSetzen(true);
    }
    if (BuchungsdialogfensterZeigen) BuchungsdialogfensterZeigen();
}

void BuchungssatzUebernehmen() {
    tBuchungsdialogsitzung& s = Buchungsdialogsitzung;
    tKalmorenEditor* editor = s.Editor;
    if (!editor) return;
    tBuchungssatzDialog& d = Buchungsdialog();
    // Lifted before the line is replaced, and also before a next round, whose start sets
    // protection and mark afresh.
    if (s.NurLesenDurchDialog) {
        editor->NurLesenSetzen(false);
        s.NurLesenDurchDialog = false;
    }
    // The line is still the one the dialog was opened on: the editor was read-only and
    // its reloads waited.
    const bool zeileDa = s.Zeile >= 1 && s.Zeile <= editor->ZeilenanzahlLesen() &&
                         editor->ZeilentextLesen(s.Zeile) == s.Zeilentext;
    if (zeileDa && (d.ZeileUebernehmen || d.Naechster)) {
        // A line that held a comment alone keeps it after the booking, a blank apart, not
        // glued to the amount.
        std::string kommentar = s.Kommentar;
        if (!kommentar.empty() && kommentar[0] != ' ' && !d.Buchungszeile.empty()) kommentar.insert(0, 1, ' ');
        editor->ZeileNachNummerErsetzen(s.Zeile, d.Buchungszeile + kommentar);
    }
    // End of the session: clearing Editor lets another dialog open. The cursor returns to its old
    // place only after a transfer.
    if (!d.Naechster) {
        if (d.ZeileUebernehmen) editor->GeheZuOhneBlock({s.Zeile, s.Spalte});
        editor->Buchungsdialogzeile = 0;
        s.Editor = nullptr;
        editor->Ungueltig();
        editor->Fokussieren();
        return;
    }
    const std::int32_t neu = s.Zeile + 1;
    editor->ZeileEinfuegen(neu, "");
    s.Zeile = neu;
    // The inserted line is empty, and the stored text must match it, or the next transfer would
    // not recognise the line and write nothing.
    s.Zeilentext.clear();
    s.Kommentar.clear();
    editor->Buchungsdialogzeile = neu;
    editor->GeheZuOhneBlock({neu, 1});
    // The dialog has advanced the voucher number when it closed: it is taken as it is.
    // Without a tab place for the number none is handed over, and the dialog keeps its own.
    const std::string beleg = dngemeinsam.NeueNotebookdaten.TabReihenfolge[0][1] == 0 ? std::string() : d.BelegnummerFeld;
    tSpalten spalten = d.Spalten;
    const std::string datum = d.DatumFeld;
    // A similar booking keeps text, accounts, letters and amount; a plain next one starts with
    // only voucher number, date and columns.
    if (d.Aehnlicher) {
        std::string text = d.BuchungstextFeld;
        d.Laden(beleg, datum, text, d.Sollkonto, d.Habenkonto, d.Kennbuchstaben, d.BetragFeld, spalten);
    } else {
        d.Laden(beleg, datum, "", 0, 0, "", "", spalten);
    }
    if (!HauptfensterBefehlPosten(BuchungsdialogSchleifeAnfangCode)) BuchungsdialogSchleifeAnfang();
}

}  // namespace km
