#include "forms/help.h"

#include "base/text/code_pages.h"
#include "base/files/programs.h"
#include "base/text/text_basics.h"
#include "forms/dialogs.h"
#include "forms/language.h"

namespace km {

void HilfeEinrichten(const std::string& name, const std::string& titel, const std::string& startseite) {
    Hilfe.Name = name;
    Hilfe.Titel = titel;
    Hilfe.Startseite = startseite;
    Hilfe.Basisverzeichnis = ProgrammverzeichnisErmitteln() + name + "-html/";
}

namespace {
std::string Seitendatei(const std::string& seite) {
    std::string datei = Hilfe.Basisverzeichnis + seite;
    if (EndungsPunkt(seite) == std::string::npos) datei += ".html";
    return datei;
}
}  // namespace

std::string HilfeseiteErmitteln(std::int32_t kontext) {
    if (Hilfe.Basisverzeichnis.empty()) return {};
    if (kontext != 0) {
        const std::string seite = Seitendatei(std::to_string(kontext));
        if (DateiVorhanden(seite)) return seite;
    }
    return Seitendatei(Hilfe.Startseite);
}

bool HilfeZeigen(std::int32_t kontext, const std::string&) {
    const std::string seite = HilfeseiteErmitteln(kontext);
    if (seite.empty() || !DateiVorhanden(seite)) {
        // "Hilfedatei konnte nicht gefunden oder initialisiert werden."
        std::string text = Sprachtext(147);
        if (!seite.empty()) text += "\n" + seite;
        MeldungsfensterZeigen(text, mtError, mbOK);
        return false;
    }
    const std::string pfad = DateinameSchreibweiseFinden(seite);
    // The page goes to the desktop's opener as its one argument; no shell sees it.
    const std::vector<std::string> argumente{"xdg-open", pfad};
    const bool gestartet = Hilfe.Oeffner ? Hilfe.Oeffner(argumente) : ProgrammMitArgumentenStarten(argumente);
    if (!gestartet) {
        MeldungsfensterZeigen(Sprachtext(147) + "\n" + pfad, mtError, mbOK);
        return false;
    }
    return true;
}

bool HilfeInhaltZeigen() {
    return HilfeZeigen(0, Hilfe.Startseite);
}

bool HilfeIndexZeigen() {
    return HilfeZeigen(0, Hilfe.Startseite);
}

void HilfeInitialisieren() {
    Hilfe.Name.clear();
    Hilfe.Titel.clear();
    Hilfe.Startseite.clear();
    Hilfe.Basisverzeichnis.clear();
    Hilfe.Oeffner = nullptr;
}

}  // namespace km
