/*
 * Gathers the pictures and web addresses that a conversion refers to and brings the pictures into
 * the output place. A picture name goes through GrafikdateiBearbeiten, which shapes it, drops
 * repeats, compares a copy already in place with the first source found in the directory lists,
 * copies where needed and appends one entry. GrafikGroesseErmitteln and FehlendeGrafikenMelden
 * read those entries later, so they know only pictures handled before they are called. The shared
 * state is the global Grafiken, which GrafikenInitialisieren sets back to its defaults.
 */
#include "converter/writers/graphics_files.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/settings/project_file.h"
#include "converter/source/file_names.h"
#include "converter/source/source_loading.h"

namespace km {

namespace {

bool BeginntMit(const std::string& text, const char* anfang) {
    // With start position 0, rfind can match only at the beginning, so the rest of the text is not
    // searched.
    return text.rfind(anfang, 0) == 0;
}

// The name as the list holds it: shaped like an output name, without its directory.
std::string Listenname(const std::string& name) {
    return DateinameOhneVerzeichnis(DateinameFormen(name));
}

double Datum(const std::string& name) {
    return DateiDatumLesen(DateinameZuUtf8(name));
}

// Copies the picture; false (and reported) when it could not be written.
bool Kopieren(const std::string& quelle, const std::string& ziel, std::int32_t& groesse) {
    std::string inhalt;
    // A source that cannot be loaded ends here without a message from this function, and groesse
    // keeps the caller's value.
    if (!DateiInSpeicherLaden(quelle, inhalt)) return false;
    tSichereDatei datei;
    bool ok = datei.Oeffnen(DateinameZuUtf8(ziel));
    if (ok) {
        datei.Schreiben(inhalt);
        ok = datei.Schliessen();
    }
    if (!ok) {
        KonverterMeldung("Ausgabedatei " + ziel + " kann nicht angelegt werden.",
                         "error while creating target file " + ziel + ".", true);
        return false;
    }
    // Sizes are held in 32 bits, so a larger picture is recorded as INT32_MAX instead of wrapping
    // to a negative number.
    groesse = static_cast<std::int32_t>(std::min<std::size_t>(inhalt.size(), INT32_MAX));
    return true;
}

// The picture in one directory: as the text names it, then as the list names it, then
// (on a file system that tells letter case apart) a file whose name differs from it in
// letter case only; of several such files the first in name order, so that every run
// takes the same one. Empty when the directory holds none.
std::string BildImVerzeichnis(const std::string& verzeichnis, const std::string& genannt, const std::string& name) {
    for (const std::string* n : {&genannt, &name}) {
        const std::string pfad = verzeichnis + "/" + *n;
        if (DateiLesbar(pfad)) return pfad;
    }
    if (verzeichnis.empty()) return {};
    const std::string gesucht = KleinKopie(name);
    std::string treffer;
    std::error_code f;
    std::filesystem::directory_iterator it(DateinameZuUtf8(verzeichnis), f);
    // The error code form of the iterator ends the loop on an unreadable directory instead of
    // throwing.
    for (; !f && it != std::filesystem::directory_iterator(); it.increment(f)) {
        const std::string kandidat = DateinameAusUtf8(it->path().filename().string());
        // The smallest matching name wins whatever order the file system lists: with "Bild.GIF"
        // and "BILD.gif" present, "BILD.gif" is kept because 'I' sorts before 'i'.
        if (KleinKopie(kandidat) != gesucht || (!treffer.empty() && kandidat >= treffer)) continue;
        if (DateiLesbar(verzeichnis + "/" + kandidat)) treffer = kandidat;
    }
    return treffer.empty() ? std::string() : verzeichnis + "/" + treffer;
}

}  // namespace

bool GrafiksucheAn() {
    // The DFPdaten switch alone is enough, while the IniDaten switch counts only as long as no
    // picture directory has been set.
    return DFPdaten.GrafikSuchen || (IniDaten.GrafikSuchen && !Grafiken.BildverzeichnisGesetzt);
}

void HintergrundbildUebernehmen(const std::string& tagtext) {
    const std::string klein = KleinKopie(tagtext);
    const std::size_t p = klein.find("background");
    if (p == std::string::npos || p + 12 >= klein.size()) return;
    // Skips the ten letters of the word plus the equals sign and opening quote, takes at most 199
    // characters and cuts them at the closing quote. The value comes from the lowered copy, so the
    // picture name is passed on in small letters.
    std::string wert = klein.substr(p + 12, 199);
    if (auto q = wert.find('"'); q != std::string::npos) wert.erase(q);
    GrafikdateiBearbeiten(wert);
}

void ExternenVerweisMerken(const std::string& url) {
    for (const auto& u : Grafiken.URLListe)
        if (u == url) return;
    Grafiken.URLListe.push_back(url);
}

void GrafikdateiBearbeiten(const std::string& eingabe) {
    auto& g = Grafiken;
    // Web addresses are noted before the search switch is tested, so they are collected even when
    // pictures are not copied.
    if (BeginntMit(eingabe, "ftp://") || BeginntMit(eingabe, "http://")) {
        ExternenVerweisMerken(eingabe);
        return;
    }
    if (!GrafiksucheAn() || eingabe.empty()) return;
    const std::string name = Listenname(eingabe);
    const std::string genannt = DateinameOhneVerzeichnis(eingabe);
    for (const auto& e : g.Grafikliste)
        if (e.Name == name) return;
    if (g.Grafikliste.size() >= GrafikenHoechstens) {
        KonverterMeldung(std::string("Zu viele Grafikdateien, übergangen: "_cp) + name, "Too many graphics files, ignored: " + name, true);
        return;
    }
    ++g.GrafikAnzahl;
    const std::string ziel = Ziele().Html ? KonverterNamen.Basisname + "/" + name : name;
    tGrafikdatei eintrag;
    eintrag.Name = name;
    eintrag.Vorhanden = DateiLesbar(ziel);
    const auto& listen = KonverterNamen.Verzeichnislisten;
    if (eintrag.Vorhanden) {
        // Read directly after DateiLesbar has looked at the target and before the search below
        // probes other files.
        eintrag.Groesse = static_cast<std::int32_t>(std::min<std::int64_t>(Quelle.GefundeneDateigroesse, INT32_MAX));
        bool gefunden = false;
        for (const auto& liste : listen) {
            for (const auto& verzeichnis : liste) {
                const std::string quelle = BildImVerzeichnis(verzeichnis, genannt, name);
                if (quelle.empty()) continue;
                gefunden = true;
                // Clearing Vorhanden sends a newer source into the copy step below, while equal
                // dates keep the copy. Only the first directory that holds the picture is
                // compared.
                if (Datum(quelle) > Datum(ziel)) {
                    eintrag.Vorhanden = false;
                    KonverterMeldung("Aktualisieren der Grafikdatei " + name, "updating graphics file " + name, false);
                }
                break;
            }
            if (gefunden) break;
        }
    }
    if (!eintrag.Vorhanden) {
        eintrag.Groesse = -1;
        bool versucht = false;
        for (const auto& liste : listen) {
            for (const auto& verzeichnis : liste) {
                const std::string quelle = BildImVerzeichnis(verzeichnis, genannt, name);
                if (quelle.empty()) continue;
                // The first directory that holds the picture settles the matter: if copying from
                // it fails, no later one is tried and the size stays -1.
                versucht = true;
                std::int32_t groesse = -1;
                if (Kopieren(quelle, ziel, groesse)) {
                    eintrag.Vorhanden = true;
                    eintrag.Groesse = groesse;
                }
                break;
            }
            if (versucht) break;
        }
    }
    // A picture that was not found is entered too, so the closing report can name it and a second
    // mention does not search again.
    g.Grafikliste.push_back(eintrag);
}

bool IstGrafikdatei(const std::string& name) {
    if (name.find('.') == std::string::npos) return false;
    const std::string gross = InGrossbuchstabenMitUmlauten(name);
    for (const char* e : {".BMP", ".GIF", ".JPG", ".PNG", ".JPEG"})
        if (gross.find(e) != std::string::npos) return true;
    return false;
}

void GrafikGroesseErmitteln(const std::string& name) {
    auto& g = Grafiken;
    g.GrafikGroesseK = -1;
    if (!(DFPdaten.GrafikSuchen || IniDaten.GrafikSuchen)) return;
    const std::string gesucht = Listenname(name);
    // A listed picture of 1700 bytes gives 2 and one of 1400 gives 1. One that was never obtained
    // has size -1, which rounds to 0, so a result of -1 means that no entry was found.
    for (const auto& e : g.Grafikliste)
        if (e.Name == gesucht) {
            // Kilobytes, halves to even.
            g.GrafikGroesseK = static_cast<std::int32_t>(std::nearbyint(static_cast<float>(e.Groesse) * 0.001f));
            return;
        }
}

void KonverterErgebnisLoeschen() {
    KonverterLauf.KonverterErgebnis = 0;
}

void FehlendeGrafikenMelden() {
    auto& g = Grafiken;
    for (bool runde : {DFPdaten.GrafikSuchen, IniDaten.GrafikSuchen}) {
        if (!runde) continue;
        bool erste = true;
        for (const auto& e : g.Grafikliste) {
            if (e.Vorhanden) continue;
            // The heading comes only with the first missing picture of a pass, so nothing is
            // printed when all are present.
            if (erste) KonverterMeldung("Warnung:", "Warning:", true);
            erste = false;
            KonverterMeldung("Grafik-Datei " + e.Name + " ist noch nicht vorhanden.", "graphics file " + e.Name + " missing.",
                             true);
            g.GrafikFehlt = true;
        }
    }
}

void GrafikenInitialisieren() {
    // This also clears BildverzeichnisGesetzt and both lists, so anything set for a run must be
    // set after this call.
    Grafiken = tGrafikstand{};
}

}  // namespace km
