/*
 * Stores what the program would show in lists that a test can query afterwards. Error lines and
 * located reports also go through FehlerWerten, while red text only keeps its flag. The queries at
 * the end read the stored lists and change nothing.
 */
#include "support/recording_frontend.h"

namespace km::test {

void tBildschirmAufzeichnung::TextZeigen(const std::string& text, bool rot) {
    Zeilen.push_back({text, rot, false});
}

void tBildschirmAufzeichnung::ZeileZeigen(const std::string& text, bool fehler) {
    Zeilen.push_back({text, fehler, true});
    if (fehler) FehlerWerten();
}

void tBildschirmAufzeichnung::FundstelleMelden(std::uint8_t dateiart, const std::string& schwere,
                                               const std::string& dateiname, std::int32_t zeilennummer,
                                               const std::string& zeilentext, const std::string& meldung) {
    Fundstellen.push_back({dateiart, schwere, dateiname, zeilennummer, zeilentext, meldung});
    FehlerWerten();
}

std::int32_t tBildschirmAufzeichnung::JahrBasiscode() {
    // Years below 80 count as 20xx: "24" gives 124 * 500 = 62000, "95" gives 95 * 500 = 47500.
    // Anything but two digits counts as 00 and gives 50000.
    int yy = (Jahr.size() == 2 && Jahr[0] >= '0' && Jahr[0] <= '9' && Jahr[1] >= '0' && Jahr[1] <= '9')
                 ? (Jahr[0] - '0') * 10 + (Jahr[1] - '0')
                 : 0;
    if (yy < 80) yy += 100;
    return yy * 500;
}

void tBildschirmAufzeichnung::AusgabedateiAnzeigen(const std::string& dateiname, const std::string& zweiterText) {
    AngezeigteDateien.emplace_back(dateiname, zweiterText);
}

std::size_t tBildschirmAufzeichnung::Fehlerzeilen() const {
    // Red pieces from TextZeigen count too; located reports do not.
    std::size_t n = 0;
    for (const auto& z : Zeilen)
        if (z.fehler) ++n;
    return n;
}

bool tBildschirmAufzeichnung::Enthaelt(const std::string& teil) const {
    for (const auto& z : Zeilen)
        if (z.text.find(teil) != std::string::npos) return true;
    // Of a report only the message is searched, not its file name or source line.
    for (const auto& f : Fundstellen)
        if (f.meldung.find(teil) != std::string::npos) return true;
    return false;
}

std::string tBildschirmAufzeichnung::AlsText() const {
    std::string s;
    // Lines come first, then reports, so the order between the two kinds is not kept.
    for (const auto& z : Zeilen) s += (z.fehler ? "! " : "  ") + z.text + "\n";
    for (const auto& f : Fundstellen)
        s += "@ " + f.schwere + " " + f.dateiname + ":" + std::to_string(f.zeilennummer) + " " + f.meldung + "\n";
    return s;
}

}  // namespace km::test
