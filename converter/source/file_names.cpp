/*
 * Derives file names and directory lists from the run's first source file and the settings.
 * QuelldateiHinzufuegen passes the first name to HauptdateiSetzen, which fills KonverterNamen; the
 * contents and index names for HTML Help and the [PROJECTDIR] entry read from there, so a source
 * has to be added before they are asked for. Page names are put together in SeitendateiName and
 * pass through DateinameFormen last, which settles upper and lower case.
 */
#include "converter/source/file_names.h"

#include <string_view>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "converter/run/messages.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/source_loading.h"

namespace km {

namespace {

bool BeginntMit(std::string_view text, std::string_view anfang) {
    return text.substr(0, anfang.size()) == anfang;
}

char Gross(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

}  // namespace

// "docs/man.txt" gives the directory "docs", the base name "docs/man" and the stem "man". A name
// without a slash takes the current directory.
void HauptdateiSetzen(const std::string& name) {
    auto& n = KonverterNamen;
    n.Hauptdatei = name;
    const std::size_t slash = name.rfind('/');
    n.Projektverzeichnis = slash != std::string::npos ? name.substr(0, slash)
                                                      : SlashAmEndeEntfernen(AktuellesVerzeichnisErmitteln());
    // Only a dot of the file's own name starts its extension; a dot in a directory
    // name belongs to the directory.
    const std::size_t punkt = EndungsPunkt(name);
    // Without an extension ".DIR" is added, so "readme" has the base name "readme.DIR".
    n.Basisname = punkt != std::string::npos ? name.substr(0, punkt) : name + ".DIR";
    n.Dateistamm = DateinameOhneVerzeichnis(n.Basisname);
}

void QuelldateiHinzufuegen(const std::string& name) {
    auto datei = std::make_unique<tQuelldatei>();
    datei->Dateiname = name;
    // Has to be tested before the push, as an empty list marks the first source.
    if (Quelle.Quellliste.empty()) HauptdateiSetzen(name);
    Quelle.Quellliste.push_back(std::move(datei));
}

// The new extension is given without a dot and lower-cased: "docs/man.txt" with "HHC" gives
// "docs/man.hhc". An empty one removes the old extension together with its dot.
std::string EndungTauschen(const std::string& name, const std::string& endung) {
    const std::string e = KleinKopie(endung);
    const std::size_t punkt = EndungsPunkt(name);
    if (e.empty()) return punkt == std::string::npos ? name : name.substr(0, punkt);
    if (punkt == std::string::npos) return name + "." + e;
    return name.substr(0, punkt + 1) + e;
}

bool IstUrl(const std::string& text) {
    for (std::string_view a : {"http:", "https:", "ftp:", "gopher:", "wais:", "news:"})
        if (BeginntMit(text, a)) return true;
    return false;
}

bool IstSonderadresse(const std::string& text) {
    for (std::string_view a : {"file:", "mailto:", "javascript:"})
        if (BeginntMit(text, a)) return true;
    return false;
}

std::string DateinameFormen(const std::string& name) {
    if (IstUrl(name) || IstSonderadresse(name)) return name;
    const std::size_t slash = name.rfind('/');
    const std::string verzeichnis = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::string datei = slash == std::string::npos ? name : name.substr(slash + 1);
    const bool fat = KonverterSchalter.Fat;
    // A name of one character keeps its case. With both settings and Fat off, "docs/Man.HTML"
    // becomes "docs/man.html"; the directory part is never changed.
    if (datei.size() > 1) {
        datei[0] = (IniDaten.DateinameGrossAnfang || fat) ? Gross(datei[0]) : KleinZeichen(datei[0]);
        for (std::size_t i = 1; i < datei.size(); ++i)
            datei[i] = (IniDaten.DateinameGrossRest || fat) ? Gross(datei[i]) : KleinZeichen(datei[i]);
    }
    // Twelve is 8 + 1 + 3 characters. The check needs an extension of four characters with its
    // dot, so the default ".html" passes it by. The name is reported but not shortened.
    if (KonverterNamen.HtmlEndung.size() == 4 && datei.size() > 12 && (IniDaten.DosDateinamen || fat))
        KonverterStelleMelden("Dateiname " + datei + std::string(" für DOS zu lang"_cp),
                              "filename " + datei + " exceeds 8.3 convention", 0);
    return verzeichnis + datei;
}

// A chapter's own name is used only for the plain page; frame pages and the other kinds are
// numbered. With the default settings and no prefix, page 7 as a frame is put together as
// "N007F.html" and returned as "n007f.html". rahmen takes precedence over art.
std::string SeitendateiName(std::int32_t seite, bool rahmen, std::uint8_t art) {
    auto& n = KonverterNamen;
    const tKapitelID* gefunden = nullptr;
    for (const auto& k : n.Kapitelnamen)
        if (k.Seite == seite) {
            gefunden = &k;
            break;
        }
    std::string basis;
    if (gefunden != nullptr && !rahmen && art == 0) {
        basis = n.Dateipraefix + gefunden->Name;
        n.LetzterSeitenname = gefunden->Name;
    } else {
        std::string ziffern = std::to_string(seite);
        if (seite <= 9)
            ziffern = "00" + ziffern;
        else if (seite < 100)
            ziffern = "0" + ziffern;
        basis = n.Dateipraefix + "N" + ziffern;
        n.LetzterSeitenname.clear();
    }
    std::string zusatz = rahmen ? "F" : art == 1 ? "T" : art == 2 ? "N" : "";
    return DateinameFormen(basis + zusatz + n.HtmlEndung);
}

std::string InhaltsseiteName() {
    if (KonverterEinstellungen.Ziele.HtmlHelp) return EndungTauschen(KonverterNamen.Hauptdatei, "HHC");
    return "INDEX" + KonverterNamen.HtmlEndung;
}

std::string InhaltsdateiName() {
    if (KonverterEinstellungen.Ziele.HtmlHelp) return InhaltsseiteName();
    if (KonverterEinstellungen.Ziele.Html && IniDaten.Inhaltsbaum) return "INDXA" + KonverterNamen.HtmlEndung;
    return "INDEX" + KonverterNamen.HtmlEndung;
}

std::string IndexdateiName() {
    if (KonverterEinstellungen.Ziele.HtmlHelp) return EndungTauschen(KonverterNamen.Hauptdatei, "HHK");
    return "IDX_W" + KonverterNamen.HtmlEndung;
}

std::string DateinameOhneVerzeichnis(const std::string& name) {
    return NurDateiname(name).substr(0, 199);
}

void VerzeichnisAnhaengen(const std::string& verzeichnis, int liste) {
    if (liste < 0 || liste > 1) return;
    KonverterNamen.Verzeichnislisten[static_cast<std::size_t>(liste)].push_back(SlashAmEndeEntfernen(verzeichnis));
}

void VerzeichnislisteLesen(const std::string& eingabe, int liste) {
    if (liste < 0 || liste > 1) return;
    std::string text = eingabe;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // A closing semicolon gives each entry the same end. Empty input becomes ";", which the loop
    // does not enter, so the list ends up empty.
    if (text.empty() || text.back() != ';') text += ';';
    KonverterNamen.Verzeichnislisten[static_cast<std::size_t>(liste)].clear();
    while (text.size() > 1) {
        const std::size_t semi = text.find(';');
        if (semi == std::string::npos) break;
        std::string eintrag = text.substr(0, semi);
        const std::size_t auf = eintrag.find('[');
        const std::size_t zu = auf == std::string::npos ? std::string::npos : eintrag.find(']', auf);
        // The first bracketed word of an entry is replaced if it matches in exact capitals: with
        // the project in "docs", "[PROJECTDIR]/img" becomes "docs/img". Unknown words stay,
        // brackets included.
        if (zu != std::string::npos) {
            const std::string wort = eintrag.substr(auf + 1, zu - auf - 1);
            if (wort == "DFORGDIR")
                eintrag.replace(auf, zu - auf + 1, Programmverzeichnis());
            else if (wort == "PROJECTDIR")
                eintrag.replace(auf, zu - auf + 1, KonverterNamen.Projektverzeichnis);
        }
        VerzeichnisAnhaengen(eintrag, liste);
        text.erase(0, semi + 1);
    }
}

std::string Programmverzeichnis() {
    return SlashAmEndeEntfernen(ProgrammverzeichnisErmitteln());
}

std::string VollerDateiname(const std::string& name) {
    // Only a leading slash marks a full path; other names are joined to the current directory.
    if (!name.empty() && name[0] == '/') return name;
    return SlashAmEndeEntfernen(AktuellesVerzeichnisErmitteln()) + "/" + name;
}

void KonverterNamenInitialisieren() {
    KonverterNamen = tKonverterNamen{};
}


}  // namespace km
