// The E-Bilanz taxonomy behind the taxonomy view: the items read from TAXONOMIE.CSV,
// their tree with the number of accounts and the balance of each item and the items
// below it, the accounts assigned to each item, and the files written from it (the
// assignment script Taxonomie.skt, the comment files, the check and listing files).
//
// Everything here is plain data over a copy of the chart (tKontenwahlDaten) and the
// run's list of taxonomy names; nothing touches a window or the live core tables, so
// the view can keep it while jobs run. The writers build their text first and replace
// their file through tAtomareDatei. Internal text (Windows-1252) throughout.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/chooser/chooser_tree.h"
#include "processing/export/ebilanz.h"

namespace km {

enum class tBerichtsteil : std::int32_t { btBilanz, btGuV, btErgebnisverwendung, btBVV, btAnhang, btUnbekannt };
enum class ttmtyp : std::int32_t { tmDatevUeberschrift, tmDatevBuchbar, tmNurTaxonomie };

// The word of a report part in TAXONOMIE.CSV and TAXTEXT.TXT.
std::string_view BerichtsteilWort(tBerichtsteil b);

// The limits of the table's fields.
inline constexpr std::size_t TaxCodeLaenge = 120;
inline constexpr std::size_t TaxWortLaenge = 255;
inline constexpr std::size_t TaxTextLaenge = 2500;
// The deepest level of the tree (0 for a top-level item); deeper codes sit here.
inline constexpr std::int32_t TaxTiefsteEbene = 20;

// An account set by account index (index 0 unused).
using tKontenbits = std::vector<bool>;

struct tTaxonomieData {
    std::string Code;  // also the name of the account set of the item's accounts
    tBerichtsteil Berichtsteil = tBerichtsteil::btUnbekannt;
    std::string Bezeichner;
    tKontenbits Konten;       // assigned directly to this item
    std::int32_t Gesamt = 0;  // accounts of this item and of all items below it
    std::int32_t Eigene = 0;  // accounts assigned directly
    ttmtyp Datevtyp = ttmtyp::tmNurTaxonomie;
    double Saldo = 0.0;  // of this item and of the items below it
    std::string Dokumentation;
};

// One node of the tree, in tree order (position = index + 1).
struct tTaxknoten {
    std::int32_t Ebene = 0;   // 0 for a top-level node
    std::int32_t Eltern = 0;  // position of the parent, 0 for a top-level node
    std::size_t Posten = 0;   // index into tTaxonomie::Posten
    std::string Text;         // internal text
};

// What the last processing run left for the view: every name a ***SIND line gave to a
// taxonomy set, and whether such a line came with no accounts (a DATEV list).
struct tTaxonomieLauf {
    std::vector<std::string> Taxonomienamen;
    bool Datevliste = false;
};

class tTaxonomie {
  public:
    std::shared_ptr<const tKontenwahlDaten> Daten;
    tTaxonomieLauf Lauf;
    std::vector<tTaxonomieData> Posten;
    std::vector<tTaxknoten> Knoten;
    // Every account assigned to an item of a kind, by tezk value (ezkNull unused).
    std::array<tKontenbits, 6> Vereinigung;
    tKontenbits Umlaufkandidaten, Verbindlichkeitskandidaten, Aktivseite, Passivseite;
    std::string Titel;
    bool DatevlisteVorhanden = false;
    bool ZuordnungenGeladen = false;
    bool Geaendert = false;
    // Lines that TaxonomieLaden reports through the front end with the error flag.
    std::vector<std::string> Meldungen;

