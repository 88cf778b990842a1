/*
 * Builds the file in memory between Anlegen and Schliessen, and turns a failed write into a
 * message and a run result.
 */
#include "converter/writers/text_file.h"

#include "base/text/code_pages.h"
#include "base/files/output_files.h"
#include "converter/run/messages.h"

namespace km {

void tTextdatei::Anlegen(const std::string& name) {
    name_ = name;
    inhalt_.clear();
    offen_ = true;
}

bool tTextdatei::Schliessen() {
    if (!offen_) return true;
    // Cleared before writing, so a second call after a failure returns true without another
    // attempt.
    offen_ = false;
    tSichereDatei datei;
    if (!datei.Oeffnen(DateinameZuUtf8(name_))) return false;
    datei.Schreiben(inhalt_);
    return datei.Schliessen();
}

bool AusgabedateiSchliessen(tTextdatei& datei) {
    if (datei.Schliessen()) return true;
    KonverterMeldung("Ausgabedatei " + datei.Name() + " kann nicht angelegt werden",
                     "cannot create output file " + datei.Name(), true);
    KonverterLauf.KonverterErgebnis = 12;
    return false;
}

}  // namespace km
