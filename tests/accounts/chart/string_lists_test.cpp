#include "accounts/chart/string_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "accounts/year/periods.h"
#include "base/settings/firm_settings.h"
#include "support/firm_fixture.h"

namespace km {
namespace {

using test::FirmaTest;

class Stringlisten : public FirmaTest {};

TEST_F(Stringlisten, AnhaengenAusTextenUndFreigeben) {
    tStringListe skripte;
    tAusgabe& datei = StringListeAnhaengen(skripte, "BILANZ.SKT");
    EXPECT_EQ(datei.Zeilennummer, 0);
    EXPECT_EQ(datei.Skriptdatei, nullptr);

    // a line may point at its script file's node, which stays in place as lists grow
    tStringListe zeilen;
    for (int n = 0; n < 1000; ++n)
        StringListeAnhaengen(zeilen, "***KONTO " + std::to_string(n)).Skriptdatei = &datei;
    for (int n = 0; n < 100; ++n) StringListeAnhaengen(skripte, "X.SKT");
    EXPECT_EQ(zeilen[999].Skriptdatei->Text, "BILANZ.SKT");

    // texts longer than a line are cut
    EXPECT_EQ(StringListeAnhaengen(zeilen, std::string(300, 'a')).Text.size(), 255u);

    Zeitraeume.BuchungsjahrText = "2025";
    Daten.Firma = "HINZ und KUNZ GmbH";
    StringListeAusStrings(skripte, {"[FIRMA] [JAHR]", "Seite #", ""});
    ASSERT_EQ(skripte.size(), 3u);
    EXPECT_EQ(skripte[0].Text, "HINZ und KUNZ GmbH 2025");
    EXPECT_EQ(skripte[1].Text, "Seite 0");
    EXPECT_EQ(skripte[2].Text, "");

    StringListeFreigeben(skripte);
    EXPECT_TRUE(skripte.empty());
}

}  // namespace
}  // namespace km
