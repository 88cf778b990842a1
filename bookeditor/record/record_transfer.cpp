/*
 * Prepares a bank transfer from the open booking and turns a stored row of tab positions into a
 * sequence of controls. UeberweisungVorbereiten first has pending settings taken over, lets
 * UeberweisungPruefen classify the account pair, then fills the shared hand-over variables and
 * looks for a matching giro entry. The form is shown only if one is found. The tab functions are
 * independent of this and work only on the row passed in.
 */
#include "bookeditor/record/record_transfer.h"

#include "bookeditor/editor/editor_links.h"

#include "accounts/chart/account_tables.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/core_access.h"
#include "dialogs/settings_record.h"

namespace km {

tZweckzeilen UeberweisungszweckTeilen(std::string_view zweck) {
    tZweckzeilen z;
    if (zweck.size() < 28) {
        z.Zeile1 = zweck;
        return z;
    }
    // The window is 28 characters wide because the blank itself is not printed: a blank at offset
    // 27 still leaves a full line of 27. A purpose of 55 characters with its blank there fits
    // exactly, 27 + 1 + 27.
    const auto blank = zweck.substr(0, 28).rfind(' ');
    if (blank == std::string_view::npos) {
        z.Zeile1 = zweck.substr(0, 27);
        z.Passt = false;
        return z;
    }
    z.Zeile1 = zweck.substr(0, blank);
    const std::string_view rest = zweck.substr(blank + 1);
    z.Zeile2 = rest.substr(0, 27);
    z.Passt = rest.size() <= 27;
    return z;
}

bool UeberweisungPruefen(const tBuchungssatzDialog& d) {
    // Both flags are cleared before anything can return, so no result of an earlier pair survives
    // when there is no credit account.
    UeberweisungRechnung = UeberweisungGiro = false;
    if (d.Habenkonto == 0) return false;
    KerndatenLesen([&] {
        UeberweisungRechnung =
            KontoInMenge(d.Habenkonto, Menge::ERTRAGSKONTEN) && KontoInMenge(d.Sollkonto, Menge::BESTANDSKONTEN);
        // A giro account is recognised by its explanation text, in these two spellings and
        // anywhere in it, so "Postgiro" counts too.
        const std::string text = KontoErklaerung(d.Habenkonto);
        UeberweisungGiro = KontoInMenge(d.Habenkonto, Menge::BESTANDSKONTEN) &&
                           (text.find("Giro") != std::string::npos || text.find("giro") != std::string::npos);
    });
    return UeberweisungRechnung || UeberweisungGiro;
}

bool UeberweisungVorbereiten(tBuchungssatzDialog& d) {
    // What the user just typed in the bank page of an open settings book counts.
    if (EditorVerbindungen.EinstellungsbuchUebernehmen) EditorVerbindungen.EinstellungsbuchUebernehmen();
    d.WertAktualisieren();
    UeberweisungPruefen(d);
    UeberweisungBetrag = d.UeberweisungsBetrag.substr(0, 15);
    std::string zweck = d.BuchungstextFeld;
    // For an invoice the item goes before the text, and its length counts towards the two lines.
    if (UeberweisungRechnung && !d.GegenstandSollWahl.empty()) zweck = d.GegenstandSollWahl + " " + zweck;
    const tZweckzeilen z = UeberweisungszweckTeilen(zweck);
    UeberweisungZweck1 = z.Zeile1;
    UeberweisungZweck2 = z.Zeile2;
    UeberweisungZweckZuLang = !z.Passt;
    UeberweisungInEuro = d.WaehrungAnzeige.find("EUR") == std::string::npos;
    UeberweisungGiroeintrag = -1;
    const auto& giro = dngemeinsam.NeueNotebookdaten.Girodaten;
    KerndatenLesen([&] {
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(giro.size()); ++i) {
            const std::int32_t konto = giro[static_cast<std::size_t>(i)].Kontoindex;
            if (konto == 0) continue;
            // A giro payment needs the entry of the credit account itself, an invoice takes any
            // entry on a balance account. The loop does not stop at a hit, so the last match wins:
            // if entries 0 and 3 fit, 3 is used.
            if ((UeberweisungGiro && konto == d.Habenkonto) ||
                (UeberweisungRechnung && KontoInMenge(konto, Menge::BESTANDSKONTEN)))
                UeberweisungGiroeintrag = i;
        }
    });
    // The hand-over variables are already filled at this point; a return of false only means that
    // the form was not shown.
    if (UeberweisungGiroeintrag < 0) {
        if (d.HinweisZeigen)
            d.HinweisZeigen(std::string(
                "Sie müssen zuerst im Einstellungsbuch Seite Giro Angaben zu Ihren Girokonten machen!"_cp));
        return false;
    }
    if (UeberweisungsformularZeigen) UeberweisungsformularZeigen();
    return true;
}

const std::vector<std::uint8_t>& TabSteuerelemente() {
    static const std::vector<std::uint8_t> nummern = {1,  2,  3,  4,  5,  6,  7,  11, 12, 13, 14, 15, 16,
                                                      17, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    return nummern;
}

// A 0 never matches, since positions start at 1, and gaps are skipped. Controls sharing a position
// follow in the order of TabSteuerelemente. With entry 4 set to 1 and entry 2 set to 2, the result
// is 4, 2, 101, 102, 103, 104.
std::vector<std::uint8_t> TabReihenfolgeBilden(const tTabZeile& zeile) {
    std::vector<std::uint8_t> folge;
    for (std::uint8_t position = 1; position <= 31; ++position)
        for (std::uint8_t n : TabSteuerelemente())
            if (zeile[n] == position) folge.push_back(n);
    for (std::uint8_t k : {TabKnopfUebertragen, TabKnopfNaechster, TabKnopfAehnlicher, TabKnopfVerwerfen})
        folge.push_back(k);
    return folge;
}

}  // namespace km
