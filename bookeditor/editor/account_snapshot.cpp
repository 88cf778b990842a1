/*
 * Copies the chart data the colouring needs out of the live tables and answers its questions from
 * that copy. KontenabbildAufnehmen fills the copy once and hands it out as const. The
 * tAbbildKontenquelle methods read it and, when they hold no copy, give neutral answers: no
 * account, not in the set, line left as it is. LiveKontenquelle is the separate way to the live
 * tables.
 */
#include "bookeditor/editor/account_snapshot.h"

#include "accounts/positions/positions.h"
#include "base/text/code_pages.h"

namespace km {

std::shared_ptr<const tKontenabbild> KontenabbildAufnehmen() {
    auto abbild = std::make_shared<tKontenabbild>();
    abbild->Buchstabenkonto = Konten.Buchstabenkonto;
    // In index order, so a number used twice keeps its last account, as the index does.
    const auto anzahl = std::min<std::size_t>(static_cast<std::size_t>(std::max(Konten.Kontenanzahl, 0)) + 1,
                                              Konten.Nummern.size());
    // Slot 0 is left out because KontoFinden returns 0 for "not found".
    for (std::size_t i = 1; i < anzahl; ++i)
        if (!Konten.Nummern[i].empty()) abbild->Nummern[Konten.Nummern[i]] = static_cast<std::int32_t>(i);
    abbild->Kontenmengen = Konten.Kontenmengen;
    for (const auto& [name, mengen] : Konten.Heapmengennamen)
        if (!mengen.empty()) abbild->Mengennamen.insert(name);
    abbild->Gegenkontoautomatik = Konten.Gegenkontoautomatik;
    // Worked out now, so that inserting the counter account later needs no look at the live chart.
    abbild->GegenkontoautomatikKurzzeichen = KontoKurzzeichen(Konten.Gegenkontoautomatik);
    abbild->Positionszeichen = Positionen.IstPositionszeichen;
    return abbild;
}

std::int32_t tAbbildKontenquelle::KontoFinden(std::string_view bezeichnung) const {
    if (!Abbild) return 0;
    // The cast keeps letters above 127 from becoming a negative index.
    if (bezeichnung.size() == 1) return Abbild->Buchstabenkonto[static_cast<unsigned char>(bezeichnung[0])];
    if (bezeichnung.size() < 2 || bezeichnung.size() > 9) return 0;
    const auto it = Abbild->Nummern.find(std::string(bezeichnung));
    return it == Abbild->Nummern.end() ? 0 : it->second;
}

bool tAbbildKontenquelle::KontoInMenge(std::int32_t konto, int menge) const {
    if (!Abbild || menge < 1 || menge > Menge::Anzahl || konto < 0) return false;
    return LongsetEnthaelt(konto, Abbild->Kontenmengen[static_cast<std::size_t>(menge)]);
}

bool tAbbildKontenquelle::AutoGegenkontoEinsetzen(std::string& zeile, std::size_t doppelpunkt) const {
    // The rule of the booking reader's automatic counter account, on the copy.
    if (!Abbild || doppelpunkt == 0 || doppelpunkt > zeile.size()) return true;
    const std::size_t c = doppelpunkt - 1;
    if (!(c == 0 || zeile[c - 1] == ' ') || Abbild->Gegenkontoautomatik == 0) return true;
    std::size_t ende = zeile.find(' ', c + 1);
    if (ende == std::string::npos) ende = zeile.size();
    const std::string d = zeile.substr(c + 1, ende - (c + 1));
    const std::int32_t konto = KontoFinden(d);
    if (!KontoInMenge(konto, Menge::ERFOLGSKONTEN)) return false;
    const std::string& automatik = Abbild->GegenkontoautomatikKurzzeichen;
    // An income account goes right of the colon, other profit-and-loss accounts left. With
    // automatic "B", ":4400 x" and doppelpunkt 1 give c = 0, ende = 5 and d = "4400", so the line
    // becomes "B:4400 x" or "4400:B x".
    const std::string paar =
        KontoInMenge(konto, Menge::ERTRAGSKONTEN) ? automatik + ":" + d : d + ":" + automatik;
    zeile.replace(c, ende - c, paar);
    return true;
}

bool tAbbildKontenquelle::KontenmengeBekannt(const std::string& name) const {
    if (!Abbild || name.empty()) return false;
    const auto bekannt = [&](const std::string& g) {
        return VordefinierteMenge(g) > 0 || Abbild->Mengennamen.contains(g);
    };
    const std::string g = InGrossbuchstabenMitUmlauten(name);
    // The short forms count too: "Ertrag" is tried as "ERTRAG", "ERTRAGKONTEN" and
    // "ERTRAGSKONTEN".
    return bekannt(g) || bekannt(g + "KONTEN") || bekannt(g + "SKONTEN");
}

bool tAbbildKontenquelle::IstPositionszeichen(char c) const {
    return Abbild && Abbild->Positionszeichen[static_cast<unsigned char>(c)];
}

const tKontenquelle& LiveKontenquelle() {
    static const tTabellenKontenquelle quelle;
    return quelle;
}

}  // namespace km
