/*
 * Fills the choice elements of a dialog from their definition text and reads values back out of
 * the chosen entries. Depending on the element type, the entries come from the chart, its account
 * sets, the positions, the periods, the items, a list file or the definition itself.
 * AuswahllisteFuellen drives this: it remembers the old choice, rebuilds the list, lets
 * AuswahlVorbelegen set a default for file and literal lists, and then restores the old choice
 * where it still fits. ListeneintragWert takes the same definition apart again, so its numbering
 * must match that of the filled list.
 */
#include "dialogs/dlgfile/choice_lists.h"

#include <fstream>

#include "accounts/bookings/account_pairs.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/positions/positions.h"
#include "base/logic/conditions.h"
#include "base/logic/longset.h"
#include "base/text/code_pages.h"
#include "base/text/label_abbreviation.h"
#include "dialogs/core_access.h"
#include "dialogs/settings_record.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/user_data.h"
#include "forms/controls.h"
#include "dialogs/gui_services.h"
#include "dialogs/window/element_geometry.h"

namespace km {

namespace {

std::string Gross(std::string_view s) { return InGrossbuchstabenMitUmlauten(s); }

// The part shown to the user: "Bar'1" gives "Bar". Without an apostrophe the whole text is kept.
std::string VorApostroph(const std::string& s) { return s.substr(0, s.find('\'')); }

// Cuts at the first "//" wherever it stands: "Bar'1//x" gives "Bar'1".
std::string BisKommentar(std::string s) {
    if (const auto p = s.find("//"); p != std::string::npos) s.resize(p);
    return s;
}

// One '/' at the start is enough. An empty line is no comment and counts as an entry.
bool Kommentarzeile(const std::string& z) { return !z.empty() && (z[0] == '/' || z[0] == '*'); }

// The non-comment lines of a list file (the first is the head); empty when unreadable.
std::vector<std::string> ListendateiLesen(const tDialogdokument& d, const std::string& name) {
    std::ifstream ein(DateinameWieAufPlatteUtf8(FirmendateiLesename(ImDialogordner(d, name))), std::ios::binary);
    std::vector<std::string> zeilen;
    std::string z;
    while (std::getline(ein, z)) {
        if (!z.empty() && z.back() == '\r') z.pop_back();
        if (z.size() > 255) z.resize(255);
        // Comments are dropped before the lines are numbered, so entry i stands at index i + 1
        // behind the head for both the filling and ListeneintragWert.
        if (Kommentarzeile(z)) continue;
        zeilen.push_back(z);
    }
    return zeilen;
}

std::int32_t PaarKonto(const std::string& s) { return KontoFinden(s); }

// An empty set is left out: it lies in every set and would be offered everywhere.
bool LiegtGanzIn(const Longset& teil, const Longset& menge) {
    bool mitglied = false;
    for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) {
        if (!LongsetEnthaelt(k, teil)) continue;
        if (!LongsetEnthaelt(k, menge)) return false;
        mitglied = true;
    }
    return mitglied;
}

// The names of the predefined and then of the chart's own account sets that lie
// wholly in the set the definition names.
bool KontenmengenEintragen(tDialogelement& e, const std::string& definition) {
    // Appends to e.Eintraege, which the caller has emptied. The return value tells whether the
    // tables could be read; an invalid definition also returns true.
    Longset menge;
    std::string meldung;
    const bool gelesen = KerndatenLesen([&] {
        KontenmengeAuswerten(menge, definition, 0, meldung);
        if (!meldung.empty()) return;
        for (int m = 1; m <= Menge::Benannte; ++m)
            if (LiegtGanzIn(Konten.Kontenmengen[static_cast<std::size_t>(m)], menge))
                e.Eintraege.emplace_back(Kontenmengenname[static_cast<std::size_t>(m)]);
        for (const tHeapmenge& h : Konten.Heapmengen)
            if (LiegtGanzIn(h.Mitglieder, menge)) e.Eintraege.push_back(h.Name);
    });
    // An evaluation error appears as the element's text with an empty list. Without an error this
    // clears the text.
    if (gelesen) e.Beschriftung = meldung;
    return gelesen;
}

// The positions of the definition's marker whose name matches the definition as a
// pattern, in name order, each with its explanation.
bool PositionenEintragen(tDialogelement& e, const std::string& definition) {
    // The first character selects the list of positions to search; 0 stands for no such list and
    // leaves the element empty.
    const int art = definition.empty() ? 0 : Positionsartnummer(definition[0]);
    std::string muster = Gross(definition);
    // A definition without a wildcard is taken as the beginning of a name: "Sabc" becomes "SABC*".
    // Both sides are capitalized, so case does not matter.
    if (muster.find_first_of("?*") == std::string::npos) muster += '*';
    return KerndatenLesen([&] {
        e.Beschriftung.clear();
        if (art == 0) return;
        for (const tPositionsbezeichner* p = Positionen.Positionslisten[static_cast<std::size_t>(art)]; p;
             p = p->Naechste) {
            if (!JokerBedingungAuswerten(muster, Gross(p->Name))) continue;
            const std::string erklaerung = p->Text ? PositionstextErmitteln(*p->Text) : std::string();
            e.Eintraege.push_back(erklaerung.empty() ? p->Name : p->Name + " (" + erklaerung + ")");
        }
    });
}

}  // namespace

