// A booking dialog's template: a text file beside the dialog file (extension ".TXT")
// whose lines become booking lines once the element references in them are replaced
// by what the user entered.
#pragma once

#include <string>

#include "dialogs/dlgfile/dialog_document.h"

namespace km {

// The bracket clean-up of one line: references that gave nothing are taken out of
// "[...]" together with their separators, and an empty pair goes too.
void KlammernBereinigen(std::string& zeile);
// Expands the template into the document's output lines (emptied first), in the IBM
// code page, or with `zielIbm` off in the Windows code page. False when the template
// could not be opened (with a message naming the file tried).
bool SchablonendateiAusfuellen(tDialogdokument& d, const std::string& schablone, bool zielIbm = true);
// Expands and writes the lines to the output file (mapped into the user-data
// directory); true exactly when it was written. On success the lines are freed.
bool SchablonenzeilenSchreiben(tDialogdokument& d, const std::string& schablone, const std::string& ausgabe);

}  // namespace km
