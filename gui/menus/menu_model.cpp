/*
 * Builds the menus filled at run time as index trees and holds the fixed tables of the static
 * menus and help topics. Each run-time menu keeps its nodes in Punkte, linked by index through
 * Kinder, with node 0 as the root. Beside them, Eintraege maps files to nodes, Untermenues maps
 * directories to their submenus, and Eltern remembers the node before which the next sibling
 * directory goes. MenuepunktSetzen fills all four together, EintragZuPunkt leads from a chosen
 * node back to its file, and Leeren resets them as one, because the lists hold indices into
 * Punkte.
 */
#include "gui/menus/menu_model.h"

#include <algorithm>

#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "forms/control_helpers.h"

namespace km {

// Compares names exactly, case included. The pointer leads into the vector, so it must be used
// before anything is appended to the same list.
const tMenuliste* MenupunktVon(const std::vector<tMenuliste>& liste, std::string_view name) {
    for (const tMenuliste& e : liste)
        if (e.Name == name) return &e;
    return nullptr;
}

// Updates the entry of that name or appends one, so a list filled only through here holds each
// name once and the latest item wins.
void MenuepunktMerken(std::vector<tMenuliste>& liste, std::int32_t punkt, std::string_view name, bool nurLetzterTeil) {
    for (tMenuliste& e : liste)
        if (e.Name == name) {
            e.Punkt = punkt;
            e.NurLetzterTeil = nurLetzterTeil;
            return;
        }
    tMenuliste neu;
    neu.Punkt = punkt;
    neu.Name = std::string(name);
    neu.NurLetzterTeil = nurLetzterTeil;
    liste.push_back(std::move(neu));
}

// "A/B/x.txt" gives "A/B"; a name without a slash gives an empty string, which MenuepunktSetzen
// takes as "no directory".
std::string Verzeichnisteil(std::string_view name) {
    const auto p = name.rfind('/');
    return p == std::string_view::npos ? std::string() : std::string(name.substr(0, p));
}

std::string Dateinamenteil(std::string_view name) {
    const auto p = name.rfind('/');
    return std::string(p == std::string_view::npos ? name : name.substr(p + 1));
}

// Up to 33 characters stay as they are. From 34 on, three dots and the last 28 characters make 31,
// so the end with the file name remains readable.
std::string AusgabeBeschriftung(std::string_view name) {
    if (name.size() < 34) return std::string(name);
    return "..." + std::string(name.substr(name.size() - 28));
}

void tLaufzeitmenue::Leeren() {
    // The root must exist before the first item is set: without it the first file would itself
    // become node 0, which stands for the menu and is refused by EintragZuPunkt.
    Punkte.assign(1, tMenueknoten{{}, {}, false, true, {}});
    Eintraege.clear();
    Untermenues.clear();
    Eltern.clear();
}

// Returns the entry's number counted from 1, or 0 for a refused name. A name already present,
// compared without regard to case, returns its old number and leaves the menu unchanged.
std::int32_t tLaufzeitmenues::MenuepunktSetzen(std::uint8_t menue, const std::string& name, std::uint8_t art,
                                               std::string text) {
    if (menue >= LaufzeitmenueAnzahl || name.empty() || IstJournaldatei(name)) return 0;
    tLaufzeitmenue& m = Menue[menue];
    const std::string gross = InGrossbuchstaben(name);
    for (std::size_t i = 0; i < m.Eintraege.size(); ++i)
        if (InGrossbuchstaben(m.Eintraege[i].Name) == gross) return static_cast<std::int32_t>(i) + 1;

    const bool ausgabe = menue == MenueAusgabeNr;
    // Output files are grouped by directory in every case, input files only when the menu asks for
    // it; elsewhere the item shows the full name directly under the root.
    const bool gruppieren = ausgabe || (menue == MenueEingabeNr && m.Gruppieren);
    tMenuliste eintrag;
    eintrag.Name = name;
    eintrag.Dateiart = art;
    // The full name is kept here, since the node may carry only a shortened caption. The node's
    // index is added once the node exists.
    m.Eintraege.push_back(eintrag);
    const std::size_t eintragIndex = m.Eintraege.size() - 1;

    std::int32_t eltern = 0;
    std::string kurz = name;
    if (gruppieren) {
        // An empty text falls back to the file's own directory, so the search below succeeds. A
        // given text that does not occur in the name leaves the file ungrouped.
        if (text.empty()) text = Verzeichnisteil(name);
        const std::string verzeichnis = Verzeichnisteil(name);
        // A file without a directory stays in the menu itself.
        if (!text.empty() && !verzeichnis.empty() && name.find(text) != std::string::npos) {
            // Submenus hang flat under the root, even for nested directories: "A/B/x.txt" gets one
            // submenu "A/B", not a "B" inside "A".
            const tMenuliste* unter = MenupunktVon(m.Untermenues, verzeichnis);
            std::int32_t untermenue = unter ? unter->Punkt : -1;
            if (!unter) {
                const std::string oberverzeichnis = Verzeichnisteil(verzeichnis);
                tMenueknoten knoten;
                knoten.Beschriftung = verzeichnis + "  >>>";
                knoten.Name = MenuenameBilden(verzeichnis);
                knoten.Untermenue = true;
                m.Punkte.push_back(knoten);
                untermenue = static_cast<std::int32_t>(m.Punkte.size()) - 1;
                // Taken only after the push_back above, which may move the nodes and would leave
                // an earlier reference dangling.
                std::vector<std::int32_t>& wurzel = m.Punkte[0].Kinder;
                // Appending is the default, and std::find also yields the end when the remembered
                // item lies inside a submenu and not directly under the root.
                auto stelle = wurzel.end();
                // A sibling directory goes before the item remembered for the parent.
                if (const tMenuliste* vor = MenupunktVon(m.Eltern, oberverzeichnis))
                    stelle = std::find(wurzel.begin(), wurzel.end(), vor->Punkt);
                wurzel.insert(stelle, untermenue);
                // The newest directory becomes the mark for its parent, so siblings stand in
                // reverse order: "A/1/x" followed by "A/2/y" shows "A/2" before "A/1".
                MenuepunktMerken(m.Eltern, untermenue, oberverzeichnis, false);
                MenuepunktMerken(m.Untermenues, untermenue, verzeichnis, false);
            }
            eltern = untermenue;
            kurz = Dateinamenteil(name);
        }
    }

    tMenueknoten datei;
    if (ausgabe) {
        datei.Beschriftung = AusgabeBeschriftung(kurz);
    } else {
        datei.Beschriftung = kurz;
        // The mark is determined once, when the item is set; without a DateiVorhanden check the
        // item stays unmarked.
        datei.Markiert = DateiVorhanden && DateiVorhanden(name);
    }
    datei.Name = MenuenameBilden(kurz);
    m.Punkte.push_back(datei);
    const auto punkt = static_cast<std::int32_t>(m.Punkte.size()) - 1;
    // The parent is reached by index because the push_back may have moved it; 0 puts the file
    // directly under the root.
    m.Punkte[static_cast<std::size_t>(eltern)].Kinder.push_back(punkt);
    m.Eintraege[eintragIndex].Punkt = punkt;
    // Output files also move the mark for their directory. After "z.txt", remembered under the
    // empty name, a new directory "B" is inserted before it in the root.
    if (ausgabe) MenuepunktMerken(m.Eltern, punkt, Verzeichnisteil(name), false);
    return static_cast<std::int32_t>(eintragIndex) + 1;
}

// The scripts menu keeps its items whatever the flag says. Clearing makes every entry number and
// node index handed out earlier for that menu invalid.
void tLaufzeitmenues::UnterpunkteLoeschen(std::uint8_t menue, bool alteUnterpunkteLoeschen) {
    if (!alteUnterpunkteLoeschen || menue == MenueSkripteNr || menue >= LaufzeitmenueAnzahl) return;
    Menue[menue].Leeren();
}

// Submenu nodes have no entry in Eintraege, so they give nullptr just as the root does. The
// pointer holds until the menu's entries change.
const tMenuliste* tLaufzeitmenues::EintragZuPunkt(std::uint8_t menue, std::int32_t punkt) const {
    if (menue >= LaufzeitmenueAnzahl || punkt <= 0) return nullptr;
    for (const tMenuliste& e : Menue[menue].Eintraege)
        if (e.Punkt == punkt) return &e;
    return nullptr;
}

tMenuedatei MenueDateiname(const std::string& name, const std::string& rozedarPfad) {
    constexpr std::string_view vorsatz = "Rozedar:";
    // The prefix has eight characters and substr(9) also skips the one after it: "Rozedar: u.txt"
    // with the path "P" becomes "P/u.txt". The prefix with nothing behind that character gives
    // "P/".
    if (name.rfind(vorsatz, 0) == 0)
        return {rozedarPfad + "/" + (name.size() > 9 ? name.substr(9) : std::string()), true};
    return {name, false};
}

// Each row holds name, parent name and caption. An empty parent marks a top-level menu, and a
// parent's row stands before those of its children; keep that order when adding rows. "&" precedes
// the access key, "-" is a separator, and captions with umlauts need the _cp suffix.
const std::vector<tStatischerPunkt>& StatischeMenues() {
    static const std::vector<tStatischerPunkt> tabelle{
        {"EingabeMenue", "", "&Eingabe"},
        {"KontenplanPunkt", "EingabeMenue", "&Kontenplan"},
        {"AnfangsbestandMenue", "EingabeMenue", "&Anfangsbestand"},
        {"BestandskontenPunkt", "AnfangsbestandMenue", "&Bestandskonten (AB.TXT)"},
        {"GegenstaendePunkt", "AnfangsbestandMenue", "&Gegenstände (ABLISTE.TXT)"_cp},
        {"PositionenAnfangPunkt", "AnfangsbestandMenue", "&Positionen (ABPOS.TXT)"},
        {"SkripteMenue", "EingabeMenue", "Skrip&te"},
        {"BudgetlimitePunkt", "EingabeMenue", "&Budgetlimite"},
        {"GegenstandsdateiPunkt", "EingabeMenue", "&Gegenstandsdatei"},
        {"PositionsdateiPunkt", "EingabeMenue", "&Positionsdatei"},
        {"TaxonomiePunkt", "EingabeMenue", "E-Bilanz Taxonomie"},
        {"TrennerVorAlleSichern", "EingabeMenue", "-"},
        {"AlleSichernPunkt", "EingabeMenue", "Alle &sichern"},
        {"SonstigeOeffnenPunkt", "EingabeMenue", "Sonstige &öffnen"_cp},
        {"BuchungSuchenPunkt", "EingabeMenue", "Buchung s&uchen"},
        {"BuchungSperrenPunkt", "EingabeMenue", "Buchung spe&rren"},
        {"DialogeEditierenMenue", "EingabeMenue", "&Dialoge editieren"},
        {"BuchungsdialogEditierenPunkt", "DialogeEditierenMenue", "&Buchungsdialog"},
        {"FormulardialogEditierenPunkt", "DialogeEditierenMenue", "&Formulardialog"},
        {"TrennerNachFormulardialog", "DialogeEditierenMenue", "-"},
        {"VergleichenPunkt", "EingabeMenue", "&Vergleichen"},
        {"BuchungshistoriePunkt", "EingabeMenue", "Buchungs&historie"},
        {"TrennerVorBeenden", "EingabeMenue", "-"},
        {"BeendenPunkt", "EingabeMenue", "KALMOREN be&enden"},
        {"TrennerNachBeenden", "EingabeMenue", "-"},
        {"VerarbeitenMenue", "", "&Verarbeiten"},
        {"EinstellungenPunkt", "VerarbeitenMenue", "&Einstellungen"},
        {"TrennerNachEinstellungen", "VerarbeitenMenue", "-"},
        {"StartenMenue", "VerarbeitenMenue", "&Starten"},
        {"DurchgangPunkt", "StartenMenue", "&vollständiger Durchgang (F9)"_cp},
        {"DatenEinlesenPunkt", "StartenMenue", "nur &Daten einlesen (F11)"},
        {"SkripteAusfuehrenPunkt", "StartenMenue", "nur &Skripte ausführen (F12)"_cp},
        {"EinSkriptPunkt", "StartenMenue", "&ein Skript ausführen"_cp},
        {"TrennerNachStarten", "VerarbeitenMenue", "-"},
        {"KomplettdateiPunkt", "VerarbeitenMenue", "&Komplettdatei (Strg+Alt+F9)"},
        {"TrennerNachKomplettdatei", "VerarbeitenMenue", "-"},
        {"UnterbrechenPunkt", "VerarbeitenMenue", "&Unterbrechen"},
        {"AusgabeMenue", "", "&Ausgabe"},
        {"KontoAuswaehlenPunkt", "AusgabeMenue", "&Konto auswählen  (F4)"_cp},
        {"PositionenAnzeigenPunkt", "AusgabeMenue", "&Positionen anzeigen  (F5)"},
        {"TrennerNachPositionen", "AusgabeMenue", "-"},
        {"AbbildungenPunkt", "AusgabeMenue", "&Abbildungen"},
        {"TrennerNachAbbildungen", "AusgabeMenue", "-"},
        {"FormulareMenue", "AusgabeMenue", "&Formulare"},
        {"TrennerNachFormulare", "AusgabeMenue", "-"},
        {"JahrMenue", "", "&Jahr"},
        {"NeuesJahrPunkt", "JahrMenue", "&Neues Jahr anlegen"},
        {"EBnachABPunkt", "JahrMenue", "EB nach AB &kopieren"},
        {"JahrTrenner", "JahrMenue", "-"},
        {"HilfeMenue", "", "&Hilfe"},
        {"HilfeInhaltPunkt", "HilfeMenue", "&Inhalt"},
        {"HilfeIndexPunkt", "HilfeMenue", "Inde&x"},
        {"HilfeZurHilfePunkt", "HilfeMenue", "&Hilfe für Hilfe"_cp},
        {"HilfethemenMenue", "HilfeMenue", "Hilfe&themen"},
        {"AfaZeitraeumePunkt", "HilfeMenue", "&Afa-Zeiträume"_cp},
        {"ProduktinfoPunkt", "HilfeMenue", "&Produktinfo"},
    };
    return tabelle;
}

// Pairs each caption with its own number. The numbers follow no order, so a row's position cannot
// stand in for them. The table is built at the first call and the reference stays valid
// afterwards.
const std::vector<tHilfethemenpunkt>& Hilfethemenpunkte() {
    static const std::vector<tHilfethemenpunkt> tabelle{
        {"&Programmfenster", 48},  {"Doppelte &Buchführung"_cp, 14}, {"&Funktionsablauf", 44},
        {"Buchungs&jahre", 53},    {"&Gegenstände"_cp, 226},        {"&Kostenrechnung", 244},
        {"&Skripte", 141},         {"&Elster Steueranmeldung", 292}, {"Fe&hlersuche", 331},
    };
    return tabelle;
}

}  // namespace km
