#include "gui/help/help_pages.h"

#include <algorithm>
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
    bool alleOk = true;
    for (const std::int32_t thema : themen) {
        const std::string name = std::to_string(thema);
        const fs::path ordner = arbeit / name;
        fs::create_directories(ordner, f);
        fs::copy_file(quellen / (name + ".txt"), ordner / (name + ".txt"), fs::copy_options::overwrite_existing, f);
        fs::current_path(ordner, f);
        senke.Quelle = name + ".txt";
        const std::size_t vorherMeldungen = lauf.Meldungen.size();
        const bool ok = Konvertieren((ordner / (name + ".txt")).string(), ini.string(), "html");
        if (!ok || lauf.Meldungen.size() != vorherMeldungen) {
            if (lauf.Meldungen.size() == vorherMeldungen) lauf.Meldungen.push_back(name + ".txt: nicht umgewandelt");
            alleOk = false;
            continue;
        }
        // The page of the one heading is the first page of the output folder.
        const fs::path seite = ordner / name / "n000.html";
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
