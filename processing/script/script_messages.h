// Script messages: every error, warning and note the script engine, the template
// expansion and the script commands raise is reported at the script line being
// executed, with its script file and its line number in that file.
#pragma once

#include <cstdint>
#include <string>

#include "base/logic/longset.h"

namespace km {

// Severities of SkriptMeldung.
inline constexpr std::uint8_t SkriptFehler = 0;
inline constexpr std::uint8_t SkriptWarnung = 1;
inline constexpr std::uint8_t SkriptHinweis = 2;

struct tSkriptmeldungen {
    // Flags of the current pass, set by the engine and cleared at the start of every pass:
    // an account or position loop repeats its block, and a warning was shown inside one.
    bool InSchleife = false;
    bool WarnungGegeben = false;
    // The engine's option for set names not defined (yet), passed on to the set evaluator.
    int Mengenoption = 0;
};

inline tSkriptmeldungen Skriptmeldungen;

void SkriptmeldungenInitialisieren();

// Reports the message at the current script line. Inside loops only the first warning
// of a pass is shown. An error or warning sets the run's error flag; a note leaves it
// as it was, so a note never turns an error into success.
void SkriptMeldung(std::uint8_t schwere, const std::string& meldung);

// Evaluates a set expression into the account selection; its message becomes a note.
void KontenauswahlSetzen(const std::string& ausdruck);
// Evaluates an account list into the target; its message becomes a warning.
void KontenlisteSetzen(Longset& ziel, const std::string& text, bool still, bool behalten);

}  // namespace km
