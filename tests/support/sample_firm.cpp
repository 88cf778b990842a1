/*
 * Copies the sample firm into the fixture's directory, pins the clock and loads booking year 25
 * step by step. SetUp must run first, because JahrLaden passes bare file names and relies on the
 * shared state set there. The load stops at the first failed assertion, with the screen text as
 * its message in most steps.
 */
#include "support/sample_firm.h"

#include <filesystem>

#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/items/opening_balances.h"
#include "accounts/journal/journal.h"
#include "accounts/journal/journal_store.h"
#include "accounts/positions/positions.h"
#include "accounts/year/periods.h"
#include "base/logic/longset.h"

namespace km::test {

void Beispielfirma::SetUp() {
    FirmaTest::SetUp();
    // Tests work on the copy; overwrite_existing keeps a file already there from raising an error.
    std::filesystem::copy(std::filesystem::path(KM_BEISPIELE) / "hinz-kunz", Firma,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(Firma / "25");
    Schirm.Jahr = "25";
    // A fixed time just after the booking year ends keeps results independent of the day of the
    // run.
    Zeitraeume.Uhr = [] { return tZeitpunkt{2026, 1, 15, 9, 30, 0, 0}; };
    Zeitraeume.Jahresbasis = Schirm.JahrBasiscode();
    BuchungsjahrAusVerzeichnis();
    Kontenladen.EinstellungenAusKontplan = true;
    // BUCH.TXT includes the monthly files and the bank import.
    Journaldateien.Buchungsdateiliste = {"BUCH.TXT"};
}

// A failed ASSERT leaves only this function, so a caller must check HasFatalFailure() before going
// on.
void Beispielfirma::JahrLaden() {
    ASSERT_TRUE(KontenLaden()) << Schirm.AlsText();
    ASSERT_TRUE(ZeitraumJahrInit());
    ASSERT_TRUE(AbOderBudgetLesen("Budget.txt", false, true)) << Schirm.AlsText();
    PositionenFreigeben();
    PositionsdateiLesen("Position.txt");
    FreieVariablenFreigeben();
    // PositionsdateiLesen's result is not asserted; this check stops the load instead.
    ASSERT_FALSE(AbbruchMelden()) << Schirm.AlsText();
    ASSERT_TRUE(AneSchreiben("")) << Schirm.AlsText();
    ASSERT_FALSE(AbbruchMelden()) << Schirm.AlsText();
    ASSERT_TRUE(AbOderBudgetLesen("AB", false, false)) << Schirm.AlsText();
    ASSERT_FALSE(AbbruchMelden()) << Schirm.AlsText();
    ASSERT_FALSE(LongsetIstLeer(Konten.Kontenmengen[Menge::LISTENKONTEN]));
    ASSERT_TRUE(GeglisteLesen()) << Schirm.AlsText();
    ASSERT_TRUE(AblisteLesen()) << Schirm.AlsText();
    ASSERT_FALSE(AbbruchMelden()) << Schirm.AlsText();
    ASSERT_TRUE(ZeitraumInit());
    Journaldaten.Journalanzahl = {};
    ASSERT_TRUE(ANEladen()) << Schirm.AlsText();
    ASSERT_FALSE(AbbruchMelden()) << Schirm.AlsText();
}

void Beispielfirma::InDieFirmaWechseln() { std::filesystem::current_path(Firma); }

}  // namespace km::test
