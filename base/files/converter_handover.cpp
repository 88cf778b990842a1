/*
 * Writes captured script output into a converter source with a line map, and turns indented text
 * into XML. KonverterStarten reads parameters and settings, opens both files and queues a job;
 * KonverterAusgabeErfassen then copies output to the source and passes it on filtered;
 * KonverterBeenden closes the pair. The XML functions work line by line and remember the open
 * levels between calls. Both parts keep their state in the global Konverter, while the two file
 * objects live in Dateien(), so one section can be open at a time.
 */
#include "base/files/converter_handover.h"

#include <algorithm>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/frontend.h"
#include "base/files/output_files.h"
#include "base/files/output_formats.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

struct tKonverterDateien {
    tSichereDatei dft;
    tSichereDatei dfz;
    std::string dftName;
    std::string dfzName;
};

tKonverterDateien& Dateien() {
    static tKonverterDateien d;
    return d;
}

std::string ImAusgabeverzeichnis(const std::string& name) {
    std::string v = AusgabeverzeichnisErmitteln();
    return v.empty() ? name : v + "/" + name;
}

// A section can be open without files: an inactive converter or a rejected parameter leaves
// KonverterGestartet set, so all three flags are needed before anything goes to the files.
bool Schreibt() {
    return Konverter.KonverterAktiv && Konverter.KonverterGestartet && Konverter.DftOffen;
}

void ErfassungZuruecksetzen() {
    Konverter.ErfassungSpalte = 0;
    Konverter.ErfassungPunktzeile = false;
    Konverter.Ueberschriftebene = 0;
    Konverter.ErfassungNachMarkierung = false;
    Konverter.ErfassungImFeld = false;
}

// Drops the converter's control characters, its marker and the ':' / ';' that
// open and close a marker field; the field's other characters stay.
std::string Gefiltert(const std::string& text) {
    // The marker and field flags live in Konverter because a line can arrive in several pieces.
    // With '#' as marker, "#:x;y" gives "xy": '#' sets the flag, ':' opens the field, x is kept,
    // ';' closes the field, y is kept.
    std::string aus;
    aus.reserve(text.size());
    const char markierung = Konverter.KonverterMarkierung;
    for (char c : text) {
        bool nachMarkierung = Konverter.ErfassungNachMarkierung;
        Konverter.ErfassungNachMarkierung = false;
        if (markierung != 0 && c == markierung) {
            Konverter.ErfassungNachMarkierung = true;
            continue;
        }
        // Tested before the closing rule below, so a ':' right after the marker opens a field even
        // when one is already open.
        if (nachMarkierung && c == ':') {
            Konverter.ErfassungImFeld = true;
            continue;
        }
        if (Konverter.ErfassungImFeld && (c == ':' || c == ';')) {
            Konverter.ErfassungImFeld = false;
            continue;
        }
        if (Konverter.Filtertabelle[static_cast<unsigned char>(c)]) continue;
        aus.push_back(c);
    }
    return aus;
}

void XmlEndeTag(std::int32_t d) {
    if (d < 1 || d > XmlMaxEbenen) return;
    ZeileImAusgabeformatSchreiben(std::string(static_cast<std::size_t>(d - 1) * 5, ' ') + "</" +
                                  Konverter.XmlNamen[static_cast<std::size_t>(d)] + ">");
}

}  // namespace

std::string XmlText(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '&')
            r += "&amp;";
        else if (c == '<')
            r += "&lt;";
        else if (c == '>')
            r += "&gt;";
        else
            r.push_back(c);
    }
    return r;
}

std::string KonverterIniDateiname() {
    return DateinameSchreibweiseFinden(ProgrammverzeichnisErmitteln() + "konverter" + "/" + "standard.ini");
}

// Built from the template of the last start, which KonverterBeenden leaves in place, so the name
// is still available after the section has ended.
std::string KonverterRtfDateiname() {
    return ImAusgabeverzeichnis(EndungErsetzen(Konverter.KonverterVorlage.Quelldatei, "rtf"));
}

