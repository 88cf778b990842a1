#include "gui/years/carry_forward.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "base/files/input_files.h"
#include "base/files/kept_versions.h"
#include "base/frontend.h"
#include "base/text/code_pages.h"
#include "processing/sheets/sheet_helpers.h"

namespace km {

namespace {

// File names are internal text; the file system gets UTF-8, mapped into the
// user-data directory where the front end maps the run's files.
std::string ZumLesen(const std::string& name) {
    return TextZuUtf8(Bildschirm ? Bildschirm->BenutzerdatenPfad(name, false) : name);
}
std::string ZumSchreiben(const std::string& name) {
    return TextZuUtf8(Bildschirm ? Bildschirm->BenutzerdatenPfad(name, true) : name);
}

void Zeile(const std::string& text, bool fehler) {
    if (Bildschirm) Bildschirm->ZeileZeigen(text, fehler);
}

// The copy's text: the lines unchanged with the writer's line ends, the first one
// replaced by the opening title when asked.
std::string Kopie(const std::string& quelle, bool mitKopfzeile, std::int32_t zieljahr) {
    std::string r;
    if (mitKopfzeile) r = "Anfangsbest\xE4nde der Bestandskonten " + std::to_string(zieljahr) + "\r\n";
    std::size_t pos = 0;
    bool erste = true;
    while (pos < quelle.size()) {
        std::size_t ende = quelle.find('\n', pos);
        if (ende == std::string::npos) ende = quelle.size();
        std::string z = quelle.substr(pos, ende - pos);
        pos = ende + 1;
        if (!z.empty() && z.back() == '\r') z.pop_back();
        if (erste && mitKopfzeile) {
            erste = false;
            continue;
        }
        erste = false;
        r += z + "\r\n";
    }
    return r;
}

// Whether the opening balances of `altUtf8` differ from the closing balances of
// `quelleUtf8`. The comparison reads both files into the run's opening balances; the
// run's own are put back afterwards, so the tables stay those of the year just run.
bool BestaendeVeraendert(const std::string& altUtf8, const std::string& quelleUtf8) {
    std::error_code f;
    const std::string alt = TextAusUtf8(std::filesystem::absolute(altUtf8, f).string());
    const std::string quelle = TextAusUtf8(std::filesystem::absolute(quelleUtf8, f).string());
    const std::vector<double> gesichert = Konten.Anfangsbestaende;
    const bool veraendert = VeraenderteEndbestaende(alt, quelle);
    Konten.Anfangsbestaende = gesichert;
    return veraendert;
}

class tVortragslauf {
  public:
    explicit tVortragslauf(const tVortrag& a)
        : a_(a),
          fassungen_(std::string(VortragsprotokollName),
                     [&a](const std::string& name) { return ZumLesen(a.Zielverzeichnis + name); },
                     [&a](const std::string& name) { return ZumSchreiben(a.Zielverzeichnis + name); }) {
        // The output-file writer makes a missing year directory; so does the carry-forward.
        fassungen_.VerzeichnisseAnlegen = true;
    }

