/*
 * Turns what the user typed into sets of accounts and evaluates conditions. KontenmengeAuswerten
 * sends a text either to the list of single accounts or to the expression of set names, patterns
 * and operator words; both fill a Longset of account indices and return problems as a message,
 * which the ...Melden functions report. The operator in force is kept in the shared
 * Kontenmengenauswertung, where LongsetVerknuepfen reads it, so it must be set before sets are
 * combined. Conditions are split by BedingungZerlegen and decided by ZahlenVergleichen, with a
 * tolerance for amounts.
 */
#include "accounts/chart/account_sets.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "accounts/chart/chart_loader.h"
#include "base/text/code_pages.h"
#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "base/logic/formula.h"

namespace km {

namespace {


bool GanzeZahl(const std::string& t, std::int64_t& wert) {
    if (t.empty()) return false;
    auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), wert);
    // The whole text must be consumed, so "12x" fails, as does a number too large for 64 bits. The
    // value may have been changed even then and counts only after true.
    return fehler == std::errc() && ende == t.data() + t.size();
}

}  // namespace

void KontenmengenauswertungInitialisieren() {
    Kontenmengenauswertung = tKontenmengenauswertung{};
}

void LongsetVerknuepfen(Longset& ziel, const Longset& quelle) {
    switch (Kontenmengenauswertung.Mengenoperator) {
        // Und joins the sets: an account belongs to the result if it is in either of them.
        // Accounts common to both are what Zugleich gives.
        case tVerknuepfung::Und:
            LongsetVereinigen(ziel, quelle);
            break;
        case tVerknuepfung::Ohne:
            LongsetAbziehen(ziel, quelle);
            break;
        case tVerknuepfung::Zugleich:
            LongsetSchneiden(ziel, quelle);
            break;
    }
}

// Reads the number up to the first blank or colon and accepts two to nine digits. Length and text
// are stored in the shared state even when the result is false, the text cut to nine characters.
bool KontonummerLesen(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] != ' ' && text[n] != ':') ++n;
    Kontenmengenauswertung.GeleseneKontonummerLaenge = n;
    Kontenmengenauswertung.GeleseneKontonummer.assign(text.substr(0, std::min<std::size_t>(n, 9)));
    if (n < 2 || n > 9) return false;
    for (std::size_t k = 0; k < n; ++k)
        if (text[k] < '0' || text[k] > '9') return false;
    return true;
}

std::int32_t KontoNachNummer(std::string_view nummer) {
    if (nummer.empty() || nummer.size() > 9) return 0;
    const tNummerneintrag* e = Konten.Nummernindex.Finden(nummer);
    if (!e) return 0;
    const tNummerneintrag eintrag = *e;
    // A number used more than once is reported, but the lookup still succeeds with the last
    // account that has it.
    if (eintrag.Anzahl > 1)
        FehlerMelden(1, "Fehler: Die Kontobezeichnung \"" + std::string(nummer) + "\" kommt " +
                            std::to_string(eintrag.Anzahl) + "mal vor!");
    return eintrag.Letztes;
}

std::int32_t KontoFinden(std::string_view bezeichnung) {
    // The cast keeps characters with codes above 127 from becoming negative indices. Numbers have
    // at least two digits here, so a single character is always looked up as a letter.
    if (bezeichnung.size() == 1) return Konten.Buchstabenkonto[static_cast<unsigned char>(bezeichnung[0])];
    if (bezeichnung.size() >= 2 && bezeichnung.size() <= 9) return KontoNachNummer(bezeichnung);
    return 0;
}

bool KontonummerVorhanden(const std::string& nummer) {
    return KontoNachNummer(nummer) > 0;
}

// Accepts a range with "..." or up to nine digits and capital X. A plain number such as "1200" is
// a pattern too, so callers that mean a single account have to look for it first.
bool IstNummernmuster(const std::string& text) {
    if (text.empty()) return false;
    if (text.find("...") != std::string::npos) return true;
    if (text.size() > 9) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == 'X'; });
}

