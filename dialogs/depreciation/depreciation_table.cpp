/*
 * Builds and runs the window that shows the depreciation tables as a tree beside the list of
 * methods, and hands a modal choice back to a field. A showing with NeuLaden set first collects
 * the titles of the table files and then reads the table of the last one; choosing another edition
 * reads its table. Titles and tables are tied together by the file's place in name order alone, so
 * both passes go through SearchPathWild. Fuellt silences the handlers of the tree and the edition
 * choice meanwhile. The result travels in GewaehlteJahre, set by a tree entry or by Auswaehlen,
 * and in Methodenbuchstabe, set on closing.
 */
#include "dialogs/depreciation/depreciation_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

#include "accounts/items/items.h"
#include "base/files/program_log.h"
#include "base/logic/conditions.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/core_access.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"
#include "forms/control_helpers.h"
#include "forms/help.h"

namespace km {

namespace {

constexpr std::int32_t HilfeTabelle = 96;
constexpr std::int32_t HilfeMethoden = 242;
constexpr std::size_t Zeilenlaenge = 255;

std::string Tabellenbeschriftung() {
    return TextZuUtf8("Abschreibungszeiträume"_cp);
}

// y for the factories (measured upwards) from a top edge in the parent.
std::int32_t VonOben(const tSteuerelement& eltern, std::int32_t oben, std::int32_t hoehe) {
    // In a parent 256 high, a top edge of 4 and a height of 50 give y = 202.
    return eltern.ClientHoehe() - oben - hoehe;
}

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

// Changes plain a to z and passes umlauts and other bytes through as they are.
char Gross(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// SearchPathWild appends "/" and the file name, so trailing slashes are cut here: "/opt/km//"
// becomes "/opt/km". A lone "/" stays, since cutting it would leave an empty path.
std::string Programmverzeichnis() {
    std::string v = ProgrammverzeichnisLiefern ? ProgrammverzeichnisLiefern() : ProgrammverzeichnisErmitteln();
    while (v.size() > 1 && v.back() == '/') v.pop_back();
    return v;
}

void HilfeAufrufen(std::int32_t thema) {
    if (AfaHilfeZeigen)
        AfaHilfeZeigen(thema);
    else
        HilfeZeigen(thema, "");
}

}  // namespace

// "  Schreibtisch 13" gives level 2, 13 years and the text "Schreibtisch (13)". A line without a
// blank inside its text, such as "13" alone, is a heading, because the number must follow a blank.
tAfaEintrag AfaEintragZerlegen(std::string_view zeile) {
    tAfaEintrag e;
    std::size_t blanks = 0;
    while (blanks < zeile.size() && zeile[blanks] == ' ') ++blanks;
    // The division drops an odd blank: two and three leading blanks both give level 2.
    e.Ebene = static_cast<std::int32_t>(blanks / 2) + 1;
    std::string text(zeile.substr(blanks));
    const std::size_t letztes = text.rfind(' ');
    // A text that ends in a blank has no last word here and stays a heading, even with a number
    // before that blank.
    if (letztes != std::string::npos && letztes + 1 < text.size()) {
        const std::string_view wort = std::string_view(text).substr(letztes + 1);
        // One digit, or two digits: a second character that is no digit makes no number
        // of years, and the entry is a heading.
        const bool jahreswort = (wort.size() == 1 && IstZiffer(wort[0])) ||
                                (wort.size() == 2 && IstZiffer(wort[0]) && IstZiffer(wort[1]));
        if (jahreswort) {
            // The digits are read before the brackets go in, because wort points into the buffer
            // of text and the insertion may move it. For "13" the value runs 0, 1, 13.
            for (char c : wort) e.Jahre = 10 * e.Jahre + (c - '0');
            text.insert(letztes + 1, "(");
            text += ')';
        }
    }
    e.Text = std::move(text);
    return e;
}

// Returns internal text, so a caller converts it before it goes into a control. Negative years
// count as a heading, like 0.
std::string AfaZeitraumText(std::int32_t jahre) {
    if (jahre <= 0) return std::string("Abschreibungszeiträume"_cp);
    std::string satz;
    if (jahre == 33) {
        satz = "3,3";
    } else {
        // The small deduction makes an exact half round down: 8 years give 12.5 - 0.01 + 0.5 =
        // 12.99 and so 12, while 15 years give about 7.16 and so 7.
        const double genau = 100.0 / jahre - 0.01;
        satz = std::to_string(static_cast<std::int32_t>(genau + 0.5));
    }
    return "Zeitraum " + std::to_string(jahre) + " Jahre, " + satz + "% lin. Afa pro Jahr";
}

tAfaTabelle::tAfaTabelle(tKomponente* besitzer) : tVuvurForm(besitzer) {}

// Creates the controls before it wires their handlers. The y values come from VonOben, so the
// numbers in the calls read as distances from the upper edge of the parent.
void tAfaTabelle::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form7";
    GrenzenSetzen(Links(), Oben(), 430, 420);
    BeschriftungSetzen(Tabellenbeschriftung());
    Hilfekontext = HilfeTabelle;

