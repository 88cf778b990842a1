#include "dialogs/template/template_expansion.h"

#include <filesystem>
#include <fstream>

#include "base/files/atomic_file.h"
#include "base/logic/conditions.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "dialogs/dlgfile/element_variables.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"

namespace km {

namespace {

void Ersetzen(std::string& s, const std::string& a, const std::string& b) { AlleVorkommenErsetzen(s, a, b); }

// A word of the line (separated by blanks) is exactly a zero amount. A text that
// merely contains " 0,00" – a quantity 0,001, a text "0,005" – is no zero amount.
bool HatNullbetrag(const std::string& zeile) {
    const std::string null = Daten.Hochkomma ? "0.00" : "0,00";
    std::size_t i = 0;
    while (i < zeile.size()) {
        while (i < zeile.size() && zeile[i] == ' ') ++i;
        std::size_t j = i;
        while (j < zeile.size() && zeile[j] != ' ') ++j;
        if (j > i && zeile.compare(i, j - i, null) == 0 && j - i == null.size()) return true;
        i = j;
    }
    return false;
}

}  // namespace

void KlammernBereinigen(std::string& zeile) {
    const auto auf = zeile.find('[');
    const auto zu = zeile.find(']');
    if (auf == std::string::npos || zu == std::string::npos) return;
    if (auf < zu) {
        const auto p = zeile.find(":1 ", auf);
        if (p != std::string::npos && p < zu) Ersetzen(zeile, ":1 ", ":");
    }
    Ersetzen(zeile, "!UNDEF!", "");
    Ersetzen(zeile, "[0 ", "[");
    Ersetzen(zeile, "[1 ", "[");
    Ersetzen(zeile, "[ :", "[");
    Ersetzen(zeile, ": ]", "]");
    Ersetzen(zeile, "[:", "[");
    Ersetzen(zeile, ":]", "]");
    Ersetzen(zeile, " ]", "");
    Ersetzen(zeile, "[ ", "");
    Ersetzen(zeile, "[]", "");
}

bool SchablonendateiAusfuellen(tDialogdokument& d, const std::string& schablone, bool zielIbm) {
    d.Ausgabezeilen.clear();
    const std::string name = FirmendateiLesename(schablone);
    std::ifstream ein(DateinameWieAufPlatteUtf8(name), std::ios::binary);
    if (!ein) {
        // The name actually tried, after the mapping.
        std::string gezeigt = name;
        if (!PfadIstAbsolut(name)) {
            std::string wd = std::filesystem::current_path().string();
            if (!wd.empty() && wd.back() == '/') wd.pop_back();
            gezeigt = TextAusUtf8(wd) + "/" + name;
        }
        MeldungZeigen(nullptr, "Dateiname " + gezeigt + " nicht gefunden", 1);
        return false;
    }
    d.Schablonenmodus = true;
    d.TiefenmeldungGezeigt = false;
    bool ibmZeilen = false;
    bool nullzeilenBehalten = true;
    std::string zeile;
    while (std::getline(ein, zeile)) {
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (zeile.size() > 255) zeile.resize(255);
        const std::string gross = InGrossbuchstabenMitUmlauten(zeile);
        if (gross == ".IBM") { ibmZeilen = true; continue; }
        if (gross == ".WIN") { ibmZeilen = false; continue; }
        if (zeile.find("***NULLZEILEN") != std::string::npos) {
            nullzeilenBehalten = zeile.find("NICHT") == std::string::npos;
            continue;
        }
        // The elements' names and values are in the Windows code page: the line is
        // brought into it before the references are replaced, and the whole result goes
        // into the code page of the file it is for. Converting only the template's own
        // text left its umlauts or the user's in the wrong one.
        if (ibmZeilen) ZeichensatzIbmZuWin(zeile);
        d.Ersetzungstiefe = 0;
        std::string ergebnis = ElementvariablenErsetzen(d, nullptr, zeile, true);
        if (!nullzeilenBehalten && HatNullbetrag(ergebnis)) continue;
        KlammernBereinigen(ergebnis);
        if (zielIbm) ZeichensatzWinZuIbm(ergebnis);
        d.Ausgabezeilen.push_back(ergebnis);
    }
    d.Schablonenmodus = false;
    return true;
}

bool SchablonenzeilenSchreiben(tDialogdokument& d, const std::string& schablone, const std::string& ausgabe) {
    SchablonendateiAusfuellen(d, schablone);
    // Written where the editor that shows it looks: the user-data directory in a shared
    // program directory, asked for once.
    const std::string ziel = FirmendateiSchreibname(ausgabe);
    tAtomareDatei datei;
    if (ziel.empty() || !datei.Oeffnen(DateinameWieAufPlatteUtf8(ziel))) return false;
    for (const auto& z : d.Ausgabezeilen) datei.Schreiben(z + "\n");
    if (!datei.Fertigstellen()) return false;
    d.Ausgabezeilen.clear();
    return true;
}

}  // namespace km
