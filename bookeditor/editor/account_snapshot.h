// The chart as the editors' colouring reads it. While no job runs the colouring reads
// the live tables; while a job holds them (it may be loading a new chart this very
// moment) it reads a copy taken when the tables were last consistent. The editor asks
// `EditorKontenquelle` before every paint; the program decides which source it hands
// out, the editor library never looks at the processing thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "bookeditor/colouring/syntax_colouring.h"

namespace km {

// What the colouring needs of the chart and the positions, copied.
struct tKontenabbild {
    std::array<std::int32_t, 256> Buchstabenkonto{};
    std::unordered_map<std::string, std::int32_t> Nummern;
    std::array<Longset, Menge::Anzahl + 1> Kontenmengen{};
    // The names of the user's account sets (in capitals); the predefined ones are fixed.
    std::unordered_set<std::string> Mengennamen;
    std::int32_t Gegenkontoautomatik = 0;
    std::string GegenkontoautomatikKurzzeichen;
    std::array<bool, 256> Positionszeichen{};
};

// Copies the live tables. Only where they are consistent and nobody writes them: on the
// GUI thread while no job runs, or on the processing thread once its data load is done.
std::shared_ptr<const tKontenabbild> KontenabbildAufnehmen();

class tAbbildKontenquelle : public tKontenquelle {
  public:
    explicit tAbbildKontenquelle(std::shared_ptr<const tKontenabbild> abbild) : Abbild(std::move(abbild)) {}
    std::int32_t KontoFinden(std::string_view bezeichnung) const override;
    bool KontoInMenge(std::int32_t konto, int menge) const override;
    bool AutoGegenkontoEinsetzen(std::string& zeile, std::size_t doppelpunkt) const override;
    bool KontenmengeBekannt(const std::string& name) const override;
    bool IstPositionszeichen(char c) const override;
    const tKontenabbild* Daten() const { return Abbild.get(); }

  private:
    std::shared_ptr<const tKontenabbild> Abbild;
};

// The live tables (GUI thread, no job running).
const tKontenquelle& LiveKontenquelle();

// The source the editors colour with at this moment; the program replaces it with one
// that hands out a snapshot source while a job holds the tables. Null: no account checks.
inline std::function<const tKontenquelle*()> EditorKontenquelle = [] { return &LiveKontenquelle(); };

}  // namespace km
