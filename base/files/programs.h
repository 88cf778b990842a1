// Starting external programs and the trigonometric functions in a selectable angle
// unit. Programs are started directly with an argument vector, never through a
// shell, and every child is reaped.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

namespace km {

enum class tTrigMode : std::uint8_t { DEG = 0, RAD = 1 };

struct tProgramme {
    tTrigMode Winkelmodus = tTrigMode::RAD;
    // When set, programs started without waiting go to it (program and its arguments)
    // instead of being spawned; tests record the starts through it.
    bool (*Programmstarter)(const std::vector<std::string>& argumente) = nullptr;
};

inline tProgramme Programme;

// Splits a parameter text at blanks outside double quotes; the quotes are dropped
// and no empty parameter is made.
std::vector<std::string> ParameterZerlegen(const std::string& text);

// Every '\' of the command becomes '/'; starts command plus arguments without
// waiting. False when the program could not be started.
bool ProgrammStarten(const std::string& befehl, const std::string& argumente);
// Starts a command line (program and parameters, split as above) without waiting,
// in a process group of its own.
bool ProgrammAusfuehren(const std::string& kommandozeile);
// Starts the executable with the parameters split from the text, without waiting.
bool ProgrammMitParameternStarten(const std::string& programm, const std::string& parameter);
// Starts the program argumente[0] with the further entries as its parameters, each
// passed as it is (no splitting, no shell), without waiting.
bool ProgrammMitArgumentenStarten(const std::vector<std::string>& argumente);
// Starts the command line and waits for it: the exit code, -1 when it could not be
// started or did not end normally.
int ProgrammAusfuehrenUndWarten(const std::string& kommandozeile);
// Starts the program argumente[0] with the further entries as its parameters, each as
// it is, and waits for it: the exit code, -1 as above.
int ProgrammMitArgumentenAusfuehrenUndWarten(const std::vector<std::string>& argumente);
// As above, but the wait ends (-1) as soon as `halt` is asked to stop: the program runs
// on, and once this process has ended the system reaps it. For a thread that must be
// joined at the program's end while the program it waits for is still open.
int ProgrammMitArgumentenAusfuehrenUndWarten(const std::vector<std::string>& argumente, std::stop_token halt);

void WinkelmodusSetzen(tTrigMode modus);
double SinusGrad(double winkel);
double KosinusGrad(double winkel);
double TangensGrad(double winkel);

void ProgrammeInitialisieren();

}  // namespace km
