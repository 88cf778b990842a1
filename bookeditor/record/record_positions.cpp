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

// Markers are numbered 1 to Positionsartanzahl. The number indexes Positionszeichen without a
// range check, so callers must stay within that range.
std::string Zeichen(int m) { return std::string(1, Positionszeichen[static_cast<std::size_t>(m)]); }

// The names declared in the position files for a marker, in name order.
std::vector<std::string> DeklarierteNamen(int m) {
    // Entries with a negative Datei are passed over. A marker whose list holds nothing else counts
    // as undeclared: it gets no permission label and no pop-up.
    std::vector<std::string> namen;
    for (const auto* pos = Positionen.Positionslisten[static_cast<std::size_t>(m)]; pos; pos = pos->Naechste)
        if (pos->Datei >= 0) namen.push_back(pos->Name);
    return namen;
}

// Account 0 stands for "no account chosen" and is turned away before the set is asked, so an empty
// account field never counts as a member.
bool Hat(const Longset& menge, std::int32_t konto) { return konto != 0 && LongsetEnthaelt(konto, menge); }

}  // namespace

// Row 1 belongs to the professional mode and row 0 to the normal one, the same indexes
// TabReihenfolge_Vorbereiten uses when it writes a row.
const std::array<std::uint8_t, 51>& tBuchungssatzDialog::TabZeileAktuell() const {
    return dngemeinsam.NeueNotebookdaten.TabReihenfolge[Profimodus ? 1 : 0];
}