// Parts are separated by apostrophes and counted from 1; 0 gives the whole text. From "Bar'1'x"
// part 2 is "1" and part 4 is empty, as is a part with a negative number.
std::string DefinitionsteilLesen(const std::string& text, std::int32_t n) {
    if (n < 0) return "";
    if (n == 0) return text;
    std::size_t anfang = 0;
    // Passes n - 1 apostrophes, so that anfang stands at the first character of part n.
    for (std::int32_t i = 1; i < n; ++i) {
        const auto p = text.find('\'', anfang);
        if (p == std::string::npos) return "";
        anfang = p + 1;
    }
    const auto ende = text.find('\'', anfang);
    return text.substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
}

// A missing part and an empty one are treated alike: for "Bar", part 2 gives "Bar".
std::string DefinitionsteilOderGanz(const std::string& text, std::int32_t n) {
    std::string t = DefinitionsteilLesen(text, n);
    return t.empty() ? text : t;
}

// A '|' marks a list written out in the definition, so "a|b.txt" is no file name. The ending is
// compared without regard to case.
bool IstListendatei(std::string_view definition) {
    if (definition.size() < 4 || definition.find('|') != std::string_view::npos) return false;
    const std::string ende = Gross(definition.substr(definition.size() - 4));
    return ende == ".TXT" || ende == ".LST";
}

// The head "Art'2'3" gives the text "Art", preselects the second entry and, in an option group,
// sets three columns. The list eintraege holds the full entries in the same order as e.Eintraege,
// so an index in one is valid in the other.
void AuswahlVorbelegen(tDialogelement& e, const std::string& kopf, bool gemerkt,
                       const std::vector<std::string>& eintraege) {
    e.Beschriftung = DefinitionsteilLesen(kopf, 1);
    const bool gruppe = ElementartVon(e.Eig.Typ) == tDialogelementart::Optionsgruppe;
    if (gruppe) {
        const std::string s = DefinitionsteilLesen(kopf, 3);
        e.Spalten = (s.size() == 1 && s[0] >= '1' && s[0] <= '9') ? s[0] - '0' : 1;
    }
    const std::string vor = DefinitionsteilLesen(kopf, 2);
    const auto doppelpunkt = vor.find(':');
    // Looks for the entry whose second part is the value: "n" finds "Netto'n". Without a match the
    // index stays as it was.
    const auto waehleWert = [&](const std::string& wert) {
        for (std::size_t i = 0; i < eintraege.size(); ++i)
            if (DefinitionsteilLesen(eintraege[i], 2) == wert) {
                e.Auswahlindex = static_cast<std::int32_t>(i);
                return;
            }
    };
    // The pair's defaults come from the chart; while a job holds it the choice stays.
    if (e.Eig.Typ == kmpTyp::kmpRadioMwst && doppelpunkt != std::string::npos) {
        // The default is a pair of accounts separated by a colon. The tax kind follows from the
        // two and is found among the entries by its letter.
        KerndatenLesen([&] {
            std::string meldung;
            const tU art = StandardMwstArt(PaarKonto(vor.substr(0, doppelpunkt)),
                                           PaarKonto(vor.substr(doppelpunkt + 1)), meldung, false);
            waehleWert(std::string(1, MwstKennbuchstabe(art)));
        });
        return;
    }
    if (e.Eig.Typ == kmpTyp::kmpRadioBN && doppelpunkt != std::string::npos) {
        KerndatenLesen([&] {
            const bool netto =
                StandardNettoKonto(PaarKonto(vor.substr(0, doppelpunkt)), PaarKonto(vor.substr(doppelpunkt + 1)));
            waehleWert(netto ? "n" : "b");
        });
        return;
    }
    std::int32_t n = 0;
    bool zahl = !vor.empty();
    for (char c : vor) {
        // The bound is checked before the multiplication, so n stays at 10009 at most and cannot
        // overflow.
        if (c < '0' || c > '9' || n > 1000) { zahl = false; break; }
        n = n * 10 + (c - '0');
    }
    // The default counts from 1 and the index from 0: "2" gives index 1. A remembered choice or a
    // number outside the list leaves the index alone.
    if (zahl && !gemerkt && n >= 1 && n <= static_cast<std::int32_t>(e.Eintraege.size())) e.Auswahlindex = n - 1;
}