void KontonummernmusterAuswerten(Longset& ziel, const std::string& muster, std::string& meldung,
                                 bool& gefunden) {
    // The matches are gathered in a set of the account table that each call overwrites; it must
    // not be the target itself, or clearing it would lose what was collected before.
    Longset& treffer = Konten.Kontenmengen[Menge::Nummernmuster];
    LongsetLeeren(treffer);
    const std::int32_t n = std::min(Konten.Kontenanzahl, Konten.Tabellenlaenge);
    const Longset& alle = Konten.Kontenmengen[Menge::KONTEN];
    if (const auto p = muster.find("..."); p != std::string::npos) {
        std::int64_t von = 0, bis = 0;
        // For "1000...1999" the dots stand at position 4 and the second number starts at 7. If
        // either side is not a number, the target set stays as it was.
        if (!GanzeZahl(muster.substr(0, p), von) || !GanzeZahl(muster.substr(p + 3), bis)) {
            meldung = "falsche Verwendung von KONTONUMMER...KONTONUMMER";
            return;
        }
        for (std::int32_t i = 1; i <= n; ++i) {
            const std::string& nr = Konten.Nummern[static_cast<std::size_t>(i)];
            if (nr.empty() || !LongsetEnthaelt(i, alle)) continue;
            std::int64_t v = 0;
            // The range compares values and not texts, so "0100" lies between 50 and 200; account
            // numbers that are not purely numeric are passed over.
            if (!GanzeZahl(nr, v)) continue;
            if (von <= v && v <= bis) LongsetEinfuegen(treffer, i);
        }
    } else {
        for (std::int32_t i = 1; i <= n; ++i) {
            const std::string& nr = Konten.Nummern[static_cast<std::size_t>(i)];
            if (nr.empty() || !LongsetEnthaelt(i, alle)) continue;
            // Only the common length is compared, with X standing for any character: "12XX"
            // matches 1200, but also 12 and 120034.
            const std::size_t m = std::min(nr.size(), muster.size());
            bool passt = true;
            for (std::size_t k = 0; k < m && passt; ++k) passt = muster[k] == 'X' || muster[k] == nr[k];
            if (passt) LongsetEinfuegen(treffer, i);
        }
    }
    // Says that the pattern was readable, not that an account matched; an empty match is combined
    // as well and empties the target under Zugleich.
    gefunden = true;
    LongsetVerknuepfen(ziel, treffer);
}

void KontenlisteAuswerten(Longset& ziel, std::string text, bool still, std::string& meldung, bool behalten) {
    meldung.clear();
    // The added blank closes the last word, which the loop evaluates only on reaching a separator.
    text += ' ';
    if (!behalten) LongsetLeeren(ziel);
    std::string wort;
    auto unbekannt = [&](const std::string& w) {
        // The quiet mode silences unknown accounts only; a malformed word is still reported. Later
        // messages replace earlier ones, so the caller sees the last.
        if (!still) meldung = std::string("Das unter ***Konto gewählte Konto "_cp) + w + " gibt es nicht.";
    };
    for (char c : text) {
        if (c != ',' && c != ' ') {
            wort += c;
            continue;
        }
        if (wort.empty()) continue;
        if (KontonummerLesen(wort)) {
            const std::int32_t k = KontoNachNummer(Kontenmengenauswertung.GeleseneKontonummer);
            if (k == 0) unbekannt(wort);
            if (k > 0) LongsetEinfuegen(ziel, k);
        } else if (wort.size() != 1 || !IstKontobuchstabe(wort[0])) {
            if (IstNummernmuster(wort)) {
                // An earlier expression may have left another operator in the shared state; in a
                // list each entry adds accounts.
                Kontenmengenauswertung.Mengenoperator = tVerknuepfung::Und;
                bool gefunden = false;
                KontonummernmusterAuswerten(ziel, wort, meldung, gefunden);
            } else {
                meldung = wort + " Kontobezeichnung nicht OK";
            }
        } else {
            const std::int32_t k = Konten.Buchstabenkonto[static_cast<unsigned char>(wort[0])];
            if (k == 0) unbekannt(wort);
            if (k > 0) LongsetEinfuegen(ziel, k);
        }
        wort.clear();
    }
}