void KonverterStarten(const std::string& parameter, std::string& fehler) {
    // A section still open is completed first, so its queued job keeps its source.
    if (Konverter.KonverterGestartet) KonverterBeenden(false);
    fehler.clear();
    Konverter.DftOffen = true;
    Konverter.LetzteSkriptdatei.clear();
    Konverter.KonverterVorlage = tKonverterliste{};
    Konverter.KonverterVorlage.Inidatei = KonverterIniDateiname();
    // A rejected parameter still opens the section, but with DftOffen false: output keeps going
    // through the capture step, while Schreibt() holds back all writing to the files.
    auto abbrechen = [&](std::string text) {
        fehler = std::move(text);
        Konverter.KonverterGestartet = true;
        Konverter.KonverterErfassung = true;
        Konverter.DftOffen = false;
    };

    // Woerter is used from index 1: the first word is the target, the rest are options. A target
    // "brief.rtf" gives the source "brief.dft".
    WoerterZerlegen(parameter, 1);
    if (Woerter[1].empty()) {
        abbrechen(std::string("Hinter ***KONVERTER muss ein Dateiname für die Zieldatei angegeben werden"_cp));
        return;
    }
    auto& v = Konverter.KonverterVorlage;
    v.Quelldatei = EndungErsetzen(Woerter[1], "dft");
    for (std::size_t i = 2; i <= WoerterAnzahl && !Woerter[i].empty(); ++i) {
        std::string w = InGrossbuchstaben(Woerter[i]);
        if (w.find(".INI") != std::string::npos)
            v.Inidatei = Woerter[i];
        else if (w == "HTML")
            v.Html = true;
        else if (w == "IPF")
            v.Ipf = true;
        else if (w == "WINHELP3")
            v.Winhelp3 = true;
        else if (w == "WINHELP4")
            v.Winhelp4 = true;
        else if (w == "RTFTEXT" || w == "RTF")
            v.RtfText = true;
        else if (w == "HTMLHELP")
            v.HtmlHelp = true;
        else {
            abbrechen("Unbekannter Parameter bei ***KONVERTER");
            return;
        }
    }
    // Not fatal: the section starts anyway, and a settings problem found below replaces this
    // message.
    if (!(v.Html || v.Ipf || v.Winhelp3 || v.Winhelp4 || v.RtfText || v.HtmlHelp))
        fehler = "Bei ***Konverter wurde kein Zielformat angegeben.";

    tKonverterEinstellungen einst;
    if (KonverterIniLeser) einst = KonverterIniLeser(v.Inidatei);
    // Cleared before the settings are applied, so nothing from an earlier section remains. If they
    // could not be read, Gefiltert lets every character through.
    Konverter.Filtertabelle.fill(false);
    Konverter.KonverterMarkierung = 0;
    if (einst.gelesen) {
        for (char c : einst.Steuerzeichen.substr(0, 20))
            Konverter.Filtertabelle[static_cast<unsigned char>(c)] = true;
        Konverter.KonverterMarkierung = einst.Markierung;
    } else {
        fehler = std::string(
            "***Konverter: Ini-Datei nicht gefunden. Steuerzeichen für Fettschrift usw. können aus Textdatei "
            "nicht "
            "gefiltert werden"_cp);
    }
    ErfassungZuruecksetzen();

    // With the converter switched off, capture still runs for the filter and the dot lines, but no
    // file is opened and no job is queued.
    if (!Konverter.KonverterAktiv) {
        Konverter.KonverterGestartet = true;
        Konverter.KonverterErfassung = true;
        return;
    }
    auto& d = Dateien();
    d.dft.Verwerfen();
    d.dfz.Verwerfen();
    d.dftName = ImAusgabeverzeichnis(v.Quelldatei);
    d.dfzName = EndungErsetzen(d.dftName, "dfz");
    // Set again only once both files are open; after a failed open the section counts as not
    // started and capture stays off.
    Konverter.KonverterGestartet = false;
    if (!d.dft.Oeffnen(DateinameZuUtf8(d.dftName))) {
        Fehlerzeile("Konverter-Datei " + d.dftName + " kann nicht geschrieben werden.");
        Konverter.DftOffen = false;
    } else if (!d.dfz.Oeffnen(DateinameZuUtf8(d.dfzName))) {
        Fehlerzeile("Konverter-Zeilenummer-Datei " + d.dfzName + " kann nicht geschrieben werden.");
        d.dft.Verwerfen();
        Konverter.DftOffen = false;
    } else {
        d.dfz.Schreiben(
            "Umrechnung von DFT-Zeilennummern auf SKT-Zeilennummern (wird intern von KALMOREN erzeugt und "
            "verwendet)\r\n");
        tKonverterliste job = v;
        job.Zwischenablage = false;
        Konverter.Konverterliste.push_back(job);
        Konverter.KontoblattUeberschriftGeschrieben = false;
        Konverter.KonverterTabellenliste = true;
        Konverter.DftZeilen = 0;
        Konverter.KonverterGestartet = true;
    }
    Konverter.KonverterErfassung = Konverter.KonverterGestartet;
}