// Fills two displays in one read of the core data: the permission labels, which need both
// accounts, and the verdict on one designator, which needs only the text. Both are cleared first,
// so nothing of an earlier booking stays when a part does not apply.
void tBuchungssatzDialog::PositionserlaubnisSetzen() {
    const std::string& text = BuchungstextFeld;
    PositionsrechteAnzeige.clear();
    PositionswortAnzeige.clear();
    PositionsrechteAnzeigeFarbe = clNavy;
    // This value reaches the log when the text holds no marker at all; otherwise the result of the
    // check replaces it.
    std::int32_t fehler = 7;
    KerndatenLesen([&] {
        bool problem = false;
        if (Sollkonto != 0 && Habenkonto != 0) {
            for (int m = 1; m <= Positionsartanzahl; ++m) {
                // A marker without declared names gets no label and cannot turn the display red.
                if (DeklarierteNamen(m).empty()) continue;
                const auto i = static_cast<std::size_t>(m);
                const bool enthalten = text.find(Positionszeichen[i]) != std::string::npos;
                // "Required" is asked before "allowed", so an account found in both sets yields
                // only the "verpflichtend" label. One of the two accounts is enough.
                if (Positionen.VerpflichtendBei[i].Anzahl() > 0 &&
                    (Hat(Positionen.VerpflichtendBei[i], Sollkonto) || Hat(Positionen.VerpflichtendBei[i], Habenkonto))) {
                    PositionsrechteAnzeige += Zeichen(m) + " verpflichtend, ";
                    // A required marker that the text lacks is a problem; in the last branch it is
                    // the reverse, a marker that is present although not permitted.
                    problem = problem || !enthalten;
                } else if (Hat(Positionen.ZulaessigBei[i], Sollkonto) || Hat(Positionen.ZulaessigBei[i], Habenkonto) ||
                           Hat(Positionen.AutoafaBei[i], Sollkonto)) {
                    // ZulaessigBei is asked for both accounts, AutoafaBei for the debit account
                    // only.
                    PositionsrechteAnzeige += Zeichen(m) + " erlaubt, ";
                } else {
                    PositionsrechteAnzeige += Zeichen(m) + " nicht erlaubt, ";
                    problem = problem || enthalten;
                }
            }
            // The rules between markers are added only when no label says "nicht". A single marker
            // that is not permitted suppresses them, even if the text does not use it.
            if (!PositionsrechteAnzeige.empty() && PositionsrechteAnzeige.find("nicht") == std::string::npos) {
                const auto hatZeichen = [&](int m) {
                    return text.find(Positionszeichen[static_cast<std::size_t>(m)]) != std::string::npos;
                };
                // The length is tested before each pair, so the text can pass 220 characters by
                // the clauses of one pair. Pairs after that are skipped, both in the text and in
                // the colour.
                for (int i = 1; i <= Positionsartanzahl; ++i)
                    for (int j = 1; j <= Positionsartanzahl && PositionsrechteAnzeige.size() <= 220; ++j) {
                        if (i == j) continue;
                        const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
                        // An exclusion that holds both ways is written once, at i < j: the pair
                        // 1,2 gives "entweder ... oder", and 2,1 gives nothing. A one-sided
                        // exclusion keeps its direction in the wording, but both kinds are broken
                        // by the same thing, both markers being in the text.
                        const bool ij = Positionen.ErlaubtKein[a][b], ji = Positionen.ErlaubtKein[b][a];
                        if (ij && ji) {
                            if (i < j) {
                                PositionsrechteAnzeige += "entweder " + Zeichen(i) + " oder " + Zeichen(j) + ", ";
                                problem = problem || (hatZeichen(i) && hatZeichen(j));
                            }
                        } else if (ij) {
                            PositionsrechteAnzeige += Zeichen(i) + " erlaubt kein " + Zeichen(j) + ", ";
                            problem = problem || (hatZeichen(i) && hatZeichen(j));
                        }
                        // This rule has a direction: only the first marker without the second is a
                        // problem. If each requires the other, both clauses appear, one from each
                        // order of the pair.
                        if (Positionen.Verlangt[a][b]) {
                            PositionsrechteAnzeige += Zeichen(i) + " verpflichtet " + Zeichen(j) + ", ";
                            problem = problem || (hatZeichen(i) && !hatZeichen(j));
                        }
                    }
            }
            // Every clause ends in ", ", so the last separator is cut off here.
            if (PositionsrechteAnzeige.size() >= 2 && PositionsrechteAnzeige.ends_with(", ")) PositionsrechteAnzeige.resize(PositionsrechteAnzeige.size() - 2);
            PositionsrechteAnzeigeFarbe = problem ? clRed : clNavy;
        }

        // The first designator of the text, in marker order.
        for (int m = 1; m <= Positionsartanzahl; ++m) {
            // Marker number decides, not place in the text: if marker 2 stands before marker 1,
            // marker 1 is still the one checked. The break at the end of the loop body keeps it to
            // one designator.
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
            // The position is passed 1-based, so a marker found at offset 4 is handed over as 5.
            // The bounds that come back in anfang and ende are not used here; pos supplies the
            // unit text.
            const tPositionsfehler f =
                PositionsangabePruefen(text, static_cast<std::int32_t>(p) + 1, seite, anfang, ende, pos, stueckzahl);
            Positionen.AktuellesKonto = vorher;
            fehler = static_cast<std::int32_t>(f);
            switch (f) {
                case tPositionsfehler::pf_OK:
                    PositionswortAnzeige = "Position OK" + PositionseinheitAnzeigetext(pos, true);
                    break;
                case tPositionsfehler::pf_bezFehler: PositionswortAnzeige = "falscher Pos.bezeichner"; break;
                case tPositionsfehler::pf_stzFehler: PositionswortAnzeige = "Fehler in Pos.stückzahl"_cp; break;
                case tPositionsfehler::pf_stzFehlt:
                    PositionswortAnzeige = std::string("Pos.stückzahl fehlt"_cp) + PositionseinheitAnzeigetext(pos, true);
                    break;
                case tPositionsfehler::pf_stzNichtErlaubt: PositionswortAnzeige = "Pos.stückzahl unzulässig"_cp; break;
                case tPositionsfehler::pf_pbtFalsch: PositionswortAnzeige = "Unbekannter Positionsbuchungs-Typ (PBT)"; break;
                case tPositionsfehler::pf_pbtFehlt: PositionswortAnzeige = "Positionsbuchungs-Typ (PBT) fehlt"; break;
                // A result without its own text leaves the display empty, though the colour below
                // is still set to red.
                default: PositionswortAnzeige.clear(); break;
            }
            PositionswortAnzeigeFarbe = f == tPositionsfehler::pf_OK ? clGreen : clRed;
            break;
        }
    });
    if (Protokoll) {
        Protokoll("Buchungstext:" + text);
        Protokoll("Posfehler:" + std::to_string(fehler));
    }
}

