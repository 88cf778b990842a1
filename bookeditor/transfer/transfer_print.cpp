#include "bookeditor/transfer/transfer_print.h"

#include <ctime>
#include <filesystem>

#include "base/files/program_log.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/iban.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "editor/printing/print_settings.h"
#include "forms/printer.h"
#include "forms/threads.h"

namespace km {

std::string UeberweisungsfeldUmformen(std::string_view text, std::int32_t art, std::int32_t spalte) {
    std::string r;
    switch (art) {
        case 2:
        case 4:
            for (char c : text) {
                if (art == 4 && c == ' ') continue;
                r += c;
                r += ' ';
            }
            break;
        case 3:
            for (std::size_t i = 0; i < text.size(); ++i) {
                const char c = text[i];
                r += c;
                const bool trenner = c == '.' || c == ',';
                const bool vorTrenner = i + 1 < text.size() && (text[i + 1] == '.' || text[i + 1] == ',');
                if (!trenner && !vorTrenner) r += ' ';
            }
            if (r.size() < 24) r.insert(0, 24 - r.size(), ' ');
            break;
        default:
            r = text;
            break;
    }
    if (spalte > 0) r.insert(0, static_cast<std::size_t>(2 * spalte), ' ');
    return r;
}

double UeberweisungZeileY(std::int32_t obererRand, std::int32_t zeile) {
    return obererRand / 10.0 + UeberweisungZeilenhoehe * (66 - zeile);
}

namespace {

using tS = tUeberweisungsschritt;

// The column of the payer bank's BIC on the form's first line.
constexpr std::int32_t BicSpalte = 19;

tSchrift Schriftart(const char* name, std::int32_t groesse, bool fett) {
    tSchrift s;
    s.Name = name;
    s.Groesse = groesse;
    s.Fett = fett;
    // The boxes are a typewriter's: a fixed-pitch face where the named one is missing.
    s.FesteBreite = fett;
    return s;
}

struct tLayout {
    std::vector<tS> Schritte;
    std::int32_t T = 0;
    void Schrift(const tSchrift& s) {
        tS x;
        x.Art = tS::tArt::Schrift;
        x.Schrift = s;
        Schritte.push_back(x);
    }
    void Text(double x, double y, std::string text) {
        tS s;
        s.Art = tS::tArt::Text;
        s.X1 = x;
        s.Y1 = y;
        s.Text = std::move(text);
        Schritte.push_back(std::move(s));
    }
    // One text at x.
    void Feld(double x, std::int32_t zeile, std::int32_t spalte, std::int32_t art, std::string_view text) {
        std::string t = UeberweisungsfeldUmformen(text, art, spalte);
        if (t.find_first_not_of(' ') == std::string::npos) return;
        Text(x + (art == 5 ? 2.5 : 0.0), UeberweisungZeileY(T, zeile), std::move(t));
    }
    // Box mode: character i at x + 0.25 cm x (i - 1).
    void Kaesten(double x, std::int32_t zeile, std::int32_t spalte, std::int32_t art, std::string_view text) {
        const std::string t = UeberweisungsfeldUmformen(text, art, spalte);
        const double y = UeberweisungZeileY(T, zeile);
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i] != ' ') Text(x + 0.25 * static_cast<double>(i), y, std::string(1, t[i]));
    }
    // An IBAN in the boxes of its line; one longer than the line's 27 boxes (a few
    // countries give up to 34 characters) as one text at the typewriter's pitch.
    void Iban(double x, std::int32_t zeile, std::string_view iban) {
        if (iban.size() <= 27)
            Kaesten(x, zeile, 0, 4, iban);
        else
            Feld(x, zeile, 0, 1, iban);
    }
    void Linie(double x1, double y1, double x2, double y2, tFarbe farbe, std::int32_t stift) {
        tS s;
        s.Art = tS::tArt::Linie;
        s.X1 = x1, s.Y1 = y1, s.X2 = x2, s.Y2 = y2;
        s.Farbe = farbe;
        s.Stift = stift;
        Schritte.push_back(s);
    }
};

}  // namespace

