/*
 * Reports messages raised while a script runs and wraps two set evaluators that hand back their
 * message as text. Both wrappers pass a text that isn't empty to SkriptMeldung, which sets the
 * error flag, finds the current line and informs the screen. The loop flags they share sit in
 * Skriptmeldungen.
 */
#include "processing/script/script_messages.h"

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "base/frontend.h"
#include "processing/script/script_lines.h"

namespace km {

void SkriptmeldungenInitialisieren() {
    // A fresh struct also puts Mengenoption back to 0, not just the loop flags.
    Skriptmeldungen = tSkriptmeldungen{};
}

void SkriptMeldung(std::uint8_t schwere, const std::string& meldung) {
    auto& m = Skriptmeldungen;
    // Errors and notes still pass; the warning shown first has already set the error flag.
    if (m.InSchleife && m.WarnungGegeben && schwere == SkriptWarnung) return;
    // A note must not clear what an error or warning before it set: the run would then
    // go on, and end as a success, past an error the user was shown.
    if (schwere != SkriptHinweis) Konten.FehlerGemeldet = true;

    std::string vorsatz;
    if (schwere == SkriptHinweis)
        vorsatz = "Hinweis ";
    else if (schwere == SkriptWarnung)
        vorsatz = "Warnung ";
    else if (schwere == SkriptFehler)
        vorsatz = "Fehler ";

    const tAusgabe* zeile = AktuelleSkriptzeile();
    const std::string dateiname =
        zeile && zeile->Skriptdatei ? zeile->Skriptdatei->Text : std::string("(unbekannte Datei)");
    // Without a screen the text is dropped, but the error flag above stays set.
    if (Bildschirm)
        Bildschirm->FundstelleMelden(Edtyp::Skript, vorsatz + "Skriptdatei", dateiname,
                                     zeile ? zeile->Zeilennummer : 0, zeile ? zeile->Text : std::string(),
                                     meldung);
    if (m.InSchleife && schwere == SkriptWarnung) m.WarnungGegeben = true;
}

void KontenauswahlSetzen(const std::string& ausdruck) {
    std::string meldung;
    KontenmengenAusdruckAuswerten(Kontenauswahl(), ausdruck, meldung, Skriptmeldungen.Mengenoption);
    if (!meldung.empty()) SkriptMeldung(SkriptHinweis, meldung);
}

void KontenlisteSetzen(Longset& ziel, const std::string& text, bool still, bool behalten) {
    std::string meldung;
    KontenlisteAuswerten(ziel, text, still, meldung, behalten);
    if (!meldung.empty()) SkriptMeldung(SkriptWarnung, meldung);
}

}  // namespace km