// Runs after a change of the booking text: refreshes the labels, then opens or closes the pop-up
// of declared names. With PositionEinfuegen_ set, only the labels are refreshed and the list is
// left as it is.
void tBuchungssatzDialog::BuchungstextFeldChange() {
    if (TabBearbeitung) return;
    PositionserlaubnisSetzen();
    if (PositionEinfuegen_) return;
    // The added blank lets a marker at the very end count as one without a name. If the fourth and
    // last character is a marker, the search for marker plus blank finds it at offset 3.
    const std::string text = BuchungstextFeld + " ";
    bool gefunden = false;
    KerndatenLesen([&] {
        for (int m = 1; m <= Positionsartanzahl && !gefunden; ++m) {
            const auto i = static_cast<std::size_t>(m);
            const auto p = text.find(Zeichen(m) + " ");
            if (p == std::string::npos) continue;
            std::vector<std::string> namen = DeklarierteNamen(m);
            if (namen.empty()) continue;
            // An account not chosen yet rules nothing out, so the names are offered as long as
            // either side is 0. With both chosen, at least one must admit the marker.
            const bool relevant = Sollkonto == 0 || Hat(Positionen.ZulaessigBei[i], Sollkonto) ||
                                  Hat(Positionen.AutoafaBei[i], Sollkonto) || Habenkonto == 0 ||
                                  Hat(Positionen.ZulaessigBei[i], Habenkonto);
            if (!relevant) continue;
            gefunden = true;
            VorschlagsListe.Leeren();
            VorschlagsListe.Texte = std::move(namen);
            // The list now serves positions instead of a field: there is no target field, and
            // PositionsStelle keeps the marker's offset in the booking text.
            VorschlagsListeZiel = nullptr;
            PositionsModus = true;
            PositionsStelle = p;
            VorschlagsListeSichtbar = true;
        }
    });
    // Only a list opened for positions is closed here; suggestions shown for another purpose have
    // PositionsModus off and stay.
    if (!gefunden && PositionsModus && VorschlagsListeSichtbar) {
        VorschlagsListeSichtbar = false;
        PositionsModus = false;
    }
}

// An empty answer, or no connected chooser, gives back the current designator, so the caller can
// write the result without a separate case for a cancelled choice.
void tBuchungssatzDialog::PositionVonPositionsdialog(std::string& ergebnis, const std::string& aktuell) {
    const std::string gewaehlt = PositionswahlFragen ? PositionswahlFragen(aktuell) : std::string();
    ergebnis = gewaehlt.empty() ? aktuell : gewaehlt;
}

// Replaces the designator that runs from the marker to the next blank, or appends one if there is
// none. With M as a marker, "Kauf M12 Rest" gives anfang 5 and ende 8, so three characters are
// exchanged and " Rest" stays.
void tBuchungssatzDialog::PositionKnopfOnClick() {
    if (TabBearbeitung) return;
    std::size_t anfang = std::string::npos;
    for (int m = 1; m <= Positionsartanzahl && anfang == std::string::npos; ++m)
        anfang = BuchungstextFeld.find(Positionszeichen[static_cast<std::size_t>(m)]);
    std::string aktuell;
    std::size_t ende = anfang;
    if (anfang != std::string::npos) {
        ende = BuchungstextFeld.find(' ', anfang);
        if (ende == std::string::npos) ende = BuchungstextFeld.size();
        aktuell = BuchungstextFeld.substr(anfang, ende - anfang);
    }
    std::string ergebnis;
    PositionVonPositionsdialog(ergebnis, aktuell);
    if (anfang == std::string::npos) {
        if (ergebnis.empty()) return;
        // The blank keeps the new designator apart from the word before it.
        if (!BuchungstextFeld.empty() && BuchungstextFeld.back() != ' ') BuchungstextFeld += ' ';
        BuchungstextFeld += ergebnis;
    } else {
        BuchungstextFeld.replace(anfang, ende - anfang, ergebnis);
    }
    // The field was changed by code, so the labels and the pop-up are brought up to date by this
    // direct call.
    BuchungstextFeldChange();
}

