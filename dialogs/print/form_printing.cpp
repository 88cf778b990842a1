/*
 * Prints a form window in three stages: FormularseiteBerechnen turns the form into drawing steps
 * in printer points, FormulartextSetzen breaks a text step into lines, and FormularseiteZeichnen
 * puts them on a canvas. FormularDrucken runs these inside a print job, after the check for
 * required fields and the choice of a printer. Printer list, page height and canvas come from the
 * global Drucker, whose canvas is used between the start and the end of the job. The window title
 * shows the printer and is rebuilt from the document's title after printing.
 */
#include "dialogs/print/form_printing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/text_basics.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"
#include "dialogs/window/kmform.h"
#include "forms/control_helpers.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/printer.h"

namespace km {

namespace {

std::int32_t Runden(double wert) { return static_cast<std::int32_t>(std::lround(wert)); }

// Accepts amounts like "1'234.50-", and also dates like "01.02.2024", as it looks at the
// characters and not at their order. "12 EUR" and a lone "-" are no numbers.
bool IstZahlentext(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789.,+-' ") == std::string::npos &&
           text.find_first_of("0123456789") != std::string::npos;
}

// `c` may be null: both casts then give null, and the element type decides.
bool SteuerelementRechtsbuendig(tSteuerelement* c, kmpTyp typ) {
    if (auto* e = dynamic_cast<tEdit*>(c)) return e->Rechtsbuendig;
    if (auto* l = dynamic_cast<tLabel*>(c)) return l->Rechtsbuendig;
    return IstRechtsbuendig(typ);
}

}  // namespace

// Visibility plays no part: a hidden print button counts as well.
bool HatDruckknopf(const KMForm& fenster) {
    for (const tDialogelement& e : fenster.Dokument.Elemente)
        if (e.Eig.Typ == kmpTyp::kmpButtonDrucken || e.Eig.Typ == kmpTyp::kmpButtonDruckenWeiter ||
            e.Eig.Typ == kmpTyp::kmpButtonDruckerSetup)
            return true;
    return false;
}

tFormularseite FormularseiteBerechnen(KMForm& fenster, std::int32_t seitenhoehe, std::int32_t druckerPunkteProMeterX,
                                      std::int32_t druckerPunkteProMeterY, std::int32_t bildschirmPunkteProMeter) {
    tFormularseite seite;
    tDialogdokument& d = fenster.Dokument;
    // The scale comes from the horizontal resolution and is used for both directions: 23622
    // printer points per metre against 3780 on the screen give about 6.25. An unknown screen
    // resolution prints unscaled.
    const double s = bildschirmPunkteProMeter > 0
                         ? static_cast<double>(druckerPunkteProMeterX) / static_cast<double>(bildschirmPunkteProMeter)
                         : 1.0;
    seite.Massstab = s;
    // This is a two-thousandth of the points per metre, that is half a millimetre: 23622 gives
    // 11.8, rounded to 12.
    seite.Stiftbreite = Runden(static_cast<double>(druckerPunkteProMeterY) * 0.05 / 100.0);
    const std::int32_t P = seitenhoehe;

    // Without a loaded background picture both stay 0. With one, the elements below are shifted by
    // its x and h.
    std::int32_t x = 0, h = 0;
    if (d.Bild && fenster.BildGeladen) {
        tHintergrundbild& bild = *d.Bild;
        // In the designer the picture may have been moved on the screen, so its position is
        // written back to the document first. The calculation thus changes the document it prints.
        if (d.Designer) {
            bild.X = fenster.BildX + fenster.HorizontalerVersatz;
            bild.Y = fenster.BildY + fenster.VertikalerVersatz;
        }
        x = bild.X;
        h = bild.H;
        tFormulardruckschritt schritt;
        schritt.Art = tFormulardruckschritt::tArt::Bild;
        // The left edge counts the picture's x twice, as the form has always been printed.
        const std::int32_t links = Runden((x + x) * s);
        const std::int32_t oben = P - Runden(fenster.BildHoehe * s) - Runden((bild.Y - h) * s);
        schritt.Ziel = {links, oben, links + Runden(fenster.BildBreite * s), oben + Runden(fenster.BildHoehe * s)};
        schritt.Datei = BilddateiAufloesen(d, bild.Datei);
        // The steps are drawn in the order of this list. The background has to be the first one,
        // or it would cover the elements.
        seite.Schritte.push_back(std::move(schritt));
    }

    for (std::size_t i = 0; i < d.Elemente.size(); ++i) {
        tDialogelement& e = d.Elemente[i];
        // Skipping must not renumber anything, since ElementControl expects the index in the
        // document's list.
        if (!e.Eig.Sichtbar || ElementartVon(e.Eig.Typ) == tDialogelementart::Knopf) continue;
        tSteuerelement* c = fenster.ElementControl(i);
        std::int32_t breite = e.Eig.Breite, hoehe = e.Eig.Hoehe;
        if (c) {
            breite = c->Breite();
            hoehe = c->Hoehe();
            if (d.Designer) {
                e.Eig.Links = c->Links() + fenster.HorizontalerVersatz;
                // The window counts from the top, the document from the bottom. With a client
                // height of 400, a control at 100 with height 20 and no scrolling, Unten becomes
                // 280.
                e.Eig.Unten = fenster.ClientHoehe() - (c->Oben() + c->Hoehe()) + fenster.VertikalerVersatz;
            }
        }
        tFormulardruckschritt schritt;
        // The element's own font comes first, then that of its control, then a default; the size
        // below is chosen the same way.
        const std::string gesicht = !e.Schriftname.empty() ? e.Schriftname
                                    : c                    ? TextAusUtf8(c->Schrift().Name)
                                                           : std::string("default");
        const std::int32_t punkte = e.Schriftgroesse > 0 ? e.Schriftgroesse : c ? c->Schrift().Groesse : 10;
        schritt.Schrift = SchriftErzeugen(gesicht, punkte);
        if (e.Eig.Typ == kmpTyp::kmpBitmap) {
            schritt.Art = tFormulardruckschritt::tArt::Bild;
            const std::int32_t links = Runden((x + e.Eig.Links) * s);
            // The page too is counted from the top, so the height and the distance from the bottom
            // are subtracted from the page height to get the upper edge.
            const std::int32_t oben = P - Runden(hoehe * s) - Runden((e.Eig.Unten - h) * s);
            schritt.Ziel = {links, oben, links + Runden(breite * s), oben + Runden(hoehe * s)};
            schritt.Datei = BilddateiAufloesen(d, e.Eig.Text2);
        } else {
            schritt.Art = tFormulardruckschritt::tArt::Text;
            schritt.X = Runden((x + e.Eig.Links) * s);
            schritt.Y = P - Runden((e.Eig.Unten - h) * s);
            schritt.Breite = Runden(breite * s);
            schritt.Hoehe = Runden(hoehe * s);
            // The control's caption is preferred because it holds what the window shows now; the
            // stored one serves when no control exists.
            schritt.Text = c ? TextAusUtf8(c->Beschriftung()) : e.Beschriftung;
            schritt.Rechtsbuendig = SteuerelementRechtsbuendig(c, e.Eig.Typ);
        }
        seite.Schritte.push_back(std::move(schritt));
    }
    return seite;
}

std::vector<tFormularzeile> FormulartextSetzen(const tFormulardruckschritt& schritt, tCanvas& canvas) {
    std::vector<tFormularzeile> zeilen;
    // Widths are measured with the canvas font, so it has to be set before anything is laid out.
    // The function changes the canvas's font but draws nothing.
    canvas.Schrift = schritt.Schrift;
    const auto breite = [&canvas](const std::string& t) { return canvas.TextBreite(TextZuUtf8(t)); };
    const auto zeileAn = [&](std::int32_t nummer, const std::string& t, std::int32_t zeilenhoehe) {
        // Right-aligned text wider than its box sticks out to the left, so its right edge stays in
        // place. The font size is stored with the line because it may have been reduced.
        const std::int32_t x = schritt.Rechtsbuendig ? schritt.X + schritt.Breite - breite(t) : schritt.X;
        zeilen.push_back({x, schritt.Y + nummer * zeilenhoehe, t, canvas.Schrift.Groesse});
    };
    // An element without a box (none stored) is printed where it begins, as it is.
    if (schritt.Breite <= 0) {
        zeilen.push_back({schritt.X, schritt.Y, schritt.Text, schritt.Schrift.Groesse});
        return zeilen;
    }
    // A right-aligned number is shrunk instead of broken, as a split amount could be misread. If
    // size 10 takes 120 points in a box of 100 and the width follows the size, size 8 takes 96 and
    // fits. At size 4 the shrinking ends, even if the number is still too wide.
    if (schritt.Rechtsbuendig && IstZahlentext(OhneRandblanks(schritt.Text))) {
        const std::string zahl = OhneRandblanks(schritt.Text);
        while (canvas.Schrift.Groesse > 4 && breite(zahl) > schritt.Breite) --canvas.Schrift.Groesse;
        zeileAn(0, zahl, 0);
        // The measuring reduced the canvas font, so the step's own font is put back.
        canvas.Schrift = schritt.Schrift;
        return zeilen;
    }
    // At least 1, as the box height is divided by it.
    const std::int32_t zeilenhoehe = std::max<std::int32_t>(1, canvas.TextHoehe("Xg"));
    // A box 50 high with lines of 16 holds 3. One line is allowed even if the box is lower than
    // the text.
    const std::size_t hoechstens = static_cast<std::size_t>(std::max<std::int32_t>(1, schritt.Hoehe / zeilenhoehe));
    // The longest start of t that fits the box, cut at a blank when `anBlank` and one
    // is there; at least one character, so that every line takes something.
    const auto passend = [&](const std::string& t, bool anBlank) -> std::size_t {
        if (breite(t) <= schritt.Breite) return t.size();
        if (anBlank) {
            std::size_t schnitt = std::string::npos;
            for (std::size_t p = t.find(' '); p != std::string::npos && p > 0; p = t.find(' ', p + 1)) {
                // Longer starts are wider still, so the search can end at the first one that does
                // not fit.
                if (breite(t.substr(0, p)) > schritt.Breite) break;
                schnitt = p;
            }
            if (schnitt != std::string::npos) return schnitt;
        }
        std::size_t n = t.size();
        while (n > 1 && breite(t.substr(0, n)) > schritt.Breite) --n;
        return n;
    };
    // Line ends in the caption (a memo's lines) are kept.
    std::vector<std::string> absaetze;
    std::string absatz;
    for (const char c : schritt.Text) {
        // Dropping '\r' makes a DOS line end count as one break.
        if (c == '\r') continue;
        if (c == '\n') {
            absaetze.push_back(std::move(absatz));
            absatz.clear();
        } else {
            absatz += c;
        }
    }
    // The last paragraph has no line end after it and is added here, even when it is empty.
    absaetze.push_back(std::move(absatz));
    for (std::size_t a = 0; a < absaetze.size() && zeilen.size() < hoechstens; ++a) {
        std::string rest = absaetze[a];
        if (rest.find_first_not_of(' ') == std::string::npos) {
            zeilen.push_back({schritt.X, schritt.Y + static_cast<std::int32_t>(zeilen.size()) * zeilenhoehe, {},
                              canvas.Schrift.Groesse});
            continue;
        }
        while (!rest.empty() && zeilen.size() < hoechstens) {
            // The last line that fits is filled up to the character instead of being cut at a
            // blank, and what is left of the text is dropped.
            const bool letzte = zeilen.size() + 1 == hoechstens;
            const std::size_t n = passend(rest, !letzte);
            std::string zeile = rest.substr(0, n);
            // Trailing blanks would push a right-aligned line to the left.
            zeile.erase(zeile.find_last_not_of(' ') + 1);
            zeileAn(static_cast<std::int32_t>(zeilen.size()), zeile, zeilenhoehe);
            if (letzte) break;
            rest.erase(0, n);
            // If nothing but blanks is left, the search gives npos; std::min then erases the whole
            // rest and the loop ends.
            rest.erase(0, std::min(rest.size(), rest.find_first_not_of(' ')));
        }
    }
    return zeilen;
}

void FormularseiteZeichnen(const tFormularseite& seite, tCanvas& canvas) {
    // These settings apply to the whole page; the font is set anew for each step.
    canvas.Pinselfarbe = clWhite;
    canvas.Pinselstil = tPinselstil::Voll;
    canvas.Stiftfarbe = clBlack;
    canvas.Stiftbreite = seite.Stiftbreite;
    for (const tFormulardruckschritt& schritt : seite.Schritte) {
        canvas.Schrift = schritt.Schrift;
        if (schritt.Art == tFormulardruckschritt::tArt::Bild) {
            canvas.BildZeichnen(schritt.Ziel, schritt.Datei);
            continue;
        }
        // A caption is printed on the paper as it is: a white ground behind it would
        // wipe out the background picture's lines and a neighbour's text.
        const tPinselstil pinsel = canvas.Pinselstil;
        canvas.Pinselstil = tPinselstil::Leer;
        for (const tFormularzeile& z : FormulartextSetzen(schritt, canvas)) {
            // FormulartextSetzen leaves the step's full size on the canvas, so the size found for
            // the line has to be set before drawing.
            canvas.Schrift.Groesse = z.Groesse;
            canvas.TextAusgeben(z.X, z.Y, TextZuUtf8(z.Text));
        }
        canvas.Pinselstil = pinsel;
    }
}

std::string PdfStandardverzeichnis() {
    // The PDF goes to the directory of the company's files. With no such name the home directory
    // is used, and an empty string is returned if HOME is not set.
    const std::string name = FirmendateiSchreibnameOhneFrage("Ausdruck.pdf");
    if (name.empty()) {
        const char* heim = std::getenv("HOME");
        return heim ? std::string(heim) : std::string();
    }
    return DateinameZuUtf8(NurVerzeichnis(name));
}

bool FormularDrucken(KMForm& fenster) { return FormularDrucken(fenster, true); }

bool FormularDrucken(KMForm& fenster, bool pflichtPruefen) {
    // The check is a hook that may be unset, in which case nothing is asked. The question appears
    // only when the check fails, and a no ends the call before the printer is touched.
    if (pflichtPruefen && FormularPflichtfelderPruefen && !FormularPflichtfelderPruefen(fenster) &&
        !JaNeinFragen(&fenster, "Das Formular wurde nicht vollständig ausgefüllt. Trotzdem ausdrucken?"_cp))
        return false;
    DruckerlisteAktualisieren();
    // The form's file names its PDF (a new form in the editor has the name it was given).
    const std::string dokument =
        std::filesystem::path(DateinameZuUtf8(fenster.Dokument.Dateiname)).stem().string();
    // Where no printer is installed, a PDF file is offered as the print dialog does.
    // Whoever says no to it has been told that there is no printer.
    if (!DruckerVorhanden() && Drucker.Druckernamen.empty())
        return PdfDateiAnbieten(&fenster, dokument.empty() ? std::string("Formular") : dokument,
                                PdfStandardverzeichnis()) &&
               FormularDrucken(fenster, false);
    if (!DruckerVorhanden()) {
        MeldungZeigen(&fenster, "Kein gültiger Drucker ausgewählt!"_cp, mtError);
        return false;
    }
    if (!DruckauftragBeginnen(fenster.Beschriftung(), dokument)) {
        // When Abgelehnt is set no error is shown, as refusing the job is not a failure.
        if (!Drucker.Abgelehnt) MeldungZeigen(&fenster, "Der Ausdruck konnte nicht begonnen werden."_cp, mtError);
        TitelMitDrucker(fenster);
        return false;
    }
    fenster.BeschriftungSetzen("Ausdrucken nach " + GewaehlterDruckername());
    // Page height and resolution are read after the job has begun, so they are the values in force
    // for this job.
    const tFormularseite seite = FormularseiteBerechnen(fenster, Drucker.Seitenhoehe, DruckerPunkteProMeterX(),
                                                        DruckerPunkteProMeterY(), BildschirmPunkteProMeter());
    FormularseiteZeichnen(seite, *Drucker.Canvas);
    const bool ok = DruckauftragBeenden();
    if (!ok) MeldungZeigen(&fenster, "Der Ausdruck konnte nicht abgeschlossen werden."_cp, mtError);
    // Rebuilds the title, which still names the running print, on failure as well as on success.
    TitelMitDrucker(fenster);
    return ok;
}

void DruckerSetupZeigen(KMForm& fenster) {
    DruckerlisteAktualisieren();
    DruckereinrichtungZeigen();
    // Comes after the dialog, because another printer may have been chosen there.
    TitelMitDrucker(fenster);
}

void TitelMitDrucker(KMForm& fenster) {
    if (Drucker.Druckernamen.empty()) DruckerlisteAktualisieren();
    // Starts from the document's title and not from the window's current caption, so repeated
    // calls do not append the printer name again. Forms without a print button get the bare title.
    std::string titel = TextZuUtf8(fenster.Dokument.Titel);
    if (HatDruckknopf(fenster)) {
        const std::string name = GewaehlterDruckername();
        titel += name.empty() ? TextZuUtf8(" - Es ist kein gültiger Drucker ausgewählt"_cp) : " - drucken mit " + name;
    }
    fenster.BeschriftungSetzen(titel);
}

}  // namespace km
