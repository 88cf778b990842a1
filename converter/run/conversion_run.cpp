/*
 * Runs a whole conversion. Konvertieren sorts the given names, reads project and settings and
 * calls KonvertierungAusfuehren, which resets the run state, settles the target, loads the source
 * and indexes headings and links before one writing pass. Schreibdurchlauf takes the source
 * character by character and splits it into raw blocks, dot lines, tables and running text. The
 * steps share global state such as Lauf, Scanner, KonverterAusgabe and Ziele, so their order
 * matters. At the end the HTML, RTF or IPF output is closed and its companion files are written.
 */
#include "converter/run/conversion_run.h"

#include <algorithm>

#include "base/logic/conditions.h"
#include "base/text/cp1252_literal.h"
#include "converter/run/auto_links.h"
#include "converter/run/contents_files.h"
#include "converter/run/help_projects.h"
#include "converter/run/dot_commands.h"
#include "converter/run/headings.h"
#include "converter/run/link_collection.h"
#include "converter/run/help_tables.h"
#include "converter/run/messages.h"
#include "converter/run/paragraphs.h"
#include "converter/run/run_state.h"
#include "converter/run/tables.h"
#include "converter/run/winhelp_topics.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/settings/project_file.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"
#include "converter/writers/graphics_files.h"
#include "converter/writers/contents_tree.h"
#include "converter/writers/index_page.h"
#include "converter/writers/info_page.h"
#include "converter/writers/html_pages.h"
#include "converter/run/link_table.h"
#include "converter/writers/pictures.h"
#include "converter/writers/rtf_tables.h"

namespace km {

namespace {

constexpr char CR = '\r';



// Only the name is lowered, so the ending must be passed in lower case: ".dfp" then matches
// "MANUAL.DFP". The size test comes first because the subtraction would wrap for a name shorter
// than the ending.
bool EndetMitKlein(const std::string& name, const std::string& endung) {
    const std::string k = KleinKopie(name);
    return k.size() >= endung.size() && k.compare(k.size() - endung.size(), endung.size(), endung) == 0;
}

// The conditional text of a conversion sees the run's definitions and target words,
// not the condition variables of a processing run; those are put back afterwards.
class tBedingungsrahmen {
  public:
    // The copy of the variables is taken in the initializer list, before the body clears the
    // originals. The target words of the run are entered after this and so go into empty lists.
    tBedingungsrahmen() : gesichert_(Bedingungen.Bedingungsvariablen), dreiSterne_(Bedingungen.DreiSterneErlaubt) {
        alle_ = std::move(Bedingungen.AlleBedingungsvariablen);
        for (auto& v : Bedingungen.Bedingungsvariablen) v.clear();
        Bedingungen.DreiSterneErlaubt = false;
    }
    // Being a destructor, this also runs on the early returns of KonvertierungAusfuehren, so a
    // failed run puts the saved conditions back too.
    ~tBedingungsrahmen() {
        Bedingungen.Bedingungsvariablen = gesichert_;
        Bedingungen.AlleBedingungsvariablen = std::move(alle_);
        Bedingungen.DreiSterneErlaubt = dreiSterne_;
    }
    // A copy would write the saved state back a second time, at the end of its own life.
    tBedingungsrahmen(const tBedingungsrahmen&) = delete;
    tBedingungsrahmen& operator=(const tBedingungsrahmen&) = delete;

