// The command-line program's front end: ordinary text to standard output, errors to
// standard error, converted to UTF-8 and flushed at once so both streams keep their
// order on one terminal. It answers the run's few questions (year, currency factor,
// placeholders); every other operation keeps the quiet behaviour of the base.
#pragma once

#include <cstdint>
#include <string>

#include "base/frontend.h"

namespace km {

class tBildschirmText : public tBildschirmAllgemein {
  public:
    // The worst message of the run so far: an error line, a located report by its kind
    // word; an error line while `FehlerNichtWerten` is set is a note.
    tMeldungsschwere SchwersteMeldung = tMeldungsschwere::Keine;

    void TextZeigen(const std::string& text, bool rot) override;
    void ZeileZeigen(const std::string& text, bool fehler) override;
    // One error line: severity, file, " Zeile " + number, ": " + message, CR LF, and
    // the line itself in double quotes. The file kind is not shown.
    void FundstelleMelden(std::uint8_t dateiart, const std::string& schwere, const std::string& dateiname,
                          std::int32_t zeilennummer, const std::string& zeilentext,
                          const std::string& meldung) override;
    // The last two digits of the booking year.
    std::string JahrName() override;
    // (two-digit year, plus 100 below 80) * 500; also sets the output paths of the run.
    std::int32_t JahrBasiscode() override;
    // The euro conversion rate for a year on the other side of 2002 than the booking year.
    double Waehrungsfaktor(std::uint8_t zweistelligesJahr) override;
    tHandle HauptfensterHandle() override;
    std::string PlatzhalterAufloesen(const std::string& text, std::int32_t nummer,
                                     std::int32_t jahr) override;

  private:
    void Zeile(const std::string& text, bool fehler);
    void Merken(tMeldungsschwere art);
};

}  // namespace km