    MethodeGruppe = GroupBoxErzeugen(this, 8, VonOben(*this, 8, 100), 414, 100, "Afa-Methode");
    MethodeGruppe->Name = "MethodeGruppe";
    MethodenListe = ListBoxErzeugen(MethodeGruppe, 8, VonOben(*MethodeGruppe, 4, 70), 296, 70, "");
    MethodenListe->Name = "MethodenListe";
    MethodenListe->BeschriftungSetzen("Afa-Methode");
    MethodeHilfeKnopf = ButtonErzeugen(MethodeGruppe, 314, VonOben(*MethodeGruppe, 4, 25), 80, 25, "H&ilfe", "");
    MethodeHilfeKnopf->Name = "MethodeHilfeKnopf";

    ZeitraumGruppe = GroupBoxErzeugen(this, 8, VonOben(*this, 116, 256), 414, 256, "Afa-Zeitraum in Jahren");
    ZeitraumGruppe->Name = "ZeitraumGruppe";
    GueltigkeitAuswahl = RadioGroupErzeugen(ZeitraumGruppe, 8, VonOben(*ZeitraumGruppe, 4, 50), 296, 50, TextZuUtf8("&Gültigkeit"_cp));
    GueltigkeitAuswahl->Name = "GueltigkeitAuswahl";
    JahreBeschriftung = LabelErzeugen(ZeitraumGruppe, 314, VonOben(*ZeitraumGruppe, 4, 16), 60, 16, "&Jahre:");
    JahreBeschriftung->Name = "JahreBeschriftung";
    JahreFeld = EditErzeugen(ZeitraumGruppe, 314, VonOben(*ZeitraumGruppe, 22, 21), 80, 21, "", "");
    JahreFeld->Name = "JahreFeld";
    JahreHilfeKnopf = ButtonErzeugen(ZeitraumGruppe, 314, VonOben(*ZeitraumGruppe, 50, 25), 80, 25, "&Hilfe", "");
    JahreHilfeKnopf->Name = "JahreHilfeKnopf";
    NutzungsdauernBaum = TreeViewErzeugen(ZeitraumGruppe, 8, VonOben(*ZeitraumGruppe, 84, 150), 386, 150, "");
    NutzungsdauernBaum->Name = "NutzungsdauernBaum";
    NutzungsdauernBaum->BeschriftungSetzen("Nutzungsdauern");

    OkKnopf = BitBtnErzeugen(this, 342, VonOben(*this, 382, 28), 80, 28, tKnopfart::bkCustom, "&OK", "");
    OkKnopf->Name = "OkKnopf";
    OkKnopf->StandardSetzen(true);

