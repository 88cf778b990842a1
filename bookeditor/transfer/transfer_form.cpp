#include "bookeditor/transfer/transfer_form.h"

#include <charconv>
#include <fstream>

#include "accounts/chart/account_tables.h"
#include "base/files/atomic_file.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/record/record_transfer.h"
#include "bookeditor/transfer/transfer_print.h"
#include "dialogs/core_access.h"
#include "dialogs/giro_accounts.h"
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

}  // namespace

std::vector<tEmpfaenger> EinkaufZeilenLesen(const std::vector<std::string>& zeilen) {
    std::vector<tEmpfaenger> liste;
    for (std::size_t i = 1; i < zeilen.size(); ++i) {
        std::string_view rest = zeilen[i];
        if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
        const auto teil = [&rest]() {
            const auto p = rest.find(';');
            std::string t(rest.substr(0, p));
            rest = p == std::string_view::npos ? std::string_view() : rest.substr(p + 1);
            return t;
        };
        tEmpfaenger e;
        e.Name = Kurz(teil(), EmpfaengerTextMax);
        e.Kontonummer = Kurz(teil(), EmpfaengerTextMax);
        e.Blz = Kurz(teil(), EmpfaengerTextMax);
        e.Bank = Kurz(rest, EmpfaengerTextMax);
        liste.push_back(std::move(e));
    }
    return liste;
}

std::string EinkaufTextBilden(const std::vector<tEmpfaenger>& liste) {
    std::string text(EinkaufKopfzeile);
    text += "\r\n";
    for (const auto& e : liste) text += e.Name + ";" + e.Kontonummer + ";" + e.Blz + ";" + e.Bank + "\r\n";
    return text;
}

void TForm9::Form9OnSetupShow() {
    if (!ErsteAnzeige) return;
    ErsteAnzeige = false;
    Eingang = UeberweisungRechnung && !UeberweisungGiro;
    TitelzeileAktualisieren();
    RandSetzen();
    GroupBox1Sichtbar = !Eingang;
    GroupBox2Sichtbar = Eingang;
    Edit4.Text = UeberweisungZweck1;
    Edit5.Text = UeberweisungZweck2;
    if (Eingang)
        KontenFuellen();
    else
        EmpfaengerLesen();
    FelderPruefen();
    // A booking text longer than the two purpose lines was cut: the line that lost text
    // shows it, so the order is not printed with a shortened purpose unseen.
    if (UeberweisungZweckZuLang) (Edit5.Text.empty() ? Edit4 : Edit5).Gueltig = false;
}

void TForm9::KontenFuellen() {
    ComboBox2Eintraege.clear();
    ComboBox2Girodaten.clear();
    KerndatenLesen([this] {
        for (std::int32_t i = 0; i < GirokontenAnzahl; ++i) {
            const std::int32_t konto = Girokontenindex[static_cast<std::size_t>(i)];
            if (konto == 0) continue;
            ComboBox2Eintraege.push_back(KontoErklaerung(konto));
            ComboBox2Girodaten.push_back(i);
        }
    });
    while (ComboBox2Eintraege.size() < static_cast<std::size_t>(GirokontenAnzahl)) {
        const auto slot = static_cast<std::int32_t>(ComboBox2Eintraege.size());
        const tGirodaten& g = *Girodaten(slot);
        ComboBox2Eintraege.push_back(g.Bankname.empty() ? std::string("leer")
                                                        : "Privatkonto " + g.Kontonummer + " bei " + g.Bankname);
        ComboBox2Girodaten.push_back(slot);
    }
    if (ComboBox2Index < 0 || ComboBox2Index >= static_cast<std::int32_t>(ComboBox2Eintraege.size()))
        ComboBox2Index = 0;
    ComboBox2.Text = ComboBox2Eintraege[static_cast<std::size_t>(ComboBox2Index)];
}

void TForm9::RandSetzen() {
    const tRandkorrektur k = DruckerkorrekturLesen(Drucker.DruckerIndex);
    Edit9 = std::to_string(k.Links);
    Edit8 = std::to_string(k.Oben);
}

void TForm9::RandLaden() {
    DruckerkorrekturSchreiben(Drucker.DruckerIndex, {GanzzahlOderNull(Edit9), GanzzahlOderNull(Edit8)});
}

void TForm9::TitelzeileAktualisieren() {
    // A PDF file chosen in the printer set-up is where the form goes, as a printer is.
    const std::string name = GewaehlterDruckername();
    Titel = !name.empty() ? std::string("Überweisung drucken mit "_cp) + TextAusUtf8(name)
                          : std::string("Es ist kein gültiger Drucker ausgewählt"_cp);
}

void TForm9::FeldAendern(std::string_view name, std::string text) {
    if (name == "Edit2" || name == "Edit3") std::erase(text, ' ');
    if (name == "ComboBox1") {
        ComboBox1.Text = std::move(text);
        EmpfaengerWaehlen();
    } else if (name == "Edit1")
        Edit1.Text = std::move(text);
    else if (name == "Edit2")
        Edit2.Text = std::move(text);
    else if (name == "Edit3")
        Edit3.Text = std::move(text);
    else if (name == "Edit4")
        Edit4.Text = std::move(text);
    else if (name == "Edit5")
        Edit5.Text = std::move(text);
    else if (name == "Edit6")
        Edit6.Text = std::move(text);
    else if (name == "ComboBox2")
        ComboBox2.Text = std::move(text);
    FelderPruefen();
}

void TForm9::ComboBox2Waehlen(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(ComboBox2Eintraege.size())) return;
    ComboBox2Index = index;
    ComboBox2.Text = ComboBox2Eintraege[static_cast<std::size_t>(index)];
    FelderPruefen();
}

