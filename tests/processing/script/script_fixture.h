// Scripts over the small sheet firm: the test writes a script, the engine loads it and
// runs its passes. Template lines go to a recording stand-in for the expansion, so the
// engine's own decisions (which line is a template, a heading, a quoted line) show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "accounts/chart/string_lists.h"
#include "base/files/output_files.h"
#include "processing/script/script_engine.h"
#include "processing/script/script_lines.h"
#include "processing/sheets/sheet_helpers.h"
#include "sheet_chart.h"

namespace km::test {

struct Vorlagenaufzeichnung {
    std::vector<std::string> Zeilen;  // lines expanded, in capitals of brackets, decoded
    std::vector<bool> Definitionslauf;
    int AbbruchNach = 0;  // sets the cancel request after this many lines (0: never)
};
inline Vorlagenaufzeichnung Vorlagen;

inline bool VorlageAufzeichnen(tSkriptlauf& lauf, const std::string& zeile, bool schreiben) {
    Vorlagen.Zeilen.push_back(GeschuetzteKlammernAufloesen(zeile));
    Vorlagen.Definitionslauf.push_back(lauf.Definitionslauf);
    if (schreiben && !lauf.Definitionslauf && AusgabeAktiv()) ZeileSchreiben(GeschuetzteKlammernAufloesen(zeile));
    if (!schreiben) lauf.Rueckgabezeile = zeile;
    if (Vorlagen.AbbruchNach > 0 && static_cast<int>(Vorlagen.Zeilen.size()) >= Vorlagen.AbbruchNach)
        AbbruchGewuenscht = true;
    return true;
}

class Skriptfirma : public Blattfirma {
protected:
    void SetUp() override {
        Blattfirma::SetUp();
        Vorlagen = {};
        AbbruchGewuenscht = false;
        PlanLaden();
        Vorlagendienste.Zielzeile = VorlageAufzeichnen;
    }
    void TearDown() override {
        AbbruchGewuenscht = false;
        Blattfirma::TearDown();
    }

    // Loads the script as the only script of the run.
    void SkriptLaden(const std::string& text, const std::string& name = "TEST.SKT") {
        DateiSchreiben(name, text);
        StringListeFreigeben(Skriptzeilen.Skriptdateiliste);
        SkriptzeilenFreigeben();
        StringListeAnhaengen(Skriptzeilen.Skriptdateiliste, name);
        ASSERT_TRUE(SkripteLaden()) << Schirm.AlsText();
        Schirm.Zeilen.clear();
        Schirm.Fundstellen.clear();
    }

    std::vector<std::string> Meldungen() const {
        std::vector<std::string> m;
        for (const auto& f : Schirm.Fundstellen) m.push_back(f.schwere + ": " + f.meldung);
        return m;
    }

    // Runs one line in a pass state of its own (output pass with an output file when
    // `ausgabe` is set).
    static bool Zeile(tSkriptlauf& lauf, std::string_view text) {
        std::string t(text);
        return SkriptzeileAusfuehren(lauf, nullptr, t);
    }
};

}  // namespace km::test
