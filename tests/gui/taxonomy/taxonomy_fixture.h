// A small chart and taxonomy for the taxonomy tests, with balances, counts and texts
// worked out by hand in the tests that use it.
#pragma once

#include <memory>
#include <string>

#include "accounts/chart/account_tables.h"
#include "base/text/cp1252_literal.h"
#include "gui/chooser/chooser_tree.h"

namespace km::taxtest {

// Accounts: 1 0420 fixed asset (+1000), 2 K 1000 cash (+300), 3 1200 bank either side
// (-200), 4 1600 payables (-500), 5 0800 capital (-600), 6 8400 revenue (-1000),
// 7 P 4900 postage (+100), 8 1360 clearing account (0).
inline std::shared_ptr<tKontenwahlDaten> Kontenplan() {
    auto d = std::make_shared<tKontenwahlDaten>();
    struct K {
        const char* nr;
        char b;
        const char* name;
        double saldo;
        std::initializer_list<int> mengen;
    };
    const K konten[] = {
        {"0420", 0, "Maschinen", 1000, {Menge::ANLAGEKONTEN}},
        {"1000", 'K', "Kasse", 300, {Menge::IMMERUMLAUFKONTEN}},
        {"1200", 0, "Bank", -200, {Menge::UMLAUFODERVERBINDKONTEN}},
        {"1600", 0, "Verbindlichkeiten", -500, {Menge::IMMERVERBINDKONTEN}},
        {"0800", 0, "Kapital", -600, {Menge::EIGENKAPITALKONTEN}},
        {"8400", 0, "Erloese", -1000, {Menge::ERFOLGSKONTEN}},
        {"4900", 'P', "Porto", 100, {Menge::ERFOLGSKONTEN}},
        {"1360", 0, "Geldtransit", 0, {Menge::IMMERUMLAUFKONTEN, Menge::VERRECHNUNGSKONTEN}},
    };
    const std::size_t n = std::size(konten);
    d->Kontenanzahl = static_cast<std::int32_t>(n);
    d->Nummern.resize(n + 1);
    d->Buchstaben.resize(n + 1);
    d->Erklaerungen.resize(n + 1);
    d->Salden.resize(n + 1);
    d->Kontenplandateien.resize(n + 1);
    d->Kontenplanzeilen.resize(n + 1);
    for (auto& m : d->Mengen) m.assign(n + 1, false);
    for (std::size_t i = 1; i <= n; ++i) {
        const K& k = konten[i - 1];
        d->Nummern[i] = k.nr;
        d->Buchstaben[i] = static_cast<std::uint8_t>(k.b);
        d->Erklaerungen[i] = k.name;
        d->Salden[i] = k.saldo;
        d->Sortierfolge.push_back(static_cast<std::int32_t>(i));
        d->Mengen[Menge::KONTEN][i] = true;
        for (int m : k.mengen) d->Mengen[static_cast<std::size_t>(m)][i] = true;
    }
    d->SaldenVorhanden = true;
    const auto menge = [&](const char* name, std::initializer_list<std::size_t> mitglieder) {
        tWahlmenge w;
        w.Name = name;
        w.Art = tGruppentyp::gTaxonomie;
        w.Mitglieder.assign(n + 1, false);
        for (std::size_t k : mitglieder) w.Mitglieder[k] = true;
        d->Benutzermengen.push_back(std::move(w));
    };
    // Names compared without regard to case, as the chart's look-up of sets does.
    menge("BS.ASS.FIXASS.TAN", {1});
    menge("bs.ass.currAss.cash", {2, 3});
    menge("bs.eqLiab.liab.bank", {3});
    menge("is.netIncome.sales", {6});
    return d;
}

// Title, a skipped second line and eleven items (CR LF line ends).
inline std::string Tabelle() {
    return std::string(
        "Kleine Taxonomie 1.0\r\n"
        "Code;Berichtsteil;Bezeichner;Bemerkung;Dokumentation;Quelle1;Quelle2;Quelle3\r\n"
        "bs;Bilanz;Bilanz;;Die Bilanz\r\n"
        "bs.ass;Bilanz;Aktiva;;\r\n"
        "bs.ass.fixAss;Bilanz;Anlagevermögen;;Doku AV\r\n"
        "bs.ass.fixAss.tan;Bilanz;Sachanlagen;;\r\n"
        "bs.ass.currAss;Bilanz;Umlaufvermögen;;\r\n"
        "bs.ass.currAss.cash;Bilanz;Kasse und Bank;Bemerkung;Doku;Q1;Q2\r\n"
        "bs.eqLiab;Bilanz;Passiva;;\r\n"
        "bs.eqLiab.liab;Bilanz;Verbindlichkeiten;;\r\n"
        "bs.eqLiab.liab.bank;Bilanz;gegenüber Kreditinstituten;;\r\n"
        "is;Gewinn- und Verlustrechnung;GuV;;\r\n"
        "is.netIncome.sales;Gewinn- und Verlustrechnung;Umsatzerlöse;;\r\n"_cp);
}

}  // namespace km::taxtest