std::vector<tUeberweisungsschritt> UeberweisungslayoutBilden(const tUeberweisungsdaten& d,
                                                              const tUeberweisungslage& lage) {
    tLayout l;
    l.T = lage.ObererRand;
    const double x = lage.LinkerRand / 10.0;
    if (!lage.Formularbild.empty()) {
        const double x0 = 0.5 + (lage.LinkerRand - lage.FormularNachLinks) / 10.0;
        const double y0 = (lage.ObererRand - lage.FormularNachUnten) / 10.0;
        const double x1 = x0 + 21.0, y1 = y0 + 10.6;
        tS bild;
        bild.Art = tS::tArt::Bild;
        bild.X1 = x0, bild.Y1 = y0, bild.X2 = x1, bild.Y2 = y1;
        bild.Text = lage.Formularbild;
        l.Schritte.push_back(bild);
        tS rahmen = bild;
        rahmen.Art = tS::tArt::Rahmen;
        rahmen.Text.clear();
        rahmen.Stift = 10;
        l.Schritte.push_back(rahmen);
        l.Linie(x0, y0, x1, y0, clRed, 4);
        l.Linie(x1, y0, x0, y1, clRed, 4);
        l.Linie(x0, y1, x1, y1, clRed, 4);
    }
    // Transfer part: the fields of the SEPA form from its top.
    l.Schrift(Schriftart("Courier Bold", 12, true));
    // The payer's bank and, in the right third of its line, the bank's BIC.
    l.Feld(x, 44, 0, 1, d.ZahlerBic.empty() ? std::string_view(d.ZahlerBank)
                                            : std::string_view(d.ZahlerBank).substr(0, 2 * BicSpalte - 2));
    l.Feld(x, 44, BicSpalte, 1, d.ZahlerBic);
    l.Kaesten(x, 47, 0, 2, d.EmpfaengerName);
    l.Iban(x, 49, d.EmpfaengerIban);
    l.Kaesten(x, 51, 0, 4, d.EmpfaengerBic);
    l.Kaesten(x, 53, 15, 3, d.Betrag);
    l.Kaesten(x, 55, 0, 2, d.Zweck1);
    l.Kaesten(x, 53, 11, 2, d.Waehrung);
    l.Kaesten(x, 57, 0, 2, d.Zweck2);
    l.Kaesten(x, 59, 0, 2, std::string_view(d.ZahlerName).substr(0, 27));
    l.Iban(x, 61, d.ZahlerIban);
    l.Schrift(Schriftart("Sans", 8, false));
    l.Feld(x, 64, 5, 5, lage.Datum);
    // Receipt part: the IBANs in groups of four, as a reader checks them.
    const double q = (lage.LinkerRand + 148) / 10.0;
    l.Feld(q, 44, 0, 1, lage.Datum);
    l.Feld(q, 47, 0, 1, d.EmpfaengerName);
    l.Feld(q, 49, 0, 1, IbanGruppiert(d.EmpfaengerIban));
    l.Feld(q, 51, 0, 1, d.EmpfaengerBic.empty() ? d.EmpfaengerBank : d.EmpfaengerBic + " " + d.EmpfaengerBank);
    l.Feld(q, 53, 0, 1, d.Waehrung + " " + d.Betrag);
    l.Feld(q, 55, 0, 1, d.Zweck1);
    l.Feld(q, 57, 0, 1, d.Zweck2);
    l.Feld(q, 59, 0, 1, std::string_view(d.ZahlerName).substr(0, 27));
    l.Feld(q, 61, 0, 1, IbanGruppiert(d.ZahlerIban));
    return l.Schritte;
}

void UeberweisungslayoutZeichnen(const std::vector<tUeberweisungsschritt>& schritte, tCanvas& c,
                                 std::int32_t seitenhoehe) {
    const auto px = [](double cm) { return ZentimeterNachDruckerX(cm); };
    const auto py = [seitenhoehe](double cm) { return seitenhoehe - ZentimeterNachDruckerY(cm); };
    // Pen widths are given in 0.1 mm.
    const auto stift = [](std::int32_t zehntelmm) { return std::max(1, ZentimeterNachDruckerX(zehntelmm / 100.0)); };
    for (const auto& s : schritte) {
        switch (s.Art) {
            case tS::tArt::Schrift:
                c.Schrift = s.Schrift;
                break;
            case tS::tArt::Text: {
                const std::string utf8 = TextZuUtf8(s.Text);
                // The canvas places a text by its top; the base line lies about four
                // fifths of the line height below it.
                const std::int32_t oben = py(s.Y1) - c.TextHoehe("X") * 4 / 5;
                // Printed on the paper as it is: a white ground behind a field's leading
                // blanks (the BIC's column) would wipe out the field before it on its line.
                const tPinselstil pinsel = c.Pinselstil;
                c.Pinselstil = tPinselstil::Leer;
                c.TextAusgeben(px(s.X1), oben, utf8);
                c.Pinselstil = pinsel;
                break;
            }
            case tS::tArt::Bild:
                break;
            case tS::tArt::Rahmen: {
                const tPinselstil pinsel = c.Pinselstil;
                c.Stiftfarbe = s.Farbe;
                c.Stiftbreite = stift(s.Stift);
                c.Pinselstil = tPinselstil::Leer;
                c.Rechteck(tRechteck{px(s.X1), py(s.Y2), px(s.X2), py(s.Y1)});
                c.Pinselstil = pinsel;
                break;
            }
            case tS::tArt::Linie:
                c.Stiftfarbe = s.Farbe;
                c.Stiftbreite = stift(s.Stift);
                c.BewegenZu(px(s.X1), py(s.Y1));
                c.LinieZu(px(s.X2), py(s.Y2));
                break;
        }
    }
}

