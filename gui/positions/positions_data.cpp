/*
 * Turns the program's live position tables into a copy that the viewer can keep while a job works
 * on the tables again. Each marker in use is registered and summed before its linked list is
 * walked, since the copy takes over the finished sums. The account selection and the current
 * account are shared global state, changed for the run and put back at the end.
 */
#include "gui/positions/positions_data.h"

#include "accounts/chart/account_tables.h"
#include "accounts/positions/position_sums.h"
#include "accounts/positions/positions.h"
#include "base/logic/longset.h"

namespace km {

namespace {

bool MengeErlaubt(tStueckzahlModusEinzeln m) {
    return m == tStueckzahlModusEinzeln::stz_verpflichtend || m == tStueckzahlModusEinzeln::stz_optional0 ||
           m == tStueckzahlModusEinzeln::stz_optional1;
}

tPositionsangabe Angabe(const tPositionsbezeichner& p) {
    tPositionsangabe a;
    a.Name = p.Name;
    a.Text = p.Text ? std::optional<std::string>(PositionstextErmitteln(*p.Text)) : std::nullopt;
    // An empty explanation counts as none, so the viewer hides its field and no stray space is
    // added to a node's text.
    if (a.Text && a.Text->empty()) a.Text.reset();
    a.Zeitraum = PositionszeitraumText(&p);
    // The values are assigned by member order, so this list must follow tPositionswerte exactly:
    // SollWert lands in SollZug and SollPlan in SollBudget.
    a.Werte = {p.SollAB,      p.HabenAB,      p.SollWert,  p.HabenWert, p.SollPlan,
               p.HabenPlan,   p.SollMengeAB,  p.HabenMengeAB, p.SollMenge, p.HabenMenge};
    a.MitMenge = MengeErlaubt(p.Stueckzahlmodus[0]) || MengeErlaubt(p.Stueckzahlmodus[1]);
    a.Zeilennummer = p.Zeilennummer;
    // An index outside Positionsdateien leaves Datei empty, which the viewer takes as a position
    // without a declaration.
    if (p.Datei >= 0 && static_cast<std::size_t>(p.Datei) < Positionen.Positionsdateien.size())
        a.Datei = Positionen.Positionsdateien[static_cast<std::size_t>(p.Datei)];
    return a;
}

}  // namespace

tPositionsabbild PositionsabbildErstellen() {
    tPositionsabbild abbild;
    NurposFilterZuruecksetzen();
    PostypAlleSetzen();
    // Sums over every account, whatever account selection or current account the last
    // script left; both are given back afterwards.
    Longset& auswahl = Konten.Kontenmengen[Menge::Kontenauswahl];
    // Must be a copy, because auswahl refers to the live set.
    const Longset vorher = auswahl;
    for (std::int32_t k = 1; k <= Konten.Kontenanzahl; ++k) LongsetEinfuegen(auswahl, k);
    const std::int32_t aktuellesKonto = Positionen.AktuellesKonto;
    Positionen.AktuellesKonto = 0;
    for (int m = 1; m <= Positionsartanzahl; ++m) {
        const auto i = static_cast<std::size_t>(m);
        if (Positionen.Positionsartnamen[i].empty()) continue;
        PositionslisteAnmelden(std::string(1, Positionszeichen[i]) + "*");
        PositionssummenBerechnen();
        tPositionsart art;
        art.Artname = Positionen.Positionsartnamen[i];
        art.Zeichen = Positionszeichen[i];
        art.Ausfuehrlich = Positionen.PositionsartAusfuehrlich[i];
        for (const tPositionsbezeichner* p = Positionen.Positionslisten[i]; p; p = p->Naechste)
            art.Positionen.push_back(Angabe(*p));
        abbild.push_back(std::move(art));
    }
    Positionen.AktuellesKonto = aktuellesKonto;
    auswahl = vorher;
    return abbild;
}

}  // namespace km