void KontenmengenAusdruckAuswerten(Longset& ziel, std::string text, std::string& meldung, int /*option*/) {
    meldung.clear();
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    // Every word now ends with a blank, so the search for the next blank in the loop always
    // succeeds.
    text = InGrossbuchstabenMitUmlauten(text) + " ";
    if (text == " ") {
        meldung = " Es werden Kontenmengen erwartet!";
        LongsetLeeren(ziel);
        // After an empty input the target holds account index 1 instead of being empty, and the
        // message tells the caller that nothing was chosen.
        LongsetEinfuegen(ziel, 1);
        return;
    }
    LongsetLeeren(ziel);
    auto& z = Kontenmengenauswertung;
    z.Mengenoperator = tVerknuepfung::Und;
    z.ZuletztGenannteHeapmenge = nullptr;
    bool gemischt = false;
    bool schnitt = false;
    std::string gemischterName;
    std::size_t pos = 0;
    // Words are worked off from left to right without precedence, and an operator stays in force
    // until the next one: "1XXX OHNE 12XX 13XX" takes both later patterns out of the first. An
    // expression that starts with OHNE subtracts from an empty set.
    while (pos < text.size()) {
        const std::size_t ende = text.find(' ', pos);
        const std::string wort = text.substr(pos, ende - pos);
        pos = ende + 1;
        if (wort.empty()) continue;  // a run of blanks names nothing
        if (wort == "SOWIE") {
            z.Mengenoperator = tVerknuepfung::Und;
        } else if (wort == "OHNE") {
            z.Mengenoperator = tVerknuepfung::Ohne;
        } else if (wort == "UNDZUGLEICH") {
            z.Mengenoperator = tVerknuepfung::Zugleich;
            schnitt = true;
        } else if (IstNummernmuster(wort)) {
            bool gefunden = false;
            KontonummernmusterAuswerten(ziel, wort, meldung, gefunden);
        } else if (const int k = VordefinierteMenge(wort); k > 0) {
            LongsetVerknuepfen(ziel, Konten.Kontenmengen[static_cast<std::size_t>(k)]);
        } else {
            const auto treffer = HeapmengenMitNamen(wort);
            // Several sets can bear the name. Each is combined in turn with the current operator,
            // so under Zugleich only accounts contained in all of them remain.
            for (tHeapmenge* h : treffer) {
                LongsetVerknuepfen(ziel, h->Mitglieder);
                if (h->Gemischt) {
                    gemischt = true;
                    gemischterName = h->Name;
                }
                z.ZuletztGenannteHeapmenge = h;
            }
            // An unknown name does not stop the evaluation; the target keeps what the other words
            // yield.
            if (treffer.empty()) meldung = "Die Mengenbezeichnung \"" + wort + "\" ist nicht bekannt.";
        }
    }
    // One UNDZUGLEICH anywhere in the expression is enough to suppress this message. Otherwise it
    // replaces an earlier one.
    if (gemischt && !schnitt)
        meldung =
            "Das Konto " + gemischterName +
            " ist Bestandteil mehrerer Hauptkontenmengen. Fügen Sie deshalb UNDZUGLEICH "
            "UMLAUFKONTEN/VERBINDKONTEN/ERTRAGSKONTEN usw. an; falls die Eingabe gewollt ist, schreiben Sie "
            "UNDZUGLEICH KONTEN"_cp.data();
}

void KontenmengeAuswerten(Longset& ziel, std::string text, int option, std::string& meldung) {
    if (!text.empty() && text.back() == ' ') text.pop_back();
    // A comma or an existing account selects the list. "1200" without such an account goes to the
    // expression, where it works as a pattern and finds, for example, 12001.
    if (text.find(',') != std::string::npos || KontoFinden(text) > 0)
        KontenlisteAuswerten(ziel, text, false, meldung, false);
    else
        KontenmengenAusdruckAuswerten(ziel, text, meldung, option);
}

void KontenmengenAusdruckMelden(Longset& ziel, const std::string& text, int option) {
    std::string meldung;
    // The target is filled even when a message is reported, so callers go on with the accounts
    // that were recognised.
    KontenmengenAusdruckAuswerten(ziel, text, meldung, option);
    if (!meldung.empty()) FehlerMelden(1, meldung);
}

void KontenlisteMelden(Longset& ziel, const std::string& text, bool still, bool behalten) {
    std::string meldung;
    KontenlisteAuswerten(ziel, text, still, meldung, behalten);
    if (!meldung.empty()) FehlerMelden(1, meldung);
}

void KontenmengeMelden(Longset& ziel, const std::string& text, int option) {
    std::string meldung;
    KontenmengeAuswerten(ziel, text, option, meldung);
    if (!meldung.empty()) FehlerMelden(1, meldung);
}

// ---------------------------------------------------------------------------------
// Conditions

