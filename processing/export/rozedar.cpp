#include "processing/export/rozedar.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_loader.h"
#include "accounts/year/filing_period_kind.h"
#include "accounts/year/periods.h"
#include "base/files/atomic_file.h"
#include "base/files/converter_handover.h"
#include "base/files/output_files.h"
#include "base/frontend.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/text/text_basics.h"

namespace km {

namespace {

// The name the file system sees, after the front end's mapping into the user's data.
std::string NameAufPlatte(const std::string& name) {
    return DateinameZuUtf8(Bildschirm ? Bildschirm->BenutzerdatenPfad(name, true) : name);
}

void VoranmeldungszeitraumSetzen(int eintrag, const char* art, const char* name, int zeitraumart = -1) {
    std::string dateiname;
    // Without a booking there is no filing period; the entry keeps what it had.
    if (!RozedarDateiname(dateiname, art, zeitraumart)) return;
    auto& z = Zeitraeume.Zeitraumtabelle[static_cast<std::size_t>(eintrag)];
    z.Name = name;
    z.Anfang = TTMMZuTagescode(Kontenladen.TTMMA);
    z.Ende = TTMMZuTagescode(Kontenladen.TTMME);
}

}  // namespace

void RozedarInitialisieren() {
    Rozedar = tRozedar{};
    Rozedar.RozedarVerzeichnis = RozedarAusgangspfad();
    Zeitraeume.VoranmeldungszeitraumBerechnen = [](int eintrag) {
        if (eintrag == ZeitraumUstVoranmeldung)
            UstvoranmeldungszeitraumSetzen(UstZeitraumartAngefragt);
        else if (eintrag == ZeitraumLstVoranmeldung)
            LstanmeldungszeitraumSetzen();
    };
}

std::string RozedarAusgangspfad() {
    // Below the user's home: the root of the file system is no place a user may write,
    // and the outbox of one user is not another's.
    const char* heim = std::getenv("HOME");
    std::string basis = heim && heim[0] == '/' ? SlashAmEndeEntfernen(TextAusUtf8(heim)) : std::string();
    return basis + "/" + "Rozedar" + "/" + "Ausgang";
}

bool RozedarDateiname(std::string& name, const std::string& art, int zeitraumart) {
    auto& r = Rozedar;
    r.RozedarFormulartyp = InGrossbuchstaben(art);
    const bool lohnsteuer = r.RozedarFormulartyp == "LST";
    tDatumscode d = r.Stichtag != 0 ? r.Stichtag : Zeitraeume.LetztesBuchungsdatum;
    // A return script of a year without bookings yet (a new year's first run) shows the
    // first month or quarter, empty; only the file for the tax office needs a booking.
    if (d <= 0 && zeitraumart >= 0) d = Zeitraeume.JahrAnfang;
    const std::int32_t m = (d % 500) / 32;
    if (d <= 0 || m < 1 || m > 12) {
        Fehlerzeile(std::string("Es gibt keine Buchungen, für die eine Rozedar-Anmeldung erstellt werden könnte."_cp));
        return false;
    }

    name = SlashAmEndeEntfernen(r.RozedarVerzeichnis) + "/" + (lohnsteuer ? "L" : "U");
    std::int32_t erster = m;
    std::int32_t letzter = m;
    switch (zeitraumart >= 0 ? zeitraumart : lohnsteuer ? Daten.Lst_Zeitraum : Daten.Ust_Zeitraum) {
        case 0:
            r.RozedarAnmeldeZeitraum = m;
            break;
        case 1: {
            const std::int32_t quartal = (m - 1) / 3 + 1;
            r.RozedarAnmeldeZeitraum = quartal + 40;
            letzter = 3 * quartal;
            erster = letzter - 2;
            break;
        }
        default:
            // The settings offer no other kind; the check of the settings refuses it
            // before a file is opened, a period look-up takes the year.
            r.RozedarAnmeldeZeitraum = 19;
            erster = 1;
            letzter = 12;
            break;
    }
    name += Zweistellig(r.RozedarAnmeldeZeitraum);
    r.RozedarAnmeldeJahr = d / 500 + 1900;
    name += Zweistellig(r.RozedarAnmeldeJahr % 100);

    const tDatumscode ende =
        (r.RozedarAnmeldeJahr - 1900) * 500 + letzter * 32 + TageImMonat(letzter, r.RozedarAnmeldeJahr);
    (lohnsteuer ? r.LstZeitraumEnde : r.UstZeitraumEnde) = ende;
    ZeitraumPlatzhalterSetzen(erster, letzter, r.RozedarAnmeldeJahr);

    std::string steuernummer = Daten.SteuerNr;
    const auto schraeg = steuernummer.find('/');
    if (schraeg != std::string::npos && steuernummer.find('/', schraeg + 1) != std::string::npos)
        steuernummer.erase(0, schraeg + 1);
    std::erase(steuernummer, '/');
    r.RozedarOrdnungsnummer = ZahlVierstellig(Daten.FinanzamtNr) + "0" + steuernummer;
    name += r.RozedarOrdnungsnummer + ".XML";
    return true;
}

bool RozedarEinstellungenVollstaendig() {
    return Daten.FinanzamtNr >= 1 && Daten.FinanzamtNr <= 9999 && Daten.AnzahlArbeitnehmer > 0 &&
           !Rozedar.RozedarVerzeichnis.empty() && Daten.Ust_Zeitraum >= 0 && Daten.Ust_Zeitraum < 3 &&
           Daten.Lst_Zeitraum >= 0 && Daten.Lst_Zeitraum < 3;
}

bool RozedarDateiOeffnen(const std::string& name) {
    // Not ending in ".XML", the unfinished file is never taken for a return.
    const std::string vorlaeufig = name + ".tmp";
    // The outbox is named whole by the settings, not below the output directory.
    if (!rewritedat(vorlaeufig, true)) return false;
    Ausgabe.RozedarDatei = true;
    Rozedar.Wartend.push_back({vorlaeufig, name});
    return true;
}

void RozedarKopfSchreiben() {
    const auto& r = Rozedar;
    std::string typ = XmlText(r.RozedarFormulartyp);
    for (std::size_t p = typ.find('"'); p != std::string::npos; p = typ.find('"', p + 1))
        typ.replace(p, 1, "&quot;");
    ZeileSchreiben("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>");
    ZeileSchreiben("<!-- Diese Datei bitte nicht veraendern -->");
    ZeileSchreiben("<RozedarAusgang>");
    ZeileSchreiben("  <Formular Typ=\"" + typ + "\"></Formular>");
    ZeileSchreiben("  <Ordnungsnummer>" + XmlText(r.RozedarOrdnungsnummer) + "</Ordnungsnummer>");
    ZeileSchreiben("  <AnmeldeJahr>" + std::to_string(r.RozedarAnmeldeJahr) + "</AnmeldeJahr>");
    ZeileSchreiben("  <AnmeldeZeitraum>" + std::to_string(r.RozedarAnmeldeZeitraum) + "</AnmeldeZeitraum>");
}

void RozedarEndeSchreiben() {
    ZeileSchreiben("</RozedarAusgang>");
}

std::string RozedarKennzahlzeile(const std::string& kennzahl, const std::string& wert) {
    bool ganzeZahl = !kennzahl.empty();
    for (char c : kennzahl) ganzeZahl = ganzeZahl && IstZiffer(c);
    std::string nr = XmlText(ganzeZahl ? "Kz" + kennzahl : kennzahl);
    for (std::size_t p = nr.find('"'); p != std::string::npos; p = nr.find('"', p + 1)) nr.replace(p, 1, "&quot;");
    return "  <Kennzahl nr=\"" + nr + "\">" + XmlText(wert) + "</Kennzahl>";
}

void RozedarDateienAbschliessen(bool erfolgreich) {
    // A Rozedar file still open is completed first: its temporary name is what is
    // renamed or removed below.
    if (Ausgabe.AusgabedateiOffen && Ausgabe.RozedarDatei) AusgabedateiSchliessen();
    for (const auto& datei : Rozedar.Wartend) {
        const std::string vorlaeufig = NameAufPlatte(datei.Vorlaeufig);
        // A file whose writing failed was already removed and reported by the output layer.
        if (::access(vorlaeufig.c_str(), F_OK) != 0) continue;
        if (!erfolgreich) {
            ::unlink(vorlaeufig.c_str());
            continue;
        }
        if (!DateiEinsetzen(vorlaeufig, NameAufPlatte(datei.Endgueltig))) {
            ::unlink(vorlaeufig.c_str());
            Ausgabe.AusgabeFehlgeschlagen = true;
            Fehlerzeile("Rozedar-Datei " + datei.Endgueltig + " kann nicht angelegt werden.");
            continue;
        }
        if (Bildschirm) Bildschirm->AusgabedateiAnzeigen("Rozedar:" + NurDateiname(datei.Endgueltig), "");
    }
    Rozedar.Wartend.clear();
}

void UstvoranmeldungszeitraumSetzen(int zeitraumart) {
    VoranmeldungszeitraumSetzen(ZeitraumUstVoranmeldung, "UST",
                                zeitraumart == 0   ? "USTMONAT"
                                : zeitraumart == 1 ? "USTQUARTAL"
                                                   : "USTVORANMELDUNG",
                                zeitraumart);
}

void LstanmeldungszeitraumSetzen() {
    VoranmeldungszeitraumSetzen(ZeitraumLstVoranmeldung, "LST", "LSTVORANMELDUNG");
}

}  // namespace km
