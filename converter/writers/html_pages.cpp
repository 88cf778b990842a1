/*
 * Writes the HTML pages of a run: first the fixed pages (frame set, notes, contents, index), then
 * a page for each heading given to HtmlSeiteBeginnen. HtmlRahmenseitenSchreiben has to run first
 * and leaves the EMPTY page open in the main output; each HtmlSeiteBeginnen closes the page before
 * it through HtmlSeiteSchliessen, and a last HtmlSeiteSchliessen(true) also ends the notes page.
 * HtmlSeiten carries the state between these calls, KonverterDatei() is the file the text goes to,
 * and the pointers in Fussnoten name the files that take notes. Page files are opened through
 * AusgabedateiOeffnen; a write failure sets the run's result, and the functions return false so
 * that callers can stop.
 */
#include "converter/writers/html_pages.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/files/input_files.h"
#include "base/files/output_files.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "converter/run/auto_links.h"
#include "converter/run/contents_files.h"
#include "converter/run/heading_links.h"
#include "converter/run/link_table.h"
#include "converter/run/messages.h"
#include "converter/run/run_state.h"
#include "converter/run/winhelp_topics.h"
#include "converter/settings/command_line.h"
#include "converter/settings/converter_settings.h"
#include "converter/source/file_names.h"
#include "converter/source/scanner.h"
#include "converter/source/source_loading.h"
#include "converter/writers/characters.h"
#include "converter/writers/fonts.h"
#include "converter/writers/graphics_files.h"
#include "converter/writers/contents_tree.h"
#include "converter/writers/html_templates.h"
#include "converter/writers/index_page.h"
#include "converter/writers/info_page.h"
#include "converter/writers/pictures.h"