  private:
    tWoerterListeIf gesichert_;
    pWoerterListeIf alle_;
    bool dreiSterne_;
};

// A word that cannot be entered is reported, but the run goes on without it.
void BedingungswortEintragen(const std::string& wort) {
    if (!BedingungsvariableEintragen(wort, Bedingungen.Bedingungsvariablen))
        KonverterMeldung("Bedingung " + wort + std::string(" kann nicht mehr definiert werden"_cp),
                         "condition " + wort + " cannot be defined any more", true);
}

void LaufEinstellungenVorbereiten() {
    auto& s = KonverterSchalter;
    auto& n = KonverterNamen;
    KonverterLauf.KonvertierungFehlerfrei = true;
    // Scanner and Lauf each hold the code of the hard blank; both are set from the same switch
    // here and have to agree.
    Scanner.HartesLeerzeichenCode = IniDaten.Star4 ? 28 : ' ';
    Lauf.HartesLeerzeichen = IniDaten.Star4 ? 28 : ' ';
    KleinschreibtabelleAufbauen(IniDaten.IsoCodeseite);
    WortzeichenAufbauen();
    // The length of 4 includes the dot, so it selects ".HTM". The ending is lowered below unless
    // DateinameGrossRest is set.
    n.HtmlEndung = (s.Fat || IniDaten.EndungLaenge == 4) ? ".HTM" : ".HTML";
    if (!IniDaten.DateinameGrossRest) n.HtmlEndung = KleinKopie(n.HtmlEndung);
    SchriftenZuruecksetzen();
    for (auto& f : Schriften.Schriftformat) {
        f.IpfSchrift = " facename=default size=0x0";
        f.IpfFarbe = " fc=default bc=default";
    }
    for (int b = SchriftErster; b <= SchriftLetzter; ++b) SchriftformatBilden(static_cast<char>(b));
    Buttons.Rahmenmodus = false;
    ButtonfunktionenLesen(0, IniDaten.FunktionErsteZeile);
    ButtonfunktionenLesen(1, IniDaten.FunktionLetzteZeile);
    ButtontexteLesen(0, IniDaten.TextErsteZeile);
    ButtontexteLesen(1, IniDaten.TextLetzteZeile);
    // A size of 0 in the settings counts as not given and becomes 10.
    KonverterAusgabe.Standardgroesse = IniDaten.StandardSchriftgroesse != 0 ? IniDaten.StandardSchriftgroesse : 10;
    std::string pre;
    if (s.Pre) {
        n.Dateipraefix = n.Dateistamm;
    } else {
        // A "*" in the project file hands the choice to the settings; any other project value
        // wins, even an empty one. The value must end in a star, which is cut off: "abc*" gives
        // the prefix "abc". Without the star a message appears and the value is used as it stands.
        pre = DFPdaten.PreDateiname != "*" ? DFPdaten.PreDateiname : KonverterEinstellungen.PreDateiname;
        if (!pre.empty() && pre.back() == '*') {
            pre.pop_back();
        } else if (!pre.empty()) {
            KonverterSenke().MeldungZeile(KonverterSprache() == tLanguage::tLngGerman
                                              ? "falsche Verwendung von \"pre filename\""
                                              : "wrong usage of \"pre filename\"",
                                          true);
        }
        n.Dateipraefix = pre;
    }
}

// The target words of the run that conditional text can test.
void ZielwoerterEintragen() {
    const auto& z = Ziele();
    if (z.Html) {
        // An HTML Help run defines "html" as well, so text conditional on "html" appears in both
        // kinds of output.
        BedingungswortEintragen("html");
        if (z.HtmlHelp) {
            BedingungswortEintragen("html_help");
            BedingungswortEintragen("htmlhelp");
        }
    } else if (z.Ipf) {
        BedingungswortEintragen("ipf");
        BedingungswortEintragen("ibmipf");
    } else if (z.Rtf) {
        // An RTF run has either "rtftext" or "winhelp"; the version words come in addition, so a
        // source can test for WinHelp in general or for one version.
        BedingungswortEintragen(z.RtfText ? "rtftext" : "winhelp");
        if (z.Winhelp3) BedingungswortEintragen("winhelp3");
        if (z.Winhelp4) BedingungswortEintragen("winhelp4");
    }
    for (const auto& d : KonverterSchalter.Definitionen) BedingungswortEintragen(d);
}

void RtfKopfSchreiben() {
    auto& d = KonverterDatei();
    // Two groups stay open after the header, the one of \rtf1 and the one of \ansi. The "}}" at
    // the end of KonvertierungAusfuehren closes them, so a change to the braces here needs one
    // there.
    d.Schreiben("{\\rtf1 \\ri50");
    d.Schreiben("{\\ansi {\\info");
    if (Ziele().RtfText)
        d.Schreiben("{\\comment created by " + KonverterSenke().Versionstext() + " kalmoren.example}");
    else
        d.Schreiben("{\\generator " + KonverterSenke().Versionstext() + "}");
    d.Schreiben("}");
    d.Zeilenende();
    RtfFarbtabelle(d);
    RtfFonttabelle(d);
    if (IniDaten.AutomatischeNummerierung) RtfFormatvorlagen(d);
}

// A heading whose text is complete at this line start.
void UeberschriftAbschliessen() {
    auto& l = Lauf;
    if (Ziele().Ipf) KonverterDatei().Zeilenende();
    // Schreibdurchlauf stops adding characters at a length of 256, so a text that is too long
    // still gets past 254 and is noticed here. Neither message keeps the heading from being closed
    // below.
    if (l.Ueberschrifttext.size() > 254)
        KonverterStelleMelden(
            std::string("letzte Überschrift zu lang oder nicht von Fließtext getrennt"_cp),
            "last heading has too much chars or is not seperated from running text", 2);
    else if (l.Ueberschrifttext.empty() || l.Ueberschrifttext == " ")
        KonverterStelleMelden(std::string("Überschrift fehlt nach Gliederungs-Punktbefehl"_cp),
                              "heading missing after heading dot command", 0);
    UeberschriftBeenden(true);
    if (Ziele().Rtf) WinhelpEinzugBeginnen();
    l.UebergebeneZeilenenden = (Ziele().Ipf && !KonverterSchalter.NeuerIpfCompiler) ? 1 : 0;
    l.WeicherUmbruch = false;
    // Outside flow mode and line mode the IPF text after a heading stands in a :lines. block. If
    // the source ends in that state, KonvertierungAusfuehren writes the matching :elines.
    if (Ziele().Ipf && !KonverterAusgabe.Fliessmodus && !KonverterAusgabe.Linienmodus) {
        KonverterDatei().Schreiben(":lines.");
        KonverterDatei().Zeilenende();
    }
    SchriftWechseln(KonverterDatei(), KonverterAusgabe.AktuelleSchrift, false);
}

// Works out what the line ends before a text line mean, then resets the counter and the paragraph
// state for the new line. Lines that begin with a dot do not come here, so the line ends counted
// before them are still there for the next text line.
void Zeilenanfang(bool aktiv) {
    auto& l = Lauf;
    auto& s = Scanner;
    if (!aktiv) return;
    if (s.Zeilenendezaehler != 199 && !KonverterAusgabe.Linienmodus) {
        if (l.UeberschriftAusstehend) {
            // At 0 or below the new line continues the heading, and a blank takes the place of the
            // line end: "Working with" and "tables" become "Working with tables". A higher count
            // means that the heading was complete.
            if (s.Zeilenendezaehler <= 0) {
                if (!IniDaten.Star4) {
                    l.Ueberschrifttext += ' ';
                    ZeichenAusgeben(' ');
                }
            } else {
                UeberschriftAbschliessen();
            }
        } else {
            // The count before the list correction is kept here. In a list in flow mode a count of
            // 1 is passed on as 0, yet it does not become a soft break, because that test below
            // uses the uncorrected counter.
            l.ZeilenendenAmZeilenanfang = s.Zeilenendezaehler;
            std::int32_t n = s.Zeilenendezaehler;
            // Inside a list one line end less: an empty line separates items, not paragraphs.
            if (KonverterAusgabe.Listenebene > 0 && KonverterAusgabe.Fliessmodus && !IniDaten.Star4 && n > 0) --n;
            l.UebergebeneZeilenenden = n;
            l.WeicherUmbruch = s.Zeilenendezaehler <= 0 && l.TextzeileDavor;
        }
    }
    // This reset also happens when the evaluation above was skipped, so the next line starts
    // counting afresh.
    s.Zeilenendezaehler = 0;
    l.Listenzeichen = 0;
    l.Absatzstart = true;
    l.Leerzeichen = 0;
    l.TextzeileDavor = true;
}

// Reads the source once and writes the text output. Returns false only when a dot command asks for
// the run to stop; reaching the end of the source gives true.
bool Schreibdurchlauf() {
    auto& l = Lauf;
    auto& s = Scanner;
    DurchlaufBeginnen();
    l.UrlModus = l.ExternModus = false;
    l.FussnotenAn = false;
    // An upper bound on the steps: the loop ends even if the read position stops advancing. A
    // source of 1000 characters allows 4016 steps.
    std::size_t schutz = Quelle.Quellpuffer.size() * 4 + 16;
    while (!QuelleZuEnde() && schutz-- > 0) {
        if (l.RohBlock) {
            // The raw block ends with a line beginning with .HY; its lines belong to HTML
            // pages only.
            ZeichenWeiterlesen();
            if (s.Aktuell == CR) {
                // The comparison ignores case. The closing line is not written itself, and its
                // line end is taken off the counter so that it does not look like an empty line.
                if (InGrossbuchstabenKopie(l.Rohzeile.substr(0, 3)) == ".HY") {
                    l.RohBlock = false;
                    if (s.Zeilenendezaehler > 0) --s.Zeilenendezaehler;
                } else if (Ziele().Html) {
                    KonverterDatei().Schreiben(l.Rohzeile);
                    KonverterDatei().Zeilenende();
                }
                l.Rohzeile.clear();
            } else if (l.Rohzeile.size() < 255 || (Ziele().Html && l.Rohzeile.size() < 65535)) {
                // HTML takes the raw lines whole; the end mark is found in the first three.
                l.Rohzeile += s.Aktuell;
            }
            continue;
        }
        ZeichenWeiterlesen();
        // Must come after the read, which moves the source position, and before the current
        // character is written, which would otherwise still fall inside the link.
        LinkendeSchreiben();
        const char c = s.Aktuell;
        // Taken once per character, so a dot command that changes the condition takes effect from
        // the next character on, not within its own line.
        const bool aktiv = IfTextAktiv(s.IfStatus);
        if (c == CR) {
            if (l.SammeltPunktzeile) {
                // The leading dot was not collected, so the first two characters are the command:
                // the line ".li text" arrives as "li text" and gives "LI".
                const std::string befehl = InGrossbuchstabenKopie(l.Punktpuffer.substr(0, 2));
                s.Punktzeile = l.Punktpuffer;  // inactive text: only conditions and numbering
                KonverterLauf.PunktzeileAktiv = true;
                bool weiter = true;
                // In inactive text the conditions must still be followed, or the end of the
                // inactive part would go unnoticed. Numbering commands get their turn when the
                // line was no condition.
                if (aktiv)
                    weiter = PunktbefehlAusfuehren(befehl);
                else if (!IfPunktbefehl(befehl, false))
                    NummerPunktbefehl(befehl, false);
                KonverterLauf.PunktzeileAktiv = false;
                l.TextzeileDavor = false;
                if (!weiter) return false;
                // The line end of a dot line is not one of the text, so it is taken back;
                // otherwise a command between two text lines would look like an empty line.
                --s.Zeilenendezaehler;
                l.SammeltPunktzeile = false;
                l.Punktpuffer.clear();
            } else if (aktiv && Tabellen.Tabellenmodus) {
                TabellenzeichenErfassen(c);
            } else if (aktiv && KonverterAusgabe.Linienmodus) {
                ZeichenAusgeben(c);
            } else if (aktiv) {
                // Blanks at the start of a line are still unevaluated if the line ends before any
                // text, so their indentation is handled here.
                if (l.Absatzstart && l.Leerzeichen > 0 && !l.UeberschriftAusstehend) {
                    l.Absatzstart = false;
                    EinrueckungAuswerten();
                } else if (IniDaten.Star4 && s.Vorher == '-' && AktuellesQuellzeichen() != '.') {
                    // a hyphen at the line end joins the lines
                } else if (IstWortzeichen(s.Vorher)) {
                    // A word ends with its line: the 0 closes the word collected so far, so that
                    // it can be looked up before the next line starts.
                    ZeichenAusgeben(0);
                }
            }
            continue;
        }
        const bool zeilenanfang = s.Vorher == CR;
        if (zeilenanfang) {
            if (c == '.' && l.UeberschriftAusstehend && aktiv) {
                if (Ziele().Ipf) {
                    FliesszeilenendeSchreiben(KonverterDatei());
                    if (KonverterSchalter.NeuerIpfCompiler) KonverterDatei().Zeilenende();
                }
            } else if (c != '.') {
                // In a table, or in inactive text, the call gets false and leaves the counter and
                // the paragraph state alone.
                Zeilenanfang(aktiv && !Tabellen.Tabellenmodus);
            }
        }
        if (l.SammeltPunktzeile) {
            // A dot line is kept up to 255 characters; the rest is read and dropped.
            if (l.Punktpuffer.size() < 255) l.Punktpuffer += c;
        } else if (c == '.' && zeilenanfang) {
            l.SammeltPunktzeile = true;
            l.Punktpuffer.clear();
            // With Weich set, a command raises the counter by one, so the text before and after it
            // is not joined by a soft break. The characters listed, among them a second dot, a
            // blank and the line end, are excepted.
            if (!IniDaten.Star4 && IniDaten.Weich) {
                const char n = AktuellesQuellzeichen();
                if (n != '.' && n != '!' && n != '?' && n != ':' && n != ';' && static_cast<unsigned char>(n) != 0xE3 &&
                    n != CR && n != ' ')
                    ++s.Zeilenendezaehler;
            }
        } else if (aktiv && Tabellen.Tabellenmodus) {
            TabellenzeichenErfassen(c);
        } else if (aktiv && c != 0) {
            // The limit lies just above the 254 that UeberschriftAbschliessen allows, so memory
            // stays bounded while an overlong heading can still be recognised.
            if (l.UeberschriftAusstehend && l.Ueberschrifttext.size() < 256) l.Ueberschrifttext += c;
            ZeichenVerarbeiten(c);
        }
    }
    // The source may end without a line end, so the last word and a heading still waiting for its
    // next line are finished here.
    ZeichenAusgeben(0);
    if (l.UeberschriftAusstehend) UeberschriftAbschliessen();
    KonverterDatei().Zeilenende();
    return true;
}

// The end of an HTML run: the last page and the notes page closed, the closing messages.
bool HtmlLaufBeenden() {
    const auto& h = HtmlSeiten;
    bool geschrieben = HtmlSeiteSchliessen(true);
    // The information page reads the source's size and the run's counts, so it comes
    // before the source buffer is freed.
    const std::string info = ProjektinfoDateiname();
    if (geschrieben) {
        // Negative counts become 0 before the cast, which would otherwise make them huge unsigned
        // numbers.
        Projektinfo.HtmlDateien = static_cast<std::uint32_t>(std::max<std::int32_t>(h.Dateianzahl, 0));
        Projektinfo.HtmlBytes = static_cast<std::uint64_t>(std::max<std::int64_t>(h.Gesamtgroesse, 0));
        // The information page reuses the current output file, so the last HTML page has to be
        // closed before this point.
        KonverterDatei().Anlegen(info);
        if (!ProjektinfoSchreiben()) {
            KonverterMeldung("Ausgabedatei " + info + " kann nicht angelegt werden", "cannot create output file " + info, true);
            KonverterLauf.KonverterErgebnis = 12;
            geschrieben = false;
        }
    }
    KonverterSenke().LaufEnde();
    const bool hilfe = Ziele().HtmlHelp;
    if (geschrieben && hilfe) geschrieben = HhpDateiSchreiben(h.GeschriebeneDateien);
    if (geschrieben && !PanelIdDateienAbschliessen()) {
        KonverterLauf.KonverterErgebnis = 12;
        geschrieben = false;
    }
    QuellpufferFreigeben();
    if (!geschrieben) return false;
    if (hilfe) KonverterMeldung("HHP-Datei erstellt", "HHP file created", false);
    if (h.ButtonOhneId)
        KonverterMeldung(std::string("Hinweis: Nicht für jeden User Button in der Ini-Datei ist eine korrespondierende .ID-Markierung vorhanden"_cp),
                         "Note: Not every user button entry in the ini file has got an .ID command in the text!", false);
    // Pages, window files and the expected index file are added up: 12, 2 and 1 are reported as
    // 15.
    const std::int32_t n = h.BegonneneSeiten + h.Fensterzeilen + (Verweise.IndexdateiErwartet ? 1 : 0);
    KonverterMeldung(std::to_string(n) + " HTML-Dateien erfolgreich erstellt", "successful creation of " + std::to_string(n) + " HTML files",
                     false);
    KonverterMeldung("Es wurde eine Info-Datei " + info + " angelegt", "Info file " + info + " created.", false);
    KonverterSenke().LaufErfolgreich();
    FehlendeGrafikenMelden();
    if (!hilfe) KonverterSenke().ErgebnisBereit();
    return true;
}

}  // namespace

void ZielformatUebernehmen() {
    const auto& s = KonverterSchalter;
    auto& z = Ziele();
    if (s.ZielschalterGesetzt) {
        // Target switches replace the target of the settings completely; without this reset two
        // formats could be set at once. The first matching switch wins, and a special format also
        // sets its family, such as Html for HTML Help, so that tests for the family cover it.
        z = tZiele{};
        if (s.ZielschalterHtml) {
            z.Html = true;
        } else if (s.ZielschalterHtmlHelp) {
            z.Html = z.HtmlHelp = true;
        } else if (s.ZielschalterIpf) {
            z.Ipf = true;
        } else if (s.ZielschalterWinhelp3) {
            z.Rtf = z.Winhelp3 = true;
        } else if (s.ZielschalterWinhelp4) {
            z.Rtf = z.Winhelp4 = true;
        } else if (s.ZielschalterRtfText || s.ZielschalterRtfTextCC) {
            z.Rtf = z.RtfText = true;
            z.RtfTextCC = s.ZielschalterRtfTextCC;
        }
    }
    if (s.Intern) {
        IniDaten.InhaltIntern = true;
        IniDaten.InhaltCnt = false;
    }
}

// Carries out one run, from the state reset to the closing messages, and returns false as soon as
// a step fails. The reference z shows the target chosen by ZielformatUebernehmen, although it is
// taken before that call.
bool KonvertierungAusfuehren() {
    auto& z = Ziele();
    if (Quelle.Quellliste.empty()) {
        KonverterMeldung("Es wurde keine Quelldatei angegeben!", "Enter a source file first!", true);
        KonverterLauf.KonverterErgebnis = 11;
        return false;
    }
    // Has to come before the settings are prepared: they store the hard blank in Lauf and the
    // standard size in KonverterAusgabe, and a later reset would wipe both.
    LaufstandInitialisieren();
    LaufEinstellungenVorbereiten();
    KonverterSenke().LaufBeginnt();
    ZielformatUebernehmen();
    ProjektinfoStartzeitNehmen();
    if (z.Winhelp3) KonverterSchalter.KeineRahmen = true;
    if (!(z.Ipf || z.Rtf || z.Html)) {
        KonverterMeldung("Es wurde kein Zielformat angegeben", "no target format given", true);
        KonverterLauf.KonverterErgebnis = 99;
        KonverterSenke().LaufEnde();
        return false;
    }
    if (z.HtmlHelp) ChmNameBestimmen();
    // Lives until the function returns. It must exist before the target words are entered, since
    // its constructor empties the lists that receive them.
    tBedingungsrahmen bedingungen;
    ZielwoerterEintragen();

    KonverterMeldung("Einlesen der Quelldatei...", "Reading source file...", false);
    if (!QuelleLaden()) {
        KonverterSenke().LaufEnde();
        return false;
    }
    SonderzeichentabelleZuruecksetzen();
    if (IniDaten.Star4) {
        Quelle.Steuerzeichen = IniDaten.Umschaltzeichen.substr(0, 20);
        SteuerzeichenTabelleAufbauen();
    } else if (!SonderzeichenVorbereiten()) {
        KonverterSenke().LaufEnde();
        return false;
    }
    KonverterMeldung(std::string("Indizierung der Überschriften"_cp), "Indexing headings", false);
    if (!UeberschriftenPruefen()) {
        KonverterSenke().LaufEnde();
        return false;
    }
    KonverterMeldung("Indizierung der Querverweise", "Indexing links", false);
    if (!VerweiseSammeln()) {
        KonverterSenke().LaufEnde();
        return false;
    }
    KonverterSenke().LaufEnde();

    const std::string hauptdatei = KonverterNamen.Hauptdatei;
    if (z.Html) {
        if (!HtmlRahmenseitenSchreiben()) {
            QuellpufferFreigeben();
            return false;
        }
        HintergrundbildUebernehmen(IniDaten.BodyTags);
        HintergrundbildUebernehmen(IniDaten.InhaltTags);
    } else if (z.Ipf) {
        KonverterMeldung("Schreibe IPF-Datei", "Writing IPF file", false);
        KonverterDatei().Anlegen(EndungTauschen(hauptdatei, "IPF"));
        KonverterDatei().Schreiben(":userdoc.");
        KonverterDatei().Zeilenende();
        KonverterDatei().Schreiben(":docprof toc=123456.");
        KonverterDatei().Zeilenende();
    } else {
        KonverterMeldung("Schreibe RTF-Datei", "Writing RTF file", false);
        KonverterDatei().Anlegen(EndungTauschen(hauptdatei, "RTF"));
        RtfKopfSchreiben();
        // The contents can go ahead of the text because the headings were indexed above. WinHelp
        // gets them as a topic of their own, and only if InhaltIntern is set.
        if (IniDaten.InhaltErstellen && IniDaten.InhaltEbene != 0) {
            if (z.RtfText) {
                RtfInhaltSchreiben();
            } else if (IniDaten.InhaltIntern) {
                KonverterDatei().Schreiben("\\line");
                KonverterDatei().Zeilenende();
                WinhelpThemaBeginnen("INDEX", 0, {});
                RtfInhaltSchreiben();
            }
        }
    }
    KonverterAusgabe.AktuelleSchrift = '@';
    Lauf.Fussnotenmarke = z.Ipf ? "*" : "**";
    IndexzeichenZuruecksetzen();
    if (!Schreibdurchlauf()) {
        KonverterSenke().LaufEnde();
        return false;
    }
    if (z.Html) return HtmlLaufBeenden();
    if (z.Rtf) {
        // The order of the closing steps keeps the braces paired: list and indentation first, then
        // the footnotes, which still belong inside the document, and last the two groups of the
        // header.
        WinhelpListeBeenden();
        // Only an open indentation group is closed, so the braces always pair up.
        if (KonverterAusgabe.RtfGruppeOffen) KonverterDatei().Schreiben("}");
        KonverterAusgabe.RtfGruppeOffen = false;
        FussnotenSchreiben();
        KonverterDatei().Schreiben("}}");
    } else {
        if (!KonverterAusgabe.Fliessmodus && !KonverterAusgabe.Linienmodus) {
            KonverterDatei().Schreiben(":elines.");
            KonverterDatei().Zeilenende();
        }
        KonverterDatei().Schreiben(".br");
        KonverterDatei().Zeilenende();
        FussnotenSchreiben();
        KonverterDatei().Schreiben(":euserdoc.");
        KonverterDatei().Zeilenende();
    }
    KonverterSenke().LaufEnde();
    bool geschrieben = AusgabedateiSchliessen(KonverterDatei());
    const bool winhelp = z.Winhelp3 || z.Winhelp4;
    // Only WinHelp needs the project file. The CNT file follows if the settings ask for it and the
    // project file could be written.
    if (geschrieben && winhelp) {
        geschrieben = HpjDateiSchreiben();
        if (geschrieben && IniDaten.InhaltCnt) geschrieben = CntSchreiben();
    }
    if (geschrieben && !PanelIdDateienAbschliessen()) {
        KonverterLauf.KonverterErgebnis = 12;
        geschrieben = false;
    }
    QuellpufferFreigeben();
    if (!geschrieben) return false;
    if (z.Ipf)
        KonverterMeldung("IPF-Datei erfolgreich erstellt.", "Successful creation of IPF file.", false);
    else if (winhelp)
        KonverterMeldung("RTF- und HPJ-Datei erfolgreich erstellt.", "Successful creation of RTF and HPJ file.", false);
    else
        KonverterMeldung("RTF-Datei erfolgreich erstellt.", "Successful creation of RTF file.", false);
    KonverterSenke().LaufErfolgreich();
    FehlendeGrafikenMelden();
    return true;
}

bool Konvertieren(const std::string& quelle, const std::string& inidatei, const std::string& zielwort) {
    auto& s = KonverterSchalter;
    KonverterLauf.KonverterErgebnis = 0;
    KonverterLauf.StellenfehlerGemeldet = false;
    Zielwort(zielwort);
    QuelllisteFreigeben();
    KonverterInitialisieren();
    // The names are names: their case, dots and slashes reach the file system as given.
    const std::string q = SchraegstrichUmsetzen(quelle.substr(0, 255));
    if (EndetMitKlein(q, ".dfp"))
        s.DfpDateiname = VollerDateiname(q);
    else if (EndetMitKlein(q, ".ini"))
        s.IniDateiname = q;
    else if (!q.empty())
        QuelldateiHinzufuegen(q);
    // Assigned after the test of the source name, so an explicit settings file wins over an .ini
    // name given as the source.
    if (!inidatei.empty()) s.IniDateiname = SchraegstrichUmsetzen(inidatei.substr(0, 255));
    Zielwort("/" + zielwort.substr(0, 254));
    bool gelaufen = false;
    bool erfolg = false;
    // The settings are not read when the project file fails, and no run starts unless both
    // succeed.
    if (ProjektdateiLesen() && KonverterEinstellungenLesen()) {
        gelaufen = true;
        erfolg = KonvertierungAusfuehren();
    }
    KonverterSenke().KonvertierungAbgeschlossen();
    // Output files may exist although this is false: a reported error at a place in the source or
    // a result code other than 0 also counts as failure.
    return gelaufen && erfolg && KonverterLauf.KonverterErgebnis == 0 && !KonverterLauf.StellenfehlerGemeldet;
}

// Puts the state of the run and its modules back to the start, so that a second conversion in the
// same process inherits nothing from the first through them.
void LaufstandInitialisieren() {
    Lauf = tLaufstand{};
    KonverterAusgabe = tAusgabestand{};
    GrafikenInitialisieren();
    HilfetabellenInitialisieren();
    TabellenInitialisieren();
    LinkfilterInitialisieren();
    StichwortverzeichnisInitialisieren();
    JsBaumInitialisieren();
    ProjektinfoInitialisieren();
    HtmlSeitenZuruecksetzen();
    FussnotenInitialisieren();
    InhalteInitialisieren();
    HilfeprojektInitialisieren();
}

// Resets Lauf alone; the output state and the modules reset by LaufstandInitialisieren keep their
// contents.
void LaufzustandInitialisieren() {
    Lauf = tLaufstand{};
}

}  // namespace km
