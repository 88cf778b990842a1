#include "dialogs/print/form_printing.h"

#include <cmath>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/gui_services.h"
#include "dialogs/window/kmform.h"
#include "forms/control_helpers.h"
#include "forms/dialogs.h"
#include "forms/printer.h"

namespace km {

namespace {

std::int32_t Runden(double wert) { return static_cast<std::int32_t>(std::lround(wert)); }

}  // namespace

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
    const double s = bildschirmPunkteProMeter > 0
                         ? static_cast<double>(druckerPunkteProMeterX) / static_cast<double>(bildschirmPunkteProMeter)
                         : 1.0;
    seite.Massstab = s;
    seite.Stiftbreite = Runden(static_cast<double>(druckerPunkteProMeterY) * 0.05 / 100.0);
    const std::int32_t P = seitenhoehe;

    std::int32_t x = 0, h = 0;
    if (d.Bild && fenster.BildGeladen) {
        tHintergrundbild& bild = *d.Bild;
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
        seite.Schritte.push_back(std::move(schritt));
    }

    for (std::size_t i = 0; i < d.Elemente.size(); ++i) {
        tDialogelement& e = d.Elemente[i];
        if (!e.Eig.Sichtbar || ElementartVon(e.Eig.Typ) == tDialogelementart::Knopf) continue;
        tSteuerelement* c = fenster.ElementControl(i);
        std::int32_t breite = e.Eig.Breite, hoehe = e.Eig.Hoehe;
        if (c) {
            breite = c->Breite();
            hoehe = c->Hoehe();
            if (d.Designer) {
                e.Eig.Links = c->Links() + fenster.HorizontalerVersatz;
                e.Eig.Unten = fenster.ClientHoehe() - (c->Oben() + c->Hoehe()) + fenster.VertikalerVersatz;
            }
        }
        tFormulardruckschritt schritt;
        const std::string gesicht = !e.Schriftname.empty() ? e.Schriftname
                                    : c                    ? TextAusUtf8(c->Schrift().Name)
                                                           : std::string("default");
        const std::int32_t punkte = e.Schriftgroesse > 0 ? e.Schriftgroesse : c ? c->Schrift().Groesse : 10;
        schritt.Schrift = SchriftErzeugen(gesicht, punkte);
        if (e.Eig.Typ == kmpTyp::kmpBitmap) {
            schritt.Art = tFormulardruckschritt::tArt::Bild;
            const std::int32_t links = Runden((x + e.Eig.Links) * s);
            const std::int32_t oben = P - Runden(hoehe * s) - Runden((e.Eig.Unten - h) * s);
            schritt.Ziel = {links, oben, links + Runden(breite * s), oben + Runden(hoehe * s)};
            schritt.Datei = BilddateiAufloesen(d, e.Eig.Text2);
        } else {
            schritt.Art = tFormulardruckschritt::tArt::Text;
            schritt.X = Runden((x + e.Eig.Links) * s);
            schritt.Y = P - Runden((e.Eig.Unten - h) * s);
            schritt.Text = c ? TextAusUtf8(c->Beschriftung()) : e.Beschriftung;
        }
        seite.Schritte.push_back(std::move(schritt));
    }
    return seite;
}

void FormularseiteZeichnen(const tFormularseite& seite, tCanvas& canvas) {
    canvas.Pinselfarbe = clWhite;
    canvas.Pinselstil = tPinselstil::Voll;
    canvas.Stiftfarbe = clBlack;
    canvas.Stiftbreite = seite.Stiftbreite;
    for (const tFormulardruckschritt& schritt : seite.Schritte) {
        canvas.Schrift = schritt.Schrift;
        if (schritt.Art == tFormulardruckschritt::tArt::Bild)
            canvas.BildZeichnen(schritt.Ziel, schritt.Datei);
        else
            canvas.TextAusgeben(schritt.X, schritt.Y, TextZuUtf8(schritt.Text));
    }
}

bool FormularDrucken(KMForm& fenster) {
    if (FormularPflichtfelderPruefen && !FormularPflichtfelderPruefen(fenster) &&
        !JaNeinFragen(&fenster, "Das Formular wurde nicht vollständig ausgefüllt. Trotzdem ausdrucken?"_cp))
        return false;
    DruckerlisteAktualisieren();
    if (!DruckerVorhanden()) {
        MeldungZeigen(&fenster, "Kein gültiger Drucker ausgewählt!"_cp, mtError);
        return false;
    }
    if (!DruckauftragBeginnen(fenster.Beschriftung())) {
        if (!Drucker.Abgelehnt) MeldungZeigen(&fenster, "Der Ausdruck konnte nicht begonnen werden."_cp, mtError);
        TitelMitDrucker(fenster);
        return false;
    }
    fenster.BeschriftungSetzen("Ausdrucken nach " + GewaehlterDruckername());
    const tFormularseite seite = FormularseiteBerechnen(fenster, Drucker.Seitenhoehe, DruckerPunkteProMeterX(),
                                                        DruckerPunkteProMeterY(), BildschirmPunkteProMeter());
    FormularseiteZeichnen(seite, *Drucker.Canvas);
    const bool ok = DruckauftragBeenden();
    if (!ok) MeldungZeigen(&fenster, "Der Ausdruck konnte nicht abgeschlossen werden."_cp, mtError);
    TitelMitDrucker(fenster);
    return ok;
}

void DruckerSetupZeigen(KMForm& fenster) {
    DruckerlisteAktualisieren();
    DruckereinrichtungZeigen();
    TitelMitDrucker(fenster);
}

void TitelMitDrucker(KMForm& fenster) {
    if (Drucker.Druckernamen.empty()) DruckerlisteAktualisieren();
    std::string titel = TextZuUtf8(fenster.Dokument.Titel);
    if (HatDruckknopf(fenster)) {
        const std::string name = GewaehlterDruckername();
        titel += name.empty() ? TextZuUtf8(" - Es ist kein gültiger Drucker ausgewählt"_cp) : " - drucken mit " + name;
    }
    fenster.BeschriftungSetzen(titel);
}

}  // namespace km
