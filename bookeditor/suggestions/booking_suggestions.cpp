/*
 * Fills a list box with earlier bookings whose text contains the typed words.
 * BuchungsvorschlaegeSuchen runs the search inside a read access to the journals; Suchen collects
 * hits from this year's journal, then from the year before, and formats them as lines. If nothing
 * matches, one of two tips may appear instead, each once until BuchungsvorschlaegeInitialisieren
 * resets the marks. The return value tells whether the list was given new content.
 */
#include "bookeditor/suggestions/booking_suggestions.h"

#include <array>
#include <string>
#include <vector>

#include "accounts/bookings/account_pairs.h"
#include "accounts/chart/account_tables.h"
#include "accounts/journal/journal.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/core_access.h"

namespace km {

namespace {

// Other letters stay as they are, in the typed words and the booking texts alike: "ü" matches "ü"
// but not "Ü".
char Gross(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first three words of the text in capitals (ASCII letters only), split at blanks;
// missing words are empty. The run's own word table is not touched.
std::array<std::string, 3> Suchwoerter(std::string_view text) {
    // Typing "miete  mai 2024 rest" gives MIETE, MAI and 2024; the fourth word is ignored.
    std::array<std::string, 3> w;
    std::size_t n = 0, i = 0;
    while (n < w.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        while (i < text.size() && text[i] != ' ') w[n] += Gross(text[i++]);
        ++n;
    }
    return w;
}

// Every word must occur, in any order and also inside longer words. Without any words each booking
// matches. The buffer gross belongs to the caller, so its memory is reused from booking to
// booking.
bool PasstZu(const DirGlied& g, const std::array<std::string, 3>& woerter, std::string& gross) {
    gross.assign(g.Text().Sicht());
    for (char& c : gross) c = Gross(c);
    for (const std::string& w : woerter)
        if (!w.empty() && gross.find(w) == std::string::npos) return false;
    return true;
}

std::string Vorschlagszeile(const DirGlied& g) {
    // The copy must outlive t, which is only a view into it.
    const tBuchungstext text = g.Text();
    std::string_view t = text;
    const std::size_t strich = t.find('|');
    if (strich != std::string_view::npos) {
        t.remove_prefix(strich + 1);
    } else {
        const std::size_t klammer = t.find(')');
        // Removes the bracket and the one character after it: in "(a) Miete" the bracket is at 2,
        // so four characters go and "Miete" remains. The minimum covers a text that ends with the
        // bracket.
        if (klammer != std::string_view::npos) t.remove_prefix(std::min(t.size(), klammer + 2));
    }
    // The text is cut before the rest is appended, so the accounts and the amount stay complete.
    std::string z(t.substr(0, 199));
    z += "  ";
    // The tax letter appears only where the booking departs from its default tax kind.
    if (g.Mwstart != g.Standardmwstart) {
        z += MwstKennbuchstabe(g.Mwstart);
        z += ' ';
    }
    z += KontoKurzzeichen(g.Soll) + ':' + KontoKurzzeichen(g.Haben);
    std::string betrag = BetragFormatieren(0, 2, g.Betrag);
    betrag.erase(0, betrag.find_first_not_of(' '));
    z += "  " + betrag;
    return z;
}

bool Suchen(tListBox& liste, std::string_view getippt) {
    const std::array<std::string, 3> woerter = Suchwoerter(getippt);
    // These pointers lead into the journal lists, so the lines are built from them in this same
    // call, while the read access lasts.
    std::vector<const DirGlied*> treffer;
    std::string gross;
    for (const auto* listen : {&Journaldaten.Journal, &Journaldaten.Vorjahresjournal}) {
        for (const DirGlied* kopf : *listen) {
            for (const DirGlied* g = kopf; g; g = g->Naechster()) {
                if (!PasstZu(*g, woerter, gross)) continue;
                treffer.push_back(g);
                // A break leaves only one loop, so the limit is tested again after each outer
                // level. It counts hits before duplicates are dropped, so the list may end up
                // shorter.
                if (static_cast<std::int32_t>(treffer.size()) >= VorschlaegeHoechstens) break;
            }
            if (static_cast<std::int32_t>(treffer.size()) >= VorschlaegeHoechstens) break;
        }
        if (static_cast<std::int32_t>(treffer.size()) >= VorschlaegeHoechstens) break;
    }
    if (!treffer.empty()) {
        // The old entries are removed only once there are hits; a search that finds nothing and
        // has no tip to show leaves the list as it was.
        liste.Eintraege.clear();
        liste.ItemIndex = -1;
        for (const DirGlied* g : treffer) {
            std::string zeile = TextZuUtf8(Vorschlagszeile(*g));
            bool doppelt = false;
            // Finished lines are compared, so bookings that agree in shown text, tax letter,
            // accounts and amount appear once.
            for (const std::string& e : liste.Eintraege) doppelt = doppelt || e == zeile;
            if (!doppelt) liste.Eintraege.push_back(std::move(zeile));
        }
        liste.Geaendert();
        return true;
    }
    auto tipp = [&liste](std::string_view a, std::string_view b) {
        liste.Eintraege = {TextZuUtf8(a), TextZuUtf8(b)};
        liste.ItemIndex = -1;
        liste.Geaendert();
        return true;
    };
    const int aufwand = KlasseIndex(Buchungsarten::Aufwand);
    if (!Journaldaten.Journal[aufwand] && !Buchungsvorschlaege.ErsterTippGezeigt) {
        Buchungsvorschlaege.ErsterTippGezeigt = true;
        return tipp("Tipp: Wenn Sie die Verarbeitung gelaufen lassen haben,"_cp,
                    "dann erhalten Sie hier Buchungssatz-Vorschläge."_cp);
    }
    // The tip about the year before makes sense only once this year's journal is there;
    // without any journal, later searches stay quiet after the first tip.
    if (Journaldaten.Journal[aufwand] && !Journaldaten.Vorjahresjournal[aufwand] &&
        !Buchungsvorschlaege.ZweiterTippGezeigt) {
        Buchungsvorschlaege.ZweiterTippGezeigt = true;
        return tipp("Tipp: Wenn Sie in derselben Sitzung das Vorjahr verarbeitet haben,"_cp,
                    "dann erhalten Sie Buchungssatz-Vorschläge auch aus dem Vorjahr."_cp);
    }
    return false;
}

}  // namespace

void BuchungsvorschlaegeInitialisieren() {
    Buchungsvorschlaege = {};
}

bool BuchungsvorschlaegeSuchen(tListBox& liste, std::string_view getippt, const tJournalzugriff& zugriff) {
    bool gezeigt = false;
    auto leser = [&] { gezeigt = Suchen(liste, getippt); };
    // An empty zugriff falls back to KerndatenLesen. If the access reports failure, the result is
    // false whatever gezeigt holds.
    if (!(zugriff ? zugriff(leser) : KerndatenLesen(leser))) return false;
    return gezeigt;
}

}  // namespace km