    // One source into one target; `bestaende`: the -ALT copy follows the balances.
    bool Kopieren(const std::string& quellname, const std::string& zielname, bool mitKopfzeile, bool bestaende) {
        const std::string quelle = a_.Quellverzeichnis + quellname;
        const std::string ziel = a_.Zielverzeichnis + zielname;
        const std::string quelleUtf8 = ZumLesen(quelle);
        std::string quelltext;
        if (!Utf8DateiInSpeicherLaden(quelleUtf8, quelltext)) {
            Zeile("Datei " + quelle + " kann nicht gelesen werden!", true);
            return false;
        }
        const std::string neu = Kopie(quelltext, mitKopfzeile, a_.Zieljahr);
        const std::optional<std::string> alt = fassungen_.Lesen(zielname);
        if (alt && *alt == neu) {
            // Nothing to replace; the file is the carry-forward's from now on.
            fassungen_.Merken(zielname, neu);
            return true;
        }
        bool vonHand = false, aufheben = false;
        std::int32_t generation = 0;
        if (alt) {
            vonHand = !fassungen_.Eigen(zielname, *alt);
            if (vonHand && a_.Automatisch) {
                Zeile("Datei " + ziel + " wurde von Hand ge\xE4ndert und bleibt erhalten. Die Endbest\xE4nde "
                      "\xFC" "bernimmt \"EB nach AB kopieren\".",
                      true);
                return true;
            }
            aufheben = vonHand || !bestaende || BestaendeVeraendert(ZumLesen(ziel), quelleUtf8);
            if (aufheben) {
                generation = fassungen_.FreieGeneration(zielname);
                if (generation == 0) {
                    // Every kept copy is the user's: none of them is given up for this one.
                    Zeile("Datei " + ziel + " wird nicht ersetzt: " + AltName(zielname, 1) + " bis " +
                              AltName(zielname, AltGenerationen) + " halten schon fr\xFChere Fassungen.",
                          true);
                    return false;
                }
            }
            if (vonHand) {
                const std::string frage = "Die Datei " + ziel +
                                          " wurde seit dem letzten \xDC" "bertrag von Hand ge\xE4ndert. Soll sie "
                                          "ersetzt werden? Die bisherige Fassung bleibt als " +
                                          AltName(zielname, generation) + " erhalten.";
                if (!a_.Ersetzen || !a_.Ersetzen(frage)) {
                    Zeile("Datei " + ziel + " bleibt unver\xE4ndert", false);
                    return true;
                }
            }
        }
        if (aufheben) {
            const std::string altname = a_.Zielverzeichnis + AltName(zielname, generation);
            if (!fassungen_.Aufheben(zielname, generation, *alt, vonHand)) {
                // Without its copy the old file is not replaced.
                Zeile("Datei " + altname + " kann nicht geschrieben werden!", true);
                return false;
            }
            Zeile(std::string(vonHand ? "Die von Hand ge\xE4nderte" : "Die bisherige") + " Fassung von " + ziel +
                      " steht in " + altname,
                  false);
        }
        if (!fassungen_.Ersetzen(zielname, neu)) {
            Zeile("Datei " + ziel + " kann nicht geschrieben werden!", true);
            return false;
        }
        if (Bildschirm) Bildschirm->AusgabedateiAnzeigen(ziel, "");
        Zeile(ziel + " aktualisiert", false);
        return true;
    }

    bool ProtokollSchreiben() {
        if (fassungen_.ProtokollSchreiben()) return true;
        Zeile("Datei " + a_.Zielverzeichnis + fassungen_.Protokollname() + " kann nicht geschrieben werden!", true);
        return false;
    }

    bool QuelleVorhanden(const std::string& name) const {
        std::error_code f;
        return std::filesystem::is_regular_file(ZumLesen(a_.Quellverzeichnis + name), f);
    }

  private:
    const tVortrag& a_;
    tFassungen fassungen_;
};

}  // namespace

bool DateiKopieren(const std::string& quelle, const std::string& ziel, bool mitKopfzeile, std::int32_t zieljahr) {
    std::string text;
    if (!Utf8DateiInSpeicherLaden(ZumLesen(quelle), text)) {
        Zeile("Datei " + quelle + " kann nicht gelesen werden!", true);
        return false;
    }
    if (!DateiGanzErsetzen(ZumSchreiben(ziel), Kopie(text, mitKopfzeile, zieljahr), true)) {
        Zeile("Datei " + ziel + " kann nicht geschrieben werden!", true);
        return false;
    }
    if (Bildschirm) Bildschirm->AusgabedateiAnzeigen(ziel, "");
    Zeile(ziel + " aktualisiert", false);
    return true;
}

bool EndbestandVorhanden(const tVortrag& auftrag) {
    const bool umstellung = auftrag.AktJahr == auftrag.EuroUmstellung + 1998;
    std::error_code f;
    return std::filesystem::is_regular_file(ZumLesen(auftrag.Quellverzeichnis + (umstellung ? "EBU.TXT" : "EB.TXT")),
                                            f);
}

bool UebertragInFolgejahr(const tVortrag& auftrag) {
    tVortragslauf lauf(auftrag);
    bool ok = true;
    if (auftrag.AktJahr == auftrag.EuroUmstellung + 1998) {
        // The change-over year closes in euro in EBU.TXT; its positions are not carried.
        ok = lauf.Kopieren("EBU.TXT", "AB.TXT", true, true);
        if (auftrag.Listenkonten) ok = lauf.Kopieren("EBULISTE.TXT", "ABLISTE.TXT", false, false) && ok;
    } else {
        ok = lauf.Kopieren("EB.TXT", "AB.TXT", true, true);
        if (auftrag.Listenkonten) ok = lauf.Kopieren("EBLISTE.TXT", "ABLISTE.TXT", false, false) && ok;
        if (lauf.QuelleVorhanden("EBPOS.TXT")) ok = lauf.Kopieren("EBPOS.TXT", "ABPOS.TXT", false, false) && ok;
    }
    return lauf.ProtokollSchreiben() && ok;
}

}  // namespace km
