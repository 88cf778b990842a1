/*
 * Answers what the taxonomy view asks about its tree T and the selected position Aktuell: which
 * accounts can still be assigned, which are assigned, the explanation, the heading, search hits
 * and the checks after saving. Zuordnen alone changes the tree here; it sets the item's accounts
 * and the union set of the item's kind together, because the candidate list, the search and the
 * checks read these sets directly. Tree positions and account indexes count from 1, and a position
 * outside the tree gives an empty result or the plain heading. The two footnote functions at the
 * end use no tree data and only move text between a string and its file.
 */
#include "gui/taxonomy/taxonomy_model.h"

#include <sys/stat.h>

#include "accounts/chart/account_tables.h"
#include "base/files/atomic_file.h"
#include "base/files/input_files.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/user_data.h"

#include <unistd.h>

namespace km {

namespace {

// A text shorter than the beginning does not match, while an empty beginning matches every text.
bool BeginntMit(std::string_view text, std::string_view anfang) { return text.substr(0, anfang.size()) == anfang; }

// The candidates of the lower list by the beginning of the item's code.
struct tKandidaten {
    // Points into the tree, so it is valid only while that tree stands unchanged; null means that
    // Eigene holds the candidates.
    const tKontenbits* Menge = nullptr;
    tKontenbits Eigene;  // when the candidates are a predefined set
    // The kind whose already assigned accounts are withheld from the list.
    tezk Ausschluss = tezk::ezkNull;
    bool OhneAusschluss = false;
};

// The first matching prefix wins, so the longer prefixes must stand before the shorter ones that
// contain them: "bs.ass.currAss.x" also begins with "bs.ass" and would get the whole asset side if
// that line came first. An empty result means that nothing can be assigned.
std::vector<tKandidaten> Kandidatenregel(const tTaxonomie& t, const std::string& code) {
    const auto vordef = [&](int m, tezk aus) {
        tKandidaten k;
        k.Eigene = t.Vordefiniert(m);
        k.Ausschluss = aus;
        return k;
    };
    const auto seite = [&](const tKontenbits& m, tezk aus) {
        tKandidaten k;
        k.Menge = &m;
        k.Ausschluss = aus;
        return k;
    };
    if (BeginntMit(code, "is")) return {vordef(Menge::ERFOLGSKONTEN, tezk::ezkGUV)};
    if (BeginntMit(code, "incomeUse.")) return {vordef(Menge::STATISTKONTEN, tezk::ezkEV)};
    if (BeginntMit(code, "BVV.profitLoss.assets")) return {vordef(Menge::EIGENKAPITALKONTEN, tezk::ezkEV)};
    if (BeginntMit(code, "BVV.profitLoss.")) return {vordef(Menge::KONTEN, tezk::ezkEV)};
    if (BeginntMit(code, "bs.eqLiab.liab")) return {seite(t.Verbindlichkeitskandidaten, tezk::ezkPassiva)};
    if (BeginntMit(code, "bs.eqLiab.equity")) return {vordef(Menge::EIGENKAPITALKONTEN, tezk::ezkPassiva)};
    if (BeginntMit(code, "bs.ass.currAss")) return {seite(t.Umlaufkandidaten, tezk::ezkAktiva)};
    if (BeginntMit(code, "bs.ass.fixAss")) return {vordef(Menge::ANLAGEKONTEN, tezk::ezkAktiva)};
    if (BeginntMit(code, "bs.ass")) return {seite(t.Aktivseite, tezk::ezkAktiva)};
    if (BeginntMit(code, "bs.eqLiab")) return {seite(t.Passivseite, tezk::ezkPassiva)};
    // Only the bare code "bs" reaches this line with both sides, and each side has its own
    // exclusion.
    if (code == "bs") return {seite(t.Aktivseite, tezk::ezkAktiva), seite(t.Passivseite, tezk::ezkPassiva)};
    // Any other code with a dot offers the statistical accounts, including those assigned already,
    // since no kind exists to exclude by.
    if (code.find('.') != std::string::npos) {
        tKandidaten k = vordef(Menge::STATISTKONTEN, tezk::ezkNull);
        k.OhneAusschluss = true;
        return {k};
    }
    return {};
}

// Amounts within half a cent of zero carry no side: 0.004 gives "0,00", while -12.5 is passed on
// as 12.5 and marked H.
std::string MitSeite(double x) {
    if (x > 0.005) return BetragFormatieren(0, -1, x) + " S";
    if (x < -0.005) return BetragFormatieren(0, -1, -x) + " H";
    return "0,00";
}

}  // namespace

bool tTaxonomiemodell::KontoRelevant(std::int32_t konto) const {
    if (!T.Daten) return false;
    if (T.Daten->InMenge(konto, Menge::VERRECHNUNGSKONTEN)) return false;
    // NurBebuchte takes effect only once postings are loaded; before that no account counts as
    // unposted.
    return !(T.Daten->BuchungenGeladen && NurBebuchte && !T.Daten->InMenge(konto, Menge::BEBUCHTEKONTEN));
}

// Needs T.Daten to be set. The list loops meet this because Kontenanzahl() is 0 without data.
std::string tTaxonomiemodell::KontoAuswahltext(std::int32_t konto) const {
    const tKontenwahlDaten& d = *T.Daten;
    const auto i = static_cast<std::size_t>(konto);
    if (konto < 1 || konto > d.Kontenanzahl) return {};
    // A letter of 0 marks an account without one; the text then starts with the number.
    if (d.Buchstaben[i] == 0) return d.Nummern[i] + "  " + d.Erklaerungen[i];
    return std::string(1, static_cast<char>(d.Buchstaben[i])) + " " + d.Nummern[i] + "  " + d.Erklaerungen[i];
}

// Goes through the rules in turn, accounts ascending within each. For "bs" the asset candidates
// come first, and an account that is a candidate on both sides appears twice.
std::vector<std::int32_t> tTaxonomiemodell::UntereListe() const {
    std::vector<std::int32_t> r;
    if (Aktuell < 1 || Aktuell > T.Anzahl()) return r;
    for (const tKandidaten& k : Kandidatenregel(T, T.Item(Aktuell).Code)) {
        const tKontenbits& m = k.Menge ? *k.Menge : k.Eigene;
        const tKontenbits& aus = T.Vereinigungsmenge(k.Ausschluss);
        for (std::int32_t konto = 1; konto <= T.Kontenanzahl(); ++konto)
            if (T.In(m, konto) && KontoRelevant(konto) && (k.OhneAusschluss || !T.In(aus, konto)))
                r.push_back(konto);
    }
    return r;
}

// Filter is compared with upper-cased account text, so it must be in capitals itself.
// KontoRelevant is not asked here: an assigned account stays visible, and can be removed, even
// when the lower list would hide it.
std::vector<std::int32_t> tTaxonomiemodell::ObereListe() const {
    std::vector<std::int32_t> r;
    if (Aktuell < 1 || Aktuell > T.Anzahl()) return r;
    const tTaxonomieData& p = T.Item(Aktuell);
    for (std::int32_t konto = 1; konto <= T.Kontenanzahl(); ++konto)
        if (T.In(p.Konten, konto) &&
            (Filter.empty() || InGrossbuchstabenMitUmlauten(KontoAuswahltext(konto)).find(Filter) != std::string::npos))
            r.push_back(konto);
    return r;
}

// Always returns at least one line, because the remainder is added even when it is empty;
// Erklaerung relies on this when it calls front(). A line feed stays at the end of its line, so
// "a\n" gives "a\n" and an empty line.
std::vector<std::string> DokumentationUmbrechen(const std::string& text) {
    std::vector<std::string> zeilen;
    std::string z;
    for (const char c : text) {
        if (c == '\r') continue;
        // A run without blanks longer than a memo line is broken at the line's length.
        if (z.size() >= 255) {
            zeilen.push_back(std::move(z));
            // A moved-from string has unspecified content, so it must be cleared before it is
            // filled again.
            z.clear();
        }
        if (c == '\n') {
            z.push_back(c);
            zeilen.push_back(std::move(z));
            z.clear();
            continue;
        }
        z.push_back(c);
        // Breaks after the first blank that is the 102nd character of the line or later; the blank
        // stays on the old line.
        if (c == ' ' && z.size() > 101) {
            zeilen.push_back(std::move(z));
            z.clear();
        }
    }
    zeilen.push_back(std::move(z));
    return zeilen;
}

std::vector<std::string> tTaxonomiemodell::Erklaerung() const {
    if (Aktuell < 1 || Aktuell > T.Anzahl()) return {};
    const tTaxonomieData& p = T.Item(Aktuell);
    std::vector<std::string> r = DokumentationUmbrechen(p.Dokumentation);
    // The code is added after wrapping, so the first line may exceed the wrapping lengths by the
    // code and the colon.
    r.front() = p.Code + ": " + r.front();
    return r;
}

std::string tTaxonomiemodell::Ueberschrift() const {
    const std::string kopf("E-Bilanz Taxonomie-Dialog"_cp);
    // The balance is shown only when the item or those below it hold accounts and balances exist;
    // otherwise the table's title stands in the heading.
    if (Aktuell < 1 || Aktuell > T.Anzahl() || T.Item(Aktuell).Gesamt < 1 || !T.Daten || !T.Daten->SaldenVorhanden)
        return kopf + " (" + T.Titel + ")";
    return kopf + " - Saldo Taxonomie-Kontenmenge: " + MitSeite(T.Item(Aktuell).Saldo);
}

// Setting a bit twice changes nothing, so duplicates in `konten` do no harm, and indexes outside
// the chart are skipped.
void tTaxonomiemodell::Zuordnen(const std::vector<std::int32_t>& konten, bool zuordnen) {
    if (Aktuell < 1 || Aktuell > T.Anzahl()) return;
    tTaxonomieData& p = T.Item(Aktuell);
    const tezk art = TaxonomieArtBestimmen(p.Code);
    for (const std::int32_t k : konten) {
        if (k < 1 || k > T.Kontenanzahl()) continue;
        const auto i = static_cast<std::size_t>(k);
        p.Konten[i] = zuordnen;
        if (art != tezk::ezkNull) T.Vereinigungsmenge(art)[i] = zuordnen;
    }
    T.Geaendert = true;
    // The bits must be set before this recount. It climbs from the item through its parents, since
    // their totals include the items below, and Eltern 0 ends it.
    for (std::int32_t n = Aktuell; n >= 1; n = T.Knotendaten(n).Eltern)
        if (T.Knotendaten(n).Ebene >= 1) AnzahlKontenOutlineNodeAktualisieren(T, n);
}

// Looks first for a command word, then for an account, and only then for a name or code. The
// search begins after `start` and does not wrap round, so passing the last hit finds the next one;
// without a hit, Knoten keeps its default.
tTaxSuche tTaxonomiemodell::EBilanzSuchenVon(std::int32_t start, const std::string& text) const {
    tTaxSuche e;
    const std::string t = InGrossbuchstabenMitUmlauten(text);
    if (t == "!TAXVERGLEICH") e.Befehl = tTaxBefehl::TaxVergleich;
    if (t == "!TAXBEZEICHNERLISTE") e.Befehl = tTaxBefehl::BezeichnerListe;
    if (t == "!TAXONOMIESKTMITBEZ") e.Befehl = tTaxBefehl::SktMitBezeichner;
    if (e.Befehl != tTaxBefehl::Keiner) return e;
    const bool teilmodus = text.find('*') != std::string::npos;
    std::vector<std::string> teile;
    if (teilmodus) {
        std::string r = t;
        // The size checks keep a lone "*" from becoming empty. It then splits into empty parts,
        // and an empty first part matches nothing. "*bau*kosten*" becomes BAU and KOSTEN.
        if (r.size() > 1 && r.front() == '*') r.erase(0, 1);
        if (r.size() > 1 && r.back() == '*') r.pop_back();
        std::size_t a = 0;
        while (true) {
            const std::size_t s = r.find('*', a);
            // The last part takes the rest of a text of more parts than the search holds.
            if (s == std::string::npos || teile.size() + 1 == TaxSuchteile) {
                teile.push_back(r.substr(a));
                break;
            }
            teile.push_back(r.substr(a, s - a));
            a = s + 1;
        }
    }
    std::int32_t konto = 0;
    // An account that is found replaces the text search altogether. One character alone is always
    // text; a letter account needs a colon, as in ":A", and is compared in the case typed.
    if (text.size() >= 2 && T.Daten) {
        std::string k = text;
        if (k.size() == 2 && k.front() == ':') k.erase(0, 1);
        const tKontenwahlDaten& d = *T.Daten;
        if (k.size() == 1) {
            for (std::int32_t i = 1; i <= d.Kontenanzahl && konto == 0; ++i)
                if (d.Buchstaben[static_cast<std::size_t>(i)] == static_cast<std::uint8_t>(k[0])) konto = i;
        } else if (k.size() <= 9) {
            // Runs from the end, so of several accounts with the same number the last one is
            // taken, whereas the letter search takes the first.
            for (std::int32_t i = d.Kontenanzahl; i >= 1 && konto == 0; --i)
                if (d.Nummern[static_cast<std::size_t>(i)] == k) konto = i;
        }
    }
    // A dot switches the comparison from the node's text to the beginning of the item's code.
    const bool mitPunkt = text.find('.') != std::string::npos;
    for (std::int32_t n = std::max(start, 0) + 1; n <= T.Anzahl(); ++n) {
        bool passt = false;
        if (konto >= 1) {
            passt = T.In(T.Item(n).Konten, konto);
        } else if (!mitPunkt) {
            const std::string name = InGrossbuchstabenMitUmlauten(T.Knotendaten(n).Text);
            if (teilmodus) {
                passt = !teile.empty() && !teile.front().empty();
                // The parts may occur anywhere in the name and in any order. An empty later part
                // ends the check, so parts behind it no longer count.
                for (const std::string& teil : teile) {
                    if (teil.empty() || !passt) break;
                    passt = name.find(teil) != std::string::npos;
                }
            } else {
                passt = BeginntMit(name, t);
            }
        } else {
            passt = BeginntMit(InGrossbuchstabenMitUmlauten(T.Item(n).Code), t);
        }
        if (passt) {
            e.Knoten = n;
            return e;
        }
    }
    return e;
}

// True when each relevant account of the set is assigned to an item of this kind, hence also for a
// set without relevant accounts. With ezkNull one relevant account is enough for false.
bool tTaxonomiemodell::KontenZugeordnet(const tKontenbits& menge, tezk art) const {
    for (std::int32_t k = 1; k <= T.Kontenanzahl(); ++k) {
        if (!T.In(menge, k) || !KontoRelevant(k)) continue;
        if (art == tezk::ezkNull || !T.In(T.Vereinigungsmenge(art), k)) return false;
    }
    return true;
}

// Unvollstaendig comes from the three set checks alone, Zuordnungsfehler from the account classes
// and the main group check below.
tTaxPruefung tTaxonomiemodell::PruefungenNachSpeichern() const {
    tTaxPruefung e;
    const tKontenbits erfolg = T.Vordefiniert(Menge::ERFOLGSKONTEN);
    if (!KontenZugeordnet(erfolg, tezk::ezkGUV) || !KontenZugeordnet(T.Aktivseite, tezk::ezkAktiva) ||
        !KontenZugeordnet(T.Passivseite, tezk::ezkPassiva))
        e.Unvollstaendig = true;
    const tKontenbits& aktiva = T.Vereinigungsmenge(tezk::ezkAktiva);
    const tKontenbits& passiva = T.Vereinigungsmenge(tezk::ezkPassiva);
    const tKontenbits& guv = T.Vereinigungsmenge(tezk::ezkGUV);
    std::array<std::string, 6> klassen;
    for (std::int32_t k = 1; k <= T.Kontenanzahl(); ++k) {
        if (!KontoRelevant(k)) continue;
        // The class indexes both klassen and texte, so their order must stay the same: 0 to 3
        // concern the balance sheet sides, 4 and 5 the income accounts. The chain stops at the
        // first match, so an account is reported once even if several apply.
        int c = -1;
        if (T.In(T.Aktivseite, k) && !T.In(aktiva, k))
            c = 0;
        else if (T.In(T.Passivseite, k) && !T.In(passiva, k))
            c = 1;
        else if (!T.In(T.Aktivseite, k) && T.In(aktiva, k))
            c = 2;
        else if (!T.In(T.Passivseite, k) && T.In(passiva, k))
            c = 3;
        else if (!T.In(erfolg, k) && T.In(guv, k))
            c = 4;
        else if (T.In(erfolg, k) && !T.In(guv, k))
            c = 5;
        if (c < 0) continue;
        std::string& s = klassen[static_cast<std::size_t>(c)];
        // Keeps the message short: the length is tested before adding, so with four-digit numbers
        // the text grows 6, 12, 18, 24, 30 and stops after five accounts.
        if (s.size() < 25) s += ", " + T.Daten->Nummern[static_cast<std::size_t>(k)];
    }
    static const std::array<std::string, 6> texte = {
        std::string(" ist im Kontplan.txt, nicht jedoch bei der Taxonomie unter Aktiva aufgeführt."_cp),
        std::string(" ist im Kontplan.txt, nicht jedoch bei der Taxonomie unter Passiva aufgeführt."_cp),
        std::string(" ist nicht im Kontplan.txt, jedoch bei der Taxonomie unter Aktiva aufgeführt."_cp),
        std::string(" ist nicht im Kontplan.txt, jedoch bei der Taxonomie unter Passiva aufgeführt."_cp),
        std::string(" ist nicht im Kontplan.txt unter Erfolgskonten (Aufwand oder Ertrag), jedoch bei der Taxonomie "
                    "als GuV-Konto aufgeführt."_cp),
        std::string(" ist im Kontplan.txt unter Erfolgskonten (Aufwand oder Ertrag), nicht jedoch bei der Taxonomie "
                    "als GuV-Konto aufgeführt."_cp)};
    bool eine = false, seiten = false;
    for (std::size_t c = 0; c < klassen.size(); ++c) {
        if (klassen[c].empty()) continue;
        eine = true;
        if (c < 4) seiten = true;
        // Cuts off the leading ", " that each entry brings along.
        e.Fehlerzeilen.push_back("Konto " + klassen[c].substr(2) + texte[c]);
    }
    bool hauptgruppe = false;
    for (std::int32_t n = 1; n <= T.Anzahl(); ++n)
        if (T.HatKinder(n) && T.Item(n).Eigene > 0) {
            e.Fehlerzeilen.push_back(
                "(" + T.Knotendaten(n).Text + ")" +
                std::string(" Seit Taxonomie 6.2 ist es nicht mehr erlaubt, Hauptgruppen, die über Untergruppen "
                            "verfügen, Konten zuzuordnen. Bitte verschieben Sie die Konten in die jeweilige "
                            "Untergruppe. Suchen Sie \"!!!\" !"_cp));
            hauptgruppe = true;
            // Only the first such group in tree order is named.
            break;
        }
    if (eine || hauptgruppe) {
        // The hint about assigning twice fits only the classes of the balance sheet sides.
        if (seiten)
            e.Fehlerzeilen.emplace_back(
                "Konten, die je nach Saldo in der Bilanz in der Aktiva als auch in der Passiva stehen können, müssen "
                "zweimal zugeordnet werden."_cp);
        e.Zuordnungsfehler = true;
    }
    return e;
}

// `text` is cleared first, so an unreadable file leaves it empty and not with the previous item's
// comment.
bool FussnoteLesen(const std::string& datei, std::string& text) {
    text.clear();
    const std::string name = DateinameZuUtf8(FirmendateiLesename(datei));
    if (::access(name.c_str(), R_OK) != 0) return false;
    return Utf8DateiInSpeicherLaden(name, text);
}

tFussnotenErgebnis FussnoteSchreiben(const std::string& datei, const std::string& text) {
    // An empty text writes nothing, and an existing file keeps its content.
    if (text.empty()) return tFussnotenErgebnis::Leer;
    const std::string ziel = FirmendateiSchreibname(datei);
    if (ziel.empty()) return tFussnotenErgebnis::Fehler;
    const std::string name = DateinameZuUtf8(ziel);
    tAtomareDatei f;
    bool offen = f.Oeffnen(name);
    if (!offen) {
        const auto schnitt = name.find_last_of('/');
        // Creates only the last directory of the path. Its result is not examined because the
        // second attempt to open decides; it also fails if directories further up are absent.
        if (schnitt != std::string::npos && schnitt > 0) ::mkdir(name.substr(0, schnitt).c_str(), 0777);
        offen = f.Oeffnen(name);
    }
    if (!offen) return tFussnotenErgebnis::Fehler;
    f.Schreiben(text);
    // Success is known only once the file is completed, so its result decides the answer.
    return f.Fertigstellen() ? tFussnotenErgebnis::Geschrieben : tFussnotenErgebnis::Fehler;
}

}  // namespace km