    GueltigkeitAuswahl->OnChange = [this](tListenelement&) {
        if (!Fuellt) Aktualisieren();
    };
    NutzungsdauernBaum->OnChange = [this](tTreeView&) {
        if (!Fuellt) AfaAnzeigen();
    };
    // Auswaehlen takes the years from JahreFeld, so AfaAnzeigen has to put those of the clicked
    // entry there first. In the information window a double click does nothing more than select.
    NutzungsdauernBaum->OnDblClick = [this](tTreeView&) {
        if (Fuellt || !Auswahlmodus) return;
        AfaAnzeigen();
        Auswaehlen();
    };
    // The letter of the clicked method needs no step here, because Schliessbehandlung reads it
    // from the selected line.
    MethodenListe->OnDblClick = [this](tListenelement&) {
        if (Auswahlmodus) Schliessen();
    };
    OkKnopf->OnClick = [this](tSteuerelement&) {
        if (Auswahlmodus)
            Auswaehlen();
        else
            Schliessen();
    };
    JahreHilfeKnopf->OnClick = [](tSteuerelement&) { HilfeAufrufen(HilfeTabelle); };
    MethodeHilfeKnopf->OnClick = [](tSteuerelement&) { HilfeAufrufen(HilfeMethoden); };
}

void tAfaTabelle::ZeigenBehandeln() {
    // Set at the start and again after each closing, so a window shown once more reads the files
    // and methods anew.
    if (NeuLaden) {
        NeuLaden = false;
        ErstesZeigen();
    }
    tVuvurForm::ZeigenBehandeln();
    // -1 means not measured yet. The margins are taken once, after the base class has handled the
    // showing, and GroesseGeaendert leaves the controls alone until then. With a client width of
    // 430 and the group at 8, 414 wide, the right margin is 8.
    if (randRechts_ < 0) {
        // The margins the resize keeps, as the fitted window has them.
        randRechts_ = ClientBreite() - ZeitraumGruppe->Links() - ZeitraumGruppe->Breite();
        randUnten_ = ClientHoehe() - ZeitraumGruppe->Oben() - ZeitraumGruppe->Hoehe();
        baumRechts_ = ZeitraumGruppe->ClientBreite() - NutzungsdauernBaum->Links() - NutzungsdauernBaum->Breite();
        baumUnten_ = ZeitraumGruppe->ClientHoehe() - NutzungsdauernBaum->Oben() - NutzungsdauernBaum->Hoehe();
        listeRechts_ = MethodeGruppe->ClientBreite() - MethodenListe->Links() - MethodenListe->Breite();
        knopfAbstand_ = MethodeHilfeKnopf->Links() - MethodenListe->Links() - MethodenListe->Breite();
        knopfRechts_ = ClientBreite() - OkKnopf->Links() - OkKnopf->Breite();
        knopfUnten_ = ClientHoehe() - OkKnopf->Oben() - OkKnopf->Hoehe();
    }
}

void tAfaTabelle::GroesseGeaendert() {
    tVuvurForm::GroesseGeaendert();
    // A size change can arrive before the controls exist or the margins are measured; there is
    // nothing to keep then.
    if (randRechts_ < 0 || !ZeitraumGruppe) return;
    // With a right margin of 8 and the group at 8, a client width of 500 gives a group 484 wide.
    // Too small a window gives 0 instead of a negative width.
    const std::int32_t breite = std::max(0, ClientBreite() - ZeitraumGruppe->Links() - randRechts_);
    ZeitraumGruppe->BreiteSetzen(breite);
    MethodeGruppe->BreiteSetzen(breite);
    ZeitraumGruppe->HoeheSetzen(std::max(0, ClientHoehe() - ZeitraumGruppe->Oben() - randUnten_));
    // The groups must have their new size by now, because the tree and the method list are
    // measured against the client areas of their groups.
    NutzungsdauernBaum->GrenzenSetzen(NutzungsdauernBaum->Links(), NutzungsdauernBaum->Oben(),
                             std::max(0, ZeitraumGruppe->ClientBreite() - NutzungsdauernBaum->Links() - baumRechts_),
                             std::max(0, ZeitraumGruppe->ClientHoehe() - NutzungsdauernBaum->Oben() - baumUnten_));
    MethodenListe->BreiteSetzen(std::max(0, MethodeGruppe->ClientBreite() - MethodenListe->Links() - listeRechts_));
    // The button follows the right edge of the list, so it moves after the list has its new width.
    MethodeHilfeKnopf->LinksSetzen(MethodenListe->Links() + MethodenListe->Breite() + knopfAbstand_);
    // The button keeps its size and its distance from the lower right corner.
    OkKnopf->GrenzenSetzen(ClientBreite() - knopfRechts_ - OkKnopf->Breite(),
                           ClientHoehe() - knopfUnten_ - OkKnopf->Hoehe(), OkKnopf->Breite(), OkKnopf->Hoehe());
}

// Fills the window from scratch. GewaehlteJahre and Methodenbuchstabe must be set before, since
// they preselect the years and the method line.
void tAfaTabelle::ErstesZeigen() {
    Fuellt = true;
    GueltigkeitAuswahl->Eintraege.clear();
    GueltigkeitAuswahl->ItemIndex = -1;
    Dateizaehler = -1;
    Hilfekontext = HilfeTabelle;
    NutzungsdauernBaum->AktualisierungAnhalten();
    // Table number -1 asks for the titles, which fill the edition choice in the order of the
    // files.
    SearchPathWild(Programmverzeichnis(), "AFAINFO*.TXT", -1);
    NutzungsdauernBaum->AktualisierungFortsetzen();
    // Preselects the last file by name. Without files the index becomes -1.
    GueltigkeitAuswahl->ItemIndex = static_cast<std::int32_t>(GueltigkeitAuswahl->Eintraege.size()) - 1;
    GueltigkeitAuswahl->Geaendert();
    // The handler of the edition choice does nothing while Fuellt is set, so the table is loaded
    // by this call. It is left out when no file was found, which also spares a second message.
    if (GueltigkeitAuswahl->ItemIndex >= 0) Aktualisieren();

    // The texts are gathered in a local list first, so the controls are filled outside the reader
    // and also when it does not run.
    std::vector<std::string> methoden;
    auto lesen = [&methoden] {
        for (char c = 'A'; c <= 'Z'; ++c) {
            std::string text;
            AfaTypBeschreibung(text, c);
            if (!text.empty()) methoden.push_back(std::move(text));
        }
    };
    // While a job holds the methods (a run may define them anew) none are offered.
    KerndatenLesen(lesen);
    MethodenListe->Eintraege.clear();
    MethodenListe->ItemIndex = -1;
    for (const std::string& m : methoden) {
        // The letter from the field may be lower case: "l10" still selects the line beginning with
        // 'L'. The size before the entry is added is the index it will get.
        if (Methodenbuchstabe != 0 && !m.empty() && m[0] == Gross(Methodenbuchstabe))
            MethodenListe->ItemIndex = static_cast<std::int32_t>(MethodenListe->Eintraege.size());
        MethodenListe->Eintraege.push_back(TextZuUtf8(m));
    }
    MethodenVorhanden = !methoden.empty();
    // These lines are a hint and no methods. MethodenVorhanden keeps Schliessbehandlung from
    // taking the 'U' of "Um" for a method letter.
    if (!MethodenVorhanden) {
        for (std::string_view z : {"Um Afa-Methoden verwenden zu können, muss AFA.SKT oder"_cp,
                                   "eine Skriptdatei mit ***AFATYP Befehlen eingelesen sein."_cp,
                                   "siehe Doku Gegenstandsbezeichner - Erzeugung von"_cp, "Afa-Buchungssätzen"_cp})
            MethodenListe->Eintraege.push_back(TextZuUtf8(z));
        Methodenbuchstabe = 0;
    }
    MethodenListe->Geaendert();
    if (GewaehlteJahre > 0) JahreFeld->BeschriftungSetzen(std::to_string(GewaehlteJahre));
    UnterHauptfensterVerschieben(*this);
    Fuellt = false;
}

void tAfaTabelle::Aktualisieren() {
    // ErstesZeigen calls this with Fuellt already set, so the former value is put back instead of
    // false.
    const bool vorher = Fuellt;
    Fuellt = true;
    NutzungsdauernBaum->AktualisierungAnhalten();
    // SearchPathWild counts on from this value and does not reset it; a leftover count would make
    // it miss the wanted table.
    Dateizaehler = -1;
    // A missing choice (-1) is raised to 0, because a negative number would ask for titles and
    // append them to the edition choice again.
    SearchPathWild(Programmverzeichnis(), "AFAINFO*.TXT", std::max(0, GueltigkeitAuswahl->ItemIndex));
    NutzungsdauernBaum->AktualisierungFortsetzen();
    Fuellt = vorher;
}

// The mask has to be in capitals, as it is compared with the capitalized name; "afainfo1.txt" is
// found too.
void tAfaTabelle::SearchPathWild(const std::string& verzeichnis, const std::string& maske, std::int32_t tabelle) {
    // Taken in the order of their names, so that the titles and the tables they stand
    // for line up whatever order the directory lists them in.
    std::vector<std::string> namen;
    // With the error codes a directory that cannot be read raises no exception at the iterator.
    // The loop ends and the names found so far count.
    std::error_code fehler;
    for (std::filesystem::directory_iterator it(DateinameZuUtf8(verzeichnis), fehler), ende; !fehler && it != ende;
         it.increment(fehler)) {
        std::error_code f2;
        if (it->is_directory(f2)) continue;
        const std::string name = DateinameAusUtf8(it->path().filename().string());
        std::string gross = name;
        for (char& c : gross) c = Gross(c);
        if (JokerMusterPasst(maske, gross, '*', '?')) namen.push_back(name);
    }
    // The order is that of the characters, not of the numbers: "AFAINFO10.TXT" comes before
    // "AFAINFO2.TXT".
    std::sort(namen.begin(), namen.end());
    if (namen.empty()) {
        MeldungZeigen(this, "Im KALMOREN-Programmverzeichnis wurden keine Dateien AFA*.TXT gefunden."_cp, 1);
        return;
    }
    for (const std::string& name : namen) {
        Tabellendatei = verzeichnis + "/" + name;
        // With the counter starting at -1, the first file is number 0. For table 1 the first file
        // is passed over, the second is read and the search ends.
        ++Dateizaehler;
        if (tabelle < 0) {
            OutlineAktualisieren(-1);
        } else if (Dateizaehler == tabelle) {
            OutlineAktualisieren(tabelle);
            return;
        }
    }
}

// Reads Tabellendatei, which SearchPathWild sets just before. In title mode the tree stays empty
// and the edition choice gets an entry; otherwise the entries become nodes.
void tAfaTabelle::OutlineAktualisieren(std::int32_t tabelle) {
    const bool titelmodus = tabelle < 0;
    NutzungsdauernBaum->Leeren();
    LogdateiSchreiben(std::string("OutlineAktualisieren Datei öffnen "_cp) + Tabellendatei);
    std::ifstream datei(DateinameZuUtf8(Tabellendatei), std::ios::binary);
    if (!datei) {
        MeldungZeigen(this, "Die Textdatei " + Tabellendatei + " wurde nicht gefunden!", 1);
        return;
    }
    // Levels start at 1, so index 0 is unused and the array is one longer than the number of
    // levels.
    std::array<std::int32_t, AfaEbenen + 1> ebenen{};  // the last node of each level, 0 for none
    std::int32_t vorige = 0;                           // level of the entry before, 0 before the first
    std::int32_t zeilennummer = 0;
    bool titel = false;
    std::string zeile;
    while (std::getline(datei, zeile)) {
        ++zeilennummer;
        // The file is opened as binary, so the carriage return of a Windows line end is still
        // there.
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (zeile.size() > Zeilenlaenge) zeile.resize(Zeilenlaenge);
        LogdateiSchreiben("OutlineAktualisieren Zeile " + zeile);
        if (zeile.empty() || zeile[0] == '*') continue;
        if (zeile[0] == '!') {
            if (!titelmodus) continue;
            GueltigkeitAuswahl->Eintraege.push_back(TextZuUtf8(zeile.substr(1, 199)));
            GueltigkeitAuswahl->Geaendert();
            titel = true;
            break;
        }
        // The title need not be the first line; entries before it are passed over in search of it.
        if (titelmodus) continue;
        tAfaEintrag e = AfaEintragZerlegen(zeile);
        // Deeper than the tree holds: at the deepest level, under the nearest parent.
        const std::int32_t ebene = std::min(e.Ebene, AfaEbenen);
        // After an entry of level 1, one of level 3 is reported, as 3 > 1 + 1. Reading stops and
        // the nodes entered so far stay. The first entry may have any level.
        if (vorige > 0 && ebene > vorige + 1) {
            MeldungZeigen(this, "Fehler in Datei " + Tabellendatei + " Zeile " + std::to_string(zeilennummer) +
                                    " evtl. Sprung in Hierarchie",
                          1);
            return;
        }
        // Forgets the deeper nodes of the branch just left. In the order A (1), B (2), C (1), D
        // (2), D would otherwise take B for its neighbour and land under A instead of C.
        for (std::int32_t i = ebene + 1; i <= AfaEbenen; ++i) ebenen[static_cast<std::size_t>(i)] = 0;
        std::int32_t eltern = 0;
        // An earlier node of the same level in this branch is a sibling, so its parent is taken
        // over; failing that, the node one level up is the parent.
        if (const std::int32_t gleich = ebenen[static_cast<std::size_t>(ebene)]; gleich > 0) {
            eltern = NutzungsdauernBaum->Knoten(gleich).Eltern;
        } else if (ebene > 1 && ebenen[static_cast<std::size_t>(ebene - 1)] > 0) {
            eltern = ebenen[static_cast<std::size_t>(ebene - 1)];
        }
        // Otherwise nothing stands above it (the table's first entries were indented):
        // it attaches at the top.
        const std::int32_t knoten = NutzungsdauernBaum->KnotenHinzufuegen(eltern, TextZuUtf8(e.Text), e.Jahre);
        ebenen[static_cast<std::size_t>(ebene)] = knoten;
        vorige = ebene;
    }
    // A table without a title still gets its entry, so that the entries and the
    // table files keep lining up.
    if (titelmodus && !titel) {
        GueltigkeitAuswahl->Eintraege.push_back(TextZuUtf8(Tabellendatei.substr(Tabellendatei.rfind('/') + 1)));
        GueltigkeitAuswahl->Geaendert();
    }
    // AfaAnzeigen may have left the years of an entry of the former table in the caption.
    if (!titelmodus) BeschriftungSetzen(Tabellenbeschriftung());
}

// A heading or no selection shows the general caption and leaves the years chosen before in place.
void tAfaTabelle::AfaAnzeigen() {
    const std::int32_t p = NutzungsdauernBaum->Auswahl();
    const std::int32_t jahre = p > 0 ? static_cast<std::int32_t>(NutzungsdauernBaum->Knoten(p).Daten) : 0;
    BeschriftungSetzen(TextZuUtf8(AfaZeitraumText(jahre)));
    if (jahre > 0) {
        GewaehlteJahre = jahre;
        JahreFeld->BeschriftungSetzen(std::to_string(jahre));
    }
}

// Takes the years from the field, so a typed number counts as well as one from the tree. Leading
// blanks are skipped and reading stops at the first other character: " 12 J" gives 12. A text
// without a number, or one too large, gives 0.
void tAfaTabelle::Auswaehlen() {
    const std::string& t = JahreFeld->Beschriftung();
    std::int32_t jahre = 0;
    const std::size_t a = t.find_first_not_of(' ');
    if (a != std::string::npos) {
        auto [ende, fehler] = std::from_chars(t.data() + a, t.data() + t.size(), jahre);
        if (fehler != std::errc()) jahre = 0;
    }
    GewaehlteJahre = jahre;
    Schliessen();
}

// May run twice for one closing, since the chooser calls it again after the modal showing. It
// reads the list and changes no entry, so the letter comes out the same.
void tAfaTabelle::Schliessbehandlung() {
    if (MethodenVorhanden && MethodenListe->ItemIndex >= 0 &&
        static_cast<std::size_t>(MethodenListe->ItemIndex) < MethodenListe->Eintraege.size() &&
        !MethodenListe->Eintraege[static_cast<std::size_t>(MethodenListe->ItemIndex)].empty())
        Methodenbuchstabe = MethodenListe->Eintraege[static_cast<std::size_t>(MethodenListe->ItemIndex)][0];
    else
        Methodenbuchstabe = 0;
    NeuLaden = true;
}

bool tAfaTabelle::SchliessenErlaubt() {
    // If the base class refuses, the window stays open and neither the letter nor NeuLaden
    // changes.
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    Schliessbehandlung();
    // The information window is made for one showing.
    if (NachSchliessenFreigeben) Freigeben();
    return true;
}

void tAfaTabelle::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    // Escape closes the window as its close box does, in both of its uses: as a modal
    // chooser it could otherwise be left only by a choice or with the mouse.
    if (code == VK_ESCAPE) {
        code = 0;
        Schliessen();
        return;
    }
    tVuvurForm::TasteGedrueckt(code, wiederholung);
}

