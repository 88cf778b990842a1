/*
 * Turns the semicolon-separated lines of a dialog file into a tDialogdokument and back. Loading
 * resolves the file name, reads the whole file into memory and passes its record lines to
 * DialogzeileLesen, which fills the window record, the background picture or an element. Saving
 * renders the document through DialogtextBilden and the three line writers. The two directions
 * meet in GelesenAlsText: loading renders the document it has just read, and saving compares a
 * fresh rendering with that to decide whether the original bytes go out again. Reader and writers
 * must therefore agree on field order, keywords and the 255-character line limit.
 */
#include "dialogs/dlgfile/dialog_document.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/files/atomic_file.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/command_codes.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"
#include "base/frontend.h"
#include "forms/messages.h"

namespace km {

namespace {

// Indexed by the type number, so the order has to follow kmpTyp exactly: BETRAG stands at 6 like
// kmpBetrag. Entry 0 is empty for kmp_no. The keywords are what dialog files contain; a changed
// spelling would make existing lines of that type unknown to the reader.
constexpr std::array<std::string_view, ElementtypAnzahl + 1> Schluessel = {
    "",           "EINGABE",       "DATUM",          "FIXTEXT",         "FIXMEHRZEIL",      "AUSWAHL",
    "BETRAG",     "ZAHL",          "KONTO",          "KONTENMENGE",     "ZEITRAUM",         "POSAUSWAHL",
    "BUTTONAFA",  "xxxBUTTONAFATYP", "GEGAUSWAHL",   "BUTTONKONTO",     "BUTTONCLIP",       "BELEGNR",
    "RADIOMWST",  "RADIOBN",       "RADIO",          "HAKEN",           "VERGLEICHZAHL",    "VERGLEICHBETRAG",
    "VERGLEICHTEXT", "VIRTBETRAG", "VIRTZAHL",       "VIRTTEXT",        "BUTTONUEB",        "BUTTONNAECH",
    "BUTTONAEHN", "BUTTONVERW",    "BUTTONSCHLIESSEN", "BITMAP",        "EINGABER",         "FIXTEXTR",
    "FIXBETRAG",  "FIXZAHL",       "RECHTECK",       "RAHMEN",          "BUTTONSKRIPT",     "BUTTONSKRIPTSCHL",
    "BUTTONDRUCKEN", "BUTTONDRUSCHL", "BUTTONDRUSETUP"};

// The main window's command message (its bus).
constexpr std::uint32_t Befehlsnachricht = 1025;

int Nr(kmpTyp t) { return static_cast<int>(t); }

std::string Gross(std::string_view s) { return InGrossbuchstabenMitUmlauten(s); }

// Succeeds only when the whole text is one number: "-5" reads, while "5 ", "+5", an empty text or
// a value beyond 32 bits fail. Callers therefore strip trailing blanks first. After a failure
// `wert` may already hold the leading digits, as with "12a".
bool GanzzahlLesen(std::string_view s, std::int32_t& wert) {
    if (s.empty()) return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), wert);
    return ec == std::errc() && p == s.data() + s.size();
}

// Counts fields from 1, as the error messages do, so `nr` must be at least 1. A field past the end
// of a short line reads as empty, which lets a line leave out its last fields.
std::string Feld(const std::vector<std::string>& f, std::size_t nr) { return nr <= f.size() ? f[nr - 1] : std::string(); }

