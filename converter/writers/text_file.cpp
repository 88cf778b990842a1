#include "converter/writers/text_file.h"

#include "base/text/code_pages.h"
#include "base/files/output_files.h"

namespace km {

void tTextdatei::Anlegen(const std::string& name) {
    name_ = name;
    inhalt_.clear();
    offen_ = true;
}

bool tTextdatei::Schliessen() {
    if (!offen_) return true;
    offen_ = false;
    tSichereDatei datei;
    if (!datei.Oeffnen(DateinameZuUtf8(name_))) return false;
    datei.Schreiben(inhalt_);
    return datei.Schliessen();
}

}  // namespace km