    std::int32_t Anzahl() const { return static_cast<std::int32_t>(Knoten.size()); }
    tTaxonomieData& Item(std::int32_t position) { return Posten[Knoten[static_cast<std::size_t>(position - 1)].Posten]; }
    const tTaxonomieData& Item(std::int32_t position) const {
        return Posten[Knoten[static_cast<std::size_t>(position - 1)].Posten];
    }
    const tTaxknoten& Knotendaten(std::int32_t position) const { return Knoten[static_cast<std::size_t>(position - 1)]; }
    bool HatKinder(std::int32_t position) const;
    std::int32_t Kontenanzahl() const { return Daten ? Daten->Kontenanzahl : 0; }
    bool In(const tKontenbits& menge, std::int32_t konto) const {
        return konto >= 1 && static_cast<std::size_t>(konto) < menge.size() && menge[static_cast<std::size_t>(konto)];
    }
    tKontenbits& Vereinigungsmenge(tezk art) { return Vereinigung[static_cast<std::size_t>(art)]; }
    const tKontenbits& Vereinigungsmenge(tezk art) const { return Vereinigung[static_cast<std::size_t>(art)]; }
    // A predefined set of the chart copy as bits.
    tKontenbits Vordefiniert(int menge) const;
    tKontenbits Leer() const { return tKontenbits(static_cast<std::size_t>(Kontenanzahl()) + 1, false); }
};

// Reads the table's bytes into the tree: title, items, assignments taken over from the
// chart copy's user-defined sets named like the codes, the DATEV types from the run's
// names, and the counts and balances bottom-up. `taxtext` receives TAXTEXT.TXT's lines
// when not null.
void TaxonomieEinlesen(tTaxonomie& t, std::string_view inhalt, std::vector<std::string>* taxtext);

// TaxonomieLaden's file part: TAXONOMIE.CSV from the year directory, the directory of
// the chart or the program directory (the first that has it); false with the message
// in t.Meldungen when none has it (the tree stays empty).
bool TaxonomieLaden(tTaxonomie& t, const std::vector<std::string>& verzeichnisse, bool taxtext,
                    const std::string& taxtextDatei = "TAXTEXT.TXT");

void AnzahlKontenOutlineNodeAktualisieren(tTaxonomie& t, std::int32_t position);
double SaldoVonKontenmenge(const tTaxonomie& t, const tKontenbits& menge, tezk art);
std::string OutlineNodeText(const tTaxonomie& t, std::int32_t position);
std::string OutlineNodeTextAkt(const tTaxonomie& t, const tTaxonomieData& item, bool hatKinder);

// The text of Taxonomie.skt (CR LF line ends).
std::string TaxonomieSktText(const tTaxonomie& t);
// The record beside Taxonomie.skt of what the view wrote into it last.
inline constexpr std::string_view TaxonomieProtokollName = ".kalmoren-taxonomie";
enum class tSkriptSpeichern : std::uint8_t {
    Geschrieben,  // the file holds the view's assignments
    Behalten,     // the user chose to keep a file the view did not write
    Fehler,       // it could not be written; the old file is as it was
};
// Replaces `datei` (internal text) atomically with the view's assignments. A file the
// view did not write, or that was changed by hand since, is replaced only after
// `ersetzen` answered "Ja" to the question it is given; that version is kept as
// Taxonomie-ALT.skt, or under the next free number, and never overwritten later. The
// view's own earlier version goes to the first of those names that is free or holds
// such an earlier version of its own.
tSkriptSpeichern TaxonomieSktSchreiben(const tTaxonomie& t, const std::string& datei,
                                      const std::function<bool(const std::string&)>& ersetzen);
// The comment file of an item: output directory + "/footnotes-txt/" + code + ".txt"
// ("nt.taxReport" for the code "bs").
std::string FussnotenDateiname(const std::string& ausgabeverzeichnis, const tTaxonomieData& item);

// The check and listing files' texts.
std::string EBilanzTaxVergleichText(const tTaxonomie& t);
std::string EBilanzBezeichnerListeText(const tTaxonomie& t);
// Taxonomie-Bez.skt from TAXONOMIE.SKT's text; `meldungen` gets one line per script
// name that no item has (outside ***IF blocks).
std::string TaxonomieSktMitBezeichnerText(const tTaxonomie& t, std::string_view skt, std::vector<std::string>& meldungen);

// The three writers of the search words, into `verzeichnis` (empty: the current
// directory). False with a message line in t.Meldungen when a file could not be
// read or written.
bool EBilanzTaxVergleich(tTaxonomie& t, const std::string& verzeichnis = "");
bool EBilanzBezeichnerListe(tTaxonomie& t, const std::string& verzeichnis = "");
bool TaxonomieSktMitBezeichner(tTaxonomie& t, const std::string& verzeichnis = "");

// Writes a text file through tAtomareDatei; false when it could not be written.
bool TaxTextdateiSchreiben(const std::string& datei, std::string_view text);

}  // namespace km
