#include "editor/files/file_watch.h"

#include <sys/stat.h>

#include <utility>

#include "base/text/code_pages.h"

namespace km {

namespace {

// The lock re-check runs every 16 ticks (4 s).
constexpr std::int32_t Sperrpruefung = 16;

}  // namespace

tDateistempel DateistempelLesen(const std::string& dateiname) {
    struct stat st {};
    if (::stat(DateinameZuUtf8(dateiname).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {true, static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::int64_t>(st.st_mtim.tv_nsec),
            static_cast<std::int64_t>(st.st_size)};
}

std::int32_t PruefintervallFuerStufe(std::int32_t stufe, std::int32_t bisher) {
    switch (stufe) {
        case 0: return 40;
        case 1: return 8;
        case 2: return 2;
        default: return bisher;
    }
}

bool tDateiwache::NachLaden(tDateiwacheWirt& wirt, const std::string& name, bool wordKonvertiert) {
    SchreibrechtAbgegeben = false;
    WartetAufSperre = false;
    bool gesperrt = wordKonvertiert || DateiSchreibgeschuetzt(name);
    if (!gesperrt && wirt.WacheSperreVerwenden()) {
        // A directory in which no lock file can be made cannot take the saved file
        // either; the editor then works without a lock and its save reports the failure.
        if (Sperre.Nehmen(name) == tSperrergebnis::Fremd) {
            gesperrt = true;
            WartetAufSperre = true;
        }
    } else if (gesperrt) {
        Sperre.Freigeben();
    }
    FremdGesperrt = gesperrt;
    GesperrtGesehen = WartetAufSperre;
    Dateizeit = DateistempelLesen(name);
    return gesperrt;
}

void tDateiwache::NachSpeichern(const std::string& name, bool ok) {
    if (ok) Dateizeit = DateistempelLesen(name);
}

void tDateiwache::VorSpeichernUnter(tDateiwacheWirt& wirt, const std::string& neu) {
    neueSperre_.Freigeben();
    neueFremd_ = false;
    if (!wirt.WacheSperreVerwenden()) return;
    if (Sperre.Gehalten() && Sperre.Dateiname() == neu) return;
    neueFremd_ = neueSperre_.Nehmen(neu) == tSperrergebnis::Fremd;
}

bool tDateiwache::NachSpeichernUnter(tDateiwacheWirt& wirt, const std::string& neu, bool ok) {
    if (!ok) {
        neueSperre_.Freigeben();
        neueFremd_ = false;
        return !FremdGesperrt;
    }
    SchreibrechtAbgegeben = false;
    Dateizeit = DateistempelLesen(neu);
    if (!wirt.WacheSperreVerwenden()) {
        Sperre.Freigeben();
        FremdGesperrt = WartetAufSperre = GesperrtGesehen = false;
        return true;
    }
    if (!(Sperre.Gehalten() && Sperre.Dateiname() == neu)) Sperre = std::move(neueSperre_);
    FremdGesperrt = WartetAufSperre = GesperrtGesehen = neueFremd_;
    neueFremd_ = false;
    return !FremdGesperrt;
}

void tDateiwache::SchreibrechtAbgeben(tDateiwacheWirt& wirt) {
    if (!wirt.WacheSperreVerwenden() || wirt.WacheNurLesen()) return;
    wirt.WacheNurLesenSetzen(true);
    Sperre.Freigeben();
    wirt.WacheStatusAktualisieren(true);
    SchreibrechtAbgegeben = true;
    FremdGesperrt = true;
    WartetAufSperre = false;
    GesperrtGesehen = false;
}

void tDateiwache::Neuladen(tDateiwacheWirt& wirt, const tDateistempel& neu) {
    const bool nurLesen = wirt.WacheNurLesen();
    wirt.WacheNurLesenSetzen(false);
    if (wirt.WacheNeuLaden()) Dateizeit = neu;
    wirt.WacheNurLesenSetzen(nurLesen);
}

void tDateiwache::Zeittakt(tDateiwacheWirt& wirt) {
    ++Takte;
    const std::string name = wirt.WacheDateiname();
    if (DateiUeberwachen && Pruefintervall > 0 && Takte % Pruefintervall == 0) {
        const tDateistempel jetzt = DateistempelLesen(name);
        if (jetzt.Vorhanden) {
            if (!Dateizeit.Vorhanden) {
                Dateizeit = jetzt;
            } else if (!(Dateizeit == jetzt)) {
                if (!wirt.WacheGeaendert() || wirt.WacheAenderungUebernehmen())
                    Neuladen(wirt, jetzt);
                else
                    Dateizeit = jetzt;  // the same change is not asked about again
            }
        }
    }
    if (Takte % Sperrpruefung != 0 || !wirt.WacheSperreVerwenden() || !wirt.WacheNurLesen()) return;
    if (WartetAufSperre || SchreibrechtAbgegeben) {
        const bool fremd = DateiFremdGesperrt(name);
        if (!fremd && WartetAufSperre && !SchreibrechtAbgegeben) {
            // The other editor has let go. Whether this one may write is decided only
            // by taking the lock itself, in the reload.
            wirt.WacheNurLesenSetzen(false);
            wirt.WacheStatusAktualisieren(true);
            wirt.WacheNeuLaden();
        } else if (SchreibrechtAbgegeben && fremd && !GesperrtGesehen) {
            // Another editor has taken the lock since the right was given away: take
            // it back once that one lets go.
            SchreibrechtAbgegeben = false;
            WartetAufSperre = true;
        }
        GesperrtGesehen = fremd;
    }
    if (FremdGesperrt) {
        // A read-only text follows the file it shows.
        const tDateistempel jetzt = DateistempelLesen(name);
        if (jetzt.Vorhanden) {
            if (Dateizeit.Vorhanden && !(Dateizeit == jetzt)) Neuladen(wirt, jetzt);
            Dateizeit = jetzt;
        }
    }
}

}  // namespace km
