/*
 * Splits a condition text into words, makes them the active set that scripts test, and joins such
 * a set back into text. A list has no word count: the first empty place marks its end.
 */
#include "gui/programs/condition_words.h"

#include "accounts/bookings/booking_reader.h"
#include "base/frontend.h"
#include "dialogs/settings_record.h"

namespace km {

void BedingungstextZerlegen(tWoerterListeIf& liste, std::string_view text) {
    liste.fill(std::string());
    std::size_t n = 0;
    std::size_t i = 0;
    const auto trenner = [](char c) { return c == ' ' || c == ';' || c == '\t'; };
    while (i < text.size() && n < liste.size()) {
        while (i < text.size() && trenner(text[i])) ++i;
        const std::size_t anfang = i;
        while (i < text.size() && !trenner(text[i])) ++i;
        // Blanks or ';' after the last word lead here with an empty piece, which must not take up
        // a place.
        if (i == anfang) break;
        liste[n] = std::string(text.substr(anfang, i - anfang));
        if (Bedingungen.AlleBedingungsvariablen)
            BedingungsvariableEintragen(liste[n], *Bedingungen.AlleBedingungsvariablen);
        ++n;
    }
    BedingungsvariablenVorbelegen();
}

void IfbedingungenSetzen(std::string_view text) {
    BedingungstextZerlegen(Bedingungen.Bedingungsvariablen, text);
    // The base code counts 500 per year from 1900: 51000 / 500 + 1900 = 2002, which matches an
    // EuroUmstellung of 4.
    const std::int32_t jahr = JahrBasiscodeAusJahrname(dngemeinsam.NeueNotebookdaten.AktJahr) / 500 + 1900;
    if (1998 + dngemeinsam.NeueNotebookdaten.EuroUmstellung == jahr)
        BedingungsvariableEintragen("EUROUMSTELLUNG", Bedingungen.Bedingungsvariablen);
}

std::string WoerterVerbinden(const tWoerterListeIf& liste) {
    std::string text;
    for (const std::string& w : liste) {
        if (w.empty()) break;
        if (!text.empty()) text += ' ';
        text += w;
    }
    return text;
}

}  // namespace km