void TForm9::EmpfaengerWaehlen() {
    for (const auto& e : Empfaenger)
        if (e.Name == ComboBox1.Text) {
            Edit3.Text = e.Kontonummer;
            Edit2.Text = e.Blz;
            Edit1.Text = e.Bank;
            return;
        }
}

void TForm9::FelderPruefen() {
    Edit3.Gueltig = NurZiffern(Edit3.Text) && Edit3.Text.size() <= 10;
    Edit2.Gueltig = NurZiffern(Edit2.Text) && Edit2.Text.size() <= 8;
    for (tUeberweisungsfeld* f : {&Edit1, &Edit4, &Edit5, &Edit6, &ComboBox1, &ComboBox2})
        f->Gueltig = f->Text.size() <= FeldMax;
}

void TForm9::EmpfaengerLesen() {
    Empfaenger.clear();
    ComboBox1Eintraege.clear();
    EmpfaengerGelesen = true;
    const std::string name = NutzerdatenpfadBilden(DateinameWieAufPlatte(EinkaufDateiname), false);
    std::ifstream ein(DateinameWieAufPlatteUtf8(name), std::ios::binary);
    if (!ein) return;
    std::vector<std::string> zeilen;
    for (std::string z; std::getline(ein, z);) zeilen.push_back(std::move(z));
    Empfaenger = EinkaufZeilenLesen(zeilen);
    for (const auto& e : Empfaenger) ComboBox1Eintraege.push_back(e.Name);
}

void TForm9::EmpfaengerMerken(const tEmpfaenger& neu) {
    tEmpfaenger e{Kurz(neu.Name, EmpfaengerTextMax), Kurz(neu.Kontonummer, EmpfaengerTextMax),
                  Kurz(neu.Blz, EmpfaengerTextMax), Kurz(neu.Bank, EmpfaengerTextMax)};
    for (auto& alt : Empfaenger)
        if (alt.Name == e.Name) {
            alt = std::move(e);
            return;
        }
    ComboBox1Eintraege.push_back(e.Name);
    Empfaenger.push_back(std::move(e));
}

bool TForm9::EmpfaengerSchreiben() {
    if (!EmpfaengerGelesen) {
        // Remembered recipients survive a window life that never read them.
        std::vector<tEmpfaenger> neu = std::move(Empfaenger);
        EmpfaengerLesen();
        for (const auto& e : neu) EmpfaengerMerken(e);
    }
    if (ImProgrammverzeichnis() && !NutzerdatenverzeichnisEinrichten()) return false;
    const std::string ziel =
        DateinameWieAufPlatteUtf8(NutzerdatenpfadBilden(DateinameWieAufPlatte(EinkaufDateiname), true));
    tAtomareDatei datei;
    bool ok = datei.Oeffnen(ziel);
    if (ok) {
        datei.Schreiben(EinkaufTextBilden(Empfaenger));
        ok = datei.Fertigstellen();
    }
    if (!ok && Meldung) Meldung("Die Datei " + DateinameAusUtf8(ziel) + " konnte nicht geschrieben werden.", 1);
    return ok;
}

void TForm9::DruckenStartenClick() {
    if (!DruckerVorhanden() && Meldung) Meldung(std::string("Es ist kein gültiger Drucker ausgewählt"_cp), 1);
    RandLaden();
    tUeberweisungsdaten& u = Ueberweisung;
    u.Betrag = UeberweisungBetrag.substr(0, 15);
    u.Zweck1 = Edit4.Text;
    u.Zweck2 = Edit5.Text;
    if (!Eingang) {
        const tGirodaten* g = Girodaten(UeberweisungGiroeintrag);
        u.EmpfaengerName = ComboBox1.Text;
        u.EmpfaengerBank = Edit1.Text;
        u.EmpfaengerKonto = Edit3.Text;
        u.EmpfaengerBlz = Edit2.Text;
        u.ZahlerBank = g ? g->Bankname : std::string();
        u.ZahlerKonto = g ? g->Kontonummer : std::string();
        u.ZahlerName = InhaberOderFirma(g);
        EmpfaengerMerken({ComboBox1.Text, Edit3.Text, Edit2.Text, Edit1.Text});
    } else {
        const std::int32_t slot = ComboBox2Index >= 0 && ComboBox2Index < static_cast<std::int32_t>(ComboBox2Girodaten.size())
                                      ? ComboBox2Girodaten[static_cast<std::size_t>(ComboBox2Index)]
                                      : -1;
        const tGirodaten* g = Girodaten(slot);
        u.EmpfaengerKonto = g ? g->Kontonummer : std::string();
        u.EmpfaengerBank = g ? g->Bankname : std::string();
        u.EmpfaengerName = InhaberOderFirma(g);
        u.ZahlerName = Edit6.Text;
        // The customer fills in his own bank; an earlier payment's data must not
        // appear on his form.
        u.EmpfaengerBlz.clear();
        u.ZahlerBank.clear();
        u.ZahlerKonto.clear();
    }
    if (Posten) Posten(UeberweisungDruckCode);
    if (Schliessen) Schliessen();
}

void TForm9::DruckerClick() {
    RandLaden();
    if (Druckereinrichtung) Druckereinrichtung();
    TitelzeileAktualisieren();
    RandSetzen();
}

void TForm9::AbbrechenClick() {
    RandLaden();
    if (Schliessen) Schliessen();
}

void TForm9::HilfeClick() {
    if (Hilfe) Hilfe(HilfeUeberweisung);
}

void TForm9::Form9OnClose() {
    EmpfaengerSchreiben();
    ErsteAnzeige = true;
}

}  // namespace km
