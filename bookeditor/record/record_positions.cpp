// The booking-record dialog's help with position designators in the booking text (the
// permission labels, the check of the first designator, the pop-up of declared names,
// the positions viewer), and its tab-order editing and key handling.
#include <string>

#include "accounts/chart/account_tables.h"
#include "accounts/positions/positions.h"
#include "base/beep.h"
#include "base/logic/longset.h"
#include "base/text/cp1252_literal.h"
#include "bookeditor/record/booking_record.h"
#include "dialogs/core_access.h"
#include "dialogs/gui_services.h"
#include "dialogs/settings_record.h"
#include "forms/colours.h"

namespace km {

namespace {

std::string Zeichen(int m) { return std::string(1, Positionszeichen[static_cast<std::size_t>(m)]); }

// The names declared in the position files for a marker, in name order.
std::vector<std::string> DeklarierteNamen(int m) {
    std::vector<std::string> namen;
    for (const auto* pos = Positionen.Positionslisten[static_cast<std::size_t>(m)]; pos; pos = pos->Naechste)
        if (pos->Datei >= 0) namen.push_back(pos->Name);
    return namen;
}

bool Hat(const Longset& menge, std::int32_t konto) { return konto != 0 && LongsetEnthaelt(konto, menge); }

}  // namespace

const std::array<std::uint8_t, 51>& TForm3::TabZeileAktuell() const {
    return dngemeinsam.NeueNotebookdaten.TabReihenfolge[Profimodus ? 1 : 0];
}

void TForm3::PositionserlaubnisSetzen() {
    const std::string& text = Edit3;
    Label5.clear();
    Label21.clear();
    Label5Farbe = clNavy;
    std::int32_t fehler = 7;
    KerndatenLesen([&] {
        bool problem = false;
        if (Sollkonto != 0 && Habenkonto != 0) {
            for (int m = 1; m <= Positionsartanzahl; ++m) {
                if (DeklarierteNamen(m).empty()) continue;
                const auto i = static_cast<std::size_t>(m);
                const bool enthalten = text.find(Positionszeichen[i]) != std::string::npos;
                if (Positionen.VerpflichtendBei[i].Anzahl() > 0 &&
                    (Hat(Positionen.VerpflichtendBei[i], Sollkonto) || Hat(Positionen.VerpflichtendBei[i], Habenkonto))) {
                    Label5 += Zeichen(m) + " verpflichtend, ";
                    problem = problem || !enthalten;
                } else if (Hat(Positionen.ZulaessigBei[i], Sollkonto) || Hat(Positionen.ZulaessigBei[i], Habenkonto) ||
                           Hat(Positionen.AutoafaBei[i], Sollkonto)) {
                    Label5 += Zeichen(m) + " erlaubt, ";
                } else {
                    Label5 += Zeichen(m) + " nicht erlaubt, ";
                    problem = problem || enthalten;
                }
            }
            if (!Label5.empty() && Label5.find("nicht") == std::string::npos) {
                const auto hatZeichen = [&](int m) {
                    return text.find(Positionszeichen[static_cast<std::size_t>(m)]) != std::string::npos;
                };
                for (int i = 1; i <= Positionsartanzahl; ++i)
                    for (int j = 1; j <= Positionsartanzahl && Label5.size() <= 220; ++j) {
                        if (i == j) continue;
                        const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
                        const bool ij = Positionen.ErlaubtKein[a][b], ji = Positionen.ErlaubtKein[b][a];
                        if (ij && ji) {
                            if (i < j) {
                                Label5 += "entweder " + Zeichen(i) + " oder " + Zeichen(j) + ", ";
                                problem = problem || (hatZeichen(i) && hatZeichen(j));
                            }
                        } else if (ij) {
                            Label5 += Zeichen(i) + " erlaubt kein " + Zeichen(j) + ", ";
                            problem = problem || (hatZeichen(i) && hatZeichen(j));
                        }
                        if (Positionen.Verlangt[a][b]) {
                            Label5 += Zeichen(i) + " verpflichtet " + Zeichen(j) + ", ";
                            problem = problem || (hatZeichen(i) && !hatZeichen(j));
                        }
                    }
            }
            if (Label5.size() >= 2 && Label5.ends_with(", ")) Label5.resize(Label5.size() - 2);
            Label5Farbe = problem ? clRed : clNavy;
        }

        // The first designator of the text, in marker order.
        for (int m = 1; m <= Positionsartanzahl; ++m) {
            const auto p = text.find(Positionszeichen[static_cast<std::size_t>(m)]);
            if (p == std::string::npos) continue;
            const std::uint8_t seite = KontoInMenge(Habenkonto, Menge::ERTRAGSKONTEN) ? 1 : 0;
            std::int32_t anfang = 0, ende = 0;
            tPositionsbezeichner* pos = nullptr;
            bool stueckzahl = false;
            // A required booking type is asked of the account the marker belongs to, as
            // the run's check does; the core's own setting is left as it was.
            const std::int32_t vorher = Positionen.AktuellesKonto;
            Positionen.AktuellesKonto =
                Hat(Positionen.ZulaessigBei[static_cast<std::size_t>(m)], Sollkonto) ? Sollkonto : Habenkonto;
            const tPositionsfehler f =
                PositionsangabePruefen(text, static_cast<std::int32_t>(p) + 1, seite, anfang, ende, pos, stueckzahl);
            Positionen.AktuellesKonto = vorher;
            fehler = static_cast<std::int32_t>(f);
            switch (f) {
                case tPositionsfehler::pf_OK:
                    Label21 = "Position OK" + PositionseinheitAnzeigetext(pos, true);
                    break;
                case tPositionsfehler::pf_bezFehler: Label21 = "falscher Pos.bezeichner"; break;
                case tPositionsfehler::pf_stzFehler: Label21 = "Fehler in Pos.stückzahl"_cp; break;
                case tPositionsfehler::pf_stzFehlt:
                    Label21 = std::string("Pos.stückzahl fehlt"_cp) + PositionseinheitAnzeigetext(pos, true);
                    break;
                case tPositionsfehler::pf_stzNichtErlaubt: Label21 = "Pos.stückzahl unzulässig"_cp; break;
                case tPositionsfehler::pf_pbtFalsch: Label21 = "Unbekannter Positionsbuchungs-Typ (PBT)"; break;
                case tPositionsfehler::pf_pbtFehlt: Label21 = "Positionsbuchungs-Typ (PBT) fehlt"; break;
                default: Label21.clear(); break;
            }
            Label21Farbe = f == tPositionsfehler::pf_OK ? clGreen : clRed;
            break;
        }
    });
    if (Protokoll) {
        Protokoll("Buchungstext:" + text);
        Protokoll("Posfehler:" + std::to_string(fehler));
    }
}

void TForm3::Edit3Change() {
    if (TabBearbeitung) return;
    PositionserlaubnisSetzen();
    if (PositionEinfuegen_) return;
    const std::string text = Edit3 + " ";
    bool gefunden = false;
    KerndatenLesen([&] {
        for (int m = 1; m <= Positionsartanzahl && !gefunden; ++m) {
            const auto i = static_cast<std::size_t>(m);
            const auto p = text.find(Zeichen(m) + " ");
            if (p == std::string::npos) continue;
            std::vector<std::string> namen = DeklarierteNamen(m);
            if (namen.empty()) continue;
            const bool relevant = Sollkonto == 0 || Hat(Positionen.ZulaessigBei[i], Sollkonto) ||
                                  Hat(Positionen.AutoafaBei[i], Sollkonto) || Habenkonto == 0 ||
                                  Hat(Positionen.ZulaessigBei[i], Habenkonto);
            if (!relevant) continue;
            gefunden = true;
            ListBox0.Leeren();
            ListBox0.Texte = std::move(namen);
            ListBox0Ziel = nullptr;
            PositionsModus = true;
            PositionsStelle = p;
            ListBox0Sichtbar = true;
        }
    });
    if (!gefunden && PositionsModus && ListBox0Sichtbar) {
        ListBox0Sichtbar = false;
        PositionsModus = false;
    }
}

void TForm3::PositionVonPositionsdialog(std::string& ergebnis, const std::string& aktuell) {
    const std::string gewaehlt = PositionswahlFragen ? PositionswahlFragen(aktuell) : std::string();
    ergebnis = gewaehlt.empty() ? aktuell : gewaehlt;
}

void TForm3::Button12OnClick() {
    if (TabBearbeitung) return;
    std::size_t anfang = std::string::npos;
    for (int m = 1; m <= Positionsartanzahl && anfang == std::string::npos; ++m)
        anfang = Edit3.find(Positionszeichen[static_cast<std::size_t>(m)]);
    std::string aktuell;
    std::size_t ende = anfang;
    if (anfang != std::string::npos) {
        ende = Edit3.find(' ', anfang);
        if (ende == std::string::npos) ende = Edit3.size();
        aktuell = Edit3.substr(anfang, ende - anfang);
    }
    std::string ergebnis;
    PositionVonPositionsdialog(ergebnis, aktuell);
    if (anfang == std::string::npos) {
        if (ergebnis.empty()) return;
        if (!Edit3.empty() && Edit3.back() != ' ') Edit3 += ' ';
        Edit3 += ergebnis;
    } else {
        Edit3.replace(anfang, ende - anfang, ergebnis);
    }
    Edit3Change();
}

// ---------------------------------------------------------------- tab order

void TForm3::TabReihenfolge_Vorbereiten(bool profiZeile) {
    if (HinweisZeigen)
        HinweisZeigen(std::string(
            "Klicken Sie jeweils einmal in der gewünschten Reihenfolge in die weißen Felder, Checkboxen, "
            "Radioknöpfe und drücken am Ende OK. Es müssen nicht alle Felder per Tab angesprungen werden können."_cp));
    if (profiZeile && !Profimodus) {
        CheckBox2 = true;
        ProfiWechseln();
    }
    TabBearbeitung = true;
    TabZeile = &dngemeinsam.NeueNotebookdaten.TabReihenfolge[profiZeile ? 1 : 0];
    TabZeile->fill(0);
    TabNummern.fill(0);
    TabZaehler = 0;
    ListBox0Sichtbar = false;
    Edit1.clear();
    Edit2.clear();
    Edit3.clear();
    Edit4.clear();
    Edit6.clear();
    ComboBox1.Text.clear();
    ComboBox1.Auswahl = -1;
    ComboBox2.Text.clear();
    ComboBox2.Auswahl = -1;
    Edit5.clear();
    Edit7.clear();
    ComboBox3.clear();
    ComboBox4.clear();
    Label15.clear();
    Label16.clear();
    // Every item side takes a click: the fields are plain white meanwhile.
    GegSollAktiv = GegHabenAktiv = true;
}

void TForm3::TabmodusBearbeiten(std::uint8_t nummer) {
    if (!TabBearbeitung || !TabZeile || nummer < 1 || nummer > 50) return;
    ++TabZaehler;
    (*TabZeile)[nummer] = TabZaehler;
    TabNummern[nummer] = TabZaehler;
}

void TForm3::TabReihenfolge_Beenden() {
    TabBearbeitung = false;
    TabZeile = nullptr;
    TabNummern.fill(0);
    TabZaehler = 0;
    if (Profimodus) {
        CheckBox2 = false;
        ProfiWechseln();
    }
    CheckBox2 = false;
    Edit5.clear();
    Edit7.clear();
    ComboBox3.clear();
    ComboBox4.clear();
}

bool TForm3::Form3OnScan(std::int32_t code) {
    if (code == 9) Piepton(2000, 100);
    return FunktionstasteAuswerten(code);
}

}  // namespace km
