/*
 * Turns a "***KONTO" line into a choice in the account window and writes the line back.
 * KontozeileZerlegen supplies the old account and VAT choice, KontoDialogOeffnen hands them to the
 * window, and MwstHinweis words the note added to the new line. The chart is read in separate
 * KerndatenLesen calls, none of which spans the time the window is open, so the chosen account is
 * looked up afresh afterwards.
 */
#include "bookeditor/eur/simplified_bookings.h"

#include <memory>

#include "accounts/bookings/account_pairs.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "base/settings/firm_settings.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/eur/eur_accounts.h"
#include "dialogs/core_access.h"
#include "forms/backend.h"
#include "forms/dialogs.h"

namespace km {

tKontozeilenangabe KontozeileZerlegen(std::string_view text) {
    tKontozeilenangabe r;
    const std::size_t anfang = text.find_first_not_of(' ');
    if (anfang == std::string_view::npos) return r;
    text.remove_prefix(anfang);
    // Without a further blank, find returns npos, the largest value, and min then takes the whole
    // text as the account.
    const std::size_t ende = std::min(text.find(' '), text.size());
    r.Konto = std::string(text.substr(0, ende));
    // One blank, then a single character standing alone or before '/' or a blank.
    if (ende + 1 < text.size() && text[ende] == ' ') {
        const std::size_t b = ende + 1;
        // In "4711 v //Miete" the v at index 5 is followed by a blank, which gives 2. In "4711 vx"
        // the next character is x, so the choice stays 4.
        if (b + 1 == text.size() || text[b + 1] == '/' || text[b + 1] == ' ') {
            switch (text[b]) {
                case 'v': r.MwstWahl = 2; break;
                case 'h': r.MwstWahl = 1; break;
                case 'o': r.MwstWahl = 0; break;
                case 's': r.MwstWahl = 3; break;
                default: break;
            }
        }
    }
    return r;
}

bool MwstTabellenGeladen() {
    for (const tMwst& m : Daten3.MwstZeitraum)
        if (m.Beginn != 0) return true;
    return false;
}

std::string MwstHinweis(std::int32_t soll, std::int32_t haben) {
    if (!MwstTabellenGeladen()) return {};
    const bool sollErlaubt = KontoInMenge(soll, Menge::ERLAUBTEMWSTKONTEN);
    const bool habenErlaubt = KontoInMenge(haben, Menge::ERLAUBTEMWSTKONTEN);
    std::string hinweis;
    if (!sollErlaubt && !habenErlaubt) {
        hinweis = "Mwst-Buchungen grunds\xE4tzlich nicht erlaubt";
    } else {
        std::string meldung;
        switch (StandardMwstArt(soll, haben, meldung, false)) {
            case tU::Null: hinweis = "Standardm\xE4\xDFig ohne Mwst."; break;
            case tU::Halb: hinweis = "Standardm\xE4\xDFig mit \"halber\" Mwst."; break;
            case tU::Voll: hinweis = "Standardm\xE4\xDFig mit voller Mwst."; break;
            case tU::Sonderm: hinweis = "Standardm\xE4\xDFig mit Sonder-Mwst."; break;
            case tU::Verboten: hinweis = "Mwst-Buchungen grunds\xE4tzlich nicht erlaubt"; break;
            case tU::UFehler: hinweis = "(FEHLERHAFTE MWST-BERECHNUNG)"; break;
        }
    }
    // The default alone does not tell on which side VAT may be split off.
    return hinweis + " (Mwst-Buchung S " + (sollErlaubt ? "ist" : "nicht") + " erlaubt, H " +
           (habenErlaubt ? "ist" : "nicht") + " erlaubt)";
}

void KontoDialogOeffnen(tKalmorenEditor& editor, std::int32_t zeile) {
    const std::string text = editor.ZeilentextLesen(zeile);
    // "***KONTO" has 8 characters, and index 9 skips the one after it as well. Any other line,
    // such as an empty one, leaves `rest` empty and opens the window without a preset account.
    const std::string_view rest =
        text.size() > 9 && text.starts_with("***KONTO") ? std::string_view(text).substr(9) : std::string_view();
    // The chart belongs to a running job: nothing to choose from now.
    std::int32_t gegenkonto = 0;
    if (!KerndatenLesen([&] { gegenkonto = Konten.Gegenkontoautomatik; })) return;
    if (gegenkonto <= 0) {
        MeldungsfensterZeigen(KeinAutoGegenkontoText, static_cast<std::int32_t>(tMeldungsart::mtInformation), mbOK);
        return;
    }
    const tKontozeilenangabe angabe = KontozeileZerlegen(rest);
    // Made for each choice: Laden sets all it shows, and no window outlives the layer.
    std::unique_ptr<tEuerKonten> eigenes(Erzeugen<tEuerKonten>(nullptr));
    tEuerKonten& fenster = *eigenes;
    // Must precede Laden, which reads MwstWahl to preset the VAT group.
    fenster.MwstWahl = angabe.MwstWahl;
    std::int32_t konto = 0;
    bool einnahmen = false;
    KerndatenLesen([&] {
        konto = angabe.Konto.empty() ? 0 : KontoFinden(angabe.Konto);
        // With no account or an unknown one this stays false, and the window opens with the
        // expense accounts.
        einnahmen = konto > 0 && KontoInMenge(konto, Menge::ERTRAGSKONTEN);
    });
    fenster.Laden(einnahmen, konto);
    if (EuerFensterModalZeigen) EuerFensterModalZeigen(fenster);
    else fenster.ZeigenModal();
    editor.FokusSetzen();
    if (fenster.Ergebnis.empty()) return;

    std::string neu = "***KONTO " + fenster.Ergebnis + " //" + fenster.Ergebniserklaerung;
    KerndatenLesen([&] {
        // Ergebnis may end in a VAT letter, as in "4711 h"; only the part before the blank names
        // the account. Without a blank, substr takes everything.
        const std::size_t blank = fenster.Ergebnis.find(' ');
        const std::int32_t gewaehlt = KontoFinden(fenster.Ergebnis.substr(0, blank));
        // Leaves only the lambda: the line is still written below, just without the VAT note.
        if (gewaehlt <= 0 || !MwstTabellenGeladen()) return;
        const bool ertrag = KontoInMenge(gewaehlt, Menge::ERTRAGSKONTEN);
        neu += " (" + (ertrag ? MwstHinweis(gegenkonto, gewaehlt) : MwstHinweis(gewaehlt, gegenkonto)) + ")";
    });
    editor.ZeileNachNummerErsetzen(zeile, neu);
}

}  // namespace km
