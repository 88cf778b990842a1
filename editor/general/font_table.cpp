#include "editor/general/font_table.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/files/atomic_file.h"
#include "base/text/code_pages.h"
#include "base/text/text_basics.h"
#include "forms/dialogs.h"

namespace km {

namespace {

std::string Gekuerzt(std::string_view text, std::size_t hoechstens) {
    return std::string(text.substr(0, hoechstens));
}

// A whole decimal number; 0 for anything else.
std::int32_t Zahl(std::string_view text) {
    std::int32_t wert = 0;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (fehler != std::errc() || ende != text.data() + text.size()) return 0;
    return wert;
}

bool DateiLesen(const std::string& name, std::string& inhalt) {
    std::ifstream datei(DateinameZuUtf8(name), std::ios::binary);
    if (!datei) return false;
    inhalt.assign(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
    return !datei.bad();
}

bool DateiErsetzen(const std::string& name, std::string_view inhalt) {
    tAtomareDatei datei;
    if (!datei.Oeffnen(DateinameZuUtf8(name))) return false;
    datei.Schreiben(inhalt);
    return datei.Fertigstellen();
}

}  // namespace

void SchriftdateiInitialisieren() {
    Schriftdatei = tSchriftdateiZustand{};
}

std::string SchriftdateiName() {
    std::string verzeichnis;
    DatenverzeichnisErmitteln(verzeichnis);
    return verzeichnis + "edifonts.ini";
}

bool SchriftdateiSchreiben(const std::string& name) {
    if (DateiErsetzen(name, std::string(StandardSchriftzeile) + "\r\n")) return true;
    MeldungsfensterZeigen("Die Schriftdatei " + name + " kann nicht geschrieben werden.", mtError, mbOK);
    return false;
}

void SchriftdateiPruefen(const std::string& name) {
    if (Schriftdatei.SchriftdateiGeprueft) return;
    Schriftdatei.SchriftdateiGeprueft = true;
    std::error_code fehler;
    if (std::filesystem::exists(std::filesystem::path(DateinameZuUtf8(name)), fehler)) return;
    // Made at the first start without a word: the user did nothing to be told about,
    // and the box stood in the way of the first editor. Only a failure is reported.
    SchriftdateiSchreiben(name);
}

bool SchriftzeileLesen(tSchrifttabelle& tabelle, std::string_view zeile) {
    if (tabelle.SchriftAnzahl >= MaxSchriften) return false;
    const bool dos = Enthaelt(zeile, "IBM") || Enthaelt(zeile, "OEM");
    const bool windows = Enthaelt(zeile, "WIN") || Enthaelt(zeile, "ANSI");
    std::string text(zeile.substr(0, zeile.find('(')));
    if (!text.empty() && text.back() == ' ') text.pop_back();

    const auto blank = text.rfind(' ');
    const std::size_t nachBlank = blank == std::string::npos ? 0 : blank + 1;
    const auto stern = text.find('*');
    std::string_view breite;
    std::int32_t hoehe = 0;
    if (stern != std::string::npos) {
        if (stern >= nachBlank) breite = std::string_view(text).substr(nachBlank, stern - nachBlank);
        hoehe = Zahl(std::string_view(text).substr(stern + 1));
    } else {
        breite = std::string_view(text).substr(nachBlank);
    }
    const std::int32_t groesse = Zahl(breite);
    if (groesse <= 0) return false;

    const std::int32_t nummer = ++tabelle.SchriftAnzahl;
    tEditorFont& s = tabelle.Schriften[static_cast<std::size_t>(nummer)];
    s = tEditorFont{};
    s.Anzeigetext = Gekuerzt(text, 55);
    s.Eintragstext = Gekuerzt(text, 35);
    s.Windows = windows;
    s.Dos = dos;
    s.Groesse = groesse;
    s.Hoehe = hoehe;
    s.Name = Gekuerzt(std::string_view(text).substr(0, blank == std::string::npos ? 0 : blank), 25);
    if (windows && tabelle.StandardSchriftAnsi == 0) tabelle.StandardSchriftAnsi = nummer;
    else if (dos && tabelle.StandardSchriftOem == 0) tabelle.StandardSchriftOem = nummer;
    if (text == StandardSchriftzeile) tabelle.StandardSchriftAnsi = nummer;
    return true;
}

void SchriftlisteLesen(tSchrifttabelle& tabelle, const std::string& name) {
    const std::int32_t gewaehlt = tabelle.GewaehlteSchrift;
    tabelle = tSchrifttabelle{};
    tabelle.GewaehlteSchrift = gewaehlt;
    std::string inhalt;
    if (DateiLesen(name, inhalt)) {
        std::size_t anfang = 0;
        while (anfang < inhalt.size() && tabelle.SchriftAnzahl < MaxSchriften) {
            auto ende = inhalt.find('\n', anfang);
            if (ende == std::string::npos) ende = inhalt.size();
            std::string_view zeile(inhalt.data() + anfang, ende - anfang);
            if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
            anfang = ende + 1;
            if (zeile.substr(0, 2) == "..") continue;
            SchriftzeileLesen(tabelle, zeile);
        }
    }
    // A file without a usable font line (missing, empty, or only lines without a
    // size) still leaves the editor a font to show its text in.
    if (tabelle.SchriftAnzahl == 0) SchriftzeileLesen(tabelle, StandardSchriftzeile);
}

bool SchriftzeileAnhaengen(const std::string& name, std::string_view zeile) {
    std::string inhalt;
    DateiLesen(name, inhalt);
    if (!inhalt.empty() && inhalt.back() != '\n') inhalt += "\r\n";
    inhalt += zeile;
    inhalt += "\r\n";
    return DateiErsetzen(name, inhalt);
}

bool SchriftSuchen(const tSchrifttabelle& tabelle, std::string_view text, std::int32_t& nummer) {
    for (std::int32_t i = 1; i <= tabelle.SchriftAnzahl; ++i) {
        if (tabelle.Schriften[static_cast<std::size_t>(i)].Anzeigetext == text) {
            nummer = i;
            return true;
        }
    }
    return false;
}

std::string Schriftzeile(std::string_view name, std::int32_t groesse) {
    return std::string(name) + " " + std::to_string(groesse);
}

bool SchriftnameZulaessig(std::string_view name) {
    return !Enthaelt(name, "@") && !Enthaelt(name, "ESRI");
}

std::int32_t SchriftnummerErmitteln(const tSchrifttabelle& tabelle, std::int32_t n, bool anzeigeAnsi) {
    if (n < 0 || n > tabelle.SchriftAnzahl) n = 0;
    if (n == 0) {
        n = anzeigeAnsi ? tabelle.StandardSchriftAnsi : tabelle.StandardSchriftOem;
        if (n == 0) {
            for (std::int32_t i = 1; i <= tabelle.SchriftAnzahl && n == 0; ++i)
                if (Enthaelt(tabelle.Schriften[static_cast<std::size_t>(i)].Name, "Courier")) n = i;
        }
    }
    if (n == 0) n = 1;
    return n;
}

tSchrift SchriftWaehlen(tSchrifttabelle& tabelle, std::int32_t n, bool anzeigeAnsi, bool& oem) {
    n = SchriftnummerErmitteln(tabelle, n, anzeigeAnsi);
    tabelle.AktuelleSchrift = n;
    tSchrift schrift;
    schrift.FesteBreite = true;
    if (n <= tabelle.SchriftAnzahl) {
        const tEditorFont& e = tabelle.Schriften[static_cast<std::size_t>(n)];
        schrift.Name = TextZuUtf8(e.Name);
        schrift.Groesse = e.Groesse;
    } else {
        // Only a table that was never read is empty.
        schrift.Name = "Courier";
        schrift.Groesse = 10;
    }
    oem = Enthaelt(schrift.Name, "OEM");
    return schrift;
}

bool SchriftPasst(const tEditorFont& schrift, bool anzeigeAnsi) {
    return schrift.Windows == anzeigeAnsi;
}

std::int32_t VorherigeSchrift(const tSchrifttabelle& tabelle, std::int32_t n, bool anzeigeAnsi) {
    for (std::int32_t i = std::min(n, tabelle.SchriftAnzahl + 1) - 1; i >= 1; --i)
        if (SchriftPasst(tabelle.Schriften[static_cast<std::size_t>(i)], anzeigeAnsi)) return i;
    return n;
}

std::int32_t NaechsteSchrift(const tSchrifttabelle& tabelle, std::int32_t n, bool anzeigeAnsi) {
    for (std::int32_t i = std::max(n, 0) + 1; i <= tabelle.SchriftAnzahl; ++i)
        if (SchriftPasst(tabelle.Schriften[static_cast<std::size_t>(i)], anzeigeAnsi)) return i;
    return n;
}

tSchriftwahl SchriftAusDialog(tSchrifttabelle& tabelle, const std::string& datei, std::string_view name,
                              std::int32_t groesse, std::int32_t& nummer) {
    if (!SchriftnameZulaessig(name)) return tSchriftwahl::Abgelehnt;
    const std::string zeile = Schriftzeile(name, groesse);
    if (SchriftSuchen(tabelle, zeile, nummer)) return tSchriftwahl::Vorhanden;
    // A full table cannot take the font: it is not written to the file either, where
    // it would stand beyond the part that is read.
    if (tabelle.SchriftAnzahl >= MaxSchriften) return tSchriftwahl::TabelleVoll;
    if (!SchriftzeileLesen(tabelle, zeile)) return tSchriftwahl::Abgelehnt;
    // Write errors are ignored: the font is still there for this run.
    SchriftzeileAnhaengen(datei, zeile);
    nummer = tabelle.SchriftAnzahl;
    return tSchriftwahl::Neu;
}

std::int32_t AnsichtNummer(const TEditor& editor) {
    if (!editor.Dokument) return 0;
    const auto& ansichten = editor.Dokument->Ansichten;
    for (std::size_t i = 0; i < ansichten.size(); ++i)
        if (ansichten[i] == &editor) return static_cast<std::int32_t>(i + 1);
    return 0;
}

std::string SchrifttabelleVollMeldung() {
    return "Die Schrifttabelle ist voll (" + std::to_string(MaxSchriften) +
           " Schriften); die Schrift wurde nicht aufgenommen.";
}

}  // namespace km
