// The texts and separators that the general editor leaves to the layers above it,
// fixed for the tests of a general editor or of one of its descendants.
#pragma once

#include <string>

namespace km::test {

template <class Basis>
class TMitFestenTexten : public Basis {
public:
    using Basis::Basis;
    void WeitereAnsichtOeffnen() override {}
    char Tausendertrennzeichen() const override { return '.'; }
    char Dezimaltrennzeichen() const override { return ','; }
    void MeldungSpalteEinfuegen(std::string& t) override { t = "Spalte?"; }
    void MeldungKeineSpalte(std::string& t) override { t = "keine Spalte"; }
    void MeldungDateiGeaendert(std::string& t) override { t = "geaendert"; }
    void MeldungKeineTextdatei(std::string& t) override { t = "keine Textdatei"; }
    void MeldungNichtVeraendert(std::string& t) override { t = "nicht veraendert"; }
    void StrgName(std::string& t) override { t = "Strg"; }
    void MeldungSchreibgeschuetzt(std::string& t) override { t = "schreibgeschuetzt"; }
    void MeldungDocNurLesen(std::string& t) override { t = "nur lesen"; }
    void MeldungDruckfehler(std::string& t) override { t = "Druckfehler"; }
};

}  // namespace km::test
