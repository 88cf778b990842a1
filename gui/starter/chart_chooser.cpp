/*
 * Lets the user pick a sample chart of accounts and take it over into the booking year, and also
 * holds the program's info box with its drawn picture. The chooser searches the sample directory
 * when it is shown, previews the entry clicked, and after a question copies the chart's files into
 * the year, keeping a backup of what they replace. File names and messages are handled in the
 * program's one-byte text and turned into UTF-8 for controls and file access. Both windows use
 * ZeigenAusstehend to do their filling once per opening: closing sets it again.
 */
#include "gui/starter/chart_chooser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/files/atomic_file.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "forms/canvas.h"
#include "forms/colours.h"
#include "forms/control_helpers.h"
#include "forms/keys.h"
#include "gui/starter/chart_wiring.h"

namespace km {

namespace fs = std::filesystem;

namespace {

// Case does not matter. Accepted are the exact name "Kontplan.txt" and names ending in
// "Kontplan_txt", with an underscore, such as "Verein_Kontplan_txt".
bool IstKontenplanname(const std::string& name) {
    const std::string gross = InGrossbuchstaben(name);
    static const std::string endung = "KONTPLAN_TXT";
    return gross == "KONTPLAN.TXT" ||
           (gross.size() >= endung.size() && gross.compare(gross.size() - endung.size(), endung.size(), endung) == 0);
}

// Walks the tree depth first and adds each chart as a path relative to the start. The parameter
// relativ is empty or ends in "/", so a file in "Vereine" inside the start directory is added as
// "Vereine/Kontplan.txt".
void Durchsuchen(const fs::path& verzeichnis, const std::string& relativ, std::vector<std::string>& funde,
                 std::int32_t tiefe) {
    // Links could lead round in circles; the samples are a few levels deep at most.
    if (tiefe > 32) return;
    // With the error code the iterator does not throw: a directory that cannot be read just adds
    // nothing, and the search goes on beside it.
    std::error_code f;
    std::vector<fs::directory_entry> eintraege;
    for (fs::directory_iterator it(verzeichnis, f), ende; !f && it != ende; it.increment(f)) eintraege.push_back(*it);
    // The file system gives no fixed order, so the entries are sorted here to make the list the
    // same each time.
    std::sort(eintraege.begin(), eintraege.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const fs::directory_entry& e : eintraege) {
        const std::string name = TextAusUtf8(e.path().filename().string());
        std::error_code g;
        if (e.is_directory(g)) {
            // Directories whose name begins with a dot are passed over.
            if (!name.empty() && name[0] != '.') Durchsuchen(e.path(), relativ + name + "/", funde, tiefe + 1);
        } else if (IstKontenplanname(name)) {
            funde.push_back(relativ + name);
        }
    }
}

}  // namespace

// Erklaerung is filled when the directory is missing, unreadable or empty. A directory with files
// but no chart gives neither entries nor an explanation.
tKontenplanfund KontenplanVerzeichnisDurchsuchen(const std::string& verzeichnis) {
    tKontenplanfund fund;
    const std::string wurzel = verzeichnis + "/";
    std::error_code f;
    const fs::path start(TextZuUtf8(verzeichnis));
    // Only an empty or missing sample directory as a whole means there are no samples; an
    // empty subdirectory beside found charts says nothing about them.
    if (!fs::is_directory(start, f) || fs::directory_iterator(start, f) == fs::directory_iterator()) {
        fund.Erklaerung = "Es sind keine weiteren Kontenpl\xE4ne vorhanden im Verzeichnis " + wurzel +
                          ". Sie k\xF6nnen diese von der KALMOREN-Homepage herunterladen: " + KontenplanDownloadAdresse;
        return fund;
    }
    Durchsuchen(start, "", fund.Eintraege, 1);
    return fund;
}

// Returns UTF-8 lines ready for the memo. A file that cannot be opened is reported as the one line
// of the preview, so the caller needs no error path.
std::vector<std::string> KontenplanVorschau(const std::string& pfad) {
    std::ifstream datei(DateinameWieAufPlatteUtf8(pfad), std::ios::binary);
    if (!datei) return {TextZuUtf8(pfad + " nicht gefunden!")};
    std::vector<std::string> zeilen;
    std::string zeile;
    // The limit keeps a large file from being read whole. A file of 100 lines is shown without a
    // hint, while one of 5000 lines gives 101 lines and the two hint lines, 103 in all.
    while (zeilen.size() < 101 && std::getline(datei, zeile)) {
        // The file is opened in binary mode, so lines ending in CR LF still carry the CR.
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        zeilen.push_back(TextZuUtf8(zeile));
    }
    if (zeilen.size() == 101) {
        zeilen.emplace_back("...");
        zeilen.emplace_back("Zum vollst\xC3\xA4ndigen Ansehen bitte den Editor benutzen!");
    }
    return zeilen;
}

// ---------------------------------------------------------------------------
// tKontenplanwahl

tKontenplanwahl::tKontenplanwahl(tKomponente* besitzer, tKontenplanwahlDienste dienste)
    : tVuvurForm(besitzer), dienste_(std::move(dienste)) {}

tKontenplanwahl::~tKontenplanwahl() {
    // Code such as the program's close tests this global before using the window, so it must not
    // outlive it. The comparison leaves the pointer alone if it already names another chooser.
    if (KontenplanwahlFenster == this) KontenplanwahlFenster = nullptr;
}

void tKontenplanwahl::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form14";
    GrenzenSetzen(150, 100, 615, 485);
    RahmenstilSetzen(tRahmenstil::bsSizeable);
    KeyPreview = true;
    BeschriftungSetzen(TextZuUtf8("einen anderen Kontenplan ausw\xE4hlen"));
    // Has to follow GrenzenSetzen: the client area of the starting size becomes the smallest size
    // allowed.
    MindestgroesseSetzen({ClientBreite(), ClientHoehe()});
    auto* l1 = LabelErzeugen(this, 0, 0, 250, 18, TextZuUtf8("&Kontenpl\xE4ne:"));
    // The km:: is needed, since inside the class the form's own GrenzenSetzen hides the free
    // function that places a control.
    km::GrenzenSetzen(*l1, 8, 8, 250, 18);
    KontenplanListe = ListBoxErzeugen(this, 0, 0, 250, 360, "");
    KontenplanListe->Name = "KontenplanListe";
    km::GrenzenSetzen(*KontenplanListe, 8, 28, 250, 360);
    KontenplanListe->OnChange = [this](tListenelement&) { KontenplanListeOnClick(); };
    auto* l2 = LabelErzeugen(this, 0, 0, 330, 18, "&Vorschau:");
    km::GrenzenSetzen(*l2, 268, 8, 330, 18);
    BeschreibungMemo = MemoErzeugen(this, 0, 0, 330, 360, "");
    BeschreibungMemo->Name = "BeschreibungMemo";
    km::GrenzenSetzen(*BeschreibungMemo, 268, 28, 330, 360);
    AuswaehlenKnopf = ButtonErzeugen(this, 0, 0, 110, 27, TextZuUtf8("&Ausw\xE4hlen"), "");
    AuswaehlenKnopf->Name = "AuswaehlenKnopf";
    km::GrenzenSetzen(*AuswaehlenKnopf, 8, 400, 110, 27);
    AuswaehlenKnopf->StandardSetzen(true);
    AuswaehlenKnopf->OnClick = [this](tSteuerelement&) { AuswaehlenClick(); };
    ImEditorAnsehenKnopf = BitBtnErzeugen(this, 0, 0, 150, 27, tKnopfart::bkCustom, "im &Editor ansehen", "");
    ImEditorAnsehenKnopf->Name = "ImEditorAnsehenKnopf";
    km::GrenzenSetzen(*ImEditorAnsehenKnopf, 126, 400, 150, 27);
    ImEditorAnsehenKnopf->OnClick = [this](tSteuerelement&) { ImEditorAnsehenClick(); };
    AbbrechenKnopf = ButtonErzeugen(this, 0, 0, 110, 27, "Abbrechen", "");
    AbbrechenKnopf->Name = "AbbrechenKnopf";
    AbbrechenKnopf->AbbrechenSetzen(true);
    km::GrenzenSetzen(*AbbrechenKnopf, 370, 400, 110, 27);
    AbbrechenKnopf->OnClick = [this](tSteuerelement&) { AbbrechenClick(); };
    HilfeKnopf = ButtonErzeugen(this, 0, 0, 110, 27, "&Hilfe", "");
    HilfeKnopf->Name = "HilfeKnopf";
    km::GrenzenSetzen(*HilfeKnopf, 488, 400, 110, 27);
    HilfeKnopf->OnClick = [this](tSteuerelement&) {
        if (dienste_.Hilfe) dienste_.Hilfe(KontenplanwahlHilfethema);
    };
    // Makes the first show fill the list, as nothing is searched while the window is being built.
    ZeigenAusstehend = true;
}

