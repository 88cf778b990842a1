/*
 * Copies what the chooser needs out of the live chart tables or a job's snapshot into a
 * tKontenwahlDaten, and builds the outline of account sets from that copy. Building walks a fixed
 * table once, hangs the user's sets beneath their kinds and headings, and stores the nodes in a
 * flat, pre-ordered vector with 1-based positions, where parent 0 means top level. Placement
 * depends on order, because each new node finds its parent through the last node open on each
 * level. Script sets stand at the end, so they can be cut off and listed anew without rebuilding
 * the rest.
 */
#include "gui/chooser/chooser_tree.h"

#include <algorithm>

#include "accounts/chart/account_sets.h"
#include "base/text/code_pages.h"
#include "bookeditor/editor/account_snapshot.h"
#include "dialogs/gui_services.h"
#include "gui/core_data.h"
#include "processing/sheets/prior_year.h"

namespace km {

// Set and account numbers both start at 1, and anything outside the range counts as not a member.
// The size check also covers a set whose vector was never filled, which then contains no account.
bool tKontenwahlDaten::InMenge(std::int32_t konto, int menge) const {
    if (menge < 1 || menge > Menge::Benannte || konto < 1) return false;
    const auto& m = Mengen[static_cast<std::size_t>(menge)];
    return static_cast<std::size_t>(konto) < m.size() && m[static_cast<std::size_t>(konto)];
}

namespace {

// Slot 0 stays false so that the account index can be used directly, hence anzahl + 1 entries.
std::vector<bool> Mitgliedschaft(const Longset& menge, std::int32_t anzahl) {
    std::vector<bool> v(static_cast<std::size_t>(anzahl) + 1, false);
    for (std::int32_t k = 1; k <= anzahl; ++k) v[static_cast<std::size_t>(k)] = LongsetEnthaelt(k, menge);
    return v;
}

// Reads a column that may be shorter than the number of accounts, or empty; an index outside it
// gives the type's default value instead of an access past the end.
template <class T>
T Spalte(const std::vector<T>& v, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : T{};
}

}  // namespace

// Takes the copy from the live tables, so it must run while these may be read; the tree is then
// built from the copy alone. The per-account vectors have n + 1 entries with slot 0 unused.
std::shared_ptr<const tKontenwahlDaten> KontenwahlDatenAufnehmen() {
    auto d = std::make_shared<tKontenwahlDaten>();
    const std::int32_t n = std::max(Konten.Kontenanzahl, 0);
    d->Kontenanzahl = n;
    const auto groesse = static_cast<std::size_t>(n) + 1;
    d->Nummern.resize(groesse);
    d->Buchstaben.resize(groesse);
    d->Erklaerungen.resize(groesse);
    d->Salden.resize(groesse);
    d->Kontenplandateien.resize(groesse);
    d->Kontenplanzeilen.resize(groesse);
    // An empty balance column means no balances were computed; KontosaldoLesen is then not called
    // and the entries keep their defaults.
    d->SaldenVorhanden = !Konten.Jahreswerte.Spalten[Jahresspalte::SALDO].empty();
    for (std::int32_t k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d->Nummern[i] = KontoNummer(k);
        d->Buchstaben[i] = KontoBuchstabe(k);
        d->Erklaerungen[i] = KontoErklaerung(k);
        if (d->SaldenVorhanden) d->Salden[i] = KontosaldoLesen(k);
        const std::int32_t datei = Spalte(Konten.Kontenplandatei, k);
        if (datei >= 0 && static_cast<std::size_t>(datei) < Konten.KontenplanDateien.size())
            d->Kontenplandateien[i] = Konten.KontenplanDateien[static_cast<std::size_t>(datei)];
        d->Kontenplanzeilen[i] = Spalte(Konten.Kontenplanzeile, k);
        const std::int32_t s = KontoInSortierfolge(k, false);
        // Sortierfolge has no unused slot: entry 0 holds the first account of the order. A
        // position without a usable account in the sort order falls back to account k itself, so
        // the list keeps n entries with valid indices.
        d->Sortierfolge.push_back(s >= 1 && s <= n ? s : k);
    }
    for (int m = 1; m <= Menge::Benannte; ++m)
        d->Mengen[static_cast<std::size_t>(m)] = Mitgliedschaft(Konten.Kontenmengen[static_cast<std::size_t>(m)], n);
    // The order of the sets must be kept, because tree nodes refer to a set by its index in
    // Benutzermengen.
    for (const tHeapmenge& h : Konten.Heapmengen) {
        tWahlmenge w;
        w.Name = h.Name;
        w.Art = h.Art;
        w.Ebene = h.Ebene;
        w.Gruppen = h.Gruppen;
        w.Gemischt = h.Gemischt;
        w.Erklaerung = h.Erklaerung;
        w.Mitglieder = Mitgliedschaft(h.Mitglieder, n);
        d->Benutzermengen.push_back(std::move(w));
    }
    // One posted account is enough to count the postings as loaded.
    d->BuchungenGeladen = std::find(d->Mengen[Menge::BEBUCHTEKONTEN].begin(), d->Mengen[Menge::BEBUCHTEKONTEN].end(),
                                    true) != d->Mengen[Menge::BEBUCHTEKONTEN].end();
    d->Sondermwstsatz = SondermwstsatzVorhanden();
    return d;
}

// Builds the same structure from a job's snapshot without touching the live tables. The accounts
// come in index order, and chart files, chart lines and balances keep their defaults. No user sets
// are copied, so a tree built from this shows the fixed sets and headings.
std::shared_ptr<const tKontenwahlDaten> KontenwahlDatenAusSchnappschuss(const tKerndatenSchnappschuss& s) {
    auto d = std::make_shared<tKontenwahlDaten>();
    d->AusSchnappschuss = true;
    // The snapshot's account vector has an unused slot 0 too, so 5 entries mean 4 accounts; the
    // test for empty keeps the unsigned size from wrapping around.
    const auto n = static_cast<std::int32_t>(s.Konten.empty() ? 0 : s.Konten.size() - 1);
    d->Kontenanzahl = n;
    const auto groesse = static_cast<std::size_t>(n) + 1;
    d->Nummern.resize(groesse);
    d->Buchstaben.resize(groesse);
    d->Erklaerungen.resize(groesse);
    d->Salden.resize(groesse);
    d->Kontenplandateien.resize(groesse);
    d->Kontenplanzeilen.resize(groesse);
    for (std::int32_t k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        d->Nummern[i] = s.Konten[i].Nummer;
        d->Buchstaben[i] = s.Konten[i].Buchstabe;
        d->Erklaerungen[i] = s.Konten[i].Name;
        d->Sortierfolge.push_back(k);
    }
    if (s.Kontenabbild)
        for (int m = 1; m <= Menge::Benannte; ++m)
            d->Mengen[static_cast<std::size_t>(m)] =
                Mitgliedschaft(s.Kontenabbild->Kontenmengen[static_cast<std::size_t>(m)], n);
    return d;
}

// Lower-cases everything after the first character, so "KONTEN" becomes "Konten". The bytes C4, D6
// and DC are the capital umlauts in the Windows code page, and adding 32 gives their small forms
// just as it does for A to Z.
std::string Mengenanzeigename(std::string_view name) {
    std::string t(name);
    for (std::size_t i = 1; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if ((c >= 'A' && c <= 'Z') || c == 0xC4 || c == 0xD6 || c == 0xDC) t[i] = static_cast<char>(c + 32);
    }
    return t;
}

// The kinds of account beneath which KontenmengenbaumAufbauen hangs the chart's round-bracket
// sets. A kind added here must also stand in FesterTeil, otherwise it has no node to carry them.
bool IstGrundart(std::int32_t m) {
    using namespace Menge;
    switch (m) {
        case AUFWANDSKONTEN: case ERTRAGSKONTEN: case IMMERUMLAUFKONTEN: case IMMERVERBINDKONTEN:
        case UMLAUFODERVERBINDKONTEN: case ANLAGEKONTEN: case EIGENKAPITALKONTEN: case UMSATZSTEUERKONTEN:
        case STATISTKONTEN: case ZUSATZKOSTENKONTEN:
            return true;
        default:
            return false;
    }
}

// Not the same list as IstGrundart: KONTEN, LISTENKONTEN and BUDGETKONTEN are added, while
// IMMERUMLAUFKONTEN, IMMERVERBINDKONTEN, UMSATZSTEUERKONTEN and STATISTKONTEN are absent. A change
// to one therefore does not carry over to the other.
bool ZeigtSumme(std::int32_t m) {
    using namespace Menge;
    switch (m) {
        case AUFWANDSKONTEN: case ERTRAGSKONTEN: case UMLAUFODERVERBINDKONTEN: case ANLAGEKONTEN:
        case EIGENKAPITALKONTEN: case ZUSATZKOSTENKONTEN: case KONTEN: case LISTENKONTEN: case BUDGETKONTEN:
            return true;
        default:
            return false;
    }
}

// The level follows from the parent, not from the caller. Callers must pass a parent above
// TiefsteEbene, since the new level indexes letzter_; EbeneHinzufuegen clamps for this and
// HaldenmengenAuflisten climbs to a shallower parent.
std::int32_t tKontenmengenbaum::Anhaengen(std::int32_t eltern, std::string text, std::int32_t wert) {
    tWahlknoten k;
    k.Eltern = eltern;
    k.Ebene = eltern > 0 ? Knoten[static_cast<std::size_t>(eltern - 1)].Ebene + 1 : 1;
    k.Text = std::move(text);
    k.Wert = wert;
    Knoten.push_back(std::move(k));
    const auto position = static_cast<std::int32_t>(Knoten.size());
    const std::int32_t e = Knoten.back().Ebene;
    letzter_[static_cast<std::size_t>(e)] = position;
    // A node deeper than this one would otherwise attach to a node of an earlier branch
    // and land in the middle of the outline.
    for (std::int32_t t = e + 1; t <= TiefsteEbene; ++t) letzter_[static_cast<std::size_t>(t)] = 0;
    zuletzt_ = position;
    return position;
}

std::int32_t tKontenmengenbaum::EbeneHinzufuegen(std::int32_t ebene, std::string text, std::int32_t wert) {
    ebene = std::clamp(ebene, 1, TiefsteEbene);
    std::int32_t eltern = 0;
    // Takes the nearest open level above the wanted one. If level 4 is asked for while only levels
    // 1 and 2 are open, the node goes under the level 2 node and gets level 3, so the outline has
    // no gaps.
    for (std::int32_t t = ebene - 1; t >= 1 && eltern == 0; --t) eltern = letzter_[static_cast<std::size_t>(t)];
    return Anhaengen(eltern, std::move(text), wert);
}

// Returns 0 for a position outside the tree, which is less than the level of a real node.
std::int32_t tKontenmengenbaum::Tiefe(std::int32_t position) const {
    if (position < 1 || position > static_cast<std::int32_t>(Knoten.size())) return 0;
    return Knoten[static_cast<std::size_t>(position - 1)].Ebene;
}

namespace {

// A set may occur in several places, as UMLAUFKONTEN does, so Wert does not identify one node.
struct tFesterKnoten {
    std::int32_t Ebene;
    std::int32_t Wert;  // set number or heading
};

// The fixed part of the tree, in the order it is built.
constexpr tFesterKnoten FesterTeil[] = {
    {1, Menge::KONTEN},
    {2, Menge::BESTANDSKONTEN},
    {3, Menge::AKTIVAKONTEN},
    {4, Menge::ANLAGEKONTEN},
    {4, Menge::UMLAUFKONTEN},
    {5, Menge::IMMERUMLAUFKONTEN},
    {3, Menge::PASSIVAKONTEN},
    {4, Menge::EIGENKAPITALKONTEN},
    {5, Menge::GEWINNVORTRAGSKONTO},
    {4, Menge::VERBINDKONTEN},
    {5, Menge::IMMERVERBINDKONTEN},
    {3, Menge::UMLAUFVERBINDKONTEN},
    {4, Menge::UMLAUFKONTEN},
    {5, Menge::IMMERUMLAUFKONTEN},
    {4, Menge::VERBINDKONTEN},
    {5, Menge::IMMERVERBINDKONTEN},
    {4, Menge::UMLAUFODERVERBINDKONTEN},
    {2, Menge::ERFOLGSKONTEN},
    {3, Menge::AUFWANDSKONTEN},
    {3, Menge::ERTRAGSKONTEN},
    {2, Menge::SONDERKONTEN},
    {3, Menge::ZUSATZKOSTENKONTEN},
    {3, Menge::STATISTKONTEN},
    {1, KnotenUmsatzsteuer},
    {2, Menge::MWSTKONTEN},
    {3, Menge::OHNEMWSTKONTEN},
    {3, Menge::HALBEMWSTKONTEN},
    {3, Menge::VOLLEMWSTKONTEN},
    {3, Menge::SONDERMWSTKONTEN},
    {3, Menge::ANDERMWSTKONTEN},
    {2, Menge::UMSATZSTEUERKONTEN},
    {3, Menge::UMSATZSTEUERKONTO},
    {4, Menge::UMSATZSTEUERVOLLKONTO},
    {4, Menge::UMSATZSTEUERHALBKONTO},
    {4, Menge::UMSATZSTEUERSONDERKONTO},
    {3, Menge::VORSTEUERKONTO},
    {4, Menge::VORSTEUERVOLLKONTO},
    {4, Menge::VORSTEUERHALBKONTO},
    {4, Menge::VORSTEUERSONDERKONTO},
    {2, Menge::ERLAUBTEMWSTKONTEN},
    {2, Menge::RIGIDEMWSTKONTEN},
    {1, KnotenSonstige},
    {2, Menge::NETTOBUCHUNGSKONTEN},
    {2, Menge::RAPPENRUNDUNGSKONTEN},
    {2, Menge::LISTENKONTEN},
    {3, Menge::DATUMSLISTENKONTEN},
    {3, Menge::FIXLISTENKONTEN},
    {3, Menge::AFALISTENKONTEN},
    {3, Menge::BENUTZTELISTENKONTEN},
    {2, Menge::SOLLTEAKTIVKONTEN},
    {2, Menge::SOLLTEPASSIVKONTEN},
    {2, Menge::VERRECHNUNGSKONTEN},
    {2, Menge::BELEGNUMMERKONTEN},
    {2, Menge::BUDGETKONTEN},
    {2, Menge::BEBUCHTEKONTEN},
    {2, Menge::NEUBEBUCHTEKONTEN},
    {2, Menge::DATEVAUTOKONTEN},
    {2, Menge::DATEVAUSSEREUKONTEN},
    {1, KnotenKontenplan},
    {1, KnotenSkripte},
};

std::string Ueberschrift(std::int32_t wert) {
    switch (wert) {
        case KnotenUmsatzsteuer: return "bzgl. Umsatzsteuer";
        case KnotenSonstige: return "sonstige";
        case KnotenKontenplan: return "In Kontenplan zus.";
        default: return "In Skripten (ohne E-Bil.)";
    }
}

bool Sondersatzmenge(std::int32_t m) {
    return m == Menge::SONDERMWSTKONTEN || m == Menge::UMSATZSTEUERSONDERKONTO || m == Menge::VORSTEUERSONDERKONTO;
}

}  // namespace

// Starts from nothing, so positions remembered from an earlier tree are no longer valid
// afterwards.
void tKontenmengenbaum::KontenmengenbaumAufbauen(const tKontenwahlDaten& d) {
    Knoten.clear();
    Kontenplanteil = 0;
    letzter_.fill(0);
    zuletzt_ = 0;
    for (const tFesterKnoten& f : FesterTeil) {
        // Values above 100 are headings without a set of their own; they go to the top level.
        if (f.Wert > 100) {
            Anhaengen(0, Ueberschrift(f.Wert), f.Wert);
            if (f.Wert == KnotenKontenplan) {
                // The round-bracket sets become children of the heading just added. The
                // curly-bracket sets then continue beside the last node, so after round ones they
                // share their parent.
                HaldenmengenAuflisten(d, tGruppentyp::gRunde, true);
                HaldenmengenAuflisten(d, tGruppentyp::gGeschweifte, false);
            } else if (f.Wert == KnotenSkripte) {
                // Counts the nodes up to and including the script heading, so a later cut keeps
                // the heading and removes only what follows it.
                Kontenplanteil = static_cast<std::int32_t>(Knoten.size());
                SelbstDefinierteHaldenmengenLoeschen();
                HaldenmengenAuflisten(d, tGruppentyp::gSchema, true);
            }
            continue;
        }
        if (Sondersatzmenge(f.Wert) && !d.Sondermwstsatz) continue;
        // The rounding set gets a node only if at least one account belongs to it.
        if (f.Wert == Menge::RAPPENRUNDUNGSKONTEN) {
            const auto& m = d.Mengen[Menge::RAPPENRUNDUNGSKONTEN];
            if (std::find(m.begin(), m.end(), true) == m.end()) continue;
        }
        EbeneHinzufuegen(f.Ebene, Mengenanzeigename(Kontenmengenname[static_cast<std::size_t>(f.Wert)]), f.Wert);
        if (!IstGrundart(f.Wert)) continue;
        for (std::size_t i = 0; i < d.Benutzermengen.size(); ++i) {
            const tWahlmenge& h = d.Benutzermengen[i];
            if (h.Art != tGruppentyp::gRunde || !h.Gruppen.test(static_cast<std::size_t>(f.Wert))) continue;
            // A nesting level of 0 counts as 1. Under AUFWANDSKONTEN at level 3, a set of level 1
            // asks for 4 and one of level 2 for 5, which puts it below the preceding level 1 set
            // if there is one. A set belonging to several kinds appears under each of them.
            EbeneHinzufuegen(f.Ebene + std::max<std::int32_t>(h.Ebene, 1), "(" + h.Name + ")",
                             HaldenmengenWert(i, f.Wert));
        }
    }
}

void tKontenmengenbaum::HaldenmengenAuflisten(const tKontenwahlDaten& d, tGruppentyp art, bool erstesAlsKind) {
    Protokoll.push_back("HaldenmengenAuflisten Anfang");
    bool erstes = true;
    std::int32_t eltern = 0;
    for (std::size_t i = 0; i < d.Benutzermengen.size(); ++i) {
        const tWahlmenge& h = d.Benutzermengen[i];
        if (h.Art != art) {
            Protokoll.push_back("HaldenmengenAuflisten <> " + h.Name);
            continue;
        }
        Protokoll.push_back("HaldenmengenAuflisten " + h.Name);
        if (erstes) {
            // The parent is fixed at the first matching set and kept for the rest, so they form
            // one flat row whatever their own Ebene says. With an empty tree the parent is 0, and
            // the check also prevents an access at index -1.
            eltern = erstesAlsKind || zuletzt_ == 0 ? zuletzt_ : Knoten[static_cast<std::size_t>(zuletzt_ - 1)].Eltern;
            // Nodes below the deepest level are shown at it, under the same parent.
            while (eltern > 0 && Tiefe(eltern) >= TiefsteEbene) eltern = Knoten[static_cast<std::size_t>(eltern - 1)].Eltern;
            erstes = false;
        }
        Anhaengen(eltern, h.Name, HaldenmengenWert(i, 0));
        Protokoll.push_back("HaldenmengenAuflisten 2");
    }
}

void tKontenmengenbaum::SelbstDefinierteHaldenmengenLoeschen() {
    Protokoll.push_back("SelbstDefinierteHaldenmengenLoeschen Anfang");
    const auto zeile = [this] {
        return "OutlineItemCount " + std::to_string(Knoten.size()) + " > SelbstDefiniertIndex " +
               std::to_string(Kontenplanteil);
    };
    Protokoll.push_back(zeile());
    // Kontenplanteil is 0 until a tree has been built, and nothing is cut then. Comparing sizes
    // first also keeps resize from adding empty nodes.
    if (Kontenplanteil > 0 && static_cast<std::int32_t>(Knoten.size()) > Kontenplanteil) {
        Knoten.resize(static_cast<std::size_t>(Kontenplanteil));
        Protokoll.push_back(zeile());
    }
    // Forgets open nodes that were just cut off. With 60 nodes kept out of 63, an entry of 63
    // becomes 0 while the heading at 60 stays open and is the last node again, so newly listed
    // script sets hang beneath it.
    for (auto& l : letzter_)
        if (l > static_cast<std::int32_t>(Knoten.size())) l = 0;
    zuletzt_ = static_cast<std::int32_t>(Knoten.size());
    Protokoll.push_back("SelbstDefinierteHaldenmengenLoeschen 2");
    Protokoll.push_back("SelbstDefinierteHaldenmengenLoeschen 3");
}

// Compares the whole text without regard to case and returns the 1-based position of the first
// match, or 0. Round-bracket sets carry parentheses under their kinds, so the bare name finds the
// entry under the chart heading instead.
std::int32_t tKontenmengenbaum::KnotenSuchen(const std::string& muster) const {
    const std::string m = InGrossbuchstabenMitUmlauten(muster);
    for (std::size_t i = 0; i < Knoten.size(); ++i)
        if (InGrossbuchstabenMitUmlauten(Knoten[i].Text) == m) return static_cast<std::int32_t>(i) + 1;
    return 0;
}

}  // namespace km
