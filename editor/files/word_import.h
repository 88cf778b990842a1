// The text of an old binary Word document (the compound-file format of Word 97),
// taken out of the file when it is read, so that the editor can show it. Every
// offset and count the document gives is checked against the size of the file: a
// damaged document yields no text and a reason, and nothing outside the file is read.
#pragma once

#include <cstdint>
#include <string>

#include "editor/files/code_page_commands.h"
#include "editor/editor.h"

namespace km {

enum class tWordImport : std::uint8_t {
    KeinWord,     // not a Word document: the block is left as it was
    Konvertiert,  // the block now holds the document's text with CR LF line ends
    Beschaedigt   // a Word document without a usable text range: the block is empty
};

// Files up to this size are never taken for Word documents.
inline constexpr std::size_t WordMindestgroesse = 2576;

// `block` as read from the file, with its closing zero; on return it again ends with
// a closing zero. `grund` tells what is wrong with a damaged document.
tWordImport WordDokumentLesen(tTextblock& block, std::string& grund);

// The message for a damaged document, in the user's language.
std::string WordBeschaedigtMeldung(const std::string& dateiname, const std::string& grund);

// The general editor's hook after a file was read: a Word document (when recognised)
// becomes its text, shown and stored in the Windows code page (shown so only when
// `wordAnsiAnzeigen`), and is marked converted, so that it is never saved over the
// original; a damaged one is reported and left empty. Otherwise, with
// `zeilenendenWandeln`, CR-only and LF-only files are rebuilt and their form is
// stored in `zeilenende`.
void DateiformNachLesen(TEditor& editor, tTextblock& block, bool zeilenendenWandeln, bool wordErkennen,
                        bool wordAnsiAnzeigen, bool& wordKonvertiert, tFileReturnType& zeilenende);

}  // namespace km
