/*
 * Builds the viewer's tree as a flat list of nodes and computes the figures shown for a node.
 * PositionsbaumAufbauen walks the positions in name order, compares each name with the one before
 * and has tBaumbauer append the groups still missing and then the position. Since a subtree
 * directly follows its node, KnotenWerte sums a group by reading on until the level falls back.
 * The nodes point into the tPositionsabbild they were built from, so that copy must outlive them
 * unchanged.
 */
#include "gui/positions/positions_tree.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "accounts/chart/account_tables.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"

namespace km {

namespace {

std::int32_t Punkte(std::string_view s) {
    return static_cast<std::int32_t>(std::count(s.begin(), s.end(), '.'));
}

// The number of dots in the part of P's name that agrees with Q's; when P goes on past
// the end of Q's name with a dot, that dot counts as well.
std::int32_t GemeinsamePunkte(const std::string& pGross, const std::string& qGross) {
    // "K.A.B" after "K.A.C" agrees in "K.A." and gives 2; after "K.A" it agrees in one dot, and
    // the dot that follows makes it 2 as well.
    std::size_t n = 0;
    while (n < pGross.size() && n < qGross.size() && pGross[n] == qGross[n]) ++n;
    std::int32_t punkte = Punkte(std::string_view(pGross).substr(0, n));
    if (n == qGross.size() && pGross.size() > n && pGross[n] == '.') ++punkte;
    return punkte;
}

// The name up to (not including) its k-th dot.
std::string NameBisPunkt(const std::string& name, std::int32_t k) {
    std::size_t p = std::string::npos;
    // For "K.A.B" k = 1 gives "K" and k = 2 gives "K.A"; a name with fewer than k dots comes back
    // whole.
    for (std::int32_t i = 0; i < k; ++i) {
        p = name.find('.', p == std::string::npos ? 0 : p + 1);
        if (p == std::string::npos) return name;
    }
    return name.substr(0, p);
}

std::string Zusatz(const tPositionsart& art, const tPositionsangabe& p) {
    return art.Ausfuehrlich && p.Text ? " " + *p.Text : std::string();
}

// Appends nodes and keeps in letzte_ the number of the newest node of each level, 0 for none, so
// that a parent is found without searching the list. Index 0 stays unused because levels count
// from 1.
class tBaumbauer {
  public:
    explicit tBaumbauer(std::vector<tPositionsknoten>& knoten) : knoten_(knoten) {}

    // Adds a node at the level, under the last node of the level above (or the nearest
    // level above that has one); returns its number.
    std::int32_t Hinzufuegen(std::int32_t ebene, std::string text, const tPositionsangabe* p,
                             bool ausfuehrlich) {
        ebene = std::clamp<std::int32_t>(ebene, 1, PositionsbaumEbenen);
        std::int32_t eltern = 0;
        for (std::int32_t e = ebene - 1; e >= 1 && eltern == 0; --e) eltern = letzte_[static_cast<std::size_t>(e)];
        // The level follows the parent that was found, not the one asked for, so no branch skips a
        // level; without a parent the node becomes a heading.
        if (eltern == 0) ebene = 1;
        else ebene = knoten_[static_cast<std::size_t>(eltern - 1)].Ebene + 1;
        // In the short form a node below the headings shows its last part: "K.A.B" becomes ".B"
        // and the group "K.A*" becomes ".A*".
        if (!ausfuehrlich && ebene > 1) {
            const std::size_t punkt = text.rfind('.');
            if (punkt != std::string::npos) text.erase(0, punkt);
        }
        knoten_.push_back({ebene, eltern, std::move(text), p});
        const auto nummer = static_cast<std::int32_t>(knoten_.size());
        letzte_[static_cast<std::size_t>(ebene)] = nummer;
        // A node of a deeper level from before belongs to another branch now.
        for (std::size_t e = static_cast<std::size_t>(ebene) + 1; e < letzte_.size(); ++e) letzte_[e] = 0;
        return nummer;
    }

