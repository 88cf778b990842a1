/*
 * Moves the firm settings between the global records Daten, Daten2 and Daten3 and the sections
 * "D", "D2" and "D3" of a settings file. One pass over the keys serves reading, comparing and
 * writing: the mode of the TIniFile2 object decides the direction, so key name, default and field
 * stand together once. FirmeneinstellungenInitialisieren sets the records to known values that a
 * later read may use as defaults. The VAT periods of "D3" travel as text, built by MwstToString
 * and taken apart again by StringToMwst.
 */
#include "base/settings/firm_settings.h"

#include <charconv>

#include "base/text/date_codes.h"
#include "base/frontend.h"
#include "base/settings/ini_file.h"

namespace km {

namespace {


std::string Zahl(std::int64_t n) {
    char puffer[24];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, n);
    return std::string(puffer, r.ptr);
}

// Fixed notation with a point whatever the locale, so 1.19 becomes "1.190". The largest double has
// 309 digits before the point, which with sign, point and decimals still fits the 400 characters.
std::string DreiStellen(double wert) {
    char puffer[400];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, 3);
    return r.ec == std::errc() ? std::string(puffer, r.ptr) : std::string("1.000");
}

// Counts bytes and leaves shorter texts untouched.
void Kuerzen(std::string& text, std::size_t laenge) {
    if (text.size() > laenge) text.resize(laenge);
}

bool GueltigerZeitraum(std::int32_t n) { return n >= 0 && n < MwstZeitraeume; }

}  // namespace

void FirmeneinstellungenInitialisieren() {
    Daten = tDaten{};
    Daten2 = tDaten2{};
    Daten3Anlegen();
    // Must follow the reset of Daten2: the defaults of the "Mwst." keys then equal the fresh
    // table, and factors still at 1.0 count as unchanged when writing.
    MwstDatenVorgabe = Daten2.tMwstDaten;
}

void Daten3Anlegen() {
    Daten3 = tDaten3{};
    for (auto& z : Daten3.MwstZeitraum) {
        z.Beginn = 0;
        z.Faktoren = {1.0, 0.0, 0.0, 0.0};
    }
    Daten3.Kontenanfang[0].clear();
    Daten3.Kontenanfang[1].clear();
}

void EinstellungenDAustauschen(TIniFile2& ini) {
    const bool lesen = ini.Modus == tIniMode::imRead;
    auto& d = Daten;
    ini.Abschnitt = "D";
    ini.ByteAustauschen(d.DMStellen, "DMStellen", 10);
    ini.TextAustauschen(d.Firma, "Firma", "");
    ini.TextAustauschen(d.Steuerberater, "Steuerberater", "");
    ini.ByteAustauschen(d.PlatzBuchungstexte, "PlatzBuchungstexte", 49);
    {
        // Its own default: written only when everything is written.
        const std::string vorgabe = d.NeuesMwstDatumSt;
        // On reading, a missing key leaves the text as it was, because the current value is passed
        // as the default.
        ini.TextAustauschen(d.NeuesMwstDatumSt, "NeuesMwstDatumSt", vorgabe);
    }
    ini.DoubleAustauschen(d.EuroUmrechnung, "EuroUmrechnung", 1.95583);
    ini.ByteAustauschen(d.Gegenstandsstellen, "Gegenstandsstellen", 7);
    ini.TextAustauschen(d.SteuerNr, "SteuerNr", "000/000/00000");
    // The exchange itself admits up to 255 bytes, so the tighter limit of this field is applied
    // afterwards, and only to what was read.
    if (lesen) Kuerzen(d.SteuerNr, 30);
    ini.IntegerAustauschen(d.NeuesMwstDatum, "NeuesMwstDatum", DatumUltimo);
    ini.LongIntAustauschen(d.Ust_Zeitraum, "Ust_Zeitraum", 0);
    ini.LongIntAustauschen(d.Lst_Zeitraum, "Lst_Zeitraum", 0);
    ini.LongIntAustauschen(d.FinanzamtNr, "FinanzamtNr", 0);
    ini.LongIntAustauschen(d.AnzahlArbeitnehmer, "AnzahlArbeitnehmer", 0);
    ini.BooleanAustauschen(d.Rappenrundung, "Rappenrundung", false);
    ini.BooleanAustauschen(d.Hochkomma, "Hochkomma", false);
    ini.ByteAustauschen(d.Protokollfunktion, "Protokollfunktion", 0);
    ini.BooleanAustauschen(d.Protokollkommentar, "Protokollkommentar", true);
    // Types 1 and 2 default to true and 3 to 16 to false, matching the constructor of tDaten. The
    // elements 17 to 20 have no key and keep their value.
    for (int i = 1; i <= 16; ++i)
        ini.BooleanAustauschen(d.ProtokollEdtyp[static_cast<std::size_t>(i)], "ProtokollEdtyp." + Zahl(i), i <= 2);
    ini.ByteAustauschen(d.resetdatTrials, "resetdatTrials", 1);
    ini.BooleanAustauschen(d.GegIgnoriereGrossKlein, "GegIgnoriereGrossKlein", false);
    ini.BooleanAustauschen(d.GegAusfuehrlich, "GegAusfuehrlich", false);
    ini.ByteAustauschen(d.Sitzungsperiode, "Sitzungsperiode", 3);
    ini.BooleanAustauschen(d.MwstAbsolut, "MwstAbsolut", false);
    ini.BooleanAustauschen(d.MwstAltAlgoTest, "MwstAltAlgoTest", false);

    auto& d2 = Daten2;
    ini.Abschnitt = "D2";
    // The copy has to precede the loop, which overwrites the table. With 1.19 in memory and no key
    // in the file, the factor stays 1.19, and a write that omits defaults leaves the key out
    // again.
    if (lesen) MwstDatenVorgabe = d2.tMwstDaten;
    // Keys count rows from 1, so tMwstDaten[1][2] is "Mwst.2.2". Column 0 has no key and is not
    // touched here.
    for (std::size_t zeile = 0; zeile < 2; ++zeile)
        for (std::size_t art = 1; art <= 3; ++art)
            ini.DoubleAustauschen(d2.tMwstDaten[zeile][art],
                                  "Mwst." + Zahl(static_cast<std::int64_t>(zeile + 1)) + "." +
                                      Zahl(static_cast<std::int64_t>(art)),
                                  MwstDatenVorgabe[zeile][art]);
    ini.BooleanAustauschen(d2.BelegnummerVerpflichtend, "BelegnummerVerpflichtend", true);
    ini.TextAustauschen(d2.ZeriBinary, "ZeriBinary", "");
    ini.TextAustauschen(d2.DatevBerater, "DatevBerater", "");
    ini.TextAustauschen(d2.DatevMandant, "DatevMandant", "");
    ini.TextAustauschen(d2.Benutzerkennung, "Benutzerkennung", "");
    if (lesen) {
        Kuerzen(d2.ZeriBinary, 99);
        Kuerzen(d2.DatevBerater, 19);
        Kuerzen(d2.DatevMandant, 19);
        Kuerzen(d2.Benutzerkennung, 19);
    }
    ini.BooleanAustauschen(d2.OS2TrotzdemAnsi, "OS2TrotzdemAnsi", false);
    ini.BooleanAustauschen(d2.WinTrotzdemIBM, "WinTrotzdemIBM", false);
}