// Shortens the account text to the element's width: 400 wide with a character size of 13 gives
// (400 - 10) / 13 = 30 characters. Narrow elements still get 25. The upper limit of 255 is what
// the conversion to one byte can hold.
std::string KontoeintragFuerBreite(const tDialogdokument& d, const tDialogelement& e, std::int32_t konto) {
    const std::int32_t h = d.ZeichenhoeheX > 0 ? d.ZeichenhoeheX : 13;
    std::int32_t n = (e.Eig.Breite - 10) / h;
    if (n < 25) n = 25;
    if (n > 255) n = 255;
    return BezeichnungAbkuerzen(KontoAuswahltext(konto), static_cast<std::uint8_t>(n));
}

void AuswahllisteFuellen(tDialogdokument& d, tDialogelement& e, const std::string& definition) {
    const std::int32_t altIndex = e.Auswahlindex;
    // Taken before the list is emptied; at the end it shows whether the same entry still stands at
    // the old index.
    const std::string altText =
        altIndex >= 0 && altIndex < static_cast<std::int32_t>(e.Eintraege.size()) ? e.Eintraege[altIndex] : "";
    const kmpTyp typ = e.Eig.Typ;
    // The lists made from the chart, its sets, positions and items are made only when
    // no job holds those tables; otherwise the element keeps the list it shows.
    const tDialogelement vorher = e;
    const auto unveraendert = [&] {
        e = vorher;
        return;
    };
    // kmpGegAuswahl empties its list in its own branch below.
    if (typ != kmpTyp::kmpGegAuswahl) {
        e.Eintraege.clear();
        e.Auswahlindex = -1;
    }
    const bool gemerkt = altIndex >= 0;
    if (typ == kmpTyp::kmpKontenauswahl) {
        Longset menge;
        std::string meldung;
        const bool gelesen = KerndatenLesen([&] {
            KontenmengeAuswerten(menge, definition, 0, meldung);
            if (!meldung.empty()) return;
            for (std::int32_t p = 1; p <= Konten.Kontenanzahl; ++p) {
                // Goes through the places of the sort order instead of the account numbers, so the
                // list is sorted. A place without an account is passed over.
                const std::int32_t k = KontoInSortierfolge(p, false);
                if (k > 0 && LongsetEnthaelt(k, menge)) e.Eintraege.push_back(KontoeintragFuerBreite(d, e, k));
            }
        });
        if (!gelesen) return unveraendert();
        if (!meldung.empty()) {
            e.Beschriftung = meldung;
        } else if (e.Eintraege.size() == 1) {
            // With one possible account there is nothing to choose, so it is entered at once.
            e.Auswahlindex = 0;
            e.Beschriftung = e.Eintraege[0];
        } else {
            e.Beschriftung.clear();
        }
    } else if (typ == kmpTyp::kmpMengenauswahl) {
        if (!KontenmengenEintragen(e, definition)) return unveraendert();
    } else if (typ == kmpTyp::kmpPosAuswahl) {
        if (!PositionenEintragen(e, definition)) return unveraendert();
    } else if (typ == kmpTyp::kmpZeitraumAuswahl) {
        // The periods come from the settings and not from the core tables, so they are read
        // without KerndatenLesen. Unnamed places are left out.
        for (const auto& z : dngemeinsam.NeueNotebookdaten.ZeitraumArray)
            if (!z.Name.empty()) e.Eintraege.push_back(z.Name);
    } else if (typ == kmpTyp::kmpGegAuswahl) {
        std::int32_t konto = 0;
        bool liste = false;
        // A control without a parent that just collects the entries; its texts are UTF-8 and are
        // converted back to internal text below.
        tComboBox eintraege(nullptr);
        const bool gelesen = KerndatenLesen([&] {
            konto = KontoFinden(definition);
            liste = KontoInMenge(konto, Menge::LISTENKONTEN);
        });
        if (!gelesen) return unveraendert();
        e.Beschriftung.clear();
        e.Eig.Konto = konto;
        if (liste) {
            GegenstandsfelderFreigeben(d, e, true);
            GegenstandsauswahlFuellen(e.Eig.Konto, eintraege);
            e.Eintraege.clear();
            for (const auto& t : eintraege.Eintraege) e.Eintraege.push_back(TextAusUtf8(t));
            e.Auswahlindex = -1;
        } else {
            e.Eintraege.clear();
            e.Auswahlindex = -1;
            // An element that is already disabled keeps its state, and its neighbouring field
            // keeps its text.
            if (e.Aktiv) GegenstandsfelderFreigeben(d, e, false);
        }
    } else if (IstListendatei(definition)) {
        const auto zeilen = ListendateiLesen(d, definition);
        e.Beschriftung.clear();
        std::vector<std::string> ganz;
        // Index 0 is the head with the text and the default. The list shows the part before the
        // apostrophe, while ganz keeps the values for the search in AuswahlVorbelegen.
        for (std::size_t i = 1; i < zeilen.size(); ++i) {
            e.Eintraege.push_back(VorApostroph(zeilen[i]));
            ganz.push_back(BisKommentar(zeilen[i]));
        }
        if (!zeilen.empty()) AuswahlVorbelegen(e, BisKommentar(zeilen[0]), gemerkt, ganz);
    } else if (typ == kmpTyp::kmpAuswahl || typ == kmpTyp::kmpRadioMwst || typ == kmpTyp::kmpRadioBN ||
               typ == kmpTyp::kmpRadioSonst) {
        const auto teile = FelderTrennen(definition, '|');
        std::vector<std::string> ganz;
        // "Art'2|Bar'1|Bank'2" gives the entries "Bar" and "Bank" with "Bank" preselected. An
        // empty part ends the list: of "Art|a||b" just "a" is taken.
        for (std::size_t i = 1; i < teile.size() && !teile[i].empty(); ++i) {
            e.Eintraege.push_back(VorApostroph(teile[i]));
            ganz.push_back(teile[i]);
        }
        AuswahlVorbelegen(e, teile[0], gemerkt, ganz);
    }
    const std::int32_t anzahl = static_cast<std::int32_t>(e.Eintraege.size());
    if (ElementartVon(typ) == tDialogelementart::Optionsgruppe) {
        // In an option group the old index alone decides, so an earlier choice still in range
        // replaces the default set above.
        if (altIndex >= 0 && altIndex < anzahl) e.Auswahlindex = altIndex;
    } else if (altIndex >= 0 && altIndex < anzahl && e.Eintraege[altIndex] == altText) {
        // The box shows the entry again, and the entry is its text: an account, a
        // period or a position is read from the text, and would otherwise book what
        // the box no longer shows.
        e.Auswahlindex = altIndex;
        e.Beschriftung = altText;
    }
    // A filled list enables the element; an empty one leaves its state as it is.
    if (anzahl > 0) e.Aktiv = true;
}

