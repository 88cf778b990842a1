/*
 * Runs a table of bookings through UstKennungText and compares the VAT code each one gets. The
 * expected codes join a direction, U or V, with the rate, and a leading 1 marks bookings on the
 * Export account. Bookings without a usable rate or a clear direction give UV0. Accounts, sets and
 * rates come from WerteTest.
 */
#include <gtest/gtest.h>

#include "accounts/journal/journal.h"
#include "processing/values/vat_codes.h"
#include "values_fixture.h"

namespace km {
namespace {

using test::Tag;
using test::WerteTest;
namespace Konto = test::Konto;

TEST_F(WerteTest, VatCodesOfBookings) {
    // Only the last row uses Bank, so this membership turns its V19 into UVA and leaves the other
    // rows alone.
    KontoInMengeAufnehmen(Konto::Bank, Menge::DATEVAUTOKONTEN);
    struct Fall {
        char klasse;
        std::int32_t soll, haben;
        tU art;
        const char* erwartet;
    } faelle[] = {
        {'A', Konto::Waren, Konto::Kasse, tU::Voll, "V19"},
        {'A', Konto::Waren, Konto::Kasse, tU::Sonderm, "V5,5"},
        {'A', Konto::Waren, Konto::Kasse, tU::Halb, "V7"},
        {'E', Konto::Kasse, Konto::Erloese, tU::Voll, "U19"},
        {'E', Konto::Kasse, Konto::Export, tU::Voll, "1U19"},
        {'A', Konto::Export, Konto::Kasse, tU::Voll, "1V19"},
        {'N', Konto::Waren, Konto::Kasse, tU::Voll, "V19"},    // only the debit account bears VAT
        {'N', Konto::Kasse, Konto::Erloese, tU::Voll, "U19"},  // only the credit account
        {'N', Konto::Waren, Konto::Erloese, tU::Voll, "UV0"},  // both
        {'N', Konto::Kasse, Konto::Lieferanten, tU::Voll, "UV0"},
        {'S', Konto::Waren, Konto::Kasse, tU::Voll, "UV0"},
        {'A', Konto::Waren, Konto::Kasse, tU::Null, "UV0"},
        {'A', Konto::Waren, Konto::Kasse, tU::UFehler, "UV0"},
        {'A', Konto::Waren, Konto::Bank, tU::Voll, "UVA"},
    };
    for (const auto& f : faelle) {
        DirGlied d;
        // The date lies in the fixture's single VAT period, whose factor 1.055 yields the 5,5 of
        // the Sonderm row.
        d.Datum = Tag(5, 5, 2024);
        d.Buchungsart = f.klasse;
        d.Soll = f.soll;
        d.Haben = f.haben;
        d.Mwstart = f.art;
        EXPECT_EQ(UstKennungText(d), f.erwartet) << f.klasse << " " << f.soll << ":" << f.haben;
    }
}

}  // namespace
}  // namespace km