std::string tKontenplanwahl::Beispielverzeichnis() const {
    // Joined without a separator, so Programmverzeichnis has to end in "/".
    return dienste_.Programmverzeichnis + "Weitere_Kontenplaene";
}

std::string tKontenplanwahl::GewaehlterKontenplan() const {
    // The index is valid for Eintraege because the list box is filled from it in the same order.
    // The path is built from Eintraege and not from the list box, whose texts are UTF-8. No
    // selection gives an empty string, which the callers test.
    const std::int32_t i = KontenplanListe->ItemIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= Eintraege.size()) return {};
    return Beispielverzeichnis() + "/" + Eintraege[static_cast<std::size_t>(i)];
}

void tKontenplanwahl::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    // The distances are measured once, while the controls still have their starting places. With a
    // client height of 460 and the buttons at 400, KnopfRandUnten becomes 60. Until then
    // MemoRandRechts is 0, which tells GroesseGeaendert to leave the controls alone.
    if (MemoRandRechts == 0) {
        MemoRandRechts = ClientBreite() - BeschreibungMemo->Links() - BeschreibungMemo->Breite();
        MemoRandUnten = ClientHoehe() - BeschreibungMemo->Oben() - BeschreibungMemo->Hoehe();
        KnopfRandUnten = ClientHoehe() - AuswaehlenKnopf->Oben();
    }
    KontenplanwahlFensterOnSetupShow();
}

