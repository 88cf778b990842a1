#include "bookeditor/record/booking_record.h"
#include "bookeditor/record/record_transfer.h"

#include <cmath>
#include <cstdio>

#include "accounts/bookings/account_pairs.h"
#include "accounts/bookings/vat_helpers.h"
#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "accounts/year/periods.h"
#include "base/logic/longset.h"
#include "base/settings/firm_settings.h"
#include "base/text/amounts.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "base/text/label_abbreviation.h"
#include "dialogs/core_access.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"

namespace km {

namespace {

bool In(std::int32_t konto, int menge) { return KontoInMenge(konto, menge); }

std::string Formatiert(double x) { return BetragFormatieren(0, 2, x); }

// The date text as the date field's check leaves it: separators become '.', TTMM is
// completed with the year; true and the code for a valid date.
bool DatumstextPruefen(std::string& t, tDatumscode& datum, std::int32_t jahr) {
    for (char& c : t)
        if (c == '/' || c == '-' || c == ',') c = '.';
    if (t.size() == 4 && t.find('.') == std::string::npos) {
        const std::int32_t jj = ((jahr % 100) + 100) % 100;
        t = t.substr(0, 2) + '.' + t.substr(2, 2) + '.' + static_cast<char>('0' + jj / 10) +
            static_cast<char>('0' + jj % 10);
    }
    if (!t.empty() && DatumBewerten(t).Gueltig()) {
        datum = TTMMJJZuDatum(t);
        return true;
    }
    datum = 0;
    return false;
}

// The VAT rate of a factor: one decimal, a trailing ",0" dropped, a decimal comma.
std::string Satztext(double faktor) {
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%.1f", (faktor - 1.0) * 100.0);
    std::string s = puffer;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

std::string Kurz(std::int32_t konto) { return KontoKurzzeichen(konto); }

bool IstGanzzahl(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

void BetragsfeldAuswerten(std::string_view text) {
    std::string t(text);
    tBetrag wert = 0.0;
    if (BetragLesen(t, wert, false) == Betragfehler::Keiner) {
        BetragsfeldWert = wert;
        BetragsfeldFehler = false;
        return;
    }
    const tBetragsauswertung a = BetragAuswerten(text, false);
    BetragsfeldFehler = !a.Ok;
    if (a.Ok) BetragsfeldWert = a.Wert;
}

void SpalteAnhaengen(std::string& zeile, std::string_view text, std::int32_t spalte) {
    std::int32_t blanks;
    if (zeile.empty()) {
        blanks = spalte - 1;
        if (blanks < 0) blanks = 0;
    } else {
        blanks = spalte - static_cast<std::int32_t>(zeile.size()) - 1;
        if (blanks < 1 || blanks > 100) blanks = 3;
    }
    zeile.append(static_cast<std::size_t>(blanks), ' ');
    zeile.append(text);
}

std::int32_t tKontoliste::Eintrag(std::int32_t konto) const {
    for (std::size_t i = 0; i < Konten.size(); ++i)
        if (Konten[i] == konto) return static_cast<std::int32_t>(i);
    return -1;
}

// ---------------------------------------------------------------- loading

void TForm3::Laden(const std::string& beleg, const std::string& datum, const std::string& text, std::int32_t soll,
                   std::int32_t haben, const std::string& kennbuchstaben, const std::string& betrag,
                   const tSpalten& spalten) {
    Label15.clear();
    Label16.clear();
    Label22.clear();
    TabBearbeitung = false;
    SetzeAfaModus(false);
    ZeileVorhanden = !text.empty() && !Aehnlicher;
    BetragsartGewaehlt = false;
    ZeileUebernehmen = Naechster = Aehnlicher = false;
    Edit6.clear();
    Kontengruppe = "Konten Soll:Haben";
    Spalten = spalten;
    if (!beleg.empty()) Edit1 = beleg;
    Edit2 = datum;
    DatumstextPruefen(Edit2, Datumscode, Buchungsjahr);
    std::string b = betrag;
    if (!b.empty() && b.back() == ' ') b.pop_back();
    Edit4 = b;
    Kennbuchstaben = InGrossbuchstabenMitUmlauten(kennbuchstaben);
    Sollkonto = soll;
    Habenkonto = haben;
    std::string rest = text;
    Edit3 = rest;
    RadiobuttonsAktualisieren();
    SetzeAfaModus(AfaModusBedingung(soll, haben));

    // The item designator: "[debit:credit] " or "[item] " for the list-account sides.
    const auto auf = rest.find('[');
    const auto zu = auf == std::string::npos ? std::string::npos : rest.find(']', auf);
    if (zu != std::string::npos) {
        const std::string bez = rest.substr(auf + 1, zu - auf - 1);
        rest.erase(auf, zu - auf + 1);
        if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
        if (!rest.empty() && rest.back() == ' ') rest.pop_back();
        std::string sollteil, habenteil;
        const auto dp = bez.find(':');
        if (dp != std::string::npos) {
            sollteil = bez.substr(0, dp);
            habenteil = bez.substr(dp + 1, 199);
        } else {
            KerndatenLesen([&] {
                if (In(soll, Menge::LISTENKONTEN)) sollteil = bez;
                if (In(haben, Menge::LISTENKONTEN)) habenteil = bez;
            });
        }
        Laedt = true;
        const auto seite = [&](std::string teil, std::string& menge, std::string& gegenstand, bool sollseite) {
            if (teil.empty()) return;
            std::string info;
            AfaInfoAbtrennen(teil, info);
            char typ = 0;
            std::uint8_t jahre = 0;
            if (!info.empty() && AfaInfoAuswerten(info, typ, jahre)) {
                SetzeAfaModus(true);
                Edit8 = std::string(1, typ) + std::to_string(jahre);
            }
            const auto blank = teil.find(' ');
            if (!teil.empty() && teil[0] >= '0' && teil[0] <= '9' && blank != std::string::npos) {
                menge = teil.substr(0, blank);
                gegenstand = teil.substr(blank + 1);
            } else {
                gegenstand = teil;
                if (!sollseite || !Afamodus) menge = "1";
            }
        };
        seite(sollteil, Edit5, ComboBox3, true);
        seite(habenteil, Edit7, ComboBox4, false);
        Laedt = false;
    }
    Edit3 = rest;

    ComboboxenLaden(true, true, true, "");
    MwstSetzen(true);
    CheckBox1 = Zeitraeume.Buchungsjahr > 1998 + dngemeinsam.NeueNotebookdaten.EuroUmstellung;
    // Also without a valid date: the amounts shown are this line's, not the last one's
    // (a new booking showed the figures of the booking edited before).
    WertAktualisieren();
    TitelzeileAktualisieren();
    if (ProfimodusMerken) {
        CheckBox2 = true;
        ProfiAktivieren(true);
        ProfifelderLaden();
        if (LetztesBestandskonto != 0) ComboboxLaden(LetztesBestandskonto);
        LeseProfiKonten();
    }
}

void TForm3::TitelzeileAktualisieren() {
    if (Edit1.starts_with("..") || Edit1.starts_with("*"))
        Titel = "Buchungssatz DEAKTIVIERT";
    else if (Buchungsfall == Buchungsfaelle::Korrektur)
        Titel = "Buchungssatz KORREKTURBUCHUNG";
    else if (ZeileVorhanden)
        Titel = "Bestehenden Buchungssatz ändern"_cp;
    else
        Titel = "Neuer Buchungssatz";
}

// ---------------------------------------------------------------- composing

void TForm3::Uebertragen(bool& ok) {
    ok = true;
    fehlend_.clear();
    const auto fehler = [&](const std::string& m) {
        if (FehlerZeigen) FehlerZeigen(m);
        ok = false;
    };
    if (!TabBearbeitung && !DatumstextPruefen(Edit2, Datumscode, Buchungsjahr)) fehler("Fehlerhaftes Datum!");
    bool sollListe = false, habenListe = false;
    KerndatenLesen([&] {
        sollListe = In(Sollkonto, Menge::LISTENKONTEN);
        habenListe = In(Habenkonto, Menge::LISTENKONTEN);
    });
    if (sollListe || habenListe) {
        if (!Daten.GegAusfuehrlich) {
            if (ComboBox3.empty()) {
                ComboBox3 = ComboBox4;
                Edit5 = Edit7;
            } else if (ComboBox4.empty()) {
                ComboBox4 = ComboBox3;
                Edit7 = Edit5;
            }
        }
    }
    if ((sollListe && (ComboBox3.empty() || (Edit5.empty() && !Afamodus))) ||
        (habenListe && (ComboBox4.empty() || Edit7.empty())))
        fehler(std::string("Gegenstandsbezeichner ist nicht vollständig ausgefüllt!"_cp));
    bool sonderSoll = false;
    KerndatenLesen([&] { sonderSoll = In(Sollkonto, Menge::SONDERKONTEN); });
    if (Edit1.empty() && Daten2.BelegnummerVerpflichtend && !sonderSoll)
        fehler("Bei Fibu-Buchungen ist eine Belegnummer verpflichtend!");

    if (ok) {
        if (SpaltenFehlen) {
            Spalten[0] = 1;
            Spalten[1] = Edit1.empty() ? 1 : 6;
            Spalten[2] = static_cast<std::uint8_t>(Spalten[1] + 10);
            Spalten[3] = static_cast<std::uint8_t>(Spalten[2] + Daten.PlatzBuchungstexte + 3);
            Spalten[4] = static_cast<std::uint8_t>(Spalten[3] + Daten.DMStellen + 6);
        }
        // Expert mode stays on: the pair is the one it last composed.
        if (Profimodus) CheckBox2 = false;
        std::string zeile;
        if (!Edit1.empty()) SpalteAnhaengen(zeile, Edit1, Spalten[0]);
        SpalteAnhaengen(zeile, Edit2, Spalten[1]);

        std::string d;
        const auto mitMenge = [](const std::string& menge, const std::string& gegenstand) {
            return (menge.empty() || menge == "1") ? gegenstand : menge + " " + gegenstand;
        };
        if (sollListe) {
            d = mitMenge(Edit5, ComboBox3);
            if (Afamodus && !Edit8.empty()) {
                std::string z = Edit8;
                const auto l = z.find('L');
                if (l != std::string::npos) z.erase(l, 1);
                d += " @" + z;
            }
            if (habenListe) {
                bool gleich = ComboBox3 == ComboBox4;
                if (!gleich && Daten.GegIgnoriereGrossKlein)
                    gleich = InGrossbuchstabenMitUmlauten(ComboBox3) == InGrossbuchstabenMitUmlauten(ComboBox4);
                if (Daten.GegAusfuehrlich || !gleich)
                    d += ":" + (Edit7 == "1" ? ComboBox4 : Edit7 + " " + ComboBox4);
            }
        } else if (habenListe) {
            d = mitMenge(Edit7, ComboBox4);
        }
        if (!d.empty()) d = "[" + d + "] ";
        SpalteAnhaengen(zeile, d + Edit3, Spalten[2]);

        Kennbuchstaben.clear();
        const tU standard = StandardMwst();
        if (Mwstart == tU::Voll && standard != tU::Voll)
            Kennbuchstaben += 'v';
        else if (Mwstart == tU::Halb && standard != tU::Halb)
            Kennbuchstaben += 'h';
        else if (Mwstart == tU::Null && standard != tU::Null)
            Kennbuchstaben += 'o';
        else if (Mwstart == tU::Sonderm && standard != tU::Sonderm)
            Kennbuchstaben += 's';
        bool netto = false;
        KerndatenLesen([&] { netto = StandardNettoKonto(Sollkonto, Habenkonto); });
        if (RadioButton7 && netto)
            Kennbuchstaben += 'b';
        else if (!RadioButton7 && !netto)
            Kennbuchstaben += 'n';
        if (CheckBox3) Kennbuchstaben += 'r';

        std::string paar = Kurz(Sollkonto) + ":" + Kurz(Habenkonto);
        const std::int32_t dp = static_cast<std::int32_t>(paar.find(':')) + 1;
        if (!Kennbuchstaben.empty()) paar += " " + Kennbuchstaben;
        std::int32_t spalte = Spalten[3] - dp + 1;
        if (spalte < 20) spalte = Daten.PlatzBuchungstexte + 12;
        SpalteAnhaengen(zeile, paar, spalte);

        if (!Edit4.empty() && Edit4.front() == '-') Edit4.erase(0, 1);
        std::string betrag = Formatiert(Betragswert);
        const std::int32_t umstellung = 1998 + dngemeinsam.NeueNotebookdaten.EuroUmstellung;
        if (Zeitraeume.Buchungsjahr > umstellung && !CheckBox1) {
            BetragsfeldAuswerten(betrag);
            betrag = Formatiert(BetragsfeldWert / Daten.EuroUmrechnung);
        } else if (Zeitraeume.Buchungsjahr <= umstellung && CheckBox1) {
            betrag = Formatiert(BetragsfeldWert * Daten.EuroUmrechnung);
        }
        SpalteAnhaengen(zeile, betrag, Spalten[4] - static_cast<std::int32_t>(betrag.size()) + 1);
        Buchungszeile = zeile;
        // What is missing is named: a typed account that was not taken looks like one.
        const auto fehlt = [&](bool fehlend, std::string_view feld) {
            if (!fehlend) return;
            fehlend_.emplace_back(feld);
            ok = false;
        };
        fehlend_.clear();
        fehlt(Edit2.empty(), "Datum");
        fehlt(Edit3.empty() && d.empty(), "Buchungstext");
        if (Profimodus) {
            fehlt(ComboBox1.GewaehltesKonto() == 0, "Bestandskonto");
            fehlt(ComboBox1.GewaehltesKonto() != 0 && (Sollkonto == 0 || Habenkonto == 0), "Gegenkonto");
        } else {
            fehlt(Sollkonto == 0, "Sollkonto");
            fehlt(Habenkonto == 0, "Habenkonto");
        }
        fehlt(Edit4.empty(), "Betrag");
        fehlt(!Edit4.empty() && Label8 == "Betrag nicht OK", "gültiger Betrag"_cp);
    }
    if (ok) {
        if (FensterSchliessen) FensterSchliessen();
        return;
    }
    std::string welche;
    for (const std::string& feld : fehlend_) welche += (welche.empty() ? "" : ", ") + feld;
    if (!welche.empty()) welche = std::string(fehlend_.size() == 1 ? " (es fehlt: " : " (es fehlen: ") + welche + ")";
    const bool zurueck =
        Nachfragen && Nachfragen(std::string("Buchungsdialog war nicht vollständig ausgefüllt"_cp) + welche +
                                 std::string(", die Daten werden nicht übertragen. Möchten Sie zum Buchungsdialog "
                                             "zurückkehren?"_cp));
    if (zurueck) return;
    ZeileUebernehmen = Naechster = Aehnlicher = false;
    if (FensterSchliessen) FensterSchliessen();
}

void TForm3::Button1OnClick() {
    ZeileUebernehmen = true;
    Naechster = Aehnlicher = false;
    bool ok = false;
    Uebertragen(ok);
}

void TForm3::Button4OnClick() {
    if (TabBearbeitung) {
        if (FensterSchliessen) FensterSchliessen();
        return;
    }
    ZeileUebernehmen = false;
    Naechster = true;
    Aehnlicher = false;
    bool ok = false;
    Uebertragen(ok);
}

void TForm3::Button5OnClick() {
    ZeileUebernehmen = false;
    Naechster = Aehnlicher = true;
    bool ok = false;
    Uebertragen(ok);
}

void TForm3::Button2OnClick() {
    ZeileUebernehmen = Naechster = Aehnlicher = false;
    if (FensterSchliessen) FensterSchliessen();
}

void TForm3::Form3OnClose() {
    if (TabBearbeitung) return;
    ListBox0Sichtbar = false;
    ProfimodusMerken = Profimodus;
    if (Profimodus) CheckBox2 = false;
    if (!Aehnlicher) {
        Edit5.clear();
        Edit7.clear();
        ComboBox3.clear();
        ComboBox4.clear();
    }
    if (!Naechster && !Aehnlicher)
        Edit1.clear();
    else
        Edit1 = NaechsteBelegnummer(Edit1);
    if (Uebergeben) Uebergeben();
    ErsteAnzeige = true;
}

// ---------------------------------------------------------------- kind and lists

bool TForm3::BuchungstextKorr() const {
    std::int32_t position = 0;
    return KorrekturbuchungErkennen(Edit3, position);
}

void TForm3::RadiobuttonsAktualisieren() {
    const std::int32_t s = Sollkonto, h = Habenkonto;
    std::uint8_t fall = Buchungsfaelle::Korrektur;
    KerndatenLesen([&] {
        if (BuchungstextKorr())
            fall = Buchungsfaelle::Korrektur;
        else if ((In(s, Menge::AUFWANDSKONTEN) && In(h, Menge::BESTANDSKONTEN)) || s == 0 || h == 0)
            fall = Buchungsfaelle::Aufwand;
        else if (In(s, Menge::BESTANDSKONTEN) && In(h, Menge::ERTRAGSKONTEN))
            fall = Buchungsfaelle::Ertrag;
        else if (In(s, Menge::BESTANDSKONTEN) && In(h, Menge::BESTANDSKONTEN))
            fall = Buchungsfaelle::Neutral;
        else if (In(s, Menge::SONDERKONTEN) && In(h, Menge::SONDERKONTEN))
            fall = Buchungsfaelle::Sonder;
    });
    Buchungsfall = fall;
}

int TForm3::SollMenge() const {
    if (Profimodus) return Menge::BESTANDSKONTEN;
    switch (Buchungsfall) {
    case Buchungsfaelle::Aufwand: return Menge::AUFWANDSKONTEN;
    case Buchungsfaelle::Ertrag:
    case Buchungsfaelle::Neutral: return Menge::BESTANDSKONTEN;
    case Buchungsfaelle::Sonder: return Menge::SONDERKONTEN;
    default: return Menge::KONTEN;
    }
}

int TForm3::HabenMenge() const {
    switch (Buchungsfall) {
    case Buchungsfaelle::Aufwand:
    case Buchungsfaelle::Neutral: return Menge::BESTANDSKONTEN;
    case Buchungsfaelle::Ertrag: return Menge::ERTRAGSKONTEN;
    case Buchungsfaelle::Sonder: return Menge::SONDERKONTEN;
    default: return Menge::KONTEN;
    }
}

std::string TForm3::KontenwahlMuster(bool soll) const {
    switch (Buchungsfall) {
    case Buchungsfaelle::Aufwand: return soll ? "AUFWANDSKONTEN" : "BESTANDSKONTEN";
    case Buchungsfaelle::Ertrag: return soll ? "BESTANDSKONTEN" : "ERTRAGSKONTEN";
    case Buchungsfaelle::Neutral: return "BESTANDSKONTEN";
    case Buchungsfaelle::Sonder: return "SONDERKONTEN";
    default: return "KONTEN";
    }
}

std::int32_t TForm3::Gegenkonto() const {
    std::int32_t g = 0;
    KerndatenLesen([&] { g = KontoFinden(Edit6); });
    return g;
}

void TForm3::BuchungsfallWaehlen(std::uint8_t fall) {
    // The kind chosen already: its lists and accounts stay.
    if (TabBearbeitung || fall == Buchungsfall) return;
    if (fall == Buchungsfaelle::Korrektur) {
        if (!BuchungstextKorr()) Edit3 = "Korr. " + Edit3;
    } else if (Edit3.starts_with("Korr. ")) {
        Edit3.erase(0, 6);
    }
    if (fall == Buchungsfaelle::Sonder) {
        bool leer = true;
        KerndatenLesen([&] { leer = LongsetIstLeer(Konten.Kontenmengen[Menge::SONDERKONTEN]); });
        if (leer) {
            if (FehlerZeigen)
                FehlerZeigen(std::string("Es sind keine Sonderkonten im Kontenplan definiert. Sonderkonten werden "
                                         "für die Kostenrechnung verwendet."_cp));
            return;
        }
    }
    const std::uint8_t alt = Buchungsfall;
    using namespace Buchungsfaelle;
    bool soll = true, haben = true;
    switch (fall) {
    case Aufwand: haben = alt != Neutral; break;
    case Ertrag: soll = alt != Neutral; break;
    case Neutral:
        soll = alt != Ertrag;
        haben = alt != Aufwand;
        break;
    case Sonder: soll = haben = alt != Sonder; break;
    default: break;
    }
    Buchungsfall = fall;
    ComboboxenLaden(false, soll, haben, "");
}

void TForm3::Listenfuellen(tKontoliste& liste, int menge, std::int32_t aktuell, const std::string& praefix) {
    liste.Leeren();
    const auto& nb = dngemeinsam.NeueNotebookdaten;
    const std::int32_t grenze = nb.Buchungsdialog_AnzahlKonten;
    KerndatenLesen([&] {
        const bool nurBebucht =
            nb.Buchungsdialog_NurBebuchteKonten && !LongsetIstLeer(Konten.Kontenmengen[Menge::BEBUCHTEKONTEN]);
        for (std::int32_t p = 1; p <= Konten.Kontenanzahl; ++p) {
            const std::int32_t k = KontoInSortierfolge(p, nb.Buchungsdialog_SortiereAnzbuch);
            if (k <= 0) continue;
            if (nurBebucht && !In(k, Menge::BEBUCHTEKONTEN)) continue;
            if (!praefix.empty() && !KontoNummer(k).starts_with(praefix)) continue;
            if (!In(k, menge)) continue;
            if (grenze > 0 && static_cast<std::int32_t>(liste.Konten.size()) > grenze) break;
            liste.Texte.push_back(BezeichnungAbkuerzen(KontoAuswahltext(k), nb.BuchungsdialogKTextlen));
            liste.Konten.push_back(k);
        }
    });
    liste.Auswahl = liste.Eintrag(aktuell);
}

void TForm3::ComboboxenLaden(bool behalten, bool sollListe, bool habenListe, const std::string& praefix) {
    ListenGuard_ = true;
    if (!praefix.empty()) {
        tKontoliste* ziel = ListBox0Ziel ? ListBox0Ziel : &ComboBox1;
        const bool soll = ziel == &ComboBox1;
        Listenfuellen(ListBox0, soll ? SollMenge() : HabenMenge(), 0, praefix);
        ListenGuard_ = false;
        return;
    }
    if (sollListe) {
        Listenfuellen(ComboBox1, SollMenge(), Sollkonto, "");
        if (ComboBox1.Auswahl < 0) {
            if (behalten)
                Combobox1Auswahl(Sollkonto);
            else
                Sollkonto = 0;
        }
        ComboBox1.Text = ComboBox1.Auswahl >= 0 ? ComboBox1.Texte[static_cast<std::size_t>(ComboBox1.Auswahl)] : "";
    }
    if (habenListe) {
        Listenfuellen(ComboBox2, HabenMenge(), Habenkonto, "");
        if (ComboBox2.Auswahl < 0) {
            if (behalten)
                Combobox2Auswahl(Habenkonto);
            else
                Habenkonto = 0;
        }
        ComboBox2.Text = ComboBox2.Auswahl >= 0 ? ComboBox2.Texte[static_cast<std::size_t>(ComboBox2.Auswahl)] : "";
    }
    ListenGeaendert = true;
    ListenGuard_ = false;
    if (sollListe && habenListe) {
        MwstSetzen(behalten);
        TitelzeileAktualisieren();
    }
}

namespace {
void Auswaehlen(tKontoliste& liste, std::int32_t konto) {
    if (konto <= 0) return;
    std::int32_t e = liste.Eintrag(konto);
    if (e < 0) {
        liste.Texte.push_back(KontoAuswahltext(konto));
        liste.Konten.push_back(konto);
        e = static_cast<std::int32_t>(liste.Konten.size()) - 1;
    }
    liste.Auswahl = e;
    liste.Text = liste.Texte[static_cast<std::size_t>(e)];
}
}  // namespace

void TForm3::Combobox1Auswahl(std::int32_t konto) {
    Auswaehlen(ComboBox1, konto);
    ListenGeaendert = true;
}

void TForm3::Combobox2Auswahl(std::int32_t konto) {
    Auswaehlen(ComboBox2, konto);
    ListenGeaendert = true;
}

std::int32_t TForm3::KontoAusText(const tKontoliste& liste, std::string text) const {
    if (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) return 0;
    // The text of one of the list's entries (the list put it there) names its account.
    for (std::size_t i = 0; i < liste.Texte.size(); ++i)
        if (liste.Texte[i] == text) return liste.Konten[i];
    std::int32_t konto = 0;
    KerndatenLesen([&] {
        const bool ziffer = text.size() == 1 && text[0] >= '0' && text[0] <= '9';
        konto = ziffer && Konten.VorrangNummer ? 0 : KontoFinden(text);
    });
    return konto;
}

bool TForm3::ComboBoxAutoANE(tKontoliste& liste, tKontoliste& andere) {
    // In expert mode the credit list is hidden: the pair comes from the expert fields.
    if (Profimodus) return false;
    std::int32_t eigenes = KontoAusText(liste, liste.Text);
    const std::int32_t anderes = andere.Auswahl >= 0 ? andere.GewaehltesKonto() : KontoAusText(andere, andere.Text);
    if (eigenes == 0 || anderes == 0) return false;
    if (liste.Auswahl >= 0) eigenes = liste.GewaehltesKonto();
    const bool soll = &liste == &ComboBox1;
    Sollkonto = soll ? eigenes : anderes;
    Habenkonto = soll ? anderes : eigenes;
    // The pop-up of the prefix typed before would stay open over the form, offering
    // accounts for a field that holds one now.
    ListBox0Sichtbar = false;
    PositionsModus = false;
    RadiobuttonsAktualisieren();
    ComboboxenLaden(true, true, true, "");
    Combobox1Auswahl(Sollkonto);
    Combobox2Auswahl(Habenkonto);
    // A new pair, as chosen: its VAT and amount kind, and the amounts shown for them.
    // The letters the line was loaded with belong to the pair it had.
    MwstSetzen(false);
    return true;
}

void TForm3::ComboBoxChange(tKontoliste& liste) {
    if (TabBearbeitung) return;
    std::string t = liste.Text;
    const bool blank = !t.empty() && t.back() == ' ';
    if (blank) t.pop_back();
    const std::int32_t konto = KontoAusText(liste, t);
    if (konto == 0) {
        if (IstGanzzahl(t)) {
            PositionsModus = false;
            ListBox0Ziel = &liste;
            ComboboxenLaden(false, false, false, t);
            ListBox0Sichtbar = !ListBox0.Konten.empty();
        }
        return;
    }
    ListBox0Sichtbar = false;
    PositionsModus = false;
    std::int32_t passend = 0;
    for (std::size_t i = 0; i < liste.Konten.size(); ++i)
        if (KontoNummer(liste.Konten[i]).starts_with(t)) ++passend;
    const std::int32_t eintrag = liste.Eintrag(konto);
    const bool eintragstext = eintrag >= 0 && liste.Texte[static_cast<std::size_t>(eintrag)] == t;
    if (!blank && t.size() != 1 && passend != 1 && !eintragstext) return;
    // The account is taken as if chosen from the list; one the list does not offer is
    // added, as the account chooser adds it.
    ListenGuard_ = true;
    Auswaehlen(liste, konto);
    ListenGuard_ = false;
    ComboBoxWaehlen(liste, liste.Auswahl);
}

void TForm3::ComboBoxTippen(tKontoliste& liste) {
    if (ListenGuard_ || TabBearbeitung) return;
    // The list shows the entry the characters typed so far chose, with the cursor at its
    // end: what is typed there continues those characters, not the entry's name.
    if (Getippt_.Liste == &liste && liste.Auswahl >= 0) {
        const std::string& gezeigt = liste.Texte[static_cast<std::size_t>(liste.Auswahl)];
        if (liste.Text.size() > gezeigt.size() && liste.Text.starts_with(gezeigt))
            liste.Text = Getippt_.Text + liste.Text.substr(gezeigt.size());
    }
    Getippt_ = {};
    const std::string getippt = liste.Text;
    if (&liste == &ComboBox1)
        Sollkonto = 0;
    else
        Habenkonto = 0;
    liste.Auswahl = -1;
    if (!ComboBoxAutoANE(liste, &liste == &ComboBox1 ? ComboBox2 : ComboBox1)) ComboBoxChange(liste);
    if (liste.Auswahl >= 0 && liste.Text != getippt) Getippt_ = {&liste, getippt};
    // In expert mode the debit list holds the balance account: the pair follows it.
    if (Profimodus && &liste == &ComboBox1 && liste.Auswahl < 0) LeseProfiKonten();
    // A text that names no account leaves no pair: the VAT shown is no longer the old
    // pair's, whose rate the labels kept and whose option stayed checked but greyed.
    if (!Profimodus && liste.Auswahl < 0) MwstSetzen(false);
    // The pair, the title and the amounts shown follow the accounts, also an account
    // the text no longer names.
    TitelzeileAktualisieren();
    WertAktualisieren();
}

void TForm3::ListBox0Waehlen(std::int32_t eintrag) {
    if (PositionsModus) {
        // A position name: it goes in after its marker, without the marker itself.
        if (eintrag < 0 || eintrag >= static_cast<std::int32_t>(ListBox0.Texte.size())) return;
        const std::string& name = ListBox0.Texte[static_cast<std::size_t>(eintrag)];
        if (PositionsStelle < Edit3.size() && name.size() > 1) {
            PositionEinfuegen_ = true;
            Edit3.insert(PositionsStelle + 1, name.substr(1));
            Edit3Change();
            PositionEinfuegen_ = false;
        }
        ListBox0Sichtbar = false;
        PositionsModus = false;
        return;
    }
    if (eintrag < 0 || eintrag >= static_cast<std::int32_t>(ListBox0.Konten.size()) || !ListBox0Ziel) return;
    ListBox0Sichtbar = false;
    ListBox0Ziel->Text = KontoNummer(ListBox0.Konten[static_cast<std::size_t>(eintrag)]);
    ComboBoxTippen(*ListBox0Ziel);
}

void TForm3::ComboBoxWaehlen(tKontoliste& liste, std::int32_t eintrag) {
    if (TabBearbeitung || eintrag < 0 || eintrag >= static_cast<std::int32_t>(liste.Konten.size())) return;
    liste.Auswahl = eintrag;
    liste.Text = liste.Texte[static_cast<std::size_t>(eintrag)];
    const std::int32_t konto = liste.GewaehltesKonto();
    if (Profimodus && &liste == &ComboBox1) {
        const bool neuHaben = Habenkonto == konto;
        Minuszeichen(neuHaben != (ErwarteteKontoseite(konto) == 'H'));
        LeseProfiKonten();
    } else if (&liste == &ComboBox1) {
        Sollkonto = konto;
    } else {
        Habenkonto = konto;
    }
    MwstSetzen(false);
    WertAktualisieren();
}

// ---------------------------------------------------------------- VAT and amounts

tU TForm3::StandardMwst() const {
    tU art = tU::Null;
    KerndatenLesen([&] {
        std::string meldung;
        art = StandardMwstArt(Sollkonto, Habenkonto, meldung, false);
    });
    if (art != tU::Voll && art != tU::Halb && art != tU::Sonderm) art = tU::Null;
    return art;
}

bool TForm3::MwstWaehlbar(tU art) const {
    if (art == StandardMwst()) return true;
    bool waehlbar = true;
    KerndatenLesen([&] { waehlbar = MwstArtBuchbar(Sollkonto, Habenkonto, art, Edit3); });
    return waehlbar;
}

bool TForm3::StandardNetto() const {
    bool n = false;
    KerndatenLesen([&] {
        n = StandardNettoKonto(Sollkonto, Habenkonto);
        if (!n && !Daten.MwstAbsolut) {
            const auto m = [](std::int32_t k) { return In(k, Menge::MWSTKONTEN); };
            const auto l = [](std::int32_t k) { return In(k, Menge::LISTENKONTEN); };
            n = (m(Habenkonto) && l(Habenkonto) && !m(Sollkonto)) || (m(Sollkonto) && l(Sollkonto) && !m(Habenkonto));
        }
    });
    return n;
}

void TForm3::MwstSetzen(bool behalten) {
    const std::string& k = Kennbuchstaben;
    const auto hat = [&](char c) { return k.find(c) != std::string::npos; };
    if (behalten) {
        if (hat('V'))
            Mwstart = tU::Voll;
        else if (hat('H'))
            Mwstart = tU::Halb;
        else if (hat('O'))
            Mwstart = tU::Null;
        else if (hat('S'))
            Mwstart = tU::Sonderm;
        else
            Mwstart = StandardMwst();
        // A line without 'b' or 'n' is read by the pair's default, as the reader of
        // booking lines reads it, so that it transfers back unchanged. The user's own
        // choice in this dialog goes before the letters the line was loaded with.
        if (!BetragsartGewaehlt) {
            if (hat('B'))
                RadioButton7 = true;
            else if (hat('N'))
                RadioButton7 = false;
            else
                RadioButton7 = !StandardNetto();
        }
        CheckBox3 = hat('R') || Daten.Rappenrundung;
    } else {
        Mwstart = StandardMwst();
        // The amount typed is what the cashier took: a gross (or net) amount the user
        // said it is stays so when another account is chosen. Switched back to the
        // pair's default without a word, a gross amount was booked as net.
        if (!BetragsartGewaehlt) RadioButton7 = !StandardNetto();
    }
}

void TForm3::BetragsartWaehlen(bool brutto) {
    RadioButton7 = brutto;
    BetragsartGewaehlt = true;
    WertAktualisieren();
}

void TForm3::WertAktualisieren() {
    if (TabBearbeitung) return;
    constexpr tFarbe blau = 0x00FF0000, rot = 0x000000FF;
    BetragGueltig = true;
    if (Edit4.empty()) {
        // The captions name what the amount will be and what shows beside it: a new
        // booking with "Bruttobetrag" chosen read "Nettobetrag" over the amount field.
        if (Mwstart == tU::Null) {
            Label7 = "Betrag";
            Label8.clear();
            Label9.clear();
        } else {
            Label7 = RadioButton7 ? "Bruttobetrag" : "Nettobetrag";
            Label8 = RadioButton7 ? "Nettobetrag" : "Bruttobetrag";
            Label9 = "Mwst";
        }
        Label8Farbe = blau;
        Label10 = "andere Währung"_cp;
    } else {
        BetragsfeldAuswerten(Edit4);
        Betragswert = std::fabs(BetragsfeldWert);
        // The field's colour says what the transfer will find: a whole amount such as
        // 119 is one, as the figures shown beside it are.
        BetragGueltig = !BetragsfeldFehler;
        if (BetragsfeldFehler) {
            Label8 = "Betrag nicht OK";
            Label8Farbe = rot;
            Label9.clear();
            Label10.clear();
        } else {
            const double v = Betragswert;
            UeberweisungsBetrag = Formatiert(v);
            if (Mwstart == tU::Null) {
                Label7 = "Betrag";
                Label8.clear();
                Label9.clear();
            } else {
                double f = 1.0;
                KerndatenLesen([&] { f = MwstFaktor(Datumscode, Mwstart); });
                Label8Farbe = blau;
                if (RadioButton7) {
                    const double netto = NettoAusBrutto(CheckBox3, v, f);
                    Label7 = "Bruttobetrag";
                    Label8 = "Netto " + Formatiert(netto);
                    Label9 = "zzgl. " + Satztext(f) + "% Mwst " + Formatiert(v - netto);
                } else {
                    const double brutto = BruttoAusNetto(CheckBox3, v, f);
                    Label7 = "Nettobetrag";
                    Label8 = "Brutto " + Formatiert(brutto);
                    Label9 = "inkl. " + Satztext(f) + "% Mwst " + Formatiert(brutto - v);
                    UeberweisungsBetrag = Formatiert(brutto);
                }
            }
            // Mark and schilling ended with 2001: a later booking has no DM/öS amount to
            // show. The Swiss franc goes on, at the firm's rate.
            const bool altwaehrung = Daten.Hochkomma || Buchungsjahr <= 2001;
            if (!CheckBox1)
                Label10 = Formatiert(v / Daten.EuroUmrechnung) + " EUR";
            else if (altwaehrung)
                Label10 = Formatiert(v * Daten.EuroUmrechnung) + (Daten.Hochkomma ? std::string(" ChF") : std::string(" DM/öS"_cp));
            else
                Label10.clear();
            if (EnthaeltRechenzeichen(Edit4)) Label10 = "Ergebnis: " + Formatiert(v) + "  = " + Label10;
        }
    }
    if (Profimodus)
        Edit4Schriftfarbe = Edit4.empty() ? 0 : (Edit4.front() == '-' ? 0x00000080 : 0x00006400);
    GegSollAktivieren(Sollkonto);
    GegHabenAktivieren(Habenkonto);
    SetzeAfaModus(AfaModusBedingung(Sollkonto, Habenkonto) && Edit5 != "0");
    Button6Aktiv = UeberweisungPruefen(*this);
    Kontengruppe = "Buchungssatz " + Kurz(Sollkonto) + ":" + Kurz(Habenkonto);
}

void TForm3::Edit1Change() {
    // A blank would end the voucher number in the booking line and leave the rest of it
    // in front of the date, where the line no longer reads as a booking.
    const std::string meldung = BelegnummerBereinigen(Edit1);
    if (!meldung.empty() && FehlerZeigen) FehlerZeigen(meldung);
    TitelzeileAktualisieren();
}

void TForm3::Edit2Change() {
    // The window writes a completed text back and colours the field by Datumscode.
    DatumstextPruefen(Edit2, Datumscode, Buchungsjahr);
    // The VAT rate shown is the one of the date's period.
    WertAktualisieren();
}

void TForm3::Edit4Change() {
    WertAktualisieren();
    // The direction follows the sign as typed: read the expert fields again.
    if (Profimodus) {
        LeseProfiKonten();
        WertAktualisieren();
    }
}

void TForm3::GegSollAktivieren(std::int32_t konto) {
    GegSollAktiv = false;
    Label15.clear();
    KerndatenLesen([&] {
        GegSollAktiv = In(konto, Menge::LISTENKONTEN);
        if (!GegSollAktiv) return;
        if (In(konto, Menge::SOLLTEAKTIVKONTEN))
            Label15 = "hineinbuchen";
        else if (In(konto, Menge::SOLLTEPASSIVKONTEN))
            Label15 = "herausbuchen";
    });
}

void TForm3::GegHabenAktivieren(std::int32_t konto) {
    GegHabenAktiv = false;
    Label16.clear();
    KerndatenLesen([&] {
        GegHabenAktiv = In(konto, Menge::LISTENKONTEN);
        if (!GegHabenAktiv) return;
        if (In(konto, Menge::SOLLTEPASSIVKONTEN))
            Label16 = "hineinbuchen";
        else if (In(konto, Menge::SOLLTEAKTIVKONTEN))
            Label16 = "herausbuchen";
    });
}

bool TForm3::AfaModusBedingung(std::int32_t soll, std::int32_t haben) const {
    bool b = false;
    KerndatenLesen([&] { b = In(soll, Menge::AFALISTENKONTEN) && In(haben, Menge::BESTANDSKONTEN); });
    return b;
}

// ---------------------------------------------------------------- expert mode

void TForm3::ProfiWechseln() {
    if (ProfiGuard_) return;
    ProfiGuard_ = true;
    ProfiAktivieren(CheckBox2);
    if (CheckBox2) {
        ProfifelderLaden();
    } else {
        ComboboxenLaden(true, true, true, "");
        // The debit list shows the account the line will carry.
        Combobox1Auswahl(Sollkonto);
        Minuszeichen(false);
    }
    ProfiGuard_ = false;
}

void TForm3::ProfiAktivieren(bool an) {
    Profimodus = an;
    if (ProfiAnzeigeSetzen) ProfiAnzeigeSetzen();
}

void TForm3::ProfifelderLaden() {
    Lampe = tLampe::Keine;
    ComboboxenLaden(true, true, false, "");
    bool bestand = false;
    KerndatenLesen([&] { bestand = In(Sollkonto, Menge::BESTANDSKONTEN) || In(Habenkonto, Menge::BESTANDSKONTEN); });
    if (!bestand) return;
    std::int32_t b = 0, g = 0;
    const auto neutral = [&](bool tauschErlaubt) {
        b = Sollkonto;
        g = Habenkonto;
        if (tauschErlaubt && Sollkonto != LetztesBestandskonto) {
            b = Habenkonto;
            g = Sollkonto;
        }
    };
    switch (Buchungsfall) {
    case Buchungsfaelle::Aufwand:
        Lampe = tLampe::Aufwand;
        b = Habenkonto;
        g = Sollkonto;
        break;
    case Buchungsfaelle::Ertrag:
        Lampe = tLampe::Ertrag;
        b = Sollkonto;
        g = Habenkonto;
        break;
    case Buchungsfaelle::Neutral:
    case Buchungsfaelle::Sonder:
        Lampe = Buchungsfall == Buchungsfaelle::Neutral ? tLampe::Neutral : tLampe::Sonder;
        neutral(true);
        break;
    default: {
        Lampe = tLampe::Korrektur;
        bool beide = false, habenErfolg = false;
        KerndatenLesen([&] {
            beide = In(Sollkonto, Menge::ERFOLGSKONTEN) && In(Habenkonto, Menge::ERFOLGSKONTEN);
            habenErfolg = In(Habenkonto, Menge::ERFOLGSKONTEN);
        });
        if (beide) {
            if (HinweisZeigen)
                HinweisZeigen(std::string("Erfolgskonto an Erfolgskonto lässt sich nicht über Bestandskto/Gegenkto eingeben."_cp));
            CheckBox2 = false;
            ProfiAktivieren(false);
            ComboboxenLaden(true, true, true, "");
            return;
        }
        neutral(!habenErfolg);
        break;
    }
    }
    ComboboxLaden(b);
    const bool habenSeite = b == Habenkonto;
    const char erwartet = ErwarteteKontoseite(b);
    Minuszeichen((habenSeite && erwartet != 'H') || (!habenSeite && erwartet == 'H'));
    GegenkontoLaden(g);
    KerndatenLesen([&] { SpeedButton1Aktiv = In(Sollkonto, Menge::BESTANDSKONTEN) && In(Habenkonto, Menge::BESTANDSKONTEN); });
}

void TForm3::ComboboxLaden(std::int32_t konto) {
    bool passt = false;
    const auto& nb = dngemeinsam.NeueNotebookdaten;
    KerndatenLesen([&] {
        const bool nurBebucht =
            nb.Buchungsdialog_NurBebuchteKonten && !LongsetIstLeer(Konten.Kontenmengen[Menge::BEBUCHTEKONTEN]);
        passt = In(konto, Menge::BESTANDSKONTEN) && (!nurBebucht || In(konto, Menge::BEBUCHTEKONTEN));
    });
    if (passt && (nb.Buchungsdialog_AnzahlKonten == 0 ||
                  static_cast<std::int32_t>(ComboBox1.Konten.size()) <= nb.Buchungsdialog_AnzahlKonten))
        Combobox1Auswahl(konto);
}

void TForm3::GegenkontoLaden(std::int32_t konto) {
    const std::uint8_t b = KontoBuchstabe(konto);
    if (b != 0) {
        Edit6 = std::string(1, static_cast<char>(b));
        Label22 = KontoNummer(konto) + " " + KontoErklaerung(konto);
    } else {
        Edit6 = KontoNummer(konto);
        Label22 = KontoErklaerung(konto);
    }
}

void TForm3::LeseProfiKonten() {
    if (ProfiGuard_ && !Profimodus) return;
    if (TabBearbeitung || !Profimodus) return;
    const std::int32_t b = ComboBox1.GewaehltesKonto();
    if (b != 0) LetztesBestandskonto = b;
    if (!Edit6.empty() && Edit6.back() == ' ') Edit6.pop_back();
    std::int32_t g = 0;
    KerndatenLesen([&] { g = KontoFinden(Edit6); });
    Label22 = g == 0 ? "" : (KontoNummer(g).empty() ? KontoErklaerung(g) : KontoNummer(g) + " " + KontoErklaerung(g));
    const bool negativ = !Edit4.empty() && Edit4.front() == '-';
    const bool leer = Edit4.empty();
    const bool flip = (ErwarteteKontoseite(b) == 'H') != negativ;
    KerndatenLesen([&] {
        const bool bB = In(b, Menge::BESTANDSKONTEN);
        if (In(g, Menge::AUFWANDSKONTEN) && bB && (flip || leer))
            Lampe = tLampe::Aufwand;
        else if (In(g, Menge::ERTRAGSKONTEN) && bB && (!flip || leer))
            Lampe = tLampe::Ertrag;
        else if (bB && In(g, Menge::BESTANDSKONTEN))
            Lampe = tLampe::Neutral;
        else if (In(b, Menge::SONDERKONTEN) && In(g, Menge::SONDERKONTEN))
            Lampe = tLampe::Sonder;
        else if (b != 0 && g != 0)
            Lampe = tLampe::Korrektur;
        else
            Lampe = tLampe::Keine;
        SpeedButton1Aktiv = bB && In(g, Menge::BESTANDSKONTEN);
    });
    if (flip || (leer && Lampe == tLampe::Aufwand)) {
        Sollkonto = g;
        Habenkonto = b;
    } else {
        Sollkonto = b;
        Habenkonto = g;
    }
    Kontengruppe = "Buchungssatz " + Kurz(Sollkonto) + ":" + Kurz(Habenkonto);
}

void TForm3::Edit6Change() {
    if (TabBearbeitung || ProfiGuard_) return;
    LeseProfiKonten();
    WertAktualisieren();
}

void TForm3::Minuszeichen(bool negativ) {
    if (Edit4.empty()) return;
    if (negativ && Edit4.front() != '-')
        Edit4.insert(0, 1, '-');
    else if (!negativ && Edit4.front() == '-')
        Edit4.erase(0, 1);
}

void TForm3::Tauschen() {
    if (TabBearbeitung || !Profimodus) return;
    std::int32_t g = 0;
    KerndatenLesen([&] { g = KontoFinden(Edit6); });
    const std::int32_t alt = ComboBox1.GewaehltesKonto();
    ProfiGuard_ = true;
    if (g != 0)
        Combobox1Auswahl(g);
    else
        ComboBox1.Auswahl = -1;
    if (alt != 0) GegenkontoLaden(alt);
    Minuszeichen((Habenkonto == g) != (ErwarteteKontoseite(g) == 'H'));
    ProfiGuard_ = false;
    LeseProfiKonten();
    WertAktualisieren();
}

}  // namespace km