void KonverterBeenden(bool zwischenablage) {
    if (!Konverter.KonverterGestartet) {
        Konverter.KonverterErfassung = false;
        return;
    }
    if (Konverter.KonverterAktiv && Konverter.DftOffen) {
        auto& d = Dateien();
        if (!d.dft.Schliessen())
            Fehlerzeile("Konverter-Datei " + d.dftName + " kann nicht geschrieben werden.");
        if (!d.dfz.Schliessen())
            Fehlerzeile("Konverter-Zeilenummer-Datei " + d.dfzName + " kann nicht geschrieben werden.");
        // The last job belongs to this section: KonverterStarten queued it when it had opened the
        // files.
        if (zwischenablage && !Konverter.Konverterliste.empty())
            Konverter.Konverterliste.back().Zwischenablage = true;
    }
    Konverter.DftOffen = false;
    Konverter.KonverterGestartet = false;
    Konverter.KonverterErfassung = false;
    Konverter.KonverterTabellenliste = false;
}

void KonverterZeilennummerSchreiben() {
    if (!Schreibt() || Konverter.AktuelleSkriptzeile == 0) return;
    auto& d = Dateien();
    if (Konverter.AktuelleSkriptdatei != Konverter.LetzteSkriptdatei) {
        d.dfz.Schreiben(Konverter.AktuelleSkriptdatei + " ");
        Konverter.LetzteSkriptdatei = Konverter.AktuelleSkriptdatei;
    }
    d.dfz.Schreiben(std::to_string(Konverter.AktuelleSkriptzeile) + "\r\n");
}

// Text may come in pieces; zeilenende marks the last one. The source gets the unfiltered text, the
// normal output the filtered one.
void KonverterAusgabeErfassen(const std::string& text, bool zeilenende) {
    const bool quelle = Schreibt() && Konverter.KonverterErfassung;
    // Columns count across calls, so a '.' and a '2' that arrive separately still give heading
    // level 2.
    for (char c : text) {
        ++Konverter.ErfassungSpalte;
        if (Konverter.ErfassungSpalte == 1 && c == '.') Konverter.ErfassungPunktzeile = true;
        if (Konverter.ErfassungPunktzeile && Konverter.ErfassungSpalte == 2 && c >= '0' && c <= '9' &&
            !Konverter.UeberschriftebeneGesperrt)
            Konverter.Ueberschriftebene = c - '0';
    }
    std::string gross = InGrossbuchstaben(text);
    // A complete code-page line is treated the other way round from other dot lines: it goes to
    // the normal output but not into the source.
    const bool codezeile = gross == ".IBM" || gross == ".WIN" || gross == ".UTF";
    const bool auslassen = Konverter.ErfassungPunktzeile && !codezeile && !Ausgabe.WordstarDatei;
    bool zeileInQuelle = false;
    auto& d = Dateien();
    if (zeilenende) {
        if (quelle && !codezeile) {
            d.dft.Schreiben(text);
            d.dft.Schreiben("\r\n");
            ++Konverter.DftZeilen;
            zeileInQuelle = true;
        }
    } else if (quelle) {
        d.dft.Schreiben(text);
    }
    if (!auslassen) {
        std::string gefiltert = Gefiltert(text);
        if (zeilenende)
            ZeileImAusgabeformatSchreiben(gefiltert);
        else
            TextImAusgabeformatSchreiben(gefiltert);
    }
    // Ueberschriftebene is left alone because it must outlast its dot line, so
    // ErfassungZuruecksetzen cannot be used here.
    if (zeilenende) {
        Konverter.ErfassungSpalte = 0;
        Konverter.ErfassungPunktzeile = false;
        Konverter.ErfassungNachMarkierung = false;
        Konverter.ErfassungImFeld = false;
    }
    if (zeileInQuelle) KonverterZeilennummerSchreiben();
}

void XmlGeneratorStarten() {
    Konverter.XmlModus = true;
    Konverter.XmlEbene = 0;
    Konverter.XmlZeile.clear();
}

