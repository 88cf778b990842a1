#include "gui/years/carry_forward.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "accounts/chart/account_tables.h"
#include "base/files/atomic_file.h"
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

std::optional<std::string> Lesen(const std::string& utf8) {
    std::error_code f;
    if (!std::filesystem::is_regular_file(utf8, f)) return std::nullopt;
    std::ifstream d(utf8, std::ios::binary);
    if (!d) return std::nullopt;
    std::ostringstream s;
    s << d.rdbuf();
    if (d.bad()) return std::nullopt;
    return s.str();
}

bool Schreiben(const std::string& utf8, const std::string& inhalt) {
    std::error_code f;
    const std::string verzeichnis = VerzeichnisVon(utf8);
    if (!verzeichnis.empty()) std::filesystem::create_directories(verzeichnis, f);
    tAtomareDatei datei;
    if (!datei.Oeffnen(utf8)) return false;
    datei.Schreiben(inhalt);
    return datei.Fertigstellen();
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

// FNV-1a over the bytes: recognises the carry-forward's own output, not a safeguard
// against anyone forging it.
std::string Fingerabdruck(const std::string& inhalt) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : inhalt) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

using tProtokoll = std::map<std::string, std::string>;  // target name -> fingerprint

tProtokoll ProtokollLesen(const std::string& utf8) {
    tProtokoll p;
    const std::optional<std::string> inhalt = Lesen(utf8);
    if (!inhalt) return p;
    std::istringstream s(*inhalt);
    std::string z;
    while (std::getline(s, z)) {
        if (!z.empty() && z.back() == '\r') z.pop_back();
        const auto blank = z.rfind(' ');
        if (blank == std::string::npos || blank == 0) continue;
        p[z.substr(0, blank)] = z.substr(blank + 1);
    }
    return p;
}

std::string ProtokollText(const tProtokoll& p) {
    std::string r;
    for (const auto& [name, abdruck] : p) r += name + " " + abdruck + "\r\n";
    return r;
}

std::string AltName(const std::string& name) {
    const auto punkt = name.rfind('.');
    return punkt == std::string::npos ? name + "-ALT" : name.substr(0, punkt) + "-ALT" + name.substr(punkt);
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
    explicit tVortragslauf(const tVortrag& a) : a_(a) {
        protokollName_ = a.Zielverzeichnis + std::string(VortragsprotokollName);
        protokoll_ = ProtokollLesen(ZumLesen(protokollName_));
    }

    // One source into one target; `bestaende`: the -ALT copy follows the balances.
    bool Kopieren(const std::string& quellname, const std::string& zielname, bool mitKopfzeile, bool bestaende) {
        const std::string quelle = a_.Quellverzeichnis + quellname;
        const std::string ziel = a_.Zielverzeichnis + zielname;
        const std::string quelleUtf8 = ZumLesen(quelle);
        const std::optional<std::string> quelltext = Lesen(quelleUtf8);
        if (!quelltext) {
            Zeile("Datei " + quelle + " kann nicht gelesen werden!", true);
            return false;
        }
        const std::string neu = Kopie(*quelltext, mitKopfzeile, a_.Zieljahr);
        const std::string zielLesen = ZumLesen(ziel);
        const std::optional<std::string> alt = Lesen(zielLesen);
        bool altKopie = false;
        if (alt && *alt == neu) {
            // Nothing to replace; the file is the carry-forward's from now on.
            Merken(zielname, neu);
            return true;
        }
        if (alt) {
            const auto eintrag = protokoll_.find(zielname);
            const bool vonHand = eintrag == protokoll_.end() || eintrag->second != Fingerabdruck(*alt);
            if (vonHand) {
                if (a_.Automatisch) {
                    Zeile("Datei " + ziel + " wurde von Hand ge\xE4ndert und bleibt erhalten. Die Endbest\xE4nde "
                          "\xFC" "bernimmt \"EB nach AB kopieren\".",
                          true);
                    return true;
                }
                const std::string frage = "Die Datei " + ziel +
                                          " wurde seit dem letzten \xDC" "bertrag von Hand ge\xE4ndert. Soll sie "
                                          "ersetzt werden? Die bisherige Fassung bleibt als " +
                                          AltName(zielname) + " erhalten.";
                if (!a_.Ersetzen || !a_.Ersetzen(frage)) {
                    Zeile("Datei " + ziel + " bleibt unver\xE4ndert", false);
                    return true;
                }
                altKopie = true;
            } else {
                altKopie = bestaende ? BestaendeVeraendert(zielLesen, quelleUtf8) : true;
            }
        }
        if (altKopie) {
            const std::string altname = a_.Zielverzeichnis + AltName(zielname);
            if (!Schreiben(ZumSchreiben(altname), *alt)) {
                // Without its copy the old file is not replaced.
                Zeile("Datei " + altname + " kann nicht geschrieben werden!", true);
                return false;
            }
        }
        if (!Schreiben(ZumSchreiben(ziel), neu)) {
            Zeile("Datei " + ziel + " kann nicht geschrieben werden!", true);
            return false;
        }
        if (Bildschirm) Bildschirm->AusgabedateiAnzeigen(ziel, "");
        Zeile(ziel + " aktualisiert", false);
        Merken(zielname, neu);
        return true;
    }

    bool ProtokollSchreiben() {
        if (!geaendert_) return true;
        if (Schreiben(ZumSchreiben(protokollName_), ProtokollText(protokoll_))) return true;
        Zeile("Datei " + protokollName_ + " kann nicht geschrieben werden!", true);
        return false;
    }

    bool QuelleVorhanden(const std::string& name) const {
        std::error_code f;
        return std::filesystem::is_regular_file(ZumLesen(a_.Quellverzeichnis + name), f);
    }

  private:
    void Merken(const std::string& zielname, const std::string& inhalt) {
        const std::string abdruck = Fingerabdruck(inhalt);
        std::string& eintrag = protokoll_[zielname];
        if (eintrag != abdruck) geaendert_ = true;
        eintrag = abdruck;
    }

    const tVortrag& a_;
    std::string protokollName_;
    tProtokoll protokoll_;
    bool geaendert_ = false;
};

}  // namespace

bool DateiKopieren(const std::string& quelle, const std::string& ziel, bool mitKopfzeile, std::int32_t zieljahr) {
    const std::optional<std::string> text = Lesen(ZumLesen(quelle));
    if (!text) {
        Zeile("Datei " + quelle + " kann nicht gelesen werden!", true);
        return false;
    }
    if (!Schreiben(ZumSchreiben(ziel), Kopie(*text, mitKopfzeile, zieljahr))) {
        Zeile("Datei " + ziel + " kann nicht geschrieben werden!", true);
        return false;
    }
    if (Bildschirm) Bildschirm->AusgabedateiAnzeigen(ziel, "");
    Zeile(ziel + " aktualisiert", false);
    return true;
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
