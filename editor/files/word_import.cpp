#include "editor/files/word_import.h"

#include "base/text/cp1252_literal.h"
#include "editor/files/code_page_commands.h"
#include "forms/language.h"

namespace km {

namespace {

// The file information block follows the compound file's first sector; the start
// and end of the document text stand at these offsets inside it.
constexpr std::size_t FibAnfang = 512;
constexpr std::size_t TextanfangFeld = FibAnfang + 24;
constexpr std::size_t TextendeFeld = FibAnfang + 28;

bool Deutsch() {
    return SpracheLesen() == tLanguage::tLngGerman;
}

std::uint8_t Byte(std::string_view daten, std::size_t i) {
    return static_cast<std::uint8_t>(daten[i]);
}

// Read only where the caller made sure four bytes exist.
std::int32_t Zahl32(std::string_view daten, std::size_t i) {
    const std::uint32_t wert = Byte(daten, i) | (Byte(daten, i + 1) << 8) | (Byte(daten, i + 2) << 16) |
                               (static_cast<std::uint32_t>(Byte(daten, i + 3)) << 24);
    return static_cast<std::int32_t>(wert);
}

// Where the text range of the information block is unusable, the text is looked for
// at the places where Word puts it after a block of zeros.
bool TextanfangSuchen(std::string_view daten, std::size_t& anfang, std::size_t& anzahl) {
    for (std::size_t p = 5120; p >= 1280; p -= 256) {
        const std::size_t kandidat = FibAnfang + p;
        if (kandidat >= daten.size()) continue;
        if (Byte(daten, kandidat) == 0 || Byte(daten, kandidat - 10) != 0 || Byte(daten, kandidat - 9) != 0)
            continue;
        anfang = kandidat;
        std::size_t i = kandidat;
        while (i + 1 < daten.size() && !(daten[i] == '\0' && daten[i + 1] == '\0')) ++i;
        // Up to the pair of zeros; without one, up to the end of the file.
        anzahl = (i + 1 < daten.size()) ? i - kandidat : daten.size() - kandidat;
        return true;
    }
    return false;
}

}  // namespace

tWordImport WordDokumentLesen(tTextblock& block, std::string& grund) {
    grund.clear();
    std::string_view daten(block);
    if (!daten.empty() && daten.back() == '\0') daten.remove_suffix(1);
    if (daten.size() <= WordMindestgroesse || Byte(daten, 0) != 0xD0 || Byte(daten, 1) != 0xCF)
        return tWordImport::KeinWord;

    // The size check above covers both fields; they are still checked as numbers.
    const std::int64_t textanfang = Zahl32(daten, TextanfangFeld);
    const std::int64_t textende = Zahl32(daten, TextendeFeld);
    const std::int64_t groesse = static_cast<std::int64_t>(daten.size());
    std::int64_t anfang = static_cast<std::int64_t>(FibAnfang) + textanfang;
    std::int64_t anzahl = textende - textanfang + 1;
    if (anzahl < 3) {
        std::size_t a = 0, n = 0;
        if (!TextanfangSuchen(daten, a, n)) {
            grund = Deutsch() ? "kein Textbereich gefunden" : "no text range found";
            block.assign(1, '\0');
            return tWordImport::Beschaedigt;
        }
        anfang = static_cast<std::int64_t>(a);
        anzahl = static_cast<std::int64_t>(n);
    } else {
        // The count takes one byte beyond the range's end; a range that ends with the
        // file lacks only that byte and is whole.
        if (anfang >= 0 && anfang < groesse && anzahl == groesse - anfang + 1) --anzahl;
        if (textanfang < 0 || anfang >= groesse || anzahl > groesse - anfang) {
            grund = Deutsch() ? "Textbereich " + std::to_string(textanfang) + ".." + std::to_string(textende) +
                                    std::string(" liegt außerhalb der Datei ("_cp) + std::to_string(groesse) +
                                    " Bytes)"
                              : "text range " + std::to_string(textanfang) + ".." + std::to_string(textende) +
                                    " lies outside the file (" + std::to_string(groesse) + " bytes)";
            block.assign(1, '\0');
            return tWordImport::Beschaedigt;
        }
    }
    std::string text = TextUmwandeln('\r', daten.substr(static_cast<std::size_t>(anfang),
                                                          static_cast<std::size_t>(anzahl)),
                                     true, true);
    text.push_back('\0');
    block = std::move(text);
    return tWordImport::Konvertiert;
}

void DateiformNachLesen(TEditor& editor, tTextblock& block, bool zeilenendenWandeln, bool wordErkennen,
                        bool wordAnsiAnzeigen, bool& wordKonvertiert, tFileReturnType& zeilenende) {
    wordKonvertiert = false;
    if (wordErkennen) {
        std::string grund;
        const tWordImport art = WordDokumentLesen(block, grund);
        if (art != tWordImport::KeinWord) {
            wordKonvertiert = true;
            if (wordAnsiAnzeigen) editor.AnzeigeAnsiSetzen(true);
            editor.DateiAnsiSetzen(true);
            if (art == tWordImport::Beschaedigt)
                editor.FehlerZeigen(WordBeschaedigtMeldung(editor.DateinameLesen(), grund));
            return;
        }
    }
    if (zeilenendenWandeln) zeilenende = ZeilenendenLesen(block);
}

std::string WordBeschaedigtMeldung(const std::string& dateiname, const std::string& grund) {
    if (Deutsch()) return std::string("Word-Dokument "_cp) + dateiname + std::string(" ist beschädigt: "_cp) + grund;
    return "Word document " + dateiname + " is damaged: " + grund;
}

}  // namespace km
