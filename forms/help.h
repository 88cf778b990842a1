// The program's help: HTML pages in the folder <help name>-html beside the program,
// opened in the desktop's browser by context number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace km {

struct tHilfe {
    std::string Name;       // "kamor"
    std::string Titel;
    std::string Startseite;  // "P_Intro"
    std::string Basisverzeichnis;  // program directory + name + "-html/"; empty before set-up
    // Starts the desktop opener with the page as its one argument; replaceable for tests.
    std::function<bool(const std::vector<std::string>&)> Oeffner;
};
inline tHilfe Hilfe;

void HilfeEinrichten(const std::string& name, const std::string& titel, const std::string& startseite);
// The page file of a context number: context 0 the start page; any other number n the
// page "<n>.html" when it exists, else the start page. Empty before set-up.
std::string HilfeseiteErmitteln(std::int32_t kontext);
// Opens the page of the context; a missing page is reported in a message box. False
// when nothing was opened.
bool HilfeZeigen(std::int32_t kontext, const std::string& thema);
bool HilfeInhaltZeigen();
bool HilfeIndexZeigen();

void HilfeInitialisieren();

}  // namespace km
