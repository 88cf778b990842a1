// What the taxonomy view does with the taxonomy, without a window: the relevant
// accounts, the two lists of the selected item (assigned accounts above, accounts that
// may still be assigned below), the explanation and the caption, moving accounts
// between the lists, the search over the tree, the checks after saving, and the
// comment files. The view (taxonomy_view.h) shows what this computes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/taxonomy/taxonomy_data.h"

namespace km {

// The search words that start a writer instead of a search.
enum class tTaxBefehl { Keiner, TaxVergleich, BezeichnerListe, SktMitBezeichner };

struct tTaxSuche {
    tTaxBefehl Befehl = tTaxBefehl::Keiner;
    std::int32_t Knoten = 0;  // the first matching node, 0 when none
};

// The search holds at most this many parts; the rest of a longer text stays in the last.
inline constexpr std::size_t TaxSuchteile = 30;

struct tTaxPruefung {
    bool Unvollstaendig = false;           // the box "Bislang wurden noch nicht alle Konten ..."
    std::vector<std::string> Fehlerzeilen;  // the front end's red lines, in order
    bool Zuordnungsfehler = false;          // the box "Konten-Zuordnungsfehler gefunden ..."
};

enum class tFussnotenErgebnis { Leer, Geschrieben, Fehler };

class tTaxonomiemodell {
  public:
    tTaxonomie T;
    std::int32_t Aktuell = 0;  // node of the current item, 0 for none
    bool NurBebuchte = false;
    std::string Filter;  // capitals, internal text

    bool KontoRelevant(std::int32_t konto) const;
    // The accounts of the lower list for the current item, in index order.
    std::vector<std::int32_t> UntereListe() const;
    // The accounts of the upper list (the item's own, matching the filter).
    std::vector<std::int32_t> ObereListe() const;
    // An account as the lists show it: letter, number and explanation.
    std::string KontoAuswahltext(std::int32_t konto) const;
    // The explanation memo's lines: code + ": " and the documentation broken into lines.
    std::vector<std::string> Erklaerung() const;
    // The window's caption for the current item.
    std::string Ueberschrift() const;
    // Assigns the accounts to the current item (zuordnen) or takes them away, and
    // recomputes the counts from the item's node up.
    void Zuordnen(const std::vector<std::int32_t>& konten, bool zuordnen);
    tTaxSuche EBilanzSuchenVon(std::int32_t start, const std::string& text) const;
    bool KontenZugeordnet(const tKontenbits& menge, tezk art) const;
    // The checks after Taxonomie.skt was written.
    tTaxPruefung PruefungenNachSpeichern() const;
};

// Breaks a documentation text into the explanation memo's lines: a carriage return is
// dropped, a line feed ends its line, a blank ends a line already longer than 100
// characters; a line never grows beyond 255 characters.
std::vector<std::string> DokumentationUmbrechen(const std::string& text);

// Reads a comment file whole; false when it is missing or unreadable.
bool FussnoteLesen(const std::string& datei, std::string& text);
// Writes a comment (nothing for an empty text); creates the directory one level up
// when the first attempt fails.
tFussnotenErgebnis FussnoteSchreiben(const std::string& datei, const std::string& text);

}  // namespace km