void tKontenplanwahl::KontenplanwahlFensterOnSetupShow() {
    if (!ZeigenAusstehend) return;
    // Cleared before the work, so showing the window again without closing it keeps the list and
    // the selection. After a close the directory is searched afresh and new samples appear.
    ZeigenAusstehend = false;
    Hilfekontext = KontenplanwahlHilfethema;
    const tKontenplanfund fund = KontenplanVerzeichnisDurchsuchen(Beispielverzeichnis());
    Eintraege = fund.Eintraege;
    KontenplanListe->Eintraege.clear();
    for (const std::string& e : Eintraege) KontenplanListe->Eintraege.push_back(TextZuUtf8(e));
    // An index kept from the last opening could point at another chart after the new search.
    KontenplanListe->ItemIndex = -1;
    KontenplanListe->Geaendert();
    BeschreibungMemo->Zeilen.clear();
    if (!fund.Erklaerung.empty()) BeschreibungMemo->Zeilen.push_back(TextZuUtf8(fund.Erklaerung));
    BeschreibungMemo->Geaendert();
}

void tKontenplanwahl::GroesseGeaendert() {
    // Sizes can change while the controls are still being made, when there is no memo and no
    // measured distance.
    if (!BeschreibungMemo || MemoRandRechts == 0) return;
    // The buttons keep their distance from the lower edge; list and preview end above
    // them, and the preview keeps its distance from the right edge.
    const std::int32_t knopfOben = ClientHoehe() - KnopfRandUnten;
    for (tSteuerelement* k : {static_cast<tSteuerelement*>(AuswaehlenKnopf), static_cast<tSteuerelement*>(ImEditorAnsehenKnopf),
                              static_cast<tSteuerelement*>(AbbrechenKnopf), static_cast<tSteuerelement*>(HilfeKnopf)})
        k->GrenzenSetzen(k->Links(), knopfOben, k->Breite(), k->Hoehe());
    // With a client height of 600 and KnopfRandUnten 60 the buttons stand at 540 and this is 528,
    // so a list starting at 28 becomes 500 high. The lower limit of 40 below keeps sizes from
    // turning negative in a very small window.
    const std::int32_t unten = knopfOben - 12;
    KontenplanListe->GrenzenSetzen(KontenplanListe->Links(), KontenplanListe->Oben(), KontenplanListe->Breite(),
                            std::max(40, unten - KontenplanListe->Oben()));
    BeschreibungMemo->GrenzenSetzen(BeschreibungMemo->Links(), BeschreibungMemo->Oben(), std::max(40, ClientBreite() - MemoRandRechts - BeschreibungMemo->Links()),
                         std::max(40, unten - BeschreibungMemo->Oben()));
}