  private:
    std::vector<tPositionsknoten>& knoten_;
    std::array<std::int32_t, PositionsbaumEbenen + 1> letzte_{};
};

// Pads on both sides while the text is shorter than w - 2, then on the right up to w: "Soll" in
// width 11 grows to 10 and gets one more space behind it. The leading space comes on top of w, and
// a longer text is not cut.
void Zentriert(std::string& zeile, std::string text, std::int32_t w) {
    const auto laenge = [&text] { return static_cast<std::int32_t>(text.size()); };
    while (laenge() < w - 2) text = " " + text + " ";
    while (laenge() < w) text += ' ';
    zeile += " " + text;
}

void Addieren(tPositionswerte& s, const tPositionswerte& w) {
    s.SollAB += w.SollAB;
    s.HabenAB += w.HabenAB;
    s.SollZug += w.SollZug;
    s.HabenZug += w.HabenZug;
    s.SollBudget += w.SollBudget;
    s.HabenBudget += w.HabenBudget;
    s.SollMengeAB += w.SollMengeAB;
    s.HabenMengeAB += w.HabenMengeAB;
    s.SollMenge += w.SollMenge;
    s.HabenMenge += w.HabenMenge;
}

}  // namespace

std::vector<tPositionsknoten> PositionsbaumAufbauen(const tPositionsabbild& abbild) {
    std::vector<tPositionsknoten> knoten;
    tBaumbauer baum(knoten);
    for (const tPositionsart& art : abbild) {
        if (art.Artname.empty() || art.Positionen.empty()) continue;
        baum.Hinzufuegen(1, art.Artname + " " + art.Zeichen, nullptr, true);
        // The position before p under the same marker; starting anew for each marker keeps groups
        // from reaching across headings.
        const tPositionsangabe* q = nullptr;
        std::string qGross;
        for (const tPositionsangabe& p : art.Positionen) {
            const std::string pGross = InGrossbuchstabenMitUmlauten(p.Name);
            const std::int32_t tiefe = 1 + Punkte(p.Name);
            const std::int32_t gemeinsam = q ? GemeinsamePunkte(pGross, qGross) : 0;
            if (q && knoten.size() >= 2 && knoten.back().Position == q && 1 + Punkte(q->Name) < tiefe &&
                pGross.starts_with(qGross) && knoten.back().Ebene < PositionsbaumEbenen) {
                // Q holds P: its node becomes a group, and Q itself its first member.
                tPositionsknoten& gruppe = knoten.back();
                gruppe.Position = nullptr;
                // The star goes between name and explanation: "K.A Text" becomes "K.A* Text".
                // Counting from the end works in both forms, because the short form has no
                // explanation to count.
                gruppe.Text.insert(gruppe.Text.size() - Zusatz(art, *q).size(), "*");
                // gruppe refers into the vector this call appends to, so it must not be used
                // afterwards.
                baum.Hinzufuegen(gruppe.Ebene + 1, q->Name + Zusatz(art, *q), q, art.Ausfuehrlich);
            }
            // Groups stop above the deepest level, so that a deep name still finds a parent.
            for (std::int32_t k = gemeinsam + 1; k <= tiefe - 1 && k + 1 < PositionsbaumEbenen; ++k)
                baum.Hinzufuegen(k + 1, NameBisPunkt(p.Name, k) + "*" + Zusatz(art, p), nullptr, art.Ausfuehrlich);
            // "A.B.C.D.E" asks for level 6 and is held to 5, below its groups "A*", "A.B*" and
            // "A.B.C*" on levels 2 to 4.
            baum.Hinzufuegen(tiefe + 1, p.Name + Zusatz(art, p), &p, art.Ausfuehrlich);
            q = &p;
            qGross = pGross;
        }
    }
    return knoten;
}

tPositionswerte KnotenWerte(const std::vector<tPositionsknoten>& knoten, std::size_t index, bool& mitMenge) {
    mitMenge = false;
    if (index >= knoten.size()) return {};
    const tPositionsknoten& k = knoten[index];
    if (k.Position) {
        mitMenge = k.Position->MitMenge;
        return k.Position->Werte;
    }
    tPositionswerte s;
    bool alle = true, eine = false;
    for (std::size_t i = index + 1; i < knoten.size() && knoten[i].Ebene > k.Ebene; ++i) {
        const tPositionsangabe* p = knoten[i].Position;
        if (!p) continue;
        Addieren(s, p->Werte);
        eine = true;
        alle = alle && p->MitMenge;
    }
    // A group that mixes positions with and without quantities, or holds no position, shows no
    // quantity rows.
    mitMenge = eine && alle;
    return s;
}

std::vector<std::string> Summentabelle(const tPositionswerte& w, bool mitMenge, std::int32_t dmStellen) {
    const auto breite = static_cast<std::int32_t>(BetragFormatieren(dmStellen, 2, 0.0).size());
    std::vector<std::string> zeilen;
    const auto zeile = [&](std::string_view marke, double soll, double haben, int dezimalen) {
        zeilen.push_back(std::string(marke) + BetragFormatieren(dmStellen, dezimalen, soll) + " |" +
                         BetragFormatieren(dmStellen, dezimalen, haben));
    };
    // A row has 5 characters of mark, two amounts and " |" between them, 2 * breite + 7 in all; a
    // width of 12 cuts the line to 31.
    const std::string trenner =
        std::string("      =================================================")
            .substr(0, static_cast<std::size_t>(std::max(0, 2 * breite + 7)));
    std::string kopf = "     ";
    Zentriert(kopf, "Soll", breite);
    kopf += " |";
    Zentriert(kopf, "Haben", breite);
    zeilen.push_back(kopf);
    kopf = "     ";
    Zentriert(kopf, "(Kosten)", breite);
    kopf += " |";
    Zentriert(kopf, std::string("(Erlöse)"_cp), breite);
    zeilen.push_back(kopf);
    zeile("AB   ", w.SollAB, w.HabenAB, 2);
    zeile("ZUG  ", w.SollZug, w.HabenZug, 2);
    zeilen.push_back(trenner);
    const double ebSoll = w.SollAB + w.SollZug, ebHaben = w.HabenAB + w.HabenZug;
    zeile("EB   ", ebSoll, ebHaben, 2);
    if (w.SollBudget > 0 || w.HabenBudget > 0) zeile("BUD  ", w.SollBudget, w.HabenBudget, 2);
    if (mitMenge) {
        const double stebSoll = w.SollMengeAB + w.SollMenge, stebHaben = w.HabenMengeAB + w.HabenMenge;
        zeilen.emplace_back();
        zeile("STAB ", w.SollMengeAB, w.HabenMengeAB, 3);
        zeile("STZG ", w.SollMenge, w.HabenMenge, 3);
        zeilen.push_back(trenner);
        zeile("STEB ", stebSoll, stebHaben, 3);
        zeilen.emplace_back();
        // Amounts per unit only where there are units to divide by.
        if (std::fabs(stebHaben) > 0.0005) zeile("STB  ", ebSoll / stebHaben, ebHaben / stebHaben, 2);
        // Both amounts are divided by the Haben quantity: 100.00 in Soll over 4 units gives 25.00.
        // The limit of 0.0005 is half a unit of the third decimal, the last one shown for
        // quantities.
        if (std::fabs(w.HabenMenge) > 0.0005)
            zeile("STBZ ", w.SollZug / w.HabenMenge, w.HabenZug / w.HabenMenge, 2);
    }
    return zeilen;
}

std::int32_t PositionImBaumSuchen(const std::vector<tPositionsknoten>& knoten, const std::string& text) {
    if (text.empty()) return 0;
    const std::string t = InGrossbuchstabenMitUmlauten(text);
    // A heading or group comes before what lies below it, so a fragment found in its text selects
    // it rather than a position under it.
    for (std::size_t i = 0; i < knoten.size(); ++i) {
        const std::string n = InGrossbuchstabenMitUmlauten(knoten[i].Position ? knoten[i].Position->Name : knoten[i].Text);
        if (n.find(t) != std::string::npos) return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

}  // namespace km