void EinstellungenD3Austauschen(TIniFile2& ini) {
    auto& d3 = Daten3;
    ini.Abschnitt = "D3";
    const std::vector<std::string> keineListe;
    ini.ListeAustauschen(d3.Kontenanfang[0], "Kontenanfang.0", keineListe);
    ini.ListeAustauschen(d3.Kontenanfang[1], "Kontenanfang.1", keineListe);
    ini.BooleanAustauschen(d3.EditorAutoAktualisieren, "EditorAutoAktualisieren", true);
    ini.ByteAustauschen(d3.EditorAutoFrequenz, "EditorAutoFrequenz", 1);
    for (std::int32_t n = 0; n < MwstZeitraeume; ++n) {
        std::string s = MwstToString(n);
        if (Bildschirm != nullptr) Bildschirm->LogZeile("D3MwstToString " + Zahl(n) + " " + s);
        // A missing key reads as empty and so clears the period's start.
        ini.TextAustauschen(s, "Mwst_" + Zahl(n), "");
        // Runs in each mode. When comparing or writing, s is still the text built above, so the
        // period is set again from its own form with three decimals.
        StringToMwst(n, s);
    }
}

std::string MwstToString(std::int32_t n) {
    if (!GueltigerZeitraum(n)) return {};
    const tMwst& z = Daten3.MwstZeitraum[static_cast<std::size_t>(n)];
    if (z.Beginn == 0) return {};
    std::string s = DatumZuTTMMJJ(z.Beginn) + ";";
    // The Null factor is not part of the text; StringToMwst sets it to 1.0 itself.
    for (tU k : {tU::Halb, tU::Voll, tU::Sonderm}) s += DreiStellen(z.Faktoren[static_cast<std::size_t>(k)]) + ";";
    return s;
}

void StringToMwst(std::int32_t n, const std::string& text) {
    if (!GueltigerZeitraum(n)) return;
    tMwst& z = Daten3.MwstZeitraum[static_cast<std::size_t>(n)];
    // Split locally: the callers (the chart reader among them) may still be working on
    // the shared word table.
    std::vector<std::string> woerter;
    std::string wort;
    // The appended ';' closes the last word. Empty words are dropped, so doubled separators act as
    // one.
    for (char c : text + ";") {
        if (c == ';' || c == ' ') {
            if (!wort.empty()) woerter.push_back(wort);
            wort.clear();
        } else {
            wort += c;
        }
    }
    if (woerter.empty()) {
        // Only the start is cleared; the factors keep their values, and MwstToString treats the
        // period as empty by its start alone.
        z.Beginn = 0;
        return;
    }
    z.Beginn = TTMMJJZuDatum(woerter[0]);
    z.Faktoren[static_cast<std::size_t>(tU::Null)] = 1.0;
    // Word k belongs to factor k, since word 0 is the date. A missing word, or one that is not a
    // number to its last character, gives 1.0: "1,19" stops at the comma and so counts as 1.0.
    for (std::size_t k = 1; k <= 3; ++k) {
        double f = 1.0;
        if (k < woerter.size()) {
            const std::string& w = woerter[k];
            double v = 0;
            const auto r = std::from_chars(w.data(), w.data() + w.size(), v, std::chars_format::fixed);
            if (r.ec == std::errc() && r.ptr == w.data() + w.size()) f = v;
        }
        z.Faktoren[k] = f;
    }
}

}  // namespace km
