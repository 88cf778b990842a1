// A front end for tests: keeps every line with its error flag and every located
// report, and applies the ok-flag rule of the concrete front ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/frontend.h"

namespace km::test {

struct AufgezeichneteZeile {
    std::string text;
    bool fehler = false;  // ZeileZeigen's error flag, or TextZeigen's red flag
    bool ganzeZeile = true;  // false for TextZeigen
};

struct AufgezeichneteFundstelle {
    std::uint8_t dateiart = 0;
    std::string schwere;
    std::string dateiname;
    std::int32_t zeilennummer = 0;
    std::string zeilentext;
    std::string meldung;
};

class tBildschirmAufzeichnung : public tBildschirmAllgemein {
public:
    std::vector<AufgezeichneteZeile> Zeilen;
    std::vector<AufgezeichneteFundstelle> Fundstellen;
    std::vector<std::string> LogZeilen;
    std::vector<std::pair<std::string, std::string>> AngezeigteDateien;
    std::string Jahr = "24";  // what JahrName answers

    void TextZeigen(const std::string& text, bool rot) override;
    void ZeileZeigen(const std::string& text, bool fehler) override;
    void FundstelleMelden(std::uint8_t dateiart, const std::string& schwere, const std::string& dateiname,
                          std::int32_t zeilennummer, const std::string& zeilentext,
                          const std::string& meldung) override;
    std::string JahrName() override { return Jahr; }
    std::int32_t JahrBasiscode() override;
    void AusgabedateiAnzeigen(const std::string& dateiname, const std::string& zweiterText) override;
    void LogZeile(const std::string& text) override { LogZeilen.push_back(text); }
    // Account lines reported by the output pass: account index and output line.
    std::vector<std::pair<std::int32_t, std::int32_t>> Kontozeilen;
    void KontoblattZeileMerken(std::int32_t konto, std::int32_t zeile) override { Kontozeilen.emplace_back(konto, zeile); }

    // Number of lines written with the error flag set.
    std::size_t Fehlerzeilen() const;
    // True when some line (or report message) contains the text.
    bool Enthaelt(const std::string& teil) const;
    // All lines, one per line, for failure messages.
    std::string AlsText() const;
};

}  // namespace km::test
