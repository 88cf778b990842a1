// A test on a copy of the sample firm "HINZ und KUNZ GmbH": its year 25 is the current
// directory, today is fixed, the chart's own settings apply and BUCH.TXT (which includes
// the monthly files and the bank import) is the booking-record file of the run.
#pragma once

#include <filesystem>

#include "accounts/chart/chart_loader.h"
#include "accounts/journal/journal_store.h"
#include "accounts/year/periods.h"
#include "support/firm_fixture.h"

namespace km::test {

class Beispielfirma : public FirmaTest {
protected:
    void SetUp() override {
        FirmaTest::SetUp();
        std::filesystem::copy(std::filesystem::path(KM_BEISPIELE) / "hinz-kunz", Firma,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::current_path(Firma / "25");
        Schirm.Jahr = "25";
        Zeitraeume.Uhr = [] { return tZeitpunkt{2026, 1, 15, 9, 30, 0, 0}; };
        Zeitraeume.Jahresbasis = Schirm.JahrBasiscode();
        BuchungsjahrAusVerzeichnis();
        Kontenladen.EinstellungenAusKontplan = true;
        Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};
    }
};

}  // namespace km::test