// The entry counts from 0 without the head: for "Art|Bar'1|Bank'2", entry 1 and part 2 give "2".
// Part 0 gives the whole entry. Negative numbers and entries past the end give an empty text. A
// list file is read anew at each call.
std::string ListeneintragWert(const tDialogdokument& d, const std::string& definition, std::int32_t eintrag,
                              std::int32_t teil) {
    if (teil < 0 || eintrag < 0) return "";
    std::string text;
    if (IstListendatei(definition)) {
        const auto zeilen = ListendateiLesen(d, definition);
        if (eintrag + 1 >= static_cast<std::int32_t>(zeilen.size())) return "";
        text = BisKommentar(zeilen[eintrag + 1]);
    } else {
        const auto teile = FelderTrennen(definition, '|');
        if (eintrag + 1 >= static_cast<std::int32_t>(teile.size())) return "";
        text = teile[eintrag + 1];
    }
    return DefinitionsteilLesen(text, teil);
}

void ElementFreigeben(tDialogelement& e, bool an) {
    if (!an) {
        // The colour is saved just on the change from enabled to disabled. Saving it again on a
        // second disabling would store the grey and lose the real colour.
        if (e.Aktiv) e.Eig.GespeicherteFarbe = e.Farbe;
        e.Aktiv = false;
        e.Farbe = AusgegrautFarbe;
    } else {
        // 0 means that no colour is stored, so enabling an element that is already enabled keeps
        // its colour.
        if (e.Eig.GespeicherteFarbe != 0) e.Farbe = e.Eig.GespeicherteFarbe;
        e.Eig.GespeicherteFarbe = 0;
        e.Aktiv = true;
    }
}

// Switches the element and the field MengenfeldInDerNaehe finds for it together. Disabling also
// clears the text of that field, so that no value stays behind without its item.
void GegenstandsfelderFreigeben(tDialogdokument& d, tDialogelement& e, bool an) {
    ElementFreigeben(e, an);
    if (tDialogelement* menge = MengenfeldInDerNaehe(d, e)) {
        ElementFreigeben(*menge, an);
        if (!an) menge->Beschriftung.clear();
    }
}

}  // namespace km