std::string RechtsGekuerzt(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Seconds since the epoch of the file system clock, which need not be that of the system clock, so
// the value is only good for comparing with others from here. It is 0 when the time cannot be
// read.
std::int64_t Dateialter(const std::string& name) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(name, ec);
    if (ec) return 0;
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace

std::string_view ElementtypSchluessel(kmpTyp typ) {
    const int n = Nr(typ);
    return n >= 1 && n <= ElementtypAnzahl ? Schluessel[n] : std::string_view();
}

// Both sides are put into capitals because the table itself holds small letters in
// xxxBUTTONAFATYP; comparing the raw entry with a capitalised keyword would miss it.
kmpTyp ElementtypSuchen(std::string_view schluessel) {
    const std::string g = Gross(schluessel);
    if (g.empty()) return kmpTyp::kmp_no;
    for (int i = 1; i <= ElementtypAnzahl; ++i)
        if (Gross(Schluessel[i]) == g) return static_cast<kmpTyp>(i);
    return kmpTyp::kmp_no;
}

// Texts with '|' are list definitions: "Mwst.|null'o|halb'h|voll'v" has the head "Mwst." and three
// entries, each a shown text and its value. Types not listed start with an empty definition.
std::string ElementStandarddefinition(kmpTyp typ) {
    using enum kmpTyp;
    switch (typ) {
        case kmpFixerText: case kmpFixerTextR: return "TEXT";
        case kmpFixMehrzeil: return "Text Text Text";
        case kmpBetrag: case kmpVirtBetrag: case kmpFixerBetrag: return "0,00";
        case kmpBetragFrei: case kmpVirtZahl: case kmpFixerBetragFrei: return "0,0";
        case kmpMengenauswahl: return "KONTEN";
        case kmpPosAuswahl: return "$*";
        case kmpButtonAfa: return "Afa-Tab";
        case xxxkmpButtonAfaTyp: return "L";
        case kmpButtonKonto: return "Kontendlg";
        case kmpButtonClip: return "Clip";
        case kmpRadioMwst: return "Mwst.|null'o|halb'h|voll'v";
        case kmpRadioBN: return "Brutto/Netto|brutto'b|netto'n";
        case kmpHaken: return "Text Text";
        case kmpVergleichZahl: return "Zahl1 = Zahl2'wahrtext'falschtext";
        case kmpVergleichBetrag: return "Betrag1 = Betrag2'wahrtext'falschtext";
        case kmpVergleichText: return "Text1 = Text2'wahrtext'falschtext";
        case kmpVirtText: return "virtueller Text";
        case kmpButtonUeb: return std::string("Übertragen"_cp);
        case kmpButtonNaech: return std::string("+nächster"_cp);
        case kmpButtonAehn: return std::string("+ähnlicher"_cp);
        case kmpButtonVerw: return "verwerfen";
        case kmpButtonSchliessen: return std::string("Schließen"_cp);
        case kmpRahmen: return std::string("Überschrift"_cp);
        case kmpButtonSkript: case kmpButtonSkriptWeiter: return "Skript starten";
        case kmpButtonDrucken: return "Drucken";
        case kmpButtonDruckenWeiter: return std::string("Druck+Schließen"_cp);
        case kmpButtonDruckerSetup: return "Druckerwahl";
        default: return "";
    }
}

// Fixed texts, comparisons and virtual types fall through to Beschriftung, as does kmp_no.
// ElementzeileSchreiben also depends on the result: an element shown as Knopf gets an empty field
// 13.
tDialogelementart ElementartVon(kmpTyp typ) {
    using enum kmpTyp;
    switch (typ) {
        case kmpEingabefeld: case kmpDatumsfeld: case kmpBetrag: case kmpBetragFrei: case kmpBelegNr:
        case kmpEingabefeldR:
            return tDialogelementart::Eingabe;
        case kmpAuswahl: case kmpKontenauswahl: case kmpMengenauswahl: case kmpZeitraumAuswahl: case kmpPosAuswahl:
        case kmpGegAuswahl:
            return tDialogelementart::Auswahlliste;
        case kmpRadioMwst: case kmpRadioBN: case kmpRadioSonst: return tDialogelementart::Optionsgruppe;
        case kmpHaken: return tDialogelementart::Haken;
        case kmpBitmap: return tDialogelementart::Bild;
        case kmpRechteck: return tDialogelementart::Rechteck;
        case kmpRahmen: return tDialogelementart::Rahmen;
        case kmpButtonAfa: case xxxkmpButtonAfaTyp: case kmpButtonKonto: case kmpButtonClip: case kmpButtonUeb:
        case kmpButtonNaech: case kmpButtonAehn: case kmpButtonVerw: case kmpButtonSchliessen: case kmpButtonSkript:
        case kmpButtonSkriptWeiter: case kmpButtonDrucken: case kmpButtonDruckenWeiter: case kmpButtonDruckerSetup:
            return tDialogelementart::Knopf;
        default: return tDialogelementart::Beschriftung;
    }
}

// This and the following tests use the bare enumerator values, so a type inserted into the middle
// of kmpTyp would shift them without a compile error.
bool IstBetragstyp(kmpTyp t) { return Nr(t) == 6 || Nr(t) == 25 || Nr(t) == 36; }
bool IstZahltyp(kmpTyp t) { return Nr(t) == 7 || Nr(t) == 26 || Nr(t) == 37; }
bool IstVergleichstyp(kmpTyp t) { return Nr(t) >= 22 && Nr(t) <= 24; }
bool IstVirtuellerTyp(kmpTyp t) { return Nr(t) >= 25 && Nr(t) <= 27; }
// Amounts and numbers, plus the range 34..37, which adds the input field and fixed text of the R
// types to the fixed amount and number.
bool IstRechtsbuendig(kmpTyp t) {
    const int n = Nr(t);
    return n == 6 || n == 7 || n == 25 || n == 26 || (n >= 34 && n <= 37);
}

// Yields at least one field, even for an empty text, and keeps empty ones: "a;;b" gives three,
// "a;" gives two. Characters past the 255th of a field are skipped up to the next separator, after
// which reading goes on normally.
std::vector<std::string> FelderTrennen(std::string_view text, char trenner) {
    std::vector<std::string> felder(1);
    for (char c : text) {
        if (c == trenner) {
            if (felder.size() == 30) break;  // beyond the 30th: dropped
            felder.emplace_back();
        } else if (felder.back().size() < 255) {
            felder.back() += c;
        }
    }
    return felder;
}

std::string DialogartWort(const tDialogdokument& d) { return d.Art == 0 ? "Buchungs" : "Formular"; }
std::string DialogverzeichnisName(const tDialogdokument& d) { return d.Art == 0 ? "Buchungsdialoge" : "Formulare"; }

// The folder is added before the user-data mapping, which thus sees the name with its folder. An
// empty result of the mapping is handed on as it is; DialogdateiSchreiben takes it to mean there
// is nowhere to write.
std::string DialogdateinameAufloesen(const tDialogdokument& d, std::string name, bool zumSchreiben) {
    if (name.empty()) name = "standard.dlg";
    name = ImDialogordner(d, name);
    name = zumSchreiben ? FirmendateiSchreibname(name) : FirmendateiLesename(name);
    return name.empty() ? std::string() : DateinameWieAufPlatteUtf8(name);
}

std::string ImDialogordner(const tDialogdokument& d, const std::string& name) {
    return name.find('/') == std::string::npos ? DialogverzeichnisName(d) + "/" + name : name;
}

std::string BilddateiAufloesen(const tDialogdokument& d, const std::string& name) {
    return DateinameWieAufPlatteUtf8(FirmendateiLesename(ImDialogordner(d, name)));
}

// Casting const away is allowed because the document came in as non-const. The pointer leads into
// d.Elemente and is lost when an element is added or removed.
tDialogelement* ElementSuchen(tDialogdokument& d, std::string_view name) {
    return const_cast<tDialogelement*>(ElementSuchen(static_cast<const tDialogdokument&>(d), name));
}
// Of several elements with the same name the first in child order is found. An empty name finds
// nothing, even if there are elements without a name.
const tDialogelement* ElementSuchen(const tDialogdokument& d, std::string_view name) {
    if (name.empty()) return nullptr;
    const std::string g = Gross(name);
    for (const auto& e : d.Elemente)
        if (Gross(e.Eig.Name) == g) return &e;
    return nullptr;
}

bool ElementnameFrei(const tDialogdokument& d, std::string_view name) {
    return !name.empty() && ElementSuchen(d, name) == nullptr;
}

// Takes the lowest free number, filling gaps: with BETRAG1 and BETRAG3 present, the basis BETRAG
// gives BETRAG2.
std::string EindeutigerElementname(const tDialogdokument& d, std::string_view basis) {
    for (int i = 1;; ++i) {
        std::string n = std::string(basis) + std::to_string(i);
        if (ElementnameFrei(d, n)) return n;
    }
}

// Resets only the stored colour; selection, check mark and the values from the file stay as they
// are, which matters when an existing element is re-read.
void ElementEinrichten(tDialogdokument& d, tDialogelement& e) {
    (void)d;
    e.Eig.GespeicherteFarbe = 0;
}

// A null result is not necessarily an error: the window and background records return it as well,
// since they create no element. A returned pointer is valid only until d.Elemente next grows.
tDialogelement* DialogzeileLesen(tDialogdokument& d, const std::string& zeile, bool eindeutigerName, bool erzeugen) {
    auto f = FelderTrennen(zeile, ';');
    // The line keeps its trailing blanks for the text it ends with (a title, a memory
    // text); a number, keyword or flag that ends the line reads without them.
    const std::string letztes = f.back();
    // Without this, a line ending in "...;20;4 " would fail at the number in field 6, because
    // GanzzahlLesen accepts no trailing blank.
    f.back() = RechtsGekuerzt(letztes);
    std::int32_t z[4];
    // The numbers are checked before the keyword, so even a line with an unknown keyword brings up
    // the message when fields 3 to 6 are not numbers.
    for (int i = 0; i < 4; ++i) {
        if (!GanzzahlLesen(Feld(f, 3 + i), z[i])) {
            MeldungZeigen(nullptr, "Fehler in Zeile \"" + zeile + "\": Zahl fehlt an Pos. 3-6", 1);
            return nullptr;
        }
        // The window places and sizes its elements with these in int arithmetic: far
        // beyond any screen they would overflow it.
        if (z[i] < -GroessteKoordinate || z[i] > GroessteKoordinate) {
            MeldungZeigen(nullptr,
                          "Fehler in Zeile \"" + zeile + std::string("\": Zahl an Pos. 3-6 außerhalb von -"_cp) +
                              std::to_string(GroessteKoordinate) + " bis " + std::to_string(GroessteKoordinate),
                          1);
            return nullptr;
        }
    }
    const std::string art = Feld(f, 2);
    f.back() = letztes;
    if (art == "DIALOG") {
        if (erzeugen) {
            d.Links = z[0];
            d.Unten = z[1];
            d.Breite = z[2];
            d.Hoehe = z[3];
            d.Titel = Feld(f, 7);
        }
        return nullptr;
    }
    if (art == "HINTERGRUNDBITMAP") {
        // The third number is read but not kept; HintergrundbildzeileSchreiben puts 0 in its place
        // so that the height stays in field 6.
        if (erzeugen) d.Bild = tHintergrundbild{RechtsGekuerzt(Feld(f, 7)), z[0], z[1], z[3]};
        return nullptr;
    }
    const kmpTyp typ = ElementtypSuchen(art);
    // An unknown keyword is passed over silently. As nothing of the line enters the document, it
    // is carried through a save only while the dialog is unchanged.
    if (typ == kmpTyp::kmp_no) return nullptr;
    // Re-reading takes no values from the line. It looks the element up by the name in field 1 and
    // sets it up again; the message appears when the document has no such element.
    if (!erzeugen) {
        tDialogelement* e = ElementSuchen(d, Feld(f, 1));
        if (e)
            ElementEinrichten(d, *e);
        else
            MeldungZeigen(nullptr,
                          "Fehler beim erneuten Einlesen der Dialogdatei " + d.Dateiname + " Element " + Feld(f, 1), 1);
        return e;
    }
    tDialogelement e;
    const std::string schrift = Feld(f, 11);
    // A font counts only with a name and a size of 0 or more; otherwise both keep their defaults
    // and the window's font applies. The writer puts -1 as the size when there is no font name.
    std::int32_t groesse = -1;
    if (!schrift.empty() && GanzzahlLesen(RechtsGekuerzt(Feld(f, 12)), groesse) && groesse >= 0) {
        e.Schriftname = schrift;
        e.Schriftgroesse = groesse;
    }
    e.Schriftfarbe = FarbwertErmitteln(RechtsGekuerzt(Feld(f, 9)));
    e.Farbe = FarbwertErmitteln(RechtsGekuerzt(Feld(f, 10)));
    auto& p = e.Eig;
    // With `eindeutigerName` the name in the line is ignored and one is built from the keyword,
    // such as BETRAG1, so the same line can be added repeatedly.
    p.Name = eindeutigerName ? EindeutigerElementname(d, ElementtypSchluessel(typ)) : Feld(f, 1);
    p.Links = z[0];
    p.Unten = z[1];
    p.Breite = z[2];
    p.Hoehe = z[3];
    p.Text2 = Feld(f, 8);
    // Only the exact word, in either case, sets the flag. A line that ends before field 14
    // therefore gives an optional or mandatory element, according to field 13, that is invisible.
    p.Pflicht = Gross(RechtsGekuerzt(Feld(f, 13))) == "PFLICHT";
    p.Sichtbar = Gross(RechtsGekuerzt(Feld(f, 14))) == "SICHTBAR";
    p.Merktext = Feld(f, 15);
    p.Typ = typ;
    p.Definition = Feld(f, 7);
    e.Beschriftung = p.Definition;
    // The local element is moved from here, so the set-up and the result must use the one in the
    // vector. Growing the vector may also move the elements already there.
    d.Elemente.push_back(std::move(e));
    ElementEinrichten(d, d.Elemente.back());
    return &d.Elemente.back();
}

bool DialogdateiLaden(tDialogdokument& d, const std::string& name, bool erzeugen) {
    // Set before any line is read, because DialogzeileLesen quotes it in its message. It holds the
    // name as given, not the resolved path.
    d.Dateiname = name;
    if (erzeugen) {
        // Happens before the file is opened, so with `erzeugen` a failed open leaves the document
        // without its former elements and picture.
        d.Elemente.clear();
        d.Bild.reset();
    }
    const std::string aufgeloest = DialogdateinameAufloesen(d, name, false);
    // Binary mode keeps the bytes and line ends exactly as they are on disk, which GelesenerText
    // and the detection of CR LF both need.
    std::ifstream datei(aufgeloest, std::ios::binary);
    if (!datei) {
        MeldungZeigen(nullptr, "Dateiname " + (name.empty() ? std::string("standard.dlg") : name) + " nicht gefunden", 1);
        return false;
    }
    std::ostringstream gelesen;
    gelesen << datei.rdbuf();
    std::istringstream ein(gelesen.str());
    bool ibm = false;
    bool ersteZeile = true;
    std::string zeile;
    while (std::getline(ein, zeile)) {
        const bool cr = !zeile.empty() && zeile.back() == '\r';
        if (cr) zeile.pop_back();
        // A save writes the line end the file had.
        if (ersteZeile && erzeugen) d.Zeilenende = cr ? "\r\n" : "\n";
        ersteZeile = false;
        // The writers refuse lines above the same limit, since this cut would shorten them on the
        // next load. The CR is already gone and does not count.
        if (zeile.size() > 255) zeile.resize(255);
        // The shortened copy serves only the tests for blank lines and code-page switches; `zeile`
        // keeps its trailing blanks for DialogzeileLesen.
        const std::string gekuerzt = RechtsGekuerzt(zeile);
        if (gekuerzt.empty()) continue;
        const std::string g = Gross(gekuerzt);
        // A switch holds for the lines after it until the next one, so a file may mix both code
        // pages. Without a switch the text is taken as Windows characters.
        if (g == ".IBM") { ibm = true; continue; }
        if (g == ".WIN") { ibm = false; continue; }
        if (ibm) ZeichensatzIbmZuWin(zeile);
        // The index is valid because blank lines were skipped above. Only the very first character
        // marks a comment, so an indented '/' does not.
        if (zeile[0] == '/' || zeile[0] == '*') continue;
        DialogzeileLesen(d, zeile, false, erzeugen);
    }
    d.Dateialter = Dateialter(aufgeloest);
    if (erzeugen) {
        std::string fehler;
        // Rendering can fail even for a file that was read without trouble: the writer fills in
        // fields a short line left out, such as "Wahlweise" and "unsichtbar", and may pass 255
        // characters. Both texts are then emptied, and a later save cannot count as unchanged.
        if (DialogtextBilden(d, d.GelesenAlsText, fehler)) {
            d.GelesenerText = gelesen.str();
        } else {
            d.GelesenerText.clear();
            d.GelesenAlsText.clear();
        }
    }
    return true;
}

// An empty result has two meanings: an element of type kmp_no, which is simply left out, or a
// refusal, which also sets `fehler`. The text is not cleared here, so a caller that tells them
// apart must pass it in empty.
std::string ElementzeileSchreiben(const tDialogdokument& d, const tDialogelement& e, std::string* fehler) {
    (void)d;
    const auto& p = e.Eig;
    if (p.Typ == kmpTyp::kmp_no) return "";
    const auto art = ElementartVon(p.Typ);
    std::string merk = p.Merktext;
    const int n = Nr(p.Typ);
    // These are the numbers of IstBetragstyp and IstZahltyp together. A memory text that fails the
    // check is written as empty; the work is done on a copy, so the element itself keeps its text.
    if ((n == 6 || n == 7 || n == 25 || n == 26 || n == 36 || n == 37) && !BetragPruefen(merk)) merk.clear();
    // The 15 fields stand in the order DialogzeileLesen reads them by number. The memory text has
    // to stay last, as only the last field of a line can end in blanks that the reader takes care
    // to preserve.
    const std::vector<std::string> felder = {
        p.Name, std::string(ElementtypSchluessel(p.Typ)), std::to_string(p.Links), std::to_string(p.Unten),
        std::to_string(p.Breite), std::to_string(p.Hoehe), p.Definition, p.Text2,
        FarbnameErmitteln(e.Schriftfarbe), FarbnameErmitteln(e.Farbe), e.Schriftname,
        std::to_string(e.Schriftname.empty() ? -1 : e.Schriftgroesse),
        art == tDialogelementart::Knopf ? std::string() : std::string(p.Pflicht ? "Pflicht" : "Wahlweise"),
        p.Sichtbar ? "sichtbar" : "unsichtbar", merk};
    std::string zeile;
    for (std::size_t i = 0; i < felder.size(); ++i) {
        // A semicolon would shift the following fields on reading, and a line feed would split the
        // record into two lines.
        if (felder[i].find(';') != std::string::npos || felder[i].find('\n') != std::string::npos) {
            if (fehler) *fehler = "Das Element " + p.Name + " enth" + std::string("ä"_cp) +
                                  "lt ein Semikolon und kann so nicht gespeichert werden.";
            return "";
        }
        if (i) zeile += ';';
        zeile += felder[i];
    }
    // The line end is not counted: 255 characters are still written, 256 are refused.
    if (zeile.size() > 255) {
        if (fehler) *fehler = "Die Zeile des Elements " + p.Name + " ist l" + std::string("ä"_cp) +
                              "nger als 255 Zeichen und kann so nicht gespeichert werden.";
        return "";
    }
    return zeile;
}

std::string FensterzeileSchreiben(const tDialogdokument& d, std::string* fehler) {
    // The keyword appears twice because field 1 is the name and field 2 the type; the reader
    // recognises the record by field 2.
    const std::string kopf = "DIALOG;DIALOG;" + std::to_string(d.Links) + ";" + std::to_string(d.Unten) + ";" +
                             std::to_string(d.Breite) + ";" + std::to_string(d.Hoehe) + ";" + d.Titel;
    if (d.Titel.find(';') != std::string::npos || kopf.size() > 255) {
        if (fehler)
            *fehler = "Der Titel des Dialogs enth" + std::string("ä"_cp) +
                      "lt ein Semikolon oder ist zu lang; die Datei wurde nicht gespeichert.";
        return "";
    }
    return kopf;
}

std::string HintergrundbildzeileSchreiben(const tHintergrundbild& b, std::string* fehler) {
    const std::string z = "HINTERGRUNDBITMAP;HINTERGRUNDBITMAP;" + std::to_string(b.X) + ";" + std::to_string(b.Y) +
                          ";0;" + std::to_string(b.H) + ";" + b.Datei;
    if (b.Datei.find(';') != std::string::npos || z.size() > 255) {
        if (fehler)
            *fehler = "Der Name des Hintergrundbildes ist so nicht speicherbar; die Datei wurde nicht gespeichert.";
        return "";
    }
    return z;
}

// On failure `text` holds the part built so far and must not be used. `fehler` is cleared once at
// the start and tested after each line, since an empty line alone does not signal a refusal.
bool DialogtextBilden(const tDialogdokument& d, std::string& text, std::string& fehler) {
    const std::string& ende = d.Zeilenende;
    // The first line makes the reader take what follows as Windows characters; the second starts
    // with '/' and is skipped as a comment.
    text = ".WIN" + ende + "// KALMOREN " + DialogartWort(d) + "dialog" + ende;
    fehler.clear();
    const std::string kopf = FensterzeileSchreiben(d, &fehler);
    if (!fehler.empty()) return false;
    text += kopf + ende;
    // Only a form writes its picture, although the reader accepts the record in a booking dialog
    // too.
    if (d.Art == 1 && d.Bild) {
        const std::string z = HintergrundbildzeileSchreiben(*d.Bild, &fehler);
        if (!fehler.empty()) return false;
        text += z + ende;
    }
    for (const auto& e : d.Elemente) {
        const std::string z = ElementzeileSchreiben(d, e, &fehler);
        if (!fehler.empty()) {
            fehler += " Die Datei wurde nicht gespeichert.";
            return false;
        }
        // Without this test an element of type kmp_no would leave a blank line in the file.
        if (!z.empty()) text += z + ende;
    }
    return true;
}

bool DialogdateiSchreiben(tDialogdokument& d, const std::string& name) {
    const std::string ziel = DialogdateinameAufloesen(d, name, true);
    if (ziel.empty()) {
        // No user-data directory for the user's dialogs (the question was cancelled).
        MeldungZeigen(nullptr, "Die Datei " + (name.empty() ? std::string("standard.dlg") : name) +
                                   " kann nicht geschrieben werden.",
                      1);
        return false;
    }
    std::string text, fehler;
    // The text is complete before the target is opened, so a refused line costs nothing on disk.
    if (!DialogtextBilden(d, text, fehler)) {
        MeldungZeigen(nullptr, fehler, 1);
        return false;
    }
    // An empty GelesenAlsText means there is no reading to compare with. The name plays no part:
    // an unchanged dialog saved under another name also gets the original bytes.
    const bool unveraendert = !d.GelesenAlsText.empty() && text == d.GelesenAlsText;
    if (unveraendert) text = d.GelesenerText;
    std::error_code ec;
    const auto verzeichnis = std::filesystem::path(ziel).parent_path();
    // The error code is not evaluated; if the folder is still missing, opening the file below
    // fails and gives the message.
    if (!verzeichnis.empty()) std::filesystem::create_directories(verzeichnis, ec);
    tAtomareDatei datei;
    if (!datei.Oeffnen(ziel)) {
        MeldungZeigen(nullptr, "Die Datei " + ziel + " kann nicht geschrieben werden.", 1);
        return false;
    }
    datei.Schreiben(text);
    if (!datei.Fertigstellen()) {
        MeldungZeigen(nullptr, "Die Datei " + ziel + " kann nicht geschrieben werden.", 1);
        return false;
    }
    // Name and comparison texts change only after Fertigstellen has succeeded, so after a failed
    // save the document is still compared with its previous state.
    d.Dateiname = name;
    // In the unchanged case `text` now holds the file's own bytes. Storing them in GelesenAlsText
    // would make the next comparison with a fresh rendering fail whenever the two differ in
    // comments or spelling.
    if (!unveraendert) d.GelesenerText = d.GelesenAlsText = text;
    // The editors rebuild their dialog menus from the booking dialogs on disk.
    if (d.Art == 0 && Bildschirm) NachrichtPosten(Bildschirm->HauptfensterHandle(), Befehlsnachricht, Botschaft::AlleEditorenMenuesAktualisieren, 0);
    return true;
}

}  // namespace km
