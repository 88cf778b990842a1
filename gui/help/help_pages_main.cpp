// km_hilfeseiten: builds the help pages of the program directory at build time.
// Arguments: the folder of the page sources, the help folder to fill, a scratch folder.
// Exit status 0 when every page was built without a message of the converter.
#include <cstdio>

#include "base/initialisation.h"
#include "converter/initialisation.h"
#include "gui/help/help_pages.h"

int main(int argc, char** argv) {
    using namespace km;
    if (argc != 4) {
        std::fprintf(stderr, "Aufruf: km_hilfeseiten <Quellen> <Hilfeordner> <Arbeitsordner>\n");
        return 2;
    }
    BasiseinheitenInitialisieren();
    KonverterbereichInitialisieren();
    const tHilfeseitenLauf lauf = HilfeseitenBauen(argv[1], argv[2], argv[3]);
    for (const std::string& m : lauf.Meldungen) std::fprintf(stderr, "%s\n", m.c_str());
    return lauf.Erfolg ? 0 : 1;
}
