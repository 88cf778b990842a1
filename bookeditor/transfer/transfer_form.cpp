#include "bookeditor/transfer/transfer_form.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <utility>

#include "accounts/chart/account_tables.h"
#include "base/files/atomic_file.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/print/print_dialog.h"
#include "bookeditor/record/record_transfer.h"
#include "bookeditor/transfer/transfer_print.h"
#include "dialogs/core_access.h"
#include "dialogs/giro_accounts.h"
#include "dialogs/iban.h"
#include "dialogs/settings_record.h"
#include "dialogs/user_data.h"
#include "forms/printer.h"

namespace km {

namespace {

constexpr std::size_t EmpfaengerTextMax = 40;
constexpr std::size_t FeldMax = 27;

std::string Kurz(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

bool NurZiffern(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number, or 0 for any other text.
std::int32_t GanzzahlOderNull(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    std::int32_t wert = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), wert);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty() ? wert : 0;
}

const tGirodaten* Girodaten(std::int32_t slot) {
    if (slot < 0 || slot >= GirokontenAnzahl) return nullptr;
    return &dngemeinsam.NeueNotebookdaten.Girodaten[static_cast<std::size_t>(slot)];
}

std::string InhaberOderFirma(const tGirodaten* g) {
    return g && !g->Kontoeigner.empty() ? g->Kontoeigner : Daten.Firma;
}

// The next field of a line: a quoted one up to its closing quote (doubled quotes stand
// for one), else the text up to the next ';'. The rest then starts after that ';'.
// `letztes`: an unquoted field takes the whole rest, as the bank always did.
std::string FeldAbtrennen(std::string_view& rest, bool letztes) {
    if (!rest.empty() && rest.front() == '"') {
        std::string feld;
        std::size_t i = 1;
        for (; i < rest.size(); ++i) {
            if (rest[i] != '"') {
                feld += rest[i];
            } else if (i + 1 < rest.size() && rest[i + 1] == '"') {
                feld += '"';
                ++i;
            } else {
                break;
            }
        }
        const auto p = rest.find(';', std::min(i, rest.size()));
        rest = p == std::string_view::npos ? std::string_view() : rest.substr(p + 1);
        return feld;
    }
    if (letztes) {
        std::string feld(rest);
        rest = {};
        return feld;
    }
    const auto p = rest.find(';');
    std::string feld(rest.substr(0, p));
    rest = p == std::string_view::npos ? std::string_view() : rest.substr(p + 1);
    return feld;
}

std::string FeldSchreiben(std::string_view feld) {
    if (feld.find(';') == std::string_view::npos && (feld.empty() || feld.front() != '"')) return std::string(feld);
    std::string r = "\"";
    for (char c : feld) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

// The recipients of EINKAUF.TXT as it is now; none when it cannot be read.
std::vector<tEmpfaenger> EinkaufDateiLesen() {
    const std::string name = FirmendateiLesename(DateinameWieAufPlatte(EinkaufDateiname));
    std::ifstream ein(DateinameWieAufPlatteUtf8(name), std::ios::binary);
    if (!ein) return {};
    std::vector<std::string> zeilen;
    for (std::string z; std::getline(ein, z);) zeilen.push_back(std::move(z));
    return EinkaufZeilenLesen(zeilen);
}

}  // namespace

std::vector<tEmpfaenger> EinkaufZeilenLesen(const std::vector<std::string>& zeilen) {
    std::vector<tEmpfaenger> liste;
    for (std::size_t i = 1; i < zeilen.size(); ++i) {
        std::string_view rest = zeilen[i];
        if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
        tEmpfaenger e;
        e.Zeile = std::string(rest);
        e.Name = Kurz(FeldAbtrennen(rest, false), EmpfaengerTextMax);
        const std::string zweites = BankkennungNormalisieren(FeldAbtrennen(rest, false));
        const std::string drittes = BankkennungNormalisieren(FeldAbtrennen(rest, false));
        e.Bank = Kurz(FeldAbtrennen(rest, true), EmpfaengerTextMax);
        // The older form: account number and bank code, digits only. The IBAN they give
        // stands in the form's field; a line it cannot convert shows what it holds.
        const std::string iban = !zweites.empty() && NurZiffern(zweites) && NurZiffern(drittes)
                                     ? IbanAusKontonummer(drittes, zweites)
                                     : std::string();
        if (!iban.empty()) {
            e.Iban = iban;
        } else {
            e.Iban = Kurz(zweites, EmpfaengerTextMax);
            e.Bic = Kurz(drittes, EmpfaengerTextMax);
        }
        liste.push_back(std::move(e));
    }
    return liste;
}

std::string EinkaufZeileBilden(const tEmpfaenger& e) {
    return FeldSchreiben(e.Name) + ";" + FeldSchreiben(e.Iban) + ";" + FeldSchreiben(e.Bic) + ";" +
           FeldSchreiben(e.Bank);
}

std::string EinkaufTextBilden(const std::vector<tEmpfaenger>& liste) {
    std::string text(EinkaufKopfzeile);
    text += "\r\n";
    for (const auto& e : liste) text += (e.Zeile.empty() ? EinkaufZeileBilden(e) : e.Zeile) + "\r\n";
    return text;
}

void EmpfaengerEinfuegen(std::vector<tEmpfaenger>& liste, const tEmpfaenger& e) {
    for (auto& alt : liste)
        if (alt.Name == e.Name) {
            alt = e;
            return;
        }
    liste.push_back(e);
}

void tUeberweisungsdialog::UeberweisungsdialogOnSetupShow() {
    if (!ErsteAnzeige) return;
    ErsteAnzeige = false;
    Eingang = UeberweisungRechnung && !UeberweisungGiro;
    Geaendert.clear();
    // The corrections are the printers': the list must be known to find the current
    // one, and the settings file holds what earlier program runs stored.
    if (Drucker.Druckernamen.empty()) DruckerlisteAktualisieren();
    DruckerkorrekturenLesen();
    TitelzeileAktualisieren();
    RandSetzen();
    EmpfaengerGruppeSichtbar = !Eingang;
    AufKontoGruppeSichtbar = Eingang;
    ReferenzFeld.Text = UeberweisungZweck1;
    VerwendungszweckFeld.Text = UeberweisungZweck2;
    NachDruck.clear();
    if (Eingang) {
        KontenFuellen();
    } else {
        EmpfaengerLesen();
        EmpfaengerWieInDerDatei();
    }
    FelderPruefen();
    // A booking text longer than the two purpose lines was cut: the line that lost text
    // shows it, so the order is not printed with a shortened purpose unseen.
    if (UeberweisungZweckZuLang) {
        (VerwendungszweckFeld.Text.empty() ? ReferenzFeld : VerwendungszweckFeld).Gueltig = false;
        if (HinweisAnzeige.empty())
            HinweisAnzeige = std::string("Verwendungszweck: Der Buchungstext ist länger als die zwei Zeilen und wurde "
                                  "gekürzt."_cp);
    }
}

void tUeberweisungsdialog::KontenFuellen() {
    FirmenkontoWahlEintraege.clear();
    FirmenkontoWahlGirodaten.clear();
    KerndatenLesen([this] {
        for (std::int32_t i = 0; i < GirokontenAnzahl; ++i) {
            const std::int32_t konto = Girokontenindex[static_cast<std::size_t>(i)];
            if (konto == 0) continue;
            FirmenkontoWahlEintraege.push_back(KontoErklaerung(konto));
            FirmenkontoWahlGirodaten.push_back(i);
        }
    });
    while (FirmenkontoWahlEintraege.size() < static_cast<std::size_t>(GirokontenAnzahl)) {
        const auto slot = static_cast<std::int32_t>(FirmenkontoWahlEintraege.size());
        const tGirodaten& g = *Girodaten(slot);
        FirmenkontoWahlEintraege.push_back(g.Bankname.empty() ? std::string("leer")
                                                        : "Privatkonto " + IbanGruppiert(g.Kontonummer) + " bei " +
                                                              g.Bankname);
        FirmenkontoWahlGirodaten.push_back(slot);
    }
    if (FirmenkontoWahlIndex < 0 || FirmenkontoWahlIndex >= static_cast<std::int32_t>(FirmenkontoWahlEintraege.size()))
        FirmenkontoWahlIndex = 0;
    FirmenkontoWahl.Text = FirmenkontoWahlEintraege[static_cast<std::size_t>(FirmenkontoWahlIndex)];
}

void tUeberweisungsdialog::RandSetzen() {
    const tRandkorrektur k = AusgabekorrekturLesen();
    LinkerRandFeld = std::to_string(k.Links);
    ObererRandFeld = std::to_string(k.Oben);
}

void tUeberweisungsdialog::RandLaden() {
    AusgabekorrekturSchreiben({GanzzahlOderNull(LinkerRandFeld), GanzzahlOderNull(ObererRandFeld)});
}

void tUeberweisungsdialog::TitelzeileAktualisieren() {
    // A PDF file chosen in the printer set-up is where the form goes, as a printer is.
    const std::string name = GewaehlterDruckername();
    // Without one the caption names the window; "Drucken Starten" says what is missing.
    Titel = !name.empty() ? std::string("Überweisung drucken mit "_cp) + TextAusUtf8(name)
                          : std::string("Überweisung drucken"_cp);
}

void tUeberweisungsdialog::FeldAendern(std::string_view name, std::string text) {
    if (name == "EmpfaengerWahl") {
        EmpfaengerWahl.Text = std::move(text);
        EmpfaengerWaehlen();
    } else if (name == "BankOrtFeld")
        BankOrtFeld.Text = std::move(text);
    else if (name == "BicFeld")
        BicFeld.Text = BankkennungNormalisieren(text);
    else if (name == "IbanFeld")
        IbanFeld.Text = IbanGruppiert(text);
    else if (name == "ReferenzFeld")
        ReferenzFeld.Text = std::move(text);
    else if (name == "VerwendungszweckFeld")
        VerwendungszweckFeld.Text = std::move(text);
    else if (name == "KundennameFeld")
        KundennameFeld.Text = std::move(text);
    else if (name == "FirmenkontoWahl")
        FirmenkontoWahl.Text = std::move(text);
    FelderPruefen();
}

void tUeberweisungsdialog::FirmenkontoWahlWaehlen(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(FirmenkontoWahlEintraege.size())) return;
    FirmenkontoWahlIndex = index;
    FirmenkontoWahl.Text = FirmenkontoWahlEintraege[static_cast<std::size_t>(index)];
    FelderPruefen();
}

void tUeberweisungsdialog::EmpfaengerWieInDerDatei() {
    // The recipient still shown from the last showing: as the file now has him, which
    // the user may have corrected by hand since (a supplier's new bank account).
    if (!EmpfaengerWahl.Text.empty()) EmpfaengerWaehlen();
}

void tUeberweisungsdialog::EmpfaengerWaehlen() {
    for (const auto& e : Empfaenger)
        if (e.Name == EmpfaengerWahl.Text) {
            IbanFeld.Text = IbanGruppiert(e.Iban);
            BicFeld.Text = e.Bic;
            BankOrtFeld.Text = e.Bank;
            return;
        }
}

void tUeberweisungsdialog::FelderPruefen() {
    const tBankkennungPruefung iban = IbanPruefen(IbanFeld.Text);
    const tBankkennungPruefung bic = BicPruefen(BicFeld.Text);
    IbanFeld.Gueltig = iban.Leer || iban.Gueltig;
    BicFeld.Gueltig = bic.Leer || bic.Gueltig;
    for (tUeberweisungsfeld* f : {&BankOrtFeld, &ReferenzFeld, &VerwendungszweckFeld, &KundennameFeld, &EmpfaengerWahl, &FirmenkontoWahl})
        f->Gueltig = f->Text.size() <= FeldMax;
    // The first field of the shown ones that is wrong, named as its label names it.
    const auto zulang = [](const tUeberweisungsfeld& f) {
        return std::string(": Auf dem Formular haben 27 Zeichen Platz, eingegeben sind "_cp) +
               std::to_string(f.Text.size()) + ".";
    };
    HinweisAnzeige.clear();
    if (!Eingang) {
        if (!EmpfaengerWahl.Gueltig) HinweisAnzeige = std::string("Name des Empfängers"_cp) + zulang(EmpfaengerWahl);
        else if (!IbanFeld.Gueltig) HinweisAnzeige = "IBAN: " + iban.Fehler;
        else if (!BicFeld.Gueltig) HinweisAnzeige = "BIC: " + bic.Fehler;
        else if (!BankOrtFeld.Gueltig) HinweisAnzeige = "Bank Ort" + zulang(BankOrtFeld);
    } else {
        if (!FirmenkontoWahl.Gueltig) HinweisAnzeige = "Konto der Firma" + zulang(FirmenkontoWahl);
        else if (!KundennameFeld.Gueltig) HinweisAnzeige = "Name des Kunden" + zulang(KundennameFeld);
    }
    if (!HinweisAnzeige.empty()) return;
    if (!ReferenzFeld.Gueltig) HinweisAnzeige = "Kunden-Referenznummer" + zulang(ReferenzFeld);
    else if (!VerwendungszweckFeld.Gueltig) HinweisAnzeige = "noch Verwendungszweck" + zulang(VerwendungszweckFeld);
}

bool tUeberweisungsdialog::BankkennungenPruefen() {
    const auto falsch = [this](const std::string& was, const tBankkennungPruefung& p) {
        if (p.Leer || p.Gueltig) return false;
        if (Meldung) Meldung(was + std::string(" ist ungültig: "_cp) + p.Fehler, 1);
        return true;
    };
    if (!Eingang) {
        if (falsch(std::string("Die IBAN des Empfängers"_cp), IbanPruefen(IbanFeld.Text))) return false;
        if (falsch(std::string("Die BIC des Empfängers"_cp), BicPruefen(BicFeld.Text))) return false;
    }
    const std::int32_t slot = Eingang ? (FirmenkontoWahlIndex >= 0 &&
                                                 FirmenkontoWahlIndex < static_cast<std::int32_t>(FirmenkontoWahlGirodaten.size())
                                             ? FirmenkontoWahlGirodaten[static_cast<std::size_t>(FirmenkontoWahlIndex)]
                                             : -1)
                                      : UeberweisungGiroeintrag;
    if (const tGirodaten* g = Girodaten(slot)) {
        // The firm's own account comes from the settings book: the message says where.
        const std::string wo = std::string(" Ihres Kontos (Einstellungen, Seite Giro, Eintrag "_cp) +
                               std::to_string(slot + 1) + ")";
        if (falsch("Die IBAN" + wo, IbanPruefen(g->Kontonummer))) return false;
        if (falsch("Die BIC" + wo, BicPruefen(g->Bic))) return false;
    }
    return true;
}

void tUeberweisungsdialog::EmpfaengerLesen() {
    Empfaenger = EinkaufDateiLesen();
    EmpfaengerWahlEintraege.clear();
    for (const auto& e : Empfaenger) EmpfaengerWahlEintraege.push_back(e.Name);
}

void tUeberweisungsdialog::EmpfaengerMerken(const tEmpfaenger& neu) {
    const tEmpfaenger e{Kurz(neu.Name, EmpfaengerTextMax), Kurz(neu.Iban, EmpfaengerTextMax),
                        Kurz(neu.Bic, EmpfaengerTextMax), Kurz(neu.Bank, EmpfaengerTextMax), {}};
    if (std::find(EmpfaengerWahlEintraege.begin(), EmpfaengerWahlEintraege.end(), e.Name) == EmpfaengerWahlEintraege.end())
        EmpfaengerWahlEintraege.push_back(e.Name);
    EmpfaengerEinfuegen(Empfaenger, e);
    EmpfaengerEinfuegen(Geaendert, e);
}

bool tUeberweisungsdialog::EmpfaengerSchreiben() {
    // Nothing printed to a recipient: the file stays as it is, whatever it holds now.
    if (Geaendert.empty()) return true;
    // The file as it is now, which the user may have edited while the form was open or
    // since it was read; only the recipients this showing printed to replace its lines.
    std::vector<tEmpfaenger> liste = EinkaufDateiLesen();
    for (const auto& e : Geaendert) EmpfaengerEinfuegen(liste, e);
    const std::string schreibname = FirmendateiSchreibname(DateinameWieAufPlatte(EinkaufDateiname));
    if (schreibname.empty()) return false;
    const std::string ziel = DateinameWieAufPlatteUtf8(schreibname);
    tAtomareDatei datei;
    bool ok = datei.Oeffnen(ziel);
    if (ok) {
        datei.Schreiben(EinkaufTextBilden(liste));
        ok = datei.Fertigstellen();
    }
    if (!ok) {
        if (Meldung) Meldung("Die Datei " + DateinameAusUtf8(ziel) + " konnte nicht geschrieben werden.", 1);
        return false;
    }
    Geaendert.clear();
    return true;
}

void tUeberweisungsdialog::DruckenStartenClick() {
    if (!DruckerVorhanden() && Meldung) Meldung(std::string("Es ist kein gültiger Drucker ausgewählt"_cp), 1);
    // A bank refuses a transfer with a wrong IBAN or BIC: the form stays open to mend it.
    if (!BankkennungenPruefen()) return;
    RandLaden();
    tUeberweisungsdaten& u = Ueberweisung;
    u.Betrag = UeberweisungBetrag.substr(0, 15);
    u.Zweck1 = ReferenzFeld.Text;
    u.Zweck2 = VerwendungszweckFeld.Text;
    if (!Eingang) {
        const tGirodaten* g = Girodaten(UeberweisungGiroeintrag);
        u.EmpfaengerName = EmpfaengerWahl.Text;
        u.EmpfaengerBank = BankOrtFeld.Text;
        u.EmpfaengerIban = BankkennungNormalisieren(IbanFeld.Text);
        u.EmpfaengerBic = BankkennungNormalisieren(BicFeld.Text);
        u.ZahlerBank = g ? g->Bankname : std::string();
        u.ZahlerIban = g ? BankkennungNormalisieren(g->Kontonummer) : std::string();
        u.ZahlerBic = g ? BankkennungNormalisieren(g->Bic) : std::string();
        u.ZahlerName = InhaberOderFirma(g);
        // Remembered once the print has happened (EmpfaengerNachDruckSchreiben).
        NachDruck = {{EmpfaengerWahl.Text, u.EmpfaengerIban, u.EmpfaengerBic, BankOrtFeld.Text, {}}};
    } else {
        const std::int32_t slot = FirmenkontoWahlIndex >= 0 && FirmenkontoWahlIndex < static_cast<std::int32_t>(FirmenkontoWahlGirodaten.size())
                                      ? FirmenkontoWahlGirodaten[static_cast<std::size_t>(FirmenkontoWahlIndex)]
                                      : -1;
        const tGirodaten* g = Girodaten(slot);
        u.EmpfaengerIban = g ? BankkennungNormalisieren(g->Kontonummer) : std::string();
        u.EmpfaengerBic = g ? BankkennungNormalisieren(g->Bic) : std::string();
        u.EmpfaengerBank = g ? g->Bankname : std::string();
        u.EmpfaengerName = InhaberOderFirma(g);
        u.ZahlerName = KundennameFeld.Text;
        // The customer fills in his own bank; an earlier payment's data must not
        // appear on his form.
        u.ZahlerBank.clear();
        u.ZahlerIban.clear();
        u.ZahlerBic.clear();
    }
    if (Posten) Posten(UeberweisungDruckCode);
    if (Schliessen) Schliessen();
}

void tUeberweisungsdialog::EmpfaengerNachDruckSchreiben() {
    const std::vector<tEmpfaenger> gedruckt = std::exchange(NachDruck, {});
    if (gedruckt.empty()) return;
    for (const auto& e : gedruckt) EmpfaengerMerken(e);
    EmpfaengerSchreiben();
}

void tUeberweisungsdialog::DruckerClick() {
    RandLaden();
    if (Druckereinrichtung) Druckereinrichtung();
    TitelzeileAktualisieren();
    RandSetzen();
}

void tUeberweisungsdialog::AbbrechenClick() {
    RandLaden();
    if (Schliessen) Schliessen();
}

void tUeberweisungsdialog::HilfeClick() {
    if (Hilfe) Hilfe(HilfeUeberweisung);
}

void tUeberweisungsdialog::UeberweisungsdialogOnClose() {
    EmpfaengerSchreiben();
    // Corrections typed here are the printer's for good, as the print dialog's settings
    // are once it closes.
    if (!DruckerkorrekturenSchreiben() && Meldung)
        Meldung(std::string("Die Korrekturen für den Drucker konnten nicht in den Einstellungen gespeichert "
                            "werden."_cp),
                1);
    ErsteAnzeige = true;
}

}  // namespace km
