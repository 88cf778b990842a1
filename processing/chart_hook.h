// The chart hook of the script engine: between ***ABB and ***ABB ENDE the engine reports
// the values its template lines produce to one chart object, in a fixed order of events.
// The base class draws nothing (the command-line program uses it as it is); the graphical
// program installs a subclass that builds and shows the charts.
#pragma once

#include <string>

namespace km {

class tAbbildungenAllgemein {
public:
    // The chart being described is a pie chart; false: a bar chart.
    bool Torte = false;

    tAbbildungenAllgemein() = default;
    virtual ~tAbbildungenAllgemein() = default;
    tAbbildungenAllgemein(const tAbbildungenAllgemein&) = delete;
    tAbbildungenAllgemein& operator=(const tAbbildungenAllgemein&) = delete;

    // Output pass, each ***ABB line: its text from the 8th character on. The base switches
    // the chart on unless the text begins with "ENDE"; a subclass that overrides this keeps
    // AbbildungAktiv itself.
    virtual void AbbBefehl(const std::string& parameter);
    // Output pass, while a chart is on: the template variable the next value comes from.
    virtual void AbbVariablenname(const std::string& name) { (void)name; }
    // Output pass, while a chart is on: each number put into an expanded template line.
    virtual void AbbWert(double wert) { (void)wert; }
    // While a chart is on, both passes: before a repeated template line is expanded for
    // one account or item.
    virtual void AbbZeileBeginn() {}
    // Output pass, while a chart is on: after that expansion.
    virtual void AbbZeileEnde() {}
    // Output pass, while a chart is on: before and after a plain template line is written.
    virtual void AbbVorAusgabezeile() {}
    virtual void AbbAusgabezeile(const std::string& zeile) { (void)zeile; }
    // Start and end of every output pass, whether the scripts hold charts or not.
    virtual void AbbAusgabeBeginn() {}
    virtual void AbbAusgabeEnde() {}
};

// The value a chart receives for an amount that its line leaves blank: the slot keeps its
// place in the row but holds no value.
inline constexpr double AbbKeinWert = -777777.7777;

struct tAbbildungszustand {
    // The program's chart object; nullptr: the base class, which draws nothing.
    tAbbildungenAllgemein* Abbildungen = nullptr;
    // Between ***ABB and ***ABB ENDE; false at the start of every script pass.
    bool AbbildungAktiv = false;
};

inline tAbbildungszustand Abbildungszustand;

void AbbildungenInitialisieren();

// The chart object the engine reports to: the installed one, else a base object.
tAbbildungenAllgemein& Abbildungen();

// Definitions pass, a ***ABB line (the whole line): switches the chart on or off and
// notes its kind, bar or pie.
void AbbildungDefinieren(const std::string& zeile);

}  // namespace km
