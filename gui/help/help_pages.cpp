#include "gui/help/help_pages.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "converter/run/conversion_run.h"
#include "converter/run/messages.h"

namespace km {

namespace {

// Keeps every message of a conversion: a help page that needed one is not built.
class tSeitenSenke : public tBildschirmAllgemeinDF {
  public:
    std::vector<std::string>& Meldungen;
    std::string Quelle;
    explicit tSeitenSenke(std::vector<std::string>& meldungen) : Meldungen(meldungen) {}
    void TextOhneZeilenende(const std::string& text, bool fehler) override { Merken(text, fehler); }
    void MeldungZeile(const std::string& text, bool fehler) override { Merken(text, fehler); }
    void MeldungMitStelle(const std::string& deutsch, const std::string&, std::uint8_t) override {
        Meldungen.push_back(Quelle + " Zeile " + std::to_string(KonverterQuellzeile()) + ": " + deutsch);
    }
  private:
    // Progress lines are no messages; a line flagged as error or warning is.
    void Merken(const std::string& text, bool fehler) {
        if (fehler) Meldungen.push_back(Quelle + ": " + text);
    }
};

bool Themenname(const std::filesystem::path& p, std::int32_t& thema) {
    if (p.extension() != ".txt") return false;
    const std::string stamm = p.stem().string();
    if (stamm.empty() || stamm.size() > 5 || !std::all_of(stamm.begin(), stamm.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return false;
    thema = std::stoi(stamm);
    return thema > 0;
}

// The words a page is found by: a comment line ".. Verweis:" of its source names them.
std::vector<std::string> Verweiswoerter(const std::string& quelle) {
    static const std::string kopf = ".. Verweis:";
    std::vector<std::string> woerter;
    std::size_t anfang = 0;
    while (anfang < quelle.size()) {
        std::size_t ende = quelle.find('\n', anfang);
        if (ende == std::string::npos) ende = quelle.size();
        std::string zeile = quelle.substr(anfang, ende - anfang);
        anfang = ende + 1;
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (zeile.rfind(kopf, 0) != 0) continue;
        std::size_t i = kopf.size();
        while (i < zeile.size()) {
            while (i < zeile.size() && (zeile[i] == ' ' || zeile[i] == ',')) ++i;
            std::size_t j = i;
            while (j < zeile.size() && zeile[j] != ' ' && zeile[j] != ',') ++j;
            if (j > i) woerter.push_back(zeile.substr(i, j - i));
            i = j;
        }
    }
    return woerter;
}

std::string DateiLesen(const std::filesystem::path& p) {
    std::ifstream ein(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

}  // namespace

tHilfeseitenLauf HilfeseitenBauen(const std::filesystem::path& quellenAngabe, const std::filesystem::path& zielAngabe,
                                  const std::filesystem::path& arbeitAngabe) {
    namespace fs = std::filesystem;
    tHilfeseitenLauf lauf;
    std::error_code f;
    // The conversion runs inside the scratch folder: every name must hold from there.
    const fs::path quellen = fs::absolute(quellenAngabe, f);
    const fs::path ziel = fs::absolute(zielAngabe, f);
    const fs::path arbeit = fs::absolute(arbeitAngabe, f);
    std::vector<std::int32_t> themen;
    for (const auto& e : fs::directory_iterator(quellen, f)) {
        std::int32_t thema = 0;
        if (e.is_regular_file() && Themenname(e.path(), thema)) themen.push_back(thema);
    }
    if (f || themen.empty()) {
        lauf.Meldungen.push_back("Keine Hilfequellen in " + quellen.string());
        return lauf;
    }
    std::sort(themen.begin(), themen.end());
    fs::remove_all(arbeit, f);
    fs::create_directories(arbeit, f);
    fs::create_directories(ziel, f);
    // Pages of topics whose source is gone do not stay behind.
    for (const auto& e : fs::directory_iterator(ziel, f)) {
        std::int32_t alt = 0;
        if (e.path().extension() == ".html" && Themenname(fs::path(e.path()).replace_extension(".txt"), alt))
            fs::remove(e.path(), f);
    }
    const fs::path ini = quellen / "hilfe.ini";
    tSeitenSenke senke(lauf.Meldungen);
    tBildschirmAllgemeinDF* vorher = KonverterLauf.KonverterBildschirm;
    KonverterLauf.KonverterBildschirm = &senke;
    const fs::path alterPfad = fs::current_path(f);
    // The pages link to each other: every word a page is found by becomes, in every other
    // page, a link to it (the converter's external links, its first use on a page), and
    // every page ends with the way back to the contents.
    std::vector<std::string> texte;
    std::string verweise;
    for (const std::int32_t thema : themen) {
        texte.push_back(DateiLesen(quellen / (std::to_string(thema) + ".txt")));
        for (const std::string& wort : Verweiswoerter(texte.back()))
            verweise += ".URL " + std::to_string(thema) + ".html\n.SW " + wort + "\n";
    }
    bool alleOk = true;
    for (std::size_t n = 0; n < themen.size(); ++n) {
        const std::int32_t thema = themen[n];
        const std::string name = std::to_string(thema);
        const fs::path ordner = arbeit / name;
        fs::create_directories(ordner, f);
        {
            // A page names itself in its own links: the converter links only to others.
            std::string kopf;
            const std::string eigen = ".URL " + name + ".html\n";
            for (std::size_t p = 0; p < verweise.size();) {
                std::size_t e = verweise.find('\n', p);
                e = verweise.find('\n', e + 1);
                const std::string paar = verweise.substr(p, e + 1 - p);
                if (paar.rfind(eigen, 0) != 0) kopf += paar;
                p = e + 1;
            }
            if (!kopf.empty()) kopf += ".LO\n";
            std::string text = texte[n];
            if (!text.empty() && text.back() != '\n') text += '\n';
            if (thema != 1) text += "\nAlle Seiten der Hilfe nennt der Inhalt.\n";
            std::ofstream aus(ordner / (name + ".txt"), std::ios::binary | std::ios::trunc);
            aus << kopf << text;
        }
        fs::current_path(ordner, f);
        senke.Quelle = name + ".txt";
        const std::size_t vorherMeldungen = lauf.Meldungen.size();
        const bool ok = Konvertieren((ordner / (name + ".txt")).string(), ini.string(), "html");
        if (!ok || lauf.Meldungen.size() != vorherMeldungen) {
            if (lauf.Meldungen.size() == vorherMeldungen) lauf.Meldungen.push_back(name + ".txt: nicht umgewandelt");
            alleOk = false;
            continue;
        }
        // The page of the one heading is the first page of the output folder; a second
        // heading would make a page that no topic reaches.
        const fs::path seite = ordner / name / "n000.html";
        if (fs::exists(ordner / name / "n001.html", f)) {
            lauf.Meldungen.push_back(name + ".txt: mehr als eine Seite, eine Hilfeseite hat eine Überschrift der Ebene 1");
            alleOk = false;
            continue;
        }
        if (!fs::copy_file(seite, ziel / (name + ".html"), fs::copy_options::overwrite_existing, f)) {
            lauf.Meldungen.push_back(name + ".txt: keine Seite " + seite.string());
            alleOk = false;
            continue;
        }
        lauf.Themen.push_back(thema);
    }
    fs::current_path(alterPfad, f);
    KonverterLauf.KonverterBildschirm = vorher;
    lauf.Erfolg = alleOk && lauf.Meldungen.empty();
    return lauf;
}

}  // namespace km