tRandkorrektur DruckerkorrekturLesen(std::int32_t index) {
    if (index < 0 || index >= DruckerdatenAnzahl) return {};
    const auto& k = Druck.Druckeinstellungen.Druckerdaten[static_cast<std::size_t>(index)];
    return {k.LinkerRand, k.ObererRand};
}

void DruckerkorrekturSchreiben(std::int32_t index, tRandkorrektur korrektur) {
    if (index < 0 || index >= DruckerdatenAnzahl) return;
    const auto i = static_cast<std::size_t>(index);
    for (tPrSettings* e : {&Druck.Druckeinstellungen, &dngemeinsam.NeueNotebookdaten.PrSettings}) {
        e->Druckerdaten[i].LinkerRand = korrektur.Links;
        e->Druckerdaten[i].ObererRand = korrektur.Oben;
    }
}

tRandkorrektur AusgabekorrekturLesen() {
    if (Drucker.Ausgabedatei.empty()) return DruckerkorrekturLesen(Drucker.DruckerIndex);
    const tDruckerkorrektur& k = Druck.Druckeinstellungen.Dateiausgabe;
    return {k.LinkerRand, k.ObererRand};
}

void AusgabekorrekturSchreiben(tRandkorrektur korrektur) {
    if (Drucker.Ausgabedatei.empty()) {
        DruckerkorrekturSchreiben(Drucker.DruckerIndex, korrektur);
        return;
    }
    // A PDF output has no printer position: its correction was dropped without a word.
    for (tPrSettings* e : {&Druck.Druckeinstellungen, &dngemeinsam.NeueNotebookdaten.PrSettings})
        e->Dateiausgabe = {korrektur.Links, korrektur.Oben};
}

namespace {

std::string Heute() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char puffer[40];
    std::snprintf(puffer, sizeof puffer, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    return puffer;
}

}  // namespace

bool UeberweisungDrucken() {
    // The printer layer belongs to the GUI thread; job 105 comes here through a
    // synchronised call.
    GuiThreadPruefen("UeberweisungDrucken");
    // Without a chosen printer the first one stands in for the system's default.
    if (!DruckerVorhanden()) DruckerlisteAktualisieren();
    if (!DruckauftragBeginnen("Überweisung", "Überweisung")) {
        LogdateiSchreiben("Überweisung: kein Druckauftrag möglich"_cp);
        return false;
    }
    tCanvas& c = *Drucker.Canvas;
    c.Pinselfarbe = clWhite;
    c.Pinselstil = tPinselstil::Voll;
    c.Stiftfarbe = clBlack;
    c.Stiftbreite = std::max(1, ZentimeterNachDruckerX(0.05));
    const tRandkorrektur k = AusgabekorrekturLesen();
    tUeberweisungslage lage;
    lage.LinkerRand = k.Links;
    lage.ObererRand = k.Oben;
    lage.Datum = Heute();
    lage.FormularNachLinks = dngemeinsam.NeueNotebookdaten.FormularNachLinks;
    lage.FormularNachUnten = dngemeinsam.NeueNotebookdaten.FormularNachUnten;
    std::error_code ec;
    // The firm's picture, in a shared program directory the user's copy where there is one.
    const std::string bild = DateinameWieAufPlatteUtf8(FirmendateiLesename("Formular1.bmp"));
    if (std::filesystem::exists(bild, ec)) {
        LogdateiSchreiben("Formular-Bitmap vorhanden");
        lage.Formularbild = bild;
    }
    UeberweisungslayoutZeichnen(UeberweisungslayoutBilden(Ueberweisung, lage), c, Drucker.Seitenhoehe);
    return DruckauftragBeenden();
}

}  // namespace km