namespace km {

// Turns a heading index into its entry and gives null for an index outside the list, so callers
// can pass an unset link without testing it first. The pointer leads into the vector
// Lauf.Ueberschriften and must not be kept while headings are being added.
const tUeb* KnotenVon(int knoten) {
    const auto& u = Lauf.Ueberschriften;
    if (knoten < 0 || static_cast<std::size_t>(knoten) >= u.size()) return nullptr;
    return &u[static_cast<std::size_t>(knoten)];
}

namespace {

// Searches by the heading's own number, which is not its index in the list; the first match
// counts. KnotenVon needs the index, so button targets given by number pass through here.
int KnotenMitNummer(std::int32_t nummer) {
    const auto& u = Lauf.Ueberschriften;
    for (std::size_t i = 0; i < u.size(); ++i)
        if (u[i].Nummer == nummer) return static_cast<int>(i);
    return KeinKnoten;
}

std::string Ordner() {
    return KonverterNamen.Basisname;
}

// A fixed page: prefix + base + extension, shaped.
std::string FesteSeite(const std::string& basis) {
    return DateinameFormen(KonverterNamen.Dateipraefix + basis + KonverterNamen.HtmlEndung);
}

// Pages in the output folder link to one another by bare file name, so the directory part is
// removed before the prefix is added and the name is shaped.
std::string InhaltsseiteRelativ() {
    return DateinameFormen(KonverterNamen.Dateipraefix + DateinameOhneVerzeichnis(InhaltsseiteName()));
}

std::string InhaltsdateiRelativ() {
    return DateinameFormen(KonverterNamen.Dateipraefix + DateinameOhneVerzeichnis(InhaltsdateiName()));
}

std::string IndexdateiRelativ() {
    return DateinameFormen(KonverterNamen.Dateipraefix + DateinameOhneVerzeichnis(IndexdateiName()));
}

bool InhaltVorhanden() {
    // A contents level of 0 switches the contents page off even when its creation is requested.
    return IniDaten.InhaltErstellen && IniDaten.InhaltEbene != 0;
}

bool IndexVorhanden() {
    // Depends on the expectation in the link table and not on a file, because the contents page
    // needs the answer before the index page has been written.
    return Verweise.IndexdateiErwartet;
}

void Zeile(tTextdatei& d, const std::string& text) {
    d.Schreiben(text);
    d.Zeilenende();
}

bool DateiDa(const std::string& name) {
    std::error_code f;
    // With the error code a failed lookup counts as "not there" instead of throwing.
    return std::filesystem::is_regular_file(DateinameZuUtf8(name), f);
}

std::string Projektdatei(const std::string& name) {
    return KonverterNamen.Projektverzeichnis + "/" + name;
}

// The head file of a page: the EVERY file for a page without a name of its own, the
// source's head file for page 0, else the page's own file or the EVERY file.
std::string KopfdateiSuchen(const tUeb* u) {
    auto& h = HtmlSeiten;
    const std::string jede = Projektdatei(KonverterNamen.Dateipraefix + "EVERY" + h.Kopfendung);
    std::string basis;
    if (u != nullptr) {
        // The returned name is not used; the call is made for LetzterSeitenname, which is read
        // right after it.
        SeitendateiName(u->Seite, false, 0);
        basis = KonverterNamen.LetzterSeitenname;
    }
    if (basis.empty() && h.JedeKopfdatei) return jede;
    if (u != nullptr && u->Seite == 0) {
        const std::string quelle = EndungTauschen(KonverterNamen.Hauptdatei, "HEAD");
        if (DateiDa(quelle)) return quelle;
    }
    if (!basis.empty()) {
        const std::string eigene = Projektdatei(KonverterNamen.Dateipraefix + basis + h.Kopfendung);
        if (DateiDa(eigene)) return eigene;
    }
    // An empty result means that there is no head file, and KopfdateiEinfuegen then writes
    // nothing.
    return h.JedeKopfdatei ? jede : std::string();
}

// Reports a file that could not be written, in a wording without the full disk hint for the first
// file. It also sets result 12 and the flag in HtmlSeiten; stopping is left to the callers, which
// return false.
void Schreibfehler(const std::string& name, bool erste) {
    if (erste)
        KonverterMeldung("Ausgabedatei " + name + " kann nicht angelegt werden. Programmabbruch.",
                         "Error while creating target file " + name + ". Program stopped.", true);
    else
        KonverterMeldung("Ausgabedatei " + name + " kann nicht angelegt werden. Diskette voll? Programmabbruch.",
                         "Error while creating target file " + name + ". Disk full? Program stopped.", true);
    KonverterLauf.KonverterErgebnis = 12;
    HtmlSeiten.Schreibfehler = true;
}

// Whether a file of that name can be created: a trial file is made and dropped again.
bool Anlegbar(const std::string& voll) {
    tSichereDatei probe;
    if (!probe.Oeffnen(DateinameZuUtf8(voll))) return false;
    probe.Verwerfen();
    return true;
}

std::string OhneLetztesZeichen(const std::string& name) {
    return name.empty() ? name : name.substr(0, name.size() - 1);
}

// The frame sets name their frames from the settings; the names stay inside their quotes.
std::string Attribut(const std::string& text) {
    return HtmlAttributText(text);
}

void TitelzeileSchreiben(tTextdatei& d) {
    auto& a = KonverterAusgabe;
    const tSchriftformat& f = SchriftformatVon(IniDaten.TitelSchrift);
    // Tag and font are opened and closed under this one condition, so a format without HTML font
    // markup writes neither its tag nor a closing tag.
    const bool schrift = IniDaten.TitelSchrift != '@' && !f.HtmlSchrift.empty();
    if (schrift) {
        if (!f.HtmlTag.empty()) d.Schreiben("<" + f.HtmlTag + ">");
        d.Schreiben(f.HtmlSchrift);
    }
    SonderzeichenTextSchreiben(d, Lauf.Titel);
    if (schrift) {
        if (f.HtmlTag == "PRE") d.Schreiben("</pre>");
        d.Schreiben("</font>");
        if (!f.HtmlTag.empty() && f.HtmlTag != "PRE") d.Schreiben("</" + f.HtmlTag + ">");
    }
    Zeile(d, "<br>");
    a.LeerzeichenUnterdruecken = false;
}

}  // namespace

bool HtmlRahmenmodus() {
    return Buttons.Rahmenmodus;
}

bool Popupfussnoten() {
    return IniDaten.JavaFussnoten;
}

bool HtmlRahmenErlaubt() {
    // Governs the frames for footnotes only; the frame set with the contents beside the text
    // depends on HtmlRahmenmodus.
    return !KonverterSchalter.KeineRahmen && !IniDaten.FussnotenOhneRahmen;
}

std::string NotizseiteName() {
    return FesteSeite("NOTES");
}

std::string RahmenseiteName() {
    return FesteSeite("INDXF");
}

bool ButtonstilGesetzt() {
    // Callers draw their <hr> separators only when none of the three button styles is set.
    return IniDaten.JavaButtons || IniDaten.ZweiGifButtons || IniDaten.GifButtons;
}

void AusgabedateiMerken(const std::string& name) {
    HtmlSeiten.GeschriebeneDateien.push_back(name);
}

// Tests that the file can be created, then starts it and notes its name as the current one. For
// the first file of a run it also tries to create the folder and, failing that, a shorter
// extension; later files get only the test. On failure the error has been reported and datei has
// not been started.
bool AusgabedateiOeffnen(tTextdatei& datei, bool erste, const std::string& ordner, const std::string& name,
                         bool merken) {
    auto& h = HtmlSeiten;
    std::string n = name;
    std::string voll = ordner + "/" + n;
    // Both the caller's flag and the stored one lead here, so the first file gets the folder
    // handling even when the frame set page is not written.
    if (erste || h.ErsteDatei) {
        if (!Anlegbar(voll)) {
            std::error_code f;
            // The error code is ignored because the second trial below shows whether the folder
            // can now be used.
            std::filesystem::create_directories(DateinameZuUtf8(ordner), f);
            if (!Anlegbar(voll)) {
                // A file system that keeps only short names: one character less of the extension.
                const std::string kurz = OhneLetztesZeichen(n);
                // A length of 5 counts the dot: with ".HTML" the page "NOTES.HTML" is tried as
                // "NOTES.HTM".
                if (KonverterNamen.HtmlEndung.size() == 5 && n.size() > 1 && Anlegbar(ordner + "/" + kurz)) {
                    KonverterMeldung(std::string("Das Laufwerk lässt nur DOS-Dateinamen zu"_cp), "Drive supports only DOS filenames",
                                     false);
                    // The shorter extension is stored for the run, so page names built from
                    // HtmlEndung after this point use it as well.
                    KonverterNamen.HtmlEndung = OhneLetztesZeichen(KonverterNamen.HtmlEndung);
                    n = kurz;
                    voll = ordner + "/" + n;
                } else {
                    Schreibfehler(n, true);
                    return false;
                }
            }
        }
        h.ErsteDatei = false;
    } else if (!Anlegbar(voll)) {
        Schreibfehler(n, false);
        return false;
    }
    datei.Anlegen(voll);
    h.AktuellerDateiname = n;
    // Records the name actually used, which may be the shortened one.
    if (merken) AusgabedateiMerken(n);
    return true;
}

// Closes a page and adds it to the totals. A file that is not open counts as success and adds
// nothing, so callers need not test for it.
bool HtmlDateiSchliessen(tTextdatei& datei) {
    if (!datei.Offen()) return true;
    // Size and name are taken before Schliessen, while they still belong to the file being closed.
    const auto groesse = static_cast<std::int64_t>(datei.Inhalt().size());
    const std::string name = datei.Name();
    if (!datei.Schliessen()) {
        Schreibfehler(name, false);
        return false;
    }
    // Only a file that closed without error enters the totals.
    HtmlSeiten.Gesamtgroesse += groesse;
    ++HtmlSeiten.Dateianzahl;
    return true;
}

void KopfdateiEinfuegen(tTextdatei& datei, const std::string& name) {
    std::string inhalt;
    if (name.empty() || !DateiInSpeicherLaden(name, inhalt)) return;
    // Character 26, the DOS end-of-file mark, is dropped wherever it stands, so that it does not
    // end up inside the page.
    for (char c : inhalt)
        if (c != 26) datei.Zeichen(c);
}

// Ends a page. With kopfende it first closes a head that is still open and starts the body;
// bodyende is false for frame set pages, which have no BODY to close.
void HtmlSeitenEnde(tTextdatei& datei, bool kopfende, bool bodyende, int knoten, std::uint8_t art) {
    if (kopfende) {
        Zeile(datei, "</HEAD>");
        datei.Schreiben("<BODY");
        BodyZusatzSchreiben(datei, false, knoten, art);
        Zeile(datei, ">");
    }
    if (bodyende) datei.Schreiben("</BODY>");
    datei.Schreiben("</HTML>");
}

// Writes everything from <HTML> to the start of the body. With ohneBody the head stays open, and
// the caller must write </HEAD> itself before a frame set or other content. knoten may be
// KeinKnoten for pages that belong to no heading; the parts that need a heading are then left out.
bool HtmlKopfSchreiben(tTextdatei& datei, bool ohneBody, int knoten, std::uint8_t art, bool meta) {
    const auto& z = Ziele();
    const tUeb* u = KnotenVon(knoten);
    // The contents and index pages of an HTML Help project are list files for its viewer: they get
    // the DOCTYPE line, and a generator comment in place of the title.
    const bool hilfeListe = z.HtmlHelp && (art == SeiteInhalt || art == SeiteIndex);
    if (hilfeListe) Zeile(datei, "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">");
    datei.Schreiben("<HTML>");
    Zeile(datei, "<HEAD>");
    if (meta) {
        Zeile(datei, "<META NAME=\"generator\" CONTENT=\"" + Attribut(KonverterSenke().Versionstext()) + "\">");
        if (!z.HtmlHelp && !IniDaten.MetaInhalt.Text.empty()) {
            datei.Schreiben("<META NAME=\"description\" CONTENT=\"");
            VorlageAusgeben(datei, knoten, art, true, true, std::string(), IniDaten.MetaInhalt);
            Zeile(datei, "\">");
            datei.Schreiben("<META NAME=\"keywords\" CONTENT=\"");
            // The keyword writer writes into the main output, so only a page there gets them.
            if (u != nullptr && &datei == &KonverterDatei() && UeberschriftHatStichworte(u->Nummer))
                KWortlisteSchreiben(u->Nummer);
            else
                VorlageAusgeben(datei, knoten, art, true, true, std::string(), IniDaten.MetaInhalt);
            Zeile(datei, "\">");
        }
    }
    // The head file is inserted while HEAD is still open and before the title, so its lines become
    // part of the page's head.
    KopfdateiEinfuegen(datei, KopfdateiSuchen(u));
    if (hilfeListe) {
        Zeile(datei, "<!-- generated by " + KonverterSenke().Versionstext() + " -->");
    } else {
        datei.Schreiben("<title>");
        VorlageAusgeben(datei, knoten, art, false, false, std::string(), IniDaten.Dateititel);
        Zeile(datei, "</title>");
    }
    if (!IniDaten.Seitensymbol.empty()) {
        // The icon goes through the picture handling as well, so that with picture search on a
        // copy lies where the link points.
        GrafikdateiBearbeiten(IniDaten.Seitensymbol);
        Zeile(datei, "<link rel=\"icon\" href=\"" + Attribut(IniDaten.Seitensymbol) + "\" type=\"image/ico\">");
    }
    if (!ohneBody) {
        Zeile(datei, "</HEAD>");
        datei.Schreiben("<BODY");
        BodyZusatzSchreiben(datei, false, knoten, art);
        Zeile(datei, ">");
    }
    if (z.HtmlHelp && art == SeiteInhalt) {
        Zeile(datei, "<OBJECT type=\"text/site properties\">");
        Zeile(datei, "        <param name=\"ImageType\" value=\"Folder\">");
        // The HTML Help control is embedded only where popup notes are on and the heading is
        // marked as having notes for a frame; other pages do without the object.
        Zeile(datei, "</OBJECT>");
    } else if (z.Html && Popupfussnoten() && u != nullptr && u->Fussrahmen) {
        Zeile(datei, "<OBJECT id=hhctrl type=\"application/x-oleobject\"");
        Zeile(datei, "        classid=\"clsid:adb880a6-d8ff-11cf-9377-00aa003b7a11\">");
        Zeile(datei, "</OBJECT>");
    }
    // The page starts without an open font tag: its first font change closes none.
    KonverterAusgabe.OhneSchrifttag = true;
    return true;
}

// Writes the fixed pages one after another through the main output, each closed before the next is
// opened, and returns false at the first failure. Besides the main output, the notes page may stay
// open when this ends, because notes arrive while the text is being converted.
bool HtmlRahmenseitenSchreiben() {
    auto& h = HtmlSeiten;
    const auto& z = Ziele();
    auto& d = KonverterDatei();
    // The output folder is named after the source without its extension, so a source without one
    // would need a folder of exactly its own name.
    if (EndungsPunkt(KonverterNamen.Hauptdatei) == std::string::npos) {
        KonverterMeldung(std::string("Quelldatei braucht eine Erweiterung, weil der Name ohne Erw. für den Ziel-Pfad bestimmt ist."_cp),
                         "Source file needs an extension otherwise new target directory gets the same name.", true);
        KonverterLauf.KonverterErgebnis = 99;
        return false;
    }
    KonverterMeldung("Schreibe HTML-Dateien", "Writing HTML files", false);
    // The head extension follows the page extension: shortened and lowered the same way.
    h.Kopfendung = KonverterNamen.HtmlEndung.size() == 4 ? ".HEA" : ".HEAD";
    if (!IniDaten.DateinameGrossRest) h.Kopfendung = KleinKopie(h.Kopfendung);
    // Looked up once for the run; KopfdateiSuchen reads it for each head, so it has to be set
    // before the first HtmlKopfSchreiben.
    h.JedeKopfdatei = DateiDa(Projektdatei(KonverterNamen.Dateipraefix + "EVERY" + h.Kopfendung));
    const std::string seite0 = SeitendateiName(0, false, 0);

    // The contents take the left quarter of the window and page 0 the rest. Both frames carry the
    // names from the settings, which ButtonZielrahmen uses as link targets.
    if (HtmlRahmenmodus()) {
        if (!AusgabedateiOeffnen(d, true, Ordner(), RahmenseiteName(), true)) return false;
        HtmlKopfSchreiben(d, true, KeinKnoten, SeiteRahmen, true);
        Zeile(d, "</HEAD>");
        Zeile(d, "<FRAMESET COLS=\"25%,*\">");
        if (!z.HtmlHelp) NoFramesBlockSchreiben(d, seite0, KeinKnoten, SeiteRahmen);
        Zeile(d, "<FRAME src=\"" + Attribut(InhaltsseiteRelativ()) + "\" name=\"" + Attribut(IniDaten.InhaltRahmen) + "\">");
        Zeile(d, "<FRAME src=\"" + Attribut(seite0) + "\" name=\"" + Attribut(IniDaten.StandardRahmen) + "\">");
        Zeile(d, "</FRAMESET>");
        HtmlSeitenEnde(d, false, false, KeinKnoten, SeiteRahmen);
        if (!HtmlDateiSchliessen(d)) return false;
        Projektinfo.RahmenseiteGeschrieben = true;
    }

    // The notes page takes every note without frames, and with frames the notes that no
    // frame takes (text before the first heading, pages beyond the frame table).
    bool fussnoten = Lauf.FussnoteOhneRahmen;
    for (const auto& u : Lauf.Ueberschriften) fussnoten = fussnoten || u.Fussrahmen;
    // Where frames are ruled out, any note brings the notes page into being. Where they are
    // allowed, it is needed only for notes that no frame takes, and not when notes appear as
    // popups.
    if (fussnoten && (!HtmlRahmenErlaubt() || (Lauf.FussnoteOhneRahmen && !Popupfussnoten()))) {
        if (!AusgabedateiOeffnen(h.Notizseite, false, Ordner(), NotizseiteName(), true)) return false;
        HtmlKopfSchreiben(h.Notizseite, false, KeinKnoten, SeiteNotizen, true);
        h.Notizseite.Schreiben("<b>");
        TextSchreibenMitToggles(h.Notizseite, SonderzeichenUmsetzen(IniDaten.Notiztext));
        Zeile(h.Notizseite, "</b><p>");
        h.NotizseiteOffen = true;
        // Points at the file inside HtmlSeiten; NotizseiteSchliessen sets it back to null before
        // closing that file.
        Fussnoten.Notizseite = &h.Notizseite;
    }

    if (InhaltVorhanden()) {
        // From here to the end of this function the pages are opened with merken false, so they do
        // not enter GeschriebeneDateien.
        if (!AusgabedateiOeffnen(d, false, Ordner(), InhaltsdateiRelativ(), false)) return false;
        HtmlKopfSchreiben(d, false, KeinKnoten, SeiteInhalt, true);
        if (!z.HtmlHelp) {
            // Button 4 leads to the index, so the row is written only when an index is expected.
            // The index page does the same with button 3 for the contents.
            if (IndexVorhanden()) {
                ButtonzeileBeginnen();
                ButtonSchreiben(4);
                if (!ButtonstilGesetzt()) Zeile(d, "<hr>");
                ButtonzeileBeenden();
                Zeile(d, "<p>");
            }
            d.Schreiben("<b>");
            SonderzeichenTextSchreiben(d, Lauf.Titel);
            Zeile(d, "</b><p>");
        }
        InhaltslisteSchreiben();
        HtmlSeitenEnde(d, false, true, KeinKnoten, SeiteInhalt);
        if (!HtmlDateiSchliessen(d)) return false;
        // The contents tree adds two pages: INDEX holds the script tree from JsBaumSchreiben, and
        // INDXI a plain page with the title and the links to the index and to INDXA.
        if (z.Html && !z.HtmlHelp && IniDaten.Inhaltsbaum) {
            if (!AusgabedateiOeffnen(d, false, Ordner(), FesteSeite("INDEX"), false)) return false;
            HtmlKopfSchreiben(d, true, KeinKnoten, SeiteInhalt, true);
            Zeile(d, "</HEAD>");
            JsBaumSchreiben();
            d.Schreiben("</HTML>");
            if (!HtmlDateiSchliessen(d)) return false;
            if (!AusgabedateiOeffnen(d, false, Ordner(), FesteSeite("INDXI"), false)) return false;
            HtmlKopfSchreiben(d, false, KeinKnoten, SeiteInhalt, false);
            d.Schreiben("<b>");
            SonderzeichenTextSchreiben(d, Lauf.Titel);
            d.Schreiben("</b>");
            const bool indexOhneRahmen = IndexVorhanden() && !HtmlRahmenmodus();
            // An empty text and the word "NO" both switch the link off.
            const bool linktext = !IniDaten.BaumLinkText.empty() && IniDaten.BaumLinkText != "NO";
            if (indexOhneRahmen || linktext) Zeile(d, "<br>");
            if (indexOhneRahmen) {
                ButtonzeileBeginnen();
                ButtonSchreiben(4);
                ButtonzeileBeenden();
            }
            if (linktext) {
                d.Schreiben(" <a href=\"" + Attribut(FesteSeite("INDXA")) + "\" target=\"" + Attribut(IniDaten.InhaltRahmen) +
                            "\">");
                SonderzeichenTextSchreiben(d, IniDaten.BaumLinkText);
                d.Schreiben("</a>");
            }
            HtmlSeitenEnde(d, false, true, KeinKnoten, SeiteInhalt);
            if (!HtmlDateiSchliessen(d)) return false;
        }
    }

    if (IndexVorhanden()) {
        if (!AusgabedateiOeffnen(d, false, Ordner(), IndexdateiRelativ(), false)) return false;
        HtmlKopfSchreiben(d, false, KeinKnoten, SeiteIndex, true);
        if (!z.HtmlHelp) {
            if (InhaltVorhanden()) {
                ButtonzeileBeginnen();
                ButtonSchreiben(3);
                ButtonzeileBeenden();
                if (!ButtonstilGesetzt()) Zeile(d, "<hr>");
                Zeile(d, "<p>");
            }
            if (IniDaten.TitelInJederDatei) {
                d.Schreiben("<b>");
                SonderzeichenTextSchreiben(d, Lauf.Titel);
                Zeile(d, "</b><p>");
            }
        }
        StichwortverzeichnisSchreiben();
        HtmlSeitenEnde(d, false, true, KeinKnoten, SeiteIndex);
        if (!HtmlDateiSchliessen(d)) return false;
    }

    // The counter stands below page 0 until HtmlSeiteBeginnen calls DateiZaehlen for the first
    // heading page.
    Scanner.Dateizaehler = -1;
    // The main output stays open on this page, so that anything written before the first heading
    // page has a file to go to. HtmlSeiteSchliessen recognises the state by LeereSeiteOffen.
    if (!AusgabedateiOeffnen(d, false, Ordner(), FesteSeite("EMPTY"), false)) return false;
    d.Schreiben("<html>");
    h.LeereSeiteOffen = true;
    return true;
}

// Finds the heading that leads to this one. If heading 0 has first child 1, and 1 is followed by
// 2, then 2 gives 1 through Naechster, 1 gives 0 through ErstesKind, and 0 gives KeinKnoten.
// Siblings are searched first; the parent is the answer only for a first child.
int VorigerKnotenVon(int knoten) {
    const auto& u = Lauf.Ueberschriften;
    for (std::size_t i = 0; i < u.size(); ++i)
        if (u[i].Naechster == knoten) return static_cast<int>(i);
    for (std::size_t i = 0; i < u.size(); ++i)
        if (u[i].ErstesKind == knoten) return static_cast<int>(i);
    return KeinKnoten;
}

// Ends the notes file of the current page. The pointer and page name in Fussnoten are cleared
// first, even when no file is open, so that no later note is sent to a closed file.
bool FussnotenRahmenSchliessen() {
    auto& h = HtmlSeiten;
    Fussnoten.Rahmen = nullptr;
    Fussnoten.Rahmenseite.clear();
    h.FussrahmenOffen = false;
    if (!h.Zweitdatei.Offen()) return true;
    // Matches the font written when the notes file was begun: an empty HtmlSchrift opened nothing
    // and therefore needs no closing tag.
    if (Lauf.Fussnotenschrift != '@' && !SchriftformatVon(Lauf.Fussnotenschrift).HtmlSchrift.empty())
        h.Zweitdatei.Schreiben("</font>");
    HtmlSeitenEnde(h.Zweitdatei, false, true, KeinKnoten, SeiteNotizen);
    return HtmlDateiSchliessen(h.Zweitdatei);
}

namespace {

bool NotizseiteSchliessen() {
    auto& h = HtmlSeiten;
    Fussnoten.Notizseite = nullptr;
    h.NotizseiteOffen = false;
    if (!h.Notizseite.Offen()) return true;
    HtmlSeitenEnde(h.Notizseite, false, true, KeinKnoten, SeiteNotizen);
    return HtmlDateiSchliessen(h.Notizseite);
}

}  // namespace

// Closes the page in the main output and the notes frame that belongs to it. With letzte the notes
// page of the whole run is closed too. HtmlSeiteBeginnen calls this with false before each new
// page; the last page needs a call with true.
bool HtmlSeiteSchliessen(bool letzte) {
    auto& h = HtmlSeiten;
    auto& d = KonverterDatei();
    if (h.LeereSeiteOffen) {
        d.Schreiben("</html>");
        h.LeereSeiteOffen = false;
        // The EMPTY page is closed directly and not through HtmlDateiSchliessen, so it does not
        // count in the file number or the total size.
        if (!d.Schliessen()) {
            Schreibfehler(d.Name(), false);
            return false;
        }
        // At the end of the run the function goes on instead, because the notes page may still be
        // open.
        if (!letzte) return true;
    } else {
        // The bottom row is left out on pages that carry the main chapter link instead of a button
        // row, and where no head has been written. HtmlSeiten.Knoten already names the coming
        // heading when a new page is the reason for closing, so it serves as the forward target.
        if (!h.SeiteIstRahmen && !h.SeiteMitHauptkapitellink && h.KopfGeschrieben) {
            Zeile(d, ButtonstilGesetzt() ? "<p>" : "<hr>");
            ButtonzeileSchreiben(true, false, false, h.Knoten);
        }
        if (!letzte && !h.KopfGeschrieben) return true;
        if (d.Offen()) {
            // The indent lists have to be closed before </BODY>, and the next page then starts at
            // depth 0.
            RandbloeckeSchliessen();
            HtmlSeitenEnde(d, false, true, h.Knoten, SeiteText);
            if (!HtmlDateiSchliessen(d)) return false;
        }
    }
    if (h.FussrahmenOffen && !FussnotenRahmenSchliessen()) return false;
    if (letzte && h.NotizseiteOffen && !NotizseiteSchliessen()) return false;
    return true;
}

// Starts the page of a heading: it closes the page before, takes the next page number, and writes
// up to two frame sets before the page that receives the text. On return the main output stands in
// that page behind its head and its button row or main chapter link. An index without a heading
// returns false before anything is closed.
bool HtmlSeiteBeginnen(int knoten) {
    auto& h = HtmlSeiten;
    auto& l = Lauf;
    auto& d = KonverterDatei();
    const tUeb* u = KnotenVon(knoten);
    if (u == nullptr) return false;
    // The bottom line of the page being left leads forward to this heading.
    h.Knoten = knoten;
    if (!HtmlSeiteSchliessen(false)) return false;
    DateiZaehlen();
    ++h.BegonneneSeiten;
    const std::int32_t seite = Scanner.Dateizaehler;
    // These values are replaced only after the old page is closed, because its bottom row still
    // depends on the old flags and the old VorigerKnoten.
    h.SeiteIstRahmen = false;
    h.SeiteMitHauptkapitellink = false;
    h.VorigerKnoten = VorigerKnotenVon(knoten);
    std::string seitenname = SeitendateiName(seite, false, 0);
    const bool html = !Ziele().HtmlHelp;

    if (u->Rahmen) {
        // A window group: the page is a frame set of the group's heading and its first child.
        if (!AusgabedateiOeffnen(d, false, Ordner(), seitenname, true)) return false;
        HtmlKopfSchreiben(d, true, knoten, SeiteRahmen, true);
        Zeile(d, "</HEAD>");
        const tLevelEigenschaften& r = l.Rahmen[1];
        // The size is a percentage for the first frame: a height of 100 with width 30 gives
        // COLS="30%,*", while a height of 40 gives ROWS="40%,*".
        const std::string teilung = r.Hoehe == 100 ? "COLS=\"" + std::to_string(r.Breite) : "ROWS=\"" + std::to_string(r.Hoehe);
        Zeile(d, "<FRAMESET " + teilung + "%,*\">");
        const std::string inhalt = SeitendateiName(seite, true, 0);
        if (html) NoFramesBlockSchreiben(d, inhalt, knoten, SeiteRahmen);
        // The frame names follow the group counter, so a base of 4 gives "group5" for the heading
        // and "group6" for its child.
        Zeile(d, "<FRAME src=\"" + Attribut(inhalt) + "\" name=\"group" + std::to_string(Scanner.GruppenBasis + 1) + "\">");
        Zeile(d, "<FRAME src=\"" + Attribut(SeitendateiName(seite + 1, false, 0)) + "\" name=\"group" +
                     std::to_string(Scanner.GruppenBasis + 2) + "\">");
        Zeile(d, "</FRAMESET>");
        HtmlSeitenEnde(d, false, false, knoten, SeiteRahmen);
        if (!HtmlDateiSchliessen(d)) return false;
        // The plain page name now belongs to the frame set, so the heading's text continues under
        // the name its first frame loads.
        seitenname = inhalt;
        h.SeiteIstRahmen = true;
    }
    if (!AusgabedateiOeffnen(d, false, Ordner(), seitenname, true)) return false;
    // The table may have fewer entries than there are pages; a page beyond its end gets no notes
    // frame, and its notes take another way.
    const bool fussrahmen = seite >= 0 && seite < static_cast<std::int32_t>(l.Fussrahmenseite.size()) &&
                            l.Fussrahmenseite[static_cast<std::size_t>(seite)];
    // Three files stand for one page here. The name already opened becomes the frame set, variant
    // 1 takes the text and variant 2 the notes. The frame set must be closed before the main
    // output can be opened again for the text.
    if (fussrahmen && !Popupfussnoten() && HtmlRahmenErlaubt()) {
        const std::string text = SeitendateiName(seite, false, 1);
        const std::string noten = SeitendateiName(seite, false, 2);
        HtmlKopfSchreiben(d, true, knoten, SeiteRahmen, true);
        Zeile(d, "</HEAD>");
        Zeile(d, "<FRAMESET ROWS=\"*," + std::to_string(l.FussnotenHoehe) + "%\">");
        if (html) NoFramesBlockSchreiben(d, text, knoten, SeiteRahmen);
        Zeile(d, "<FRAME src=\"" + Attribut(text) + "\" name=\"grText" + std::to_string(seite) + "\">");
        Zeile(d, "<FRAME src=\"" + Attribut(noten) + "\" name=\"grFoot" + std::to_string(seite) + "\">");
        Zeile(d, "</FRAMESET>");
        HtmlSeitenEnde(d, false, false, knoten, SeiteRahmen);
        if (!HtmlDateiSchliessen(d)) return false;
        // The notes file stays open beside the text page until HtmlSeiteSchliessen ends both.
        if (!AusgabedateiOeffnen(h.Zweitdatei, false, Ordner(), noten, true)) return false;
        HtmlKopfSchreiben(h.Zweitdatei, false, knoten, SeiteNotizen, true);
        if (l.Fussnotenschrift != '@') h.Zweitdatei.Schreiben(SchriftformatVon(l.Fussnotenschrift).HtmlSchrift);
        if (!AusgabedateiOeffnen(d, false, Ordner(), text, true)) return false;
        h.FussrahmenOffen = true;
        // The notes of this page go into its frame, and the page links there.
        Fussnoten.Rahmen = &h.Zweitdatei;
        Fussnoten.Rahmenseite = noten;
    }
    // With or without frame sets, the main output now stands on the file that takes the text, so
    // this head is written in each case.
    HtmlKopfSchreiben(d, false, knoten, SeiteText, true);
    h.KopfGeschrieben = true;
    // Inside a window group only the page at the group's own level gets the title and button row.
    // Deeper pages get a link to the main chapter, and the flag set with it also suppresses their
    // bottom row.
    const bool gruppenKopf = Scanner.InFenstergruppe && Scanner.GruppenEbene == u->Ebene;
    if (!Scanner.InFenstergruppe || gruppenKopf) {
        if (IniDaten.TitelInJederDatei) TitelzeileSchreiben(d);
        ButtonzeileSchreiben(false, u->Rahmen, true, KeinKnoten);
    } else {
        HauptkapitelLinkSchreiben();
        h.SeiteMitHauptkapitellink = true;
    }
    if (!ButtonstilGesetzt()) Zeile(d, "<hr>");
    return true;
}

// Opens the surroundings of a button row and must be paired with ButtonzeileBeenden, which tests
// the same settings to close what was opened. Script buttons are input elements and therefore
// stand in a form.
void ButtonzeileBeginnen() {
    auto& d = KonverterDatei();
    if (IniDaten.JavaButtons) Zeile(d, "<form>");
    if (IniDaten.ButtonSchrift != '@') {
        const tSchriftformat& f = SchriftformatVon(IniDaten.ButtonSchrift);
        if (!f.HtmlTag.empty()) d.Schreiben("<" + f.HtmlTag + ">");
        d.Schreiben(f.HtmlSchrift);
    }
}

void ButtonzeileBeenden() {
    auto& d = KonverterDatei();
    if (IniDaten.ButtonSchrift != '@') {
        const tSchriftformat& f = SchriftformatVon(IniDaten.ButtonSchrift);
        if (f.HtmlTag == "PRE") d.Schreiben("</pre>");
        if (!f.HtmlSchrift.empty()) d.Schreiben("</font>");
        if (!f.HtmlTag.empty() && f.HtmlTag != "PRE") d.Schreiben("</" + f.HtmlTag + ">");
    }
    if (IniDaten.JavaButtons) Zeile(d, "</form>");
    d.Zeilenende();
}

namespace {

// The headings that the back and forward buttons of the current row lead to. ButtonZieladresse is
// given only the button type, so ButtonzeileSchreiben must fill this in before such a button is
// written.
struct tButtonlauf {
    int Vorher = KeinKnoten;
    int Nachher = KeinKnoten;
};

tButtonlauf Buttonlauf;

// Compares the page counter with the highest page number of all headings. With no headings the
// maximum stays -1, and the current page counts as the last one.
bool LetzteSeite() {
    std::int32_t hoechste = -1;
    for (const auto& u : Lauf.Ueberschriften) hoechste = std::max(hoechste, u.Seite);
    return Scanner.Dateizaehler >= hoechste;
}

const tButtoneintrag* EintragDerArt(std::uint8_t art) {
    for (const auto& zeile : Buttons.Buttontabelle)
        for (const auto& b : zeile)
            if (b.Art == art) return &b;
    return nullptr;
}

}  // namespace

// Writes one row of the button table, first working out where back and forward lead. For the top
// row the forward target comes from the heading tree; for the bottom row the caller passes it as
// naechster.
void ButtonzeileSchreiben(bool unten, bool rahmenAnforderung, bool unterUeberschrift, int naechster) {
    const auto& l = Lauf;
    const int k = HtmlSeiten.Knoten;
    Buttonlauf.Vorher = HtmlSeiten.VorigerKnoten;
    if (unten) {
        Buttonlauf.Nachher = naechster;
    } else {
        Buttonlauf.Nachher = KeinKnoten;
        if (const tUeb* u = KnotenVon(k)) {
            // Forward normally goes down to the first child and otherwise to the next sibling.
            int n = u->ErstesKind != KeinKnoten ? u->ErstesKind : u->Naechster;
            const tUeb* nu = KnotenVon(n);
            // A child on the same page would make the button lead back to where the reader already
            // is, and in a window group the second frame shows the first child already. With the
            // heading and its child both on page 4 and the sibling on page 5, the button leads to
            // page 5.
            if (unterUeberschrift && (rahmenAnforderung || (nu != nullptr && nu->Seite == u->Seite))) n = u->Naechster;
            Buttonlauf.Nachher = n;
        }
    }
    ButtonzeileBeginnen();
    const auto& zeile = Buttons.Buttontabelle[unten ? 1 : 0];
    // Counting starts at 1 because entry 0 is not used for a button, and the first entry of type 0
    // ends the row.
    for (std::size_t i = 1; i < zeile.size(); ++i) {
        const tButtoneintrag& b = zeile[i];
        if (b.Art == 0) break;
        // Back is left out on page 0 and where no heading leads here.
        if (b.Art == 1 && (Scanner.Dateizaehler == 0 || Buttonlauf.Vorher == KeinKnoten)) continue;
        // Forward is left out on the last page, without a target, and in the top row of a window
        // group page.
        if (b.Art == 2 && (LetzteSeite() || Buttonlauf.Nachher == KeinKnoten || (!unten && rahmenAnforderung))) continue;
        ButtonSchreiben(b.Art);
    }
    ButtonzeileBeenden();
    (void)l;
}

// The contents button opens in the contents frame, types 6 and 7 replace the whole window, and the
// rest open in the text frame. Scripts address frames as objects, so "_top" becomes "top" and a
// frame called "main" becomes "top.main".
std::string ButtonZielrahmen(std::uint8_t art) {
    std::string rahmen = art == 3 ? IniDaten.InhaltRahmen : (art == 6 || art == 7) ? "_top" : IniDaten.StandardRahmen;
    if (IniDaten.JavaButtons) rahmen = rahmen == "_top" ? "top" : "top." + rahmen;
    return rahmen;
}

std::string ButtonZieladresse(std::uint8_t art) {
    switch (art) {
        case 1:
        case 2: {
            const tUeb* u = KnotenVon(art == 1 ? Buttonlauf.Vorher : Buttonlauf.Nachher);
            return u == nullptr ? std::string() : SeitendateiName(u->Seite, false, 0);
        }
        case 3:
            return InhaltsseiteRelativ();
        case 4:
            return IndexdateiRelativ();
        case 6:
            return RahmenseiteName();
        case 7:
            // Combined with the target "_top" from ButtonZielrahmen this loads the current page
            // again without the frames around it.
            return HtmlSeiten.AktuellerDateiname;
        default:
            break;
    }
    const tButtoneintrag* b = EintragDerArt(art);
    if (b == nullptr) return {};
    // A fixed address takes precedence over a heading number. A number that matches no heading
    // gives an empty address.
    if (!b->Url.empty()) return b->Url;
    const tUeb* u = KnotenVon(KnotenMitNummer(b->Ueberschrift));
    return u == nullptr ? std::string() : SeitendateiName(u->Seite, false, 0);
}

// Writes one button in the style of the settings: script button, picture pair, single picture or
// plain text link. Nothing is written when the type is not in the table, when its target does not
// exist, or when it would lead to the current page.
void ButtonSchreiben(std::uint8_t art) {
    auto& d = KonverterDatei();
    const auto& z = Ziele();
    tButtoneintrag* b = nullptr;
    // Takes the first entry of this type, as EintragDerArt does, but as a changeable one, because
    // BildKopiert is set in it below.
    for (auto& zeile : Buttons.Buttontabelle)
        for (auto& e : zeile)
            if (b == nullptr && e.Art == art) b = &e;
    if (b == nullptr) return;
    // Types from 8 on need a target from the settings. Without an address or heading the button is
    // skipped and the lack is noted in ButtonOhneId.
    if (art >= 8) {
        if (b->Url.empty() && b->Ueberschrift < 0) {
            HtmlSeiten.ButtonOhneId = true;
            return;
        }
    }
    // The HTML Help viewer has contents and index panes of its own, so buttons 3 and 4 are not
    // written for it.
    if (art == 3 && (!InhaltVorhanden() || z.HtmlHelp)) return;
    if (art == 4 && (!IndexVorhanden() || z.HtmlHelp)) return;
    if (b->Url.empty() && b->Ueberschrift >= 0) {
        const tUeb* u = KnotenVon(KnotenMitNummer(b->Ueberschrift));
        // A button whose heading lies on the page being written would only lead back to the same
        // page.
        if (u != nullptr && u->Seite == Scanner.Dateizaehler) return;
    }
    const std::string rahmen = ButtonZielrahmen(art);
    const std::string adresse = ButtonZieladresse(art);
    const std::string name = Attribut(b->Funktion);
    const std::string text = Attribut(b->Text);
    if (IniDaten.JavaButtons) {
        // The address stands in a script string inside the attribute.
        std::string ziel;
        // Quotes and backslashes are escaped for the script first and the result for the attribute
        // afterwards: it's becomes it\'s before Attribut sees it. The browser undoes the two
        // layers in the opposite order.
        for (char c : adresse) {
            if (c == '\'' || c == '\\') ziel += '\\';
            ziel += c;
        }
        ziel = Attribut(ziel);
        const std::string r = Attribut(rahmen);
        d.Schreiben("<input type=button name=\"" + name + "\" value=\"" + text + "\" onClick=\"");
        // When the page was opened outside the frame set, the named frame does not exist, and the
        // script loads the target into the whole window instead. Types 6 and 7 address the top
        // window anyway and need no test.
        if (HtmlRahmenmodus() && art != 6 && art != 7) d.Schreiben("if (" + r + "==null) top.location='" + ziel + "'; else ");
        d.Schreiben(r + ".location='" + ziel + "'\"> ");
        return;
    }
    // The page names the pictures as the copies in the output folder are named, so that
    // the names agree on a file system that tells capitals from small letters.
    const std::string bild =
        DateinameFormen(InGrossbuchstabenKopie(b->Funktion) + (KonverterSchalter.Unterstrich ? "_.GIF" : ".GIF"));
    // Before shaping, a function called "back" gives BACK.GIF for the button at rest and BACKO.GIF
    // under the mouse, or BACK_.GIF and BACKO_.GIF with the underscore switch.
    if (IniDaten.ZweiGifButtons) {
        const std::string roll =
            DateinameFormen(InGrossbuchstabenKopie(b->Funktion) + (KonverterSchalter.Unterstrich ? "O_.GIF" : "O.GIF"));
        // The table entry remembers that its pictures were handed over, so later pages only refer
        // to them.
        if (!b->BildKopiert) {
            GrafikdateiBearbeiten(bild);
            GrafikdateiBearbeiten(roll);
            b->BildKopiert = true;
        }
        d.Schreiben("<a href=\"" + Attribut(adresse) + "\" target=\"" + Attribut(rahmen) +
                    "\"><input type=\"image\" src=\"" + Attribut(bild) + "\" name=\"" + name + "\" value=\"" + text +
                    "\" alt=\"" + text + "\" onmouseover=\"this.src='" + Attribut(roll) + "'\" onmouseout=\"this.src='" +
                    Attribut(bild) + "'\"></a> ");
        return;
    }
    d.Schreiben("<a href=\"" + Attribut(adresse) + "\" target=\"" + Attribut(rahmen) + "\">");
    if (IniDaten.GifButtons) {
        if (!b->BildKopiert) {
            GrafikdateiBearbeiten(bild);
            b->BildKopiert = true;
        }
        d.Schreiben("<IMG SRC=\"" + Attribut(bild) + "\" ALT=\"" + text + " \" BORDER=0></a> ");
    } else {
        // Here the button text is page content and not an attribute value, so it goes through the
        // special character writer instead of Attribut.
        SonderzeichenTextSchreiben(d, b->Text);
        d.Schreiben("</a> ");
    }
}

// Brings the number of open <dl> blocks to the depth that the current margin asks for. One level
// stands for five columns, rounded to the nearest: margins 0 and 1 give depth 0, 2 to 6 give 1,
// and 7 gives 2. A negative margin counts as depth 0.
void HtmlEinzugSetzen() {
    auto& h = HtmlSeiten;
    const auto& a = KonverterAusgabe;
    if (!Ziele().Html) return;
    const std::int32_t soll = std::max(0, (a.RandAusLeerzeichen + a.Grundrand + 3) / 5);
    auto& d = KonverterDatei();
    // Randtiefe moves with each tag written, so it stays equal to the number of open blocks. At
    // most one of the two loops runs, and it changes the depth by no more than 60 in a call.
    for (int schutz = 0; h.Randtiefe < soll && schutz < 60; ++schutz, ++h.Randtiefe) d.Schreiben("<dl>");
    for (int schutz = 0; h.Randtiefe > soll && schutz < 60; ++schutz, --h.Randtiefe) d.Schreiben("</dl>");
}

// Has to run before the body of a page ends, since the open blocks belong to the file in the main
// output and the next page counts from 0.
void RandbloeckeSchliessen() {
    auto& h = HtmlSeiten;
    for (int schutz = 0; h.Randtiefe > 0 && schutz < 60; ++schutz, --h.Randtiefe) KonverterDatei().Schreiben("</dl>");
    h.Randtiefe = 0;
}

void HtmlSeitenZuruecksetzen() {
    // Replaces the whole page state, including the list of written files and the totals, so these
    // must be read before the reset. ErsteDatei returns to its default as well.
    HtmlSeiten = tHtmlSeitenstand{};
}

void HtmlSeitenInitialisieren() {
    HtmlSeiten = tHtmlSeitenstand{};
}

}  // namespace km
