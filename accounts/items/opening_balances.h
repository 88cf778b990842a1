// What a booking year holds beside its booking files and the run reads before the
// journal: the opening balances (AB), the budget, the item catalogue (GEGLISTE), the
// opening items of list accounts (ABLISTE), the booking counts of an earlier run
// (anzbuch.txt), and the free variables that ***VAR sets in the scripts.
#pragma once

#include <list>
#include <string>
#include <unordered_map>

namespace km {

// One ***VAR variable.
struct tFreieVariable {
    std::string Name;  // in capitals, at most 80 characters
    std::string Wert;  // at most 255 characters
};

struct tAnfangsdaten {
    // In order of creation; records stay in place while the list grows.
    std::list<tFreieVariable> FreieVariablen;
    std::unordered_map<std::string, tFreieVariable*> FreieVariablenNachName;
};

inline tAnfangsdaten Anfangsdaten;

void AnfangsdatenInitialisieren();

// Reads the opening balances (budget false) or the budget (budget true) of the file.
// False when reading had to stop; a missing budget file is no error.
bool AbOderBudgetLesen(const std::string& dateiname, bool ohneJahrespfad, bool budget);
// Reads the item catalogue GEGLISTE; its errors are reported and reading goes on.
bool GeglisteLesen();
// Reads the opening items ABLISTE; false when reading had to stop.
bool AblisteLesen();
// Reads the booking counts that an earlier run left in the output directory.
bool AnzbuchLesen();

void FreieVariableSetzen(const std::string& name, const std::string& wert);
// The variable of that name (case ignored), or nullptr.
tFreieVariable* FreieVariableSuchen(const std::string& name);
void FreieVariablenFreigeben();

}  // namespace km