void tKontenplanwahl::Memoladen(const std::string& eintrag) {
    BeschreibungMemo->Zeilen = KontenplanVorschau(Beispielverzeichnis() + "/" + eintrag);
    BeschreibungMemo->Geaendert();
}

void tKontenplanwahl::KontenplanListeOnClick() {
    const std::int32_t i = KontenplanListe->ItemIndex;
    // Also reached when the selection is cleared, and then the preview stays as it is.
    if (i >= 0 && static_cast<std::size_t>(i) < Eintraege.size()) Memoladen(Eintraege[static_cast<std::size_t>(i)]);
}

// Lists the files that belong with a chart: those in its own directory, not in subdirectories,
// that carry one of the names in KontenplanJahresdateien or end in .SKT or .SMA, in any case. The
// names keep their spelling on disk. An unreadable directory gives an empty list.
std::vector<std::string> KontenplanDateien(const std::string& kontenplanpfad) {
    std::vector<std::string> namen;
    const std::string utf8 = DateinameWieAufPlatteUtf8(kontenplanpfad);
    std::error_code ec;
    const fs::path verzeichnis = fs::path(utf8).parent_path();
    for (fs::directory_iterator it(verzeichnis, ec), ende; !ec && it != ende; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = TextAusUtf8(it->path().filename().string());
        const std::string gross = InGrossbuchstabenMitUmlauten(name);
        const bool jahresdatei = std::any_of(std::begin(KontenplanJahresdateien), std::end(KontenplanJahresdateien),
                                             [&](const char* n) { return InGrossbuchstaben(n) == gross; });
        // The length test leaves out a file called just ".skt", which has an ending but no name.
        if (jahresdatei || (gross.size() > 4 && (gross.ends_with(".SKT") || gross.ends_with(".SMA"))))
            namen.push_back(name);
    }
    // The question to the user and the copying both call this function, and sorting gives them the
    // same order.
    std::sort(namen.begin(), namen.end());
    return namen;
}