bool BedingungZerlegen(std::string text, std::string& name, tRechenOperator& op, std::string& links,
                       std::string& rechts) {
    name.clear();
    links.clear();
    rechts.clear();
    op = tRechenOperator::roKeiner;
    // Only the first colon separates the name; without one the name stays empty and the whole text
    // is searched for an operator.
    if (const auto d = text.find(':'); d != std::string::npos) {
        name = text.substr(0, d);
        LeerzeichenAbschneiden(name);
        text.erase(0, d + 1);
    }
    struct tZeichen {
        std::string_view zeichen;
        tRechenOperator op;
    };
    // The two-character operators must be tried first: in "A>=B" the single "=" would otherwise
    // match and leave "A>" as the left side.
    static constexpr tZeichen zweier[] = {{"<>", tRechenOperator::roUngleich},
                                          {">=", tRechenOperator::roGroessergleich},
                                          {"<=", tRechenOperator::roKleinergleich}};
    static constexpr tZeichen einer[] = {{"=", tRechenOperator::roGleich},
                                         {">", tRechenOperator::roGroesser},
                                         {"<", tRechenOperator::roKleiner}};
    for (const auto* gruppe : {std::begin(zweier), std::begin(einer)}) {
        // Both tables are reached through plain pointers, so this bound must equal their length.
        // The table order decides which operator is taken, not its position in the text.
        for (int k = 0; k < 3; ++k) {
            const auto& z = gruppe[k];
            const auto p = text.find(z.zeichen);
            if (p == std::string::npos) continue;
            op = z.op;
            links = text.substr(0, p);
            rechts = text.substr(p + z.zeichen.size(), 255);
            return true;
        }
    }
    return false;
}

void KontplanBedingungAuswerten(const std::string& text, bool melden) {
    auto melde = [melden](const std::string& m) {
        if (melden) FehlerMelden(1, m);
    };
    if (text.find(':') == std::string::npos) {
        melde("Doppelpunkt fehlt bei ***BEDINGUNG");
        // Without a colon or an operator the condition variable keeps its former state.
        return;
    }
    std::string name, links, rechts;
    tRechenOperator op;
    if (!BedingungZerlegen(text, name, op, links, rechts)) {
        melde("Fehler bei ***BEDINGUNG : Rechenoperator nicht gefunden bzw. Mengenoperatoren nicht erlaubt");
        return;
    }
    // The placeholders have to be filled in before the calculation, which gets the finished text
    // of each side.
    links = PlatzhalterErsetzen(links, 0, 0);
    rechts = PlatzhalterErsetzen(rechts, 0, 0);
    const double a = RechenausdruckAuswerten(links, melden);
    // Both calculations report through the same error text, so it is looked at before the second
    // one runs. An error does not end the evaluation: the variable is still set from the values
    // returned.
    if (!Formeln.FormelFehlertext.empty()) melde(Formeln.FormelFehlertext);
    const double b = RechenausdruckAuswerten(rechts, melden);
    if (!Formeln.FormelFehlertext.empty()) melde(Formeln.FormelFehlertext);
    BedingungsvariableSetzen(name, ZahlenVergleichen(op, false, a, b), true);
}

bool ZahlenVergleichen(tRechenOperator op, bool fein, double a, double b) {
    // Half a cent, or far less in the fine mode, counts as equal, which absorbs the inexactness of
    // sums in double: 10.004 equals 10.00, while 10.01 is greater. The ordering tests shift by the
    // same amount, so values that close are neither greater nor smaller.
    const double t = fein ? 0.000005 : 0.005;
    const double d = std::fabs(a - b);
    switch (op) {
        case tRechenOperator::roGleich:
            return d < t;
        case tRechenOperator::roUngleich:
            return d >= t;
        case tRechenOperator::roGroesser:
            return a > b + t;
        case tRechenOperator::roKleiner:
            return a < b - t;
        case tRechenOperator::roGroessergleich:
            return a >= b - t;
        case tRechenOperator::roKleinergleich:
            return a <= b + t;
        case tRechenOperator::roKeiner:
            return false;
    }
    return false;
}

bool TexteVergleichen(std::string a, tRechenOperator op, std::string b) {
    // Surrounding blanks and upper or lower case make no difference to the result; the parameters
    // are copies, so the caller's texts stay untouched.
    LeerzeichenAbschneiden(a);
    LeerzeichenAbschneiden(b);
    a = InGrossbuchstabenMitUmlauten(a);
    b = InGrossbuchstabenMitUmlauten(b);
    // by character codes: compare as unsigned bytes
    const auto kleiner = [](const std::string& x, const std::string& y) {
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
            return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
        });
    };
    switch (op) {
        case tRechenOperator::roGleich:
            return a == b;
        case tRechenOperator::roUngleich:
            return a != b;
        case tRechenOperator::roGroesser:
            // All four ordering tests rest on the one comparison: greater is smaller with the
            // sides exchanged, and greater or equal is not smaller.
            return kleiner(b, a);
        case tRechenOperator::roKleiner:
            return kleiner(a, b);
        case tRechenOperator::roGroessergleich:
            return !kleiner(a, b);
        case tRechenOperator::roKleinergleich:
            return !kleiner(b, a);
        case tRechenOperator::roKeiner:
            return false;
    }
    return false;
}

}  // namespace km
