/*
 * Fills and searches the table of link and index words. A new entry is appended to one list and
 * its index goes into a bucket chosen by the hash of its word, or into the separate list of file
 * words; a lookup scans that bucket in order and returns the first entry whose stem and ending
 * fit. Callers refer to entries by index, which holds until the table is emptied.
 * VerweistabelleLeeren comes before a collection, since it loads the endings and sort keys;
 * VerweisEintragen then sets the entry to which TeilwortAnhaengen adds.
 */
#include "converter/run/link_table.h"

#include <algorithm>

#include "base/text/cp1252_literal.h"
#include "converter/run/messages.h"
#include "converter/run/run_state.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/scanner.h"
#include "converter/writers/pictures.h"

namespace km {

namespace {

// The cast matters where char is signed: codes above 127 would otherwise become negative indices.
bool Vokal(char c) {
    return Buttons.Vokale[static_cast<unsigned char>(c)];
}

// The word without a single trailing vowel after a consonant.
std::string OhneEndvokal(const std::string& w) {
    // A vowel after another vowel stays, so with e in the vowel table "katze" becomes "katz" but
    // "allee" is left as it is.
    if (w.size() >= 2 && Vokal(w.back()) && !Vokal(w[w.size() - 2])) return w.substr(0, w.size() - 1);
    return w;
}

// Touches just the first character: "EDV" becomes "eDV", so the remaining letters still compare
// with their case.
std::string ErstesKlein(std::string w) {
    if (!w.empty()) w[0] = KleinZeichen(w[0]);
    return w;
}

// Lookups and part words go through the same lowering as VerweisEintragen applies to the stored
// word, otherwise the two forms would not meet.
std::string Schluessel(const std::string& wort) {
    return Verweise.Kontext.OhneGrossschreibung ? KleinKopie(wort) : wort;
}

// Finds the bucket that holds an entry by hashing its present word, then tries the file words,
// because the entry itself does not record which list it is in. This works as long as a word stays
// at its place in the table. If neither list has the entry, the position is 0 in the file word
// list.
std::vector<int>& FachVon(int eintrag, std::size_t& stelle) {
    auto& v = Verweise;
    const tQuer& e = v.Eintraege[static_cast<std::size_t>(eintrag)];
    for (std::size_t f : {static_cast<std::size_t>(VerweisHash(e.Wort)), Dateiwortfach}) {
        auto& fach = v.Fach[f];
        const auto it = std::find(fach.begin(), fach.end(), eintrag);
        if (it != fach.end()) {
            stelle = static_cast<std::size_t>(it - fach.begin());
            return fach;
        }
    }
    stelle = 0;
    return v.Fach[Dateiwortfach];
}

std::string Woerter(const std::vector<std::string>& w) {
    std::string r;
    // The blank goes before a word, and not while the result is still empty, so there is none at
    // the front or the end.
    for (const auto& x : w) r += (r.empty() ? "" : " ") + x;
    return r;
}

// Puts the first character as written back in front of the stored word, whose first character is
// lowered.
std::string Geschrieben(char erst, const std::string& wort, bool wieGeschrieben) {
    if (!wieGeschrieben || wort.empty()) return wort;
    return std::string(1, erst) + wort.substr(1);
}

}  // namespace

std::uint16_t VerweisHash(const std::string& wort) {
    // Words under three characters share one fixed bucket, since the formula below reads the third
    // character.
    if (wort.size() < 3) return 170;
    // Takes the low four bits of the first and third byte, giving 0 to 255 and so never the file
    // word list at 256. "haus" gives 8 * 16 + 5 = 133; "Haus" gives the same, because ASCII upper
    // and lower case differ in a higher bit. That lets a search hash the word before lowering it.
    return static_cast<std::uint16_t>(((static_cast<unsigned char>(wort[0]) & 15) << 4) + (static_cast<unsigned char>(wort[2]) & 15));
}

// The order of the arguments counts: the ending may stand on the key but not on the entry. With
// "en" among the endings, entry "katze" (stem "katz") accepts the key "Katzen" (rest "en"), while
// entry "katzen" does not accept "Katze".
bool WortPasst(const std::string& eintragswort, const std::string& schluesselRoh) {
    if (schluesselRoh.empty()) return false;
    const std::string e = OhneEndvokal(eintragswort);
    const std::string k = OhneEndvokal(ErstesKlein(schluesselRoh));
    if (e.size() == k.size()) return e == k;
    if (k.size() < e.size() || k.compare(0, e.size(), e) != 0) return false;
    const std::string rest = k.substr(e.size());
    for (const auto& endung : Verweise.Endungen) {
        // An empty ending closes the list; those after it are not tried.
        if (endung.empty()) break;
        if (endung == rest) return true;
    }
    return false;
}

// Returns the index into the entry list, not the position in the bucket, although the starting
// point is a bucket position. A negative start means the beginning. Entries meant for the index
// alone are skipped unless indexSuche is set.
int VerweisSuchen(const std::string& wort, int ab, bool indexSuche) {
    const std::string k = Schluessel(wort);
    const auto& fach = Verweise.Fach[VerweisHash(wort)];
    for (std::size_t i = ab < 0 ? 0 : static_cast<std::size_t>(ab); i < fach.size(); ++i) {
        const tQuer& e = Verweise.Eintraege[static_cast<std::size_t>(fach[i])];
        if (WortPasst(e.Wort, k) && (indexSuche || !e.NurIndex)) return fach[i];
    }
    return KeinEintrag;
}

int NaechsteFachstelle(int eintrag) {
    // An invalid entry gives position 0, so a search that continues from it covers the whole
    // bucket.
    if (eintrag < 0 || static_cast<std::size_t>(eintrag) >= Verweise.Eintraege.size()) return 0;
    std::size_t stelle = 0;
    FachVon(eintrag, stelle);
    return static_cast<int>(stelle) + 1;
}

int DateiwortSuchen(const std::string& wort) {
    // File words are stored in lower case whatever the context says, so the key is lowered without
    // asking it.
    const std::string k = KleinKopie(wort);
    for (int i : Verweise.Fach[Dateiwortfach])
        if (WortPasst(Verweise.Eintraege[static_cast<std::size_t>(i)].Wort, k)) return i;
    return KeinEintrag;
}

// Tells whether the word has a further match behind the given entry in its bucket, index-only
// entries included.
bool WeitererVerweis(const std::string& wort, int eintrag) {
    return VerweisSuchen(wort, NaechsteFachstelle(eintrag), true) != KeinEintrag;
}

// Appends an entry even if the word is already known; a repeated word merely takes over the Id of
// the first match. The rest is filled from the context of the pass, so that context must be set
// before the call. Returns the new index.
int VerweisEintragen(bool dateiwort, const std::string& wortRoh, bool nurIndex, bool mehrwort, bool nichtGelistet) {
    auto& v = Verweise;
    const auto& k = v.Kontext;
    // A normal word does not see index-only entries here: if "haus" was entered for the index with
    // Id 1, a later normal "haus" gets a new Id.
    const int gefunden = dateiwort ? DateiwortSuchen(wortRoh) : VerweisSuchen(wortRoh, -1, nurIndex);
    tQuer e;
    e.Id = gefunden != KeinEintrag ? v.Eintraege[static_cast<std::size_t>(gefunden)].Id : ++v.Zaehler;
    e.Url = k.UrlModus;
    const auto& z = Ziele();
    if (k.ExternModus) {
        e.Extern = true;
        e.Ziel = k.ExternesZiel;
        const bool programm = ProgrammZiel(e.Ziel);
        if (z.Ipf && !k.UrlModus && !programm) {
            e.Ueberschrift = k.PanelId;
            if (k.PanelId == 0) {
                KonverterStelleMelden(std::string("externe Links: vor .IN muss .ID verwendet werden"_cp), "external links: use .ID before .IN", 0);
                // The run goes on after the message, with panel 1 as a usable number instead of 0,
                // which means that no ID was given.
                e.Ueberschrift = 1;
            }
        }
        if ((z.Winhelp3 || z.Winhelp4) && !k.UrlModus && !programm) {
            e.FensterOderPanel = k.ThemaId;
            if (k.ThemaId.empty())
                KonverterStelleMelden(std::string("externe Links: vor .IN muss .ID verwendet werden"_cp), "external links: use .ID before .IN", 0);
        }
    } else {
        v.IndexdateiErwartet = IniDaten.IndexErstellen;
        e.Ueberschrift = Scanner.Ueberschriftzaehler;
        e.Fensterueberschrift = k.FensterueberschriftAktuell;
        if (e.Fensterueberschrift) v.Fensterueberschriften = true;
        e.Datei = Scanner.Dateizaehler;
        e.Knoten = k.AktuellerKnoten;
        // The node may be -1 or lie outside the heading list; the context ID then stays empty.
        if (k.AktuellerKnoten >= 0 && static_cast<std::size_t>(k.AktuellerKnoten) < Lauf.Ueberschriften.size())
            e.FensterOderPanel = Lauf.Ueberschriften[static_cast<std::size_t>(k.AktuellerKnoten)].KontextId;
    }
    e.NurIndex = nurIndex;
    e.NichtGelistet = nichtGelistet || !k.InterneVerweise;
    e.Mehrwort = mehrwort;
    e.Wort = (k.OhneGrossschreibung || dateiwort) ? KleinKopie(wortRoh) : wortRoh;
    if (e.Wort.empty())
        KonverterStelleMelden(std::string("Fehler bei Stichwort kann zu Absturz führen"_cp),
                              "Error in index word can occur program termination", 0);
    // Must be taken before ErstesKlein lowers the word, as this is the one place where the written
    // first character survives.
    e.Erstzeichen = e.Wort.empty() ? '\0' : e.Wort[0];
    e.Gruppe = Scanner.InFenstergruppe ? Scanner.GruppenBasis + 1 : -99;
    e.Wort = ErstesKlein(e.Wort);
    // The index is the list size before the append. The bucket, too, is worked out before the move
    // below empties the word.
    const int neu = static_cast<int>(v.Eintraege.size());
    const std::size_t fach = dateiwort ? Dateiwortfach : VerweisHash(e.Wort);
    v.Eintraege.push_back(std::move(e));
    v.Fach[fach].push_back(neu);
    v.LetzterEintrag = neu;
    // Internal entries are also chained in the order of entry, with a starting point per heading
    // number; external ones stay out of the chain.
    if (!k.ExternModus) {
        const std::uint16_t h = Scanner.Ueberschriftzaehler;
        // Heading numbers can skip: if the first entry comes under heading 5, the list grows to
        // six places and 0 to 4 hold KeinEintrag.
        if (v.ErsterDerUeberschrift.size() <= h) v.ErsterDerUeberschrift.resize(h + 1u, KeinEintrag);
        // Set once per heading, so later entries under it do not move the start.
        if (v.ErsterDerUeberschrift[h] == KeinEintrag) v.ErsterDerUeberschrift[h] = neu;
        if (v.LetzterUnterUeberschrift != KeinEintrag)
            v.Eintraege[static_cast<std::size_t>(v.LetzterUnterUeberschrift)].NaechsterDerUeberschrift = neu;
        v.LetzterUnterUeberschrift = neu;
    }
    return neu;
}

// Adds a following word to the entry made last, so it has to be called before the next
// VerweisEintragen. Without an entry the word is dropped.
void TeilwortAnhaengen(const std::string& wortRoh) {
    auto& v = Verweise;
    if (v.LetzterEintrag == KeinEintrag) return;
    const std::string w = Schluessel(wortRoh);
    v.Eintraege[static_cast<std::size_t>(v.LetzterEintrag)].Nachwoerter.push_back({w.empty() ? '\0' : w[0], ErstesKlein(w)});
}

std::size_t TeilwortAnzahl(int eintrag) {
    if (eintrag < 0 || static_cast<std::size_t>(eintrag) >= Verweise.Eintraege.size()) return 0;
    return Verweise.Eintraege[static_cast<std::size_t>(eintrag)].Nachwoerter.size();
}

// Exchanges the contents of two entries while their indices stay in the buckets. Words keep their
// places so that the hash still leads to the right bucket. LetzterEintrag and Seitenliste are not
// adjusted, so part words should be complete before the exchange.
void VerweiseTauschen(int a, int b) {
    if (a == b) return;
    auto& ea = Verweise.Eintraege[static_cast<std::size_t>(a)];
    auto& eb = Verweise.Eintraege[static_cast<std::size_t>(b)];
    std::swap(ea, eb);
    // The word, its first character as written and the URL flag stay with their place.
    std::swap(ea.Wort, eb.Wort);
    std::swap(ea.Erstzeichen, eb.Erstzeichen);
    std::swap(ea.Url, eb.Url);
    // The chain of each heading's entries follows the contents: every link to one of
    // the two places now names the other, so no heading loses an entry to the exchange
    // and the chain cannot close into a loop.
    auto& v = Verweise;
    // Both directions are handled in one step; two separate replacements would turn an a into b
    // and straight back into a.
    const auto Umhaengen = [&](int& i) {
        if (i == a)
            i = b;
        else if (i == b)
            i = a;
    };
    // Example with the chain 3, 4, 5, 6 and an exchange of 4 and 5: the contents now at 5 still
    // name 5 as their successor, which this turns into 4. The chain then runs 3, 5, 4, 6.
    for (auto& e : v.Eintraege) Umhaengen(e.NaechsterDerUeberschrift);
    for (int& i : v.ErsterDerUeberschrift) Umhaengen(i);
    Umhaengen(v.LetzterUnterUeberschrift);
}

// VerweisSuchen returns the first match of a bucket, so an entry with more following words must
// stand before a shorter one to be found. The first shorter match ahead of the entry changes
// places with it, and the search ends there.
void LaengerenVerweisVorziehen(int eintrag) {
    auto& v = Verweise;
    if (eintrag < 0 || static_cast<std::size_t>(eintrag) >= v.Eintraege.size()) return;
    std::size_t stelle = 0;
    const auto& fach = FachVon(eintrag, stelle);
    const tQuer& neu = v.Eintraege[static_cast<std::size_t>(eintrag)];
    for (std::size_t i = 0; i < stelle; ++i) {
        const tQuer& alt = v.Eintraege[static_cast<std::size_t>(fach[i])];
        // Tested both ways, because WortPasst accepts an ending on its second argument alone.
        if ((WortPasst(alt.Wort, neu.Wort) || WortPasst(neu.Wort, alt.Wort)) && alt.Nachwoerter.size() < neu.Nachwoerter.size()) {
            VerweiseTauschen(fach[i], eintrag);
            return;
        }
    }
}

void SeitenverweisMerken(int eintrag) {
    Verweise.Seitenliste.push_back(eintrag);
}

void SeitenverweiseLoeschen() {
    Verweise.Seitenliste.clear();
}

// Seitenliste holds the entries noted as linked since it was last cleared. If every occurrence is
// to be linked, the list is not consulted.
bool SchonVerlinkt(int eintrag) {
    if (IniDaten.JedesVorkommenVerlinken) return false;
    const auto& s = Verweise.Seitenliste;
    return std::find(s.begin(), s.end(), eintrag) != s.end();
}

bool ProgrammZiel(const std::string& ziel) {
    const std::string k = KleinKopie(ziel);
    const auto hat = [&](const char* t) { return k.find(t) != std::string::npos; };
    return hat(".exe") || (hat(".com") && !hat("http") && !hat("www.")) || hat(".cmd") || hat(".bat");
}

bool HilfedateiZiel(const std::string& ziel) {
    const std::string k = KleinKopie(ziel);
    return k.find(".hlp") != std::string::npos || k.find(".inf") != std::string::npos;
}

// For a multi-word entry the last word leads: "rotes" followed by "altes" and "haus" is listed
// under "haus", and Resttext supplies "rotes altes". Without the flag the head is "rotes" and the
// rest "altes haus".
std::string Kopfwort(const tQuer& e, bool wieGeschrieben) {
    if (e.Mehrwort && !e.Nachwoerter.empty())
        return Geschrieben(e.Nachwoerter.back().Erstzeichen, e.Nachwoerter.back().Wort, wieGeschrieben);
    return Geschrieben(e.Erstzeichen, e.Wort, wieGeschrieben);
}

std::string Resttext(const tQuer& e, bool wieGeschrieben) {
    std::vector<std::string> w;
    const std::size_t n = e.Nachwoerter.size();
    if (e.Mehrwort && n > 0) {
        w.push_back(Geschrieben(e.Erstzeichen, e.Wort, wieGeschrieben));
        // Stops before the last following word, which Kopfwort has already used as the head.
        for (std::size_t i = 0; i + 1 < n; ++i)
            w.push_back(Geschrieben(e.Nachwoerter[i].Erstzeichen, e.Nachwoerter[i].Wort, wieGeschrieben));
    } else {
        for (const auto& nw : e.Nachwoerter) w.push_back(Geschrieben(nw.Erstzeichen, nw.Wort, wieGeschrieben));
    }
    return Woerter(w);
}

void SortierschluesselAufbauen() {
    auto& s = Verweise.Sortierschluessel;
    // '[' comes directly after 'Z' in ASCII, so characters without a weight of their own, digits
    // among them, sort behind the letters.
    s.fill('[');
    for (int c = 'A'; c <= 'Z'; ++c) s[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    for (int c = 'a'; c <= 'z'; ++c) s[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 32);
    // Blank and hyphen get the same weight, below the letters, so both spellings of a compound
    // sort together.
    s[' '] = s['-'] = ' ';
    const auto Setze = [&](std::initializer_list<int> codes, char basis) {
        for (int c : codes) s[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(basis);
    };
    Setze({0x83, 0x84, 0x85, 0x86, 0x8E, 0x8F, 0x91, 0xA0}, 'A');
    Setze({0x80, 0x87}, 'C');
    Setze({0x82, 0x88, 0x89, 0x8A, 0x90}, 'E');
    Setze({0x8B, 0x8C, 0x8D, 0xA1}, 'I');
    Setze({0xA4, 0xA5}, 'N');
    Setze({0x93, 0x94, 0x95, 0x99, 0x9B, 0x9D, 0xA2}, 'O');
    Setze({0xE1}, 'S');
    Setze({0x81, 0x96, 0x97, 0x9A, 0xA3}, 'U');
    Setze({0x98}, 'Y');
}

void VerweistabelleLeeren() {
    auto& v = Verweise;
    // Also resets the context and clears the sort keys, which is why these are rebuilt right
    // afterwards.
    v = tVerweisstand{};
    SortierschluesselAufbauen();
    // The splitter leaves its words in KonverterSchalter, counted from 1, and they are copied at
    // once into the table's own list, up to 30 of them.
    BefehlszeileZerlegen(IniDaten.Wortendungen);
    for (std::int32_t i = 1; i <= KonverterSchalter.WortAnzahl && v.Endungen.size() < EndungenHoechstens; ++i)
        v.Endungen.push_back(KonverterSchalter.Wortliste[static_cast<std::size_t>(i)]);
}

// Leaves sort keys at zero and the endings empty; until VerweistabelleLeeren runs, words match by
// equal stems alone.
void VerweistabelleInitialisieren() {
    Verweise = tVerweisstand{};
}

}  // namespace km