// ---------------------------------------------------------------- tab order

void tBuchungssatzDialog::TabReihenfolge_Vorbereiten(bool profiZeile) {
    if (HinweisZeigen)
        HinweisZeigen(std::string(
            "Klicken Sie jeweils einmal in der gewünschten Reihenfolge in die weißen Felder, Checkboxen, "
            "Radioknöpfe und drücken am Ende OK. Es müssen nicht alle Felder per Tab angesprungen werden können."_cp));
    // The checkbox is set before ProfiWechseln is called; TabReihenfolge_Beenden makes the same
    // call with it cleared.
    if (profiZeile && !Profimodus) {
        BestandskontoKaestchen = true;
        ProfiWechseln();
    }
    // From here on BuchungstextFeldChange and PositionKnopfOnClick return at once, so clicks that
    // number the fields do not start the position help.
    TabBearbeitung = true;
    // This points at the row in the settings record, not at a copy. The previous order is erased
    // here, and each click is stored there immediately.
    TabZeile = &dngemeinsam.NeueNotebookdaten.TabReihenfolge[profiZeile ? 1 : 0];
    TabZeile->fill(0);
    TabNummern.fill(0);
    TabZaehler = 0;
    VorschlagsListeSichtbar = false;
    BelegnummerFeld.clear();
    DatumFeld.clear();
    BuchungstextFeld.clear();
    BetragFeld.clear();
    GegenkontoFeld.clear();
    SollkontoWahl.Text.clear();
    SollkontoWahl.Auswahl = -1;
    HabenkontoWahl.Text.clear();
    HabenkontoWahl.Auswahl = -1;
    MengeSollFeld.clear();
    MengeHabenFeld.clear();
    GegenstandSollWahl.clear();
    GegenstandHabenWahl.clear();
    SollRichtungAnzeige.clear();
    HabenRichtungAnzeige.clear();
    // Every item side takes a click: the fields are plain white meanwhile.
    GegSollAktiv = GegHabenAktiv = true;
}

// Gives the clicked control the next position. A second click on the same control overwrites its
// entry: clicked first and third, it holds 3, and position 1 stays unused. Entry 0 of the row is
// never written.
void tBuchungssatzDialog::TabmodusBearbeiten(std::uint8_t nummer) {
    if (!TabBearbeitung || !TabZeile || nummer < 1 || nummer > 50) return;
    ++TabZaehler;
    (*TabZeile)[nummer] = TabZaehler;
    TabNummern[nummer] = TabZaehler;
}

// Ends the editing but keeps the row in the settings; only the pointer, the counter and the
// numbers in TabNummern are dropped. Professional mode is left whenever it is on, whether or not
// the editing had switched it on.
void tBuchungssatzDialog::TabReihenfolge_Beenden() {
    TabBearbeitung = false;
    TabZeile = nullptr;
    TabNummern.fill(0);
    TabZaehler = 0;
    if (Profimodus) {
        BestandskontoKaestchen = false;
        ProfiWechseln();
    }
    BestandskontoKaestchen = false;
    MengeSollFeld.clear();
    MengeHabenFeld.clear();
    GegenstandSollWahl.clear();
    GegenstandHabenWahl.clear();
}

bool tBuchungssatzDialog::BuchungssatzDialogOnScan(std::int32_t code) {
    // The beep does not use up the key: code 9 still goes to FunktionstasteAuswerten, whose answer
    // is returned.
    if (code == 9) Piepton(2000, 100);
    return FunktionstasteAuswerten(code);
}

}  // namespace km