namespace {

// An empty file counts as read, with empty content. False means there is nothing to use, and if
// the file could not be opened inhalt keeps its old value.
bool DateiLesenGanz(const std::string& utf8, std::string& inhalt) {
    std::ifstream f(utf8, std::ios::binary);
    if (!f) return false;
    inhalt.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

// The file counts as written when Fertigstellen reports success, so the result of Schreiben is not
// looked at here.
bool DateiAtomarSchreiben(const std::string& utf8, const std::string& inhalt) {
    tAtomareDatei d;
    if (!d.Oeffnen(utf8)) return false;
    d.Schreiben(inhalt);
    return d.Fertigstellen();
}

}  // namespace

// Copies the chart's files into the booking year one by one and returns the names that failed. A
// failure does not stop the rest or undo earlier copies, so the year can end up with part of the
// files. An empty result means that all went through.
std::vector<std::string> KontenplanDateienUebernehmen(
    const std::string& kontenplanpfad, const std::string& jahr,
    const std::function<std::string(const std::string&)>& schreibname,
    const std::function<std::string(const std::string&)>& lesename) {
    std::vector<std::string> fehler;
    // Turned back into one-byte text so that it can be joined with the names from
    // KontenplanDateien, which are in that form too.
    const std::string quelle =
        TextAusUtf8(fs::path(DateinameWieAufPlatteUtf8(kontenplanpfad)).parent_path().string());
    for (const std::string& name : KontenplanDateien(kontenplanpfad)) {
        std::string inhalt;
        // For the year "10" the callback is asked about "10/Kontplan.txt". Without the callback,
        // or when it returns an empty name, the file is reported as failed.
        const std::string ziel = schreibname ? schreibname(jahr + "/" + name) : std::string();
        if (ziel.empty() || !DateiLesenGanz(DateinameZuUtf8(quelle + "/" + name), inhalt)) {
            fehler.push_back(name);
            continue;
        }
        // The year's own file is kept: the one the write replaces (perhaps under another
        // case of the name), else the one the year read until now.
        const std::string ueberschrieben = DateinameWieAufPlatteUtf8(ziel);
        const std::string alt = lesename ? lesename(jahr + "/" + name) : std::string();
        std::string bisher;
        // The backup takes the file at the target if there is one, otherwise the one the year was
        // reading. If neither can be read, the copy is written without a backup.
        if (DateiLesenGanz(ueberschrieben, bisher) ||
            (!alt.empty() && DateiLesenGanz(DateinameWieAufPlatteUtf8(alt), bisher))) {
            // Same content needs no writing, and it also protects the backup: taking over the same
            // chart twice would otherwise replace the user's own file in ".bak" with a copy of the
            // sample.
            if (bisher == inhalt) continue;
            // The backup comes first. If it fails, the file is skipped, so the year's own version
            // is not lost.
            if (!DateiAtomarSchreiben(ueberschrieben + ".bak", bisher)) {
                fehler.push_back(name);
                continue;
            }
        }
        if (!DateiAtomarSchreiben(ueberschrieben, inhalt)) fehler.push_back(name);
    }
    return fehler;
}

void tKontenplanwahl::AuswaehlenClick() {
    const std::string pfad = GewaehlterKontenplan();
    if (pfad.empty()) {
        if (dienste_.Meldung) dienste_.Meldung(KontenplanZuerstWaehlenText, 1);
        return;
    }
    // Without a booking year there is nowhere to copy to. The file list then stays empty, the
    // simpler question is asked, and the chart is just set as template.
    const std::string jahr = dienste_.Buchungsjahr ? dienste_.Buchungsjahr() : std::string();
    const std::vector<std::string> dateien =
        jahr.empty() ? std::vector<std::string>{} : KontenplanDateien(pfad);
    std::string frage = KontenplanUeberschreibenFrage;
    if (!dateien.empty()) {
        frage = KontenplanMitDateienFrage;
        // The files are named so that the user sees what will be replaced. The comma goes before
        // every name but the first: "Kontplan.txt, Privat.skt".
        for (std::size_t i = 0; i < dateien.size(); ++i) frage += (i ? ", " : "") + dateien[i];
        frage += ". Fortfahren?";
    }
    // Nothing has been changed up to here. A missing question service counts as "no".
    if (!dienste_.Frage || !dienste_.Frage(frage)) return;
    if (!dateien.empty()) {
        // Failed files are reported, but the chart is still set as template and opened afterwards.
        const auto fehler = KontenplanDateienUebernehmen(pfad, jahr, dienste_.Schreibname, dienste_.Lesename);
        if (!fehler.empty() && dienste_.Meldung) {
            std::string t = KontenplanDateienFehlerText;
            for (std::size_t i = 0; i < fehler.size(); ++i) t += (i ? ", " : "") + fehler[i];
            dienste_.Meldung(t, 1);
        }
    }
    if (dienste_.KontenplanVorlageSetzen) dienste_.KontenplanVorlageSetzen(pfad);
    // Opens the year's chart and not the sample, so that the user goes on working in the year's
    // own file.
    if (dienste_.KontenplanOeffnen)
        dienste_.KontenplanOeffnen(dienste_.Jahreskontenplan ? dienste_.Jahreskontenplan() : "Kontplan.txt");
}

void tKontenplanwahl::ImEditorAnsehenClick() {
    const std::string pfad = GewaehlterKontenplan();
    if (pfad.empty()) {
        if (dienste_.Meldung) dienste_.Meldung(KontenplanZuerstWaehlenText, 1);
        return;
    }
    // Here the sample itself is opened, and nothing is copied or set.
    if (dienste_.KontenplanOeffnen) dienste_.KontenplanOeffnen(pfad);
}

void tKontenplanwahl::AbbrechenClick() { Schliessen(); }

bool tKontenplanwahl::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    // Set after the base class has agreed. A refused close leaves the window open, and its list
    // must not be filled again then.
    ZeigenAusstehend = true;
    return true;
}

// ---------------------------------------------------------------------------
// tInfofenster