// A value closes its element on the same line; without a value the element stays open for deeper
// lines. "name: Meier" at the left margin gives "<name>Meier</name>".
void XmlZeileErzeugen(const std::string& zeile, std::string& warnung) {
    warnung.clear();
    if (zeile.find_first_of("<>") != std::string::npos) {
        ZeileImAusgabeformatSchreiben(zeile);
        return;
    }
    std::size_t n = 0;
    while (n < zeile.size() && zeile[n] == ' ') ++n;
    // A line without a name would make an element without a name ("<>") that stays
    // open; it is written as it is and leaves the levels alone.
    if (n == zeile.size()) {
        ZeileImAusgabeformatSchreiben(zeile);
        return;
    }
    if (n % 2 != 0) warnung = std::string("unklare XML-Ebeneneinrückung"_cp);
    // Two spaces make a level: none give level 1, four give level 3. An odd count rounds down, so
    // three spaces give level 2 with a warning.
    std::int32_t ebene = static_cast<std::int32_t>(n / 2 + 1);
    if (ebene > Konverter.XmlEbene + 1) warnung = std::string("eine Ebene übersprungen"_cp);
    // The name table holds 20 levels; deeper lines stay on the deepest one.
    if (ebene > XmlMaxEbenen) ebene = XmlMaxEbenen;

    std::string rest = zeile.substr(n);
    std::string name;
    std::string wert;
    auto p = rest.find(':');
    if (p == std::string::npos) {
        name = rest;
    } else {
        name = rest.substr(0, p);
        wert = rest.substr(p + 1);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        std::size_t a = 0;
        while (a < wert.size() && wert[a] == ' ') ++a;
        wert.erase(0, a);
        if (wert.empty()) warnung = "keine Daten hinter Doppelpunkt angegeben";
    }
    std::string extra;
    // A last word holding the value's only '/' at its end becomes a tag of its own: "Meier br/"
    // splits into the value "Meier" and the extra "br/". The test for a space also excludes an
    // empty value, for which size() - 1 would wrap around.
    if (wert.find(' ') != std::string::npos && wert.find('/') == wert.size() - 1) {
        auto b = wert.rfind(' ');
        extra = wert.substr(b + 1);
        wert.erase(b);
    }
    // Closes the deepest level first, down to and including the new line's own: with level 3 open,
    // a level 2 line closes 3 and 2. It must run before the name is stored, because the end tag
    // needs the old one.
    for (std::int32_t d = std::min(Konverter.XmlEbene, XmlMaxEbenen); d >= ebene; --d) XmlEndeTag(d);
    Konverter.XmlNamen[static_cast<std::size_t>(ebene)] = name;
    TextImAusgabeformatSchreiben(std::string(static_cast<std::size_t>(ebene - 1) * 5, ' '));
    if (!wert.empty()) {
        std::string z = "<" + name + ">" + XmlText(wert) + "</" + name + ">";
        if (!extra.empty()) z += "<" + extra + ">";
        ZeileImAusgabeformatSchreiben(z);
        Konverter.XmlEbene = ebene - 1;
    } else {
        ZeileImAusgabeformatSchreiben("<" + name + ">");
        Konverter.XmlEbene = ebene;
    }
}

void XmlGeneratorBeenden() {
    // Text still waiting for its line end is converted first, since it can open or close levels
    // that the loop below has to finish.
    if (!Konverter.XmlZeile.empty()) {
        std::string zeile;
        zeile.swap(Konverter.XmlZeile);
        std::string warnung;
        XmlZeileErzeugen(zeile, warnung);
        if (!warnung.empty()) Fehlerzeile("Fehler letzte Zeile XML-Generator: " + warnung);
    }
    for (std::int32_t d = std::min(Konverter.XmlEbene, XmlMaxEbenen); d >= 1; --d) XmlEndeTag(d);
    Konverter.XmlEbene = 0;
    Konverter.XmlModus = false;
}

// Clears the job queue and the KonverterAktiv setting too, so that setting must be made again
// afterwards. KonverterIniLeser is a separate variable and stays installed.
void KonverterUebergabeInitialisieren() {
    Dateien().dft.Verwerfen();
    Dateien().dfz.Verwerfen();
    Konverter = tKonverterUebergabe{};
}


}  // namespace km
