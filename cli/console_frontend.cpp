/*
 * Writes the run's messages to the two standard streams and remembers the gravest one, from which
 * the main program derives its exit status after the run. Located reports and plain error lines
 * share one private line writer but are graded differently. The year and currency answers come
 * from the global period and settings data, so those must be filled first.
 */
#include "cli/console_frontend.h"

#include <cstdio>

#include "accounts/chart/chart_loader.h"
#include "accounts/year/periods.h"
#include "base/text/code_pages.h"
#include "base/settings/firm_settings.h"
#include "base/files/output_files.h"

namespace km {

namespace {

// The whole text goes out: a console line is not a short text, and cutting it would
// drop the end of a long error line.
void Ausgeben(std::FILE* strom, const std::string& text) {
    std::string utf8 = text;
    TextpufferZuUtf8(utf8);
    std::fwrite(utf8.data(), 1, utf8.size(), strom);
    std::fflush(strom);
}

}  // namespace

// Adds no line end, and text shown in red goes to standard error without counting towards
// `SchwersteMeldung`.
void tBildschirmText::TextZeigen(const std::string& text, bool rot) {
    Ausgeben(rot ? stderr : stdout, text);
}

void tBildschirmText::Zeile(const std::string& text, bool fehler) {
    std::FILE* strom = fehler ? stderr : stdout;
    Ausgeben(strom, text);
    std::fputc('\n', strom);
    std::fflush(strom);
    if (fehler) FehlerWerten();
}

void tBildschirmText::Merken(tMeldungsschwere art) {
    if (FehlerNichtWerten) art = tMeldungsschwere::Hinweis;
    // The value only ever rises, which relies on the enumeration being ordered from harmless to
    // grave.
    if (art > SchwersteMeldung) SchwersteMeldung = art;
}

void tBildschirmText::ZeileZeigen(const std::string& text, bool fehler) {
    Zeile(text, fehler);
    if (fehler) Merken(Fehlerzeilenart);
}

void tBildschirmText::FundstelleMelden(std::uint8_t, const std::string& schwere, const std::string& dateiname,
                                       std::int32_t zeilennummer, const std::string& zeilentext,
                                       const std::string& meldung) {
    std::string text = schwere;
    text += ' ';
    text += dateiname;
    text += " Zeile ";
    text += std::to_string(zeilennummer);
    text += ": ";
    text += meldung;
    text += "\r\n\"";
    text += zeilentext;
    text += '"';
    Zeile(text, true);
    // Calls `Zeile` and not `ZeileZeigen`, so that the severity word sets the grade instead of
    // `Fehlerzeilenart`.
    Merken(MeldungsartAusSchwere(schwere));
}

std::string tBildschirmText::JahrName() {
    const std::string& jahr = Zeitraeume.BuchungsjahrText;
    return jahr.size() > 2 ? jahr.substr(2) : std::string();
}

std::int32_t tBildschirmText::JahrBasiscode() {
    const std::string jahrName = JahrName();
    std::string pfad = Ausgabe.Ausgabepfadmuster;
    // Only the first '*' is replaced, and in a copy, so the pattern can serve again for another
    // year.
    if (const std::size_t stern = pfad.find('*'); stern != std::string::npos)
        pfad.replace(stern, 1, jahrName);
    Ausgabe.AusgabepfadAktuell = pfad;

    Zeitraeume.Jahresbasis = JahrBasiscodeAusJahrname(jahrName);
    return Zeitraeume.Jahresbasis;
}

double tBildschirmText::Waehrungsfaktor(std::uint8_t zweistelligesJahr) {
    const std::int32_t jahr = VierstelligesJahr(zweistelligesJahr);
    const bool jahrVorEuro = jahr < 2002;
    const bool buchungsjahrVorEuro = Zeitraeume.Buchungsjahr < 2002;
    // With booking year 2002, year 99 (1999) gets the rate and year 3 (2003) gets 1.0; a rate that
    // is not positive also falls through to 1.0.
    if (jahrVorEuro != buchungsjahrVorEuro && Daten.EuroUmrechnung > 0) return Daten.EuroUmrechnung;
    return 1.0;
}

tHandle tBildschirmText::HauptfensterHandle() {
    return 0;
}

std::string tBildschirmText::PlatzhalterAufloesen(const std::string& text, std::int32_t nummer,
                                                  std::int32_t jahr) {
    return PlatzhalterErsetzen(text, nummer, jahr);
}

}  // namespace km
