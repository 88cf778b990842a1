#include "forms/help.h"

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/files/programs.h"
#include "base/text/text_basics.h"
#include "forms/backend.h"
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
    // The program's own help window needs nothing outside it; a layer without one hands
    // the page to the desktop's opener as its one argument, no shell seeing it.
    const std::string inhalt = Hilfe.Startseite.empty() ? std::string() : Seitendatei(Hilfe.Startseite);
    if (Fensterschicht && Fensterschicht->HilfefensterZeigen(pfad, "", DateinameSchreibweiseFinden(inhalt)))
        return true;
    const std::vector<std::string> argumente{"xdg-open", pfad};
    const bool gestartet = Hilfe.Oeffner ? Hilfe.Oeffner(argumente) : ProgrammMitArgumentenStarten(argumente);
    if (!gestartet) {
        // The page is there: what is missing is the program that opens it.
        MeldungsfensterZeigen("Die Hilfeseite " + pfad + " kann nicht gezeigt werden: Es fehlt das Programm xdg-open, "
                              "das sie " + std::string("öffnet."_cp),
                              mtError, mbOK);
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