void tKamorBild::Neuzeichnen(const tRechteck&) {
    tCanvas* c = Canvas();
    if (!c) return;
    const tRechteck r = ClientRechteck();
    const std::int32_t b = r.Breite(), h = r.Bottom - r.Top;
    // Bands from deep blue to light blue, then the name in white.
    for (std::int32_t i = 0; i < 8; ++i) {
        // The shares grow with i from 5, 60, 160 in the top band to 180, 200, 237 in the last.
        // More bands or larger steps must keep each share within 255, since the cast to eight bits
        // would wrap round.
        c->Pinselstil = tPinselstil::Voll;
        c->Pinselfarbe = FarbeAusAnteilen(static_cast<std::uint8_t>(5 + i * 25), static_cast<std::uint8_t>(60 + i * 20),
                                          static_cast<std::uint8_t>(160 + i * 11));
        // Multiplying before dividing keeps the bands free of gaps, since each ends where the next
        // begins. At a height of 243 the first covers 0 to 30 and the last 212 to 243.
        c->RechteckFuellen({r.Left, r.Top + h * i / 8, r.Right, r.Top + h * (i + 1) / 8});
    }
    // A picture 243 high starts with size 48. The loop below then shrinks the font until the name
    // fits with 8 to spare, or size 6 is reached.
    c->Schrift.Groesse = std::max(12, h / 5);
    c->Schrift.Fett = true;
    c->Schrift.Farbe = clWhite;
    c->Stiftfarbe = clWhite;
    c->Pinselstil = tPinselstil::Leer;
    // The program's one name, smaller where the picture is narrow for it.
    const std::string text = "KALMOREN";
    while (c->Schrift.Groesse > 6 && c->TextBreite(text) > b - 8) --c->Schrift.Groesse;
    // Centred with the font size found above, so this has to stay behind the loop. In a picture
    // 500 wide a text of 300 starts 100 from the left.
    c->TextAusgeben(r.Left + (b - c->TextBreite(text)) / 2, r.Top + (h - c->TextHoehe(text)) / 2, text);
}

tInfofenster::tInfofenster(tKomponente* besitzer, std::function<void(std::int32_t)> hilfe, std::function<void()> gezeigt)
    : tVuvurForm(besitzer), hilfe_(std::move(hilfe)), gezeigt_(std::move(gezeigt)) {}

void tInfofenster::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form13";
    GrenzenSetzen(200, 150, 502, 377);
    RahmenstilSetzen(tRahmenstil::bsDialog);
    MindestgroesseSetzen({ClientBreite(), ClientHoehe()});
    FarbeSetzen(FarbeAusAnteilen(0x50, 0x81, 0xFC));
    ProgrammBild = Erzeugen<tKamorBild>(this);
    ProgrammBild->Name = "ProgrammBild";
    ProgrammBild->ElternSetzen(this);
    km::GrenzenSetzen(*ProgrammBild, 0, 0, 500, 243);
    ProgrammBild->Show();
    InfoAnzeige = LabelErzeugen(this, 0, 0, 477, 81, "");
    InfoAnzeige->Name = "InfoAnzeige";
    InfoAnzeige->WordWrap = true;
    // Keeps the label at the size set below, so that WordWrap breaks long text at its width.
    InfoAnzeige->AutoSize = false;
    km::GrenzenSetzen(*InfoAnzeige, 12, 248, 477, 81);
    OkKnopf = ButtonErzeugen(this, 0, 0, 90, 27, "OK", "");
    OkKnopf->Name = "OkKnopf";
    // The box's only closing button: Escape closes it as well.
    OkKnopf->StandardSetzen(true);
    OkKnopf->AbbrechenSetzen(true);
    km::GrenzenSetzen(*OkKnopf, 300, 338, 90, 27);
    OkKnopf->OnClick = [this](tSteuerelement&) { Schliessen(); };
    HilfeKnopf = ButtonErzeugen(this, 0, 0, 90, 27, "&Hilfe", "");
    HilfeKnopf->Name = "HilfeKnopf";
    km::GrenzenSetzen(*HilfeKnopf, 400, 338, 90, 27);
    HilfeKnopf->OnClick = [this](tSteuerelement&) {
        if (hilfe_) hilfe_(ProduktinfoHilfethema);
    };
    ZeigenAusstehend = true;
}

void tInfofenster::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    if (!ZeigenAusstehend) return;
    // Cleared before gezeigt_ runs, so a further show started from the callback does not call it a
    // second time.
    ZeigenAusstehend = false;
    Hilfekontext = ProduktinfoHilfethema;
    if (gezeigt_) gezeigt_();
}

bool tInfofenster::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    // Makes the next opening call gezeigt_ again, so what it shows can be brought up to date.
    ZeigenAusstehend = true;
    return true;
}

}  // namespace km