// The window releases itself on closing, so the returned pointer must not be used after that.
tAfaTabelle* AfaInfoAnzeigen() {
    auto* f = Erzeugen<tAfaTabelle>(Hauptformular);
    f->NachSchliessenFreigeben = true;
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->OkKnopf->BeschriftungSetzen("&OK");
    f->Show();
    return f;
}

// "L10" is split into the letter 'L' and 10 years; a text without a leading letter is read as
// years alone. The window belongs to this function, so NachSchliessenFreigeben stays false here.
void AfaZeitraumAuswaehlen(tSteuerelement& feld) {
    std::unique_ptr<tAfaTabelle> f(Erzeugen<tAfaTabelle>(Hauptformular));
    std::string t = TextAusUtf8(feld.Beschriftung());
    if (!t.empty() && Gross(t[0]) >= 'A' && Gross(t[0]) <= 'Z') {
        f->Methodenbuchstabe = t[0];
        t.erase(0, 1);
    }
    std::int32_t jahre = 0;
    const std::size_t a = t.find_first_not_of(' ');
    if (a != std::string::npos) {
        auto [ende, fehler] = std::from_chars(t.data() + a, t.data() + t.size(), jahre);
        if (fehler != std::errc()) jahre = 0;
    }
    // The start values and Auswahlmodus must be set before ZeigenModal, because the first showing
    // fills the controls from them.
    f->GewaehlteJahre = jahre;
    f->Auswahlmodus = true;
    f->FensterzustandSetzen(tFensterzustand::wsNormal);
    f->OkKnopf->BeschriftungSetzen(TextZuUtf8("&Auswählen"_cp));
    f->ZeigenModal();
    f->Schliessbehandlung();
    // Without years the number is left out: the field then holds the letter alone, or nothing when
    // there is no method either.
    std::string ergebnis = f->GewaehlteJahre > 0 ? std::to_string(f->GewaehlteJahre) : std::string();
    if (f->Methodenbuchstabe != 0) ergebnis.insert(0, 1, f->Methodenbuchstabe);
    feld.BeschriftungSetzen(TextZuUtf8(ergebnis));
    f->OkKnopf->BeschriftungSetzen("&OK");
}

}  // namespace km
