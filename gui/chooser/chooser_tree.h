// The account chooser's data and the tree of account sets built from it. The data are
// a copy of what the chooser shows of the chart (accounts, the predefined sets, the
// user-defined sets, balances), taken from the live tables when they may be read or
// from the published snapshot while a job holds them. The tree is built as plain
// nodes (level, parent, text, value) from which the window fills its outline control;
// nothing here touches a window.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "accounts/chart/account_tables.h"

namespace km {

struct tKerndatenSchnappschuss;

// One user-defined account set as the chooser sees it.
struct tWahlmenge {
    std::string Name;  // internal text
    tGruppentyp Art = tGruppentyp::gRunde;
    std::uint8_t Ebene = 1;
    std::bitset<256> Gruppen;  // chart group codes = numbers of predefined sets
    bool Gemischt = false;
    std::string Erklaerung;
    std::vector<bool> Mitglieder;  // by account index
};

struct tKontenwahlDaten {
    std::int32_t Kontenanzahl = 0;
    // By account index, index 0 unused.
    std::vector<std::string> Nummern;
    std::vector<std::uint8_t> Buchstaben;
    std::vector<std::string> Erklaerungen;
    std::vector<double> Salden;
    std::vector<std::string> Kontenplandateien;
    std::vector<std::int32_t> Kontenplanzeilen;
    // The accounts in display order.
    std::vector<std::int32_t> Sortierfolge;
    // Membership in the predefined sets 1..52 by account index.
    std::array<std::vector<bool>, Menge::Benannte + 1> Mengen;
    std::vector<tWahlmenge> Benutzermengen;  // in order of creation
    bool SaldenVorhanden = false;            // the last run computed balances
    bool BuchungenGeladen = false;
    bool Sondermwstsatz = false;
    bool AusSchnappschuss = false;  // taken while a job held the tables

    bool InMenge(std::int32_t konto, int menge) const;
};

// Copies the live tables; only where they may be read (no job holds them).
std::shared_ptr<const tKontenwahlDaten> KontenwahlDatenAufnehmen();
// What the snapshot of a job holds: accounts and predefined sets, no user sets and no
// balances.
std::shared_ptr<const tKontenwahlDaten> KontenwahlDatenAusSchnappschuss(const tKerndatenSchnappschuss& s);

// Node values beside the predefined set numbers 1..52.
inline constexpr std::int32_t KnotenUmsatzsteuer = 101;
inline constexpr std::int32_t KnotenSonstige = 102;
inline constexpr std::int32_t KnotenKontenplan = 103;
inline constexpr std::int32_t KnotenSkripte = 104;
// The deepest tree level; deeper entries are shown at this level.
inline constexpr std::int32_t TiefsteEbene = 20;

// The value of a user-defined set's node: its position in the list and the predefined
// set under which it is shown (0: none).
inline std::int32_t HaldenmengenWert(std::size_t i, std::int32_t unter) {
    return (1000 + static_cast<std::int32_t>(i)) * 256 + unter;
}

struct tWahlknoten {
    std::int32_t Ebene = 1;
    std::int32_t Eltern = 0;  // position of the parent (1 for the first node), 0 for a root
    std::string Text;         // internal text
    std::int32_t Wert = 0;
};

// The tree of account sets, node after node in display order (position = index + 1).
class tKontenmengenbaum {
  public:
    std::vector<tWahlknoten> Knoten;
    // Number of nodes of the chart part: everything up to and including heading 104.
    std::int32_t Kontenplanteil = 0;
    // Lines for the program log, in order.
    std::vector<std::string> Protokoll;

    // The fixed part, the chart's sets and the script sets.
    void KontenmengenbaumAufbauen(const tKontenwahlDaten& d);
    // Adds the user-defined sets of one kind after the last node added.
    void HaldenmengenAuflisten(const tKontenwahlDaten& d, tGruppentyp art, bool erstesAlsKind);
    // Removes every node after heading 104.
    void SelbstDefinierteHaldenmengenLoeschen();
    // A node at level `ebene` (beyond the deepest level: at the deepest), placed under
    // the nearest node above that level; returns its position.
    std::int32_t EbeneHinzufuegen(std::int32_t ebene, std::string text, std::int32_t wert);
    // The position of the first node whose text in capitals is `muster` in capitals; 0 when none.
    std::int32_t KnotenSuchen(const std::string& muster) const;
    std::int32_t Tiefe(std::int32_t position) const;

  private:
    std::int32_t Anhaengen(std::int32_t eltern, std::string text, std::int32_t wert);
    std::array<std::int32_t, TiefsteEbene + 1> letzter_{};
    std::int32_t zuletzt_ = 0;
};

// "BESTANDSKONTEN" shown as "Bestandskonten" (internal text).
std::string Mengenanzeigename(std::string_view name);
// The ten predefined sets under whose nodes the chart's round-bracket sets are listed.
bool IstGrundart(std::int32_t menge);
// The nine sets whose caption shows the sum of the closing balances.
bool ZeigtSumme(std::int32_t menge);

}  // namespace km
