/*
 * Lets the user pick an account: a tree of account sets on the left decides which accounts the
 * list on the right shows, narrowed by a text filter and a box for booked accounts. Account data
 * arrive as the snapshot Daten, Baum builds the nodes from it, BaumFuellen copies them into the
 * control, and KontenlisteFuellen turns the selected node's value into rows. Zeilenkonten holds
 * the account behind each list row, so the two must be changed together. With Wahlmuster set, the
 * window hands an account back through Waehlen; otherwise it asks the services in
 * Kontenwahldienste to show it.
 */
#include "gui/chooser/account_chooser.h"

#include <algorithm>
#include <cmath>

#include "accounts/chart/account_sets.h"
#include "base/files/program_log.h"
#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/command_codes.h"
#include "dialogs/core_access.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/gui_services.h"
#include "forms/colours.h"
#include "forms/control_helpers.h"
#include "forms/help.h"
#include "forms/keys.h"
#include "forms/layout_fit.h"

namespace km {

namespace {

constexpr std::int32_t HilfeKontenwahl = 88;
constexpr std::int32_t HilfeTaxonomie = 311;
constexpr std::int32_t HilfeUebersicht = 163;
// Backgrounds of the quick entry field: the first while the text matches no account, the second
// once it matches one. An empty field gets clWindow instead.
constexpr tFarbe FarbeUnbekannt = 0xFFA0A0;
constexpr tFarbe FarbeGefunden = 0xA0FFA0;

// Balance with its side: above 0.005 debit, below -0.005 credit, else "0,00".
std::string MitSeite(double x) {
    if (x > 0.005) return BetragFormatieren(0, -1, x) + " S";
    if (x < -0.005) return BetragFormatieren(0, -1, -x) + " H";
    // A value exactly on either limit still shows its amount, but without a side letter.
    if (x == 0.005 || x == -0.005) return BetragFormatieren(0, -1, std::fabs(x));
    return "0,00";
}

// Adds a blank on both sides while more than two characters are missing, fills the rest on the
// right, and puts one more blank in front, so a text that fits comes out w + 1 wide. "Soll" with w
// = 9 grows to 6, then 8, is filled to 9 and returned with 10 characters.
std::string Zentriert(std::string t, std::size_t w) {
    while (t.size() + 2 < w) t = " " + t + " ";
    while (t.size() < w) t += " ";
    return " " + t;
}

std::string Ursprung(tGruppentyp art) {
    switch (art) {
        case tGruppentyp::gRunde: return "Kontenplan runde Klammer";
        case tGruppentyp::gGeschweifte: return "Kontenplan geschweifte Kl.";
        case tGruppentyp::gSchema: return "Skript mit ***SIND";
        case tGruppentyp::gTaxonomie: return "E-Bilanz";
        default: return "???";
    }
}

// Splits at carriage returns and keeps empty lines, so an empty text gives one empty line and a
// trailing return adds one at the end. The pieces are converted to UTF-8 after the split.
void Aufteilen(tMemo& memo, const std::string& text) {
    memo.Zeilen.clear();
    std::size_t a = 0;
    while (a <= text.size()) {
        const std::size_t e = text.find('\r', a);
        memo.Zeilen.push_back(TextZuUtf8(text.substr(a, e == std::string::npos ? std::string::npos : e - a)));
        if (e == std::string::npos) break;
        a = e + 1;
    }
    memo.Geaendert();
}

}  // namespace

std::string SummeEBText(double summe) { return "; Summe EB " + MitSeite(summe); }

// An account number outside 1..Kontenanzahl leaves the number and the EB balance out instead of
// reading past the arrays. The letter in brackets is added only for members of ERFOLGSKONTEN or
// ANLAGEKONTEN; the first matching tax set decides it, and "(o)" means that none of the three
// matched.
std::string KontoUeberschrift(const tKontenwahlDaten& d, std::int32_t konto) {
    std::string t = "Konto ";
    if (konto > 0 && konto <= d.Kontenanzahl) t += d.Nummern[static_cast<std::size_t>(konto)];
    if (d.InMenge(konto, Menge::ERFOLGSKONTEN) || d.InMenge(konto, Menge::ANLAGEKONTEN)) {
        if (d.InMenge(konto, Menge::VOLLEMWSTKONTEN))
            t += " (v)";
        else if (d.InMenge(konto, Menge::HALBEMWSTKONTEN))
            t += " (h)";
        else if (d.InMenge(konto, Menge::SONDERMWSTKONTEN))
            t += " (s)";
        else
            t += " (o)";
    }
    t += " aufrufen";
    if (d.SaldenVorhanden && konto > 0 && konto <= d.Kontenanzahl)
        t += "; EB " + MitSeite(d.Salden[static_cast<std::size_t>(konto)]);
    return t;
}

// The six values alternate debit and credit for AB, ZUG and EB, so the debit column is at 0, 2 and
// 4. For {100, 0, 50, 20, 0, 130} the last row adds 100 + 50 + 0 and 0 + 20 + 130, giving 150 on
// both sides. The column width is taken from a formatted zero.
std::vector<std::string> Summentabelle(const std::array<double, 6>& w, std::int32_t stellen) {
    const std::size_t breite = BetragFormatieren(stellen, -1, 0.0).size();
    std::vector<std::string> z;
    z.push_back("     " + Zentriert("Soll", breite) + " |" + Zentriert("Haben", breite));
    const auto zeile = [&](const char* kopf, double s, double h) {
        z.push_back(std::string(kopf) + BetragFormatieren(stellen, -1, s) + " |" + BetragFormatieren(stellen, -1, h));
    };
    zeile("AB   ", w[0], w[1]);
    zeile("ZUG  ", w[2], w[3]);
    zeile("EB   ", w[4], w[5]);
    // The rule is cut to the table's width: with amounts 12 wide it keeps 31 characters, 6 blanks
    // and 25 equals signs.
    z.push_back(std::string("      =================================================").substr(0, breite + breite + 7));
    zeile("SUM  ", w[0] + w[2] + w[4], w[1] + w[3] + w[5]);
    return z;
}

tKontenauswahl::tKontenauswahl(tKomponente* besitzer) : tVuvurForm(besitzer) {}

// Creates the controls, connects their events and resets the state. Many controls start with a top
// of 0, because the call of Layout at the end works out the real positions from the panel sizes.
void tKontenauswahl::SetupComponent() {
    tVuvurForm::SetupComponent();
    Name = "Form5";
    GrenzenSetzen(Links(), Oben(), 680, 470);
    BeschriftungSetzen(TextZuUtf8("Konto auswählen"_cp));
    km::HinweisSetzen(*this, "Mit diesem Dialog können Sie zur\rentsprechenden Kontendarstellung springen, in\r"
                             "der Regel in die Ausgabedatei ALLEKONT.TXT\r(hängt von der Schema-Datei ab.) Wenn die\r"
                             "Ausgabedatei noch nicht erzeugt wurde, wird\rvorgeschlagen, die Verarbeitung zu starten."_cp);
    Hilfekontext = HilfeKontenwahl;
    // The layout below places every control itself; the layer's fitting would take the
    // two aligned panels for the whole window.
    Eingepasst = true;
    MindestgroesseSetzen({680, 420});

    LinkeLeiste = PanelErzeugen(this, 0, 0, 290, 470);
    LinkeLeiste->Name = "LinkeLeiste";
    LinkeLeiste->AusrichtungSetzen(tAusrichtung::alLeft);
    MittlererTrennRand = SplitterErzeugen(this, tAusrichtung::alLeft, 4, 150);
    MittlererTrennRand->Name = "MittlererTrennRand";
    RechteLeiste = PanelErzeugen(this, 294, 0, 386, 470);
    RechteLeiste->Name = "RechteLeiste";
    RechteLeiste->AusrichtungSetzen(tAusrichtung::alClient);

    KontenmengenBaum = TreeViewErzeugen(LinkeLeiste, 3, 0, 284, 200, "");
    KontenmengenBaum->Name = "KontenmengenBaum";
    KontenmengenBaum->BeschriftungSetzen("Kontenmengen");
    SummenMemo = MemoErzeugen(LinkeLeiste, 3, 0, 284, 110, "");
    SummenMemo->Name = "SummenMemo";
    SummenMemo->BeschriftungSetzen("Summen");
    // Layout reserves room for this memo only while it is visible, so hiding it leaves that space
    // to the tree.
    SummenMemo->Hide();
    ErklaerungMemo = MemoErzeugen(LinkeLeiste, 3, 0, 284, 70, "");
    ErklaerungMemo->Name = "ErklaerungMemo";
    ErklaerungMemo->BeschriftungSetzen(TextZuUtf8("Erklärung"_cp));
    SchnelleingabeBeschriftung = LabelErzeugen(LinkeLeiste, 3, 0, 140, 20, "Konto-&Schnelleingabe");
    SchnelleingabeBeschriftung->Name = "SchnelleingabeBeschriftung";
    SchnelleingabeFeld = EditErzeugen(LinkeLeiste, 3, 0, 140, 24, "", "");
    SchnelleingabeFeld->Name = "SchnelleingabeFeld";
    SchnelleingabeFeld->BeschriftungSetzen("");
    km::HinweisSetzen(*SchnelleingabeFeld, "Wenn Sie die Konto-Nummer bzw. den\rKonto-Buchstaben auswendig wissen,\r"
                              "können Sie ihn hier direkt eintippen.\rEin anschließendes Leerzeichen führt\r"
                              "die entsprechende Aktion aus"_cp);
    SummenkontoKaestchen = CheckBoxErzeugen(LinkeLeiste, 150, 0, 137, 24, "S&ummenkonto", "");
    SummenkontoKaestchen->Name = "SummenkontoKaestchen";
    OkKnopf = BitBtnErzeugen(LinkeLeiste, 3, 0, 90, 28, tKnopfart::bkCustom, "&OK", "");
    OkKnopf->Name = "OkKnopf";
    HilfeKnopf = BitBtnErzeugen(LinkeLeiste, 99, 0, 90, 28, tKnopfart::bkCustom, "&Hilfe", "");
    HilfeKnopf->Name = "HilfeKnopf";
    UebersichtKnopf = BitBtnErzeugen(LinkeLeiste, 195, 0, 92, 28, tKnopfart::bkCustom, TextZuUtf8("Ü&bersicht"_cp), "");
    UebersichtKnopf->Name = "UebersichtKnopf";

    KontenListe = ListBoxErzeugen(RechteLeiste, 0, 0, 383, 300, "");
    KontenListe->Name = "KontenListe";
    KontenListe->BeschriftungSetzen("Konten");
    NurBebuchteKaestchen = CheckBoxErzeugen(RechteLeiste, 0, 0, 383, 24, "&nur bebuchte Konten anzeigen", "");
    NurBebuchteKaestchen->Name = "NurBebuchteKaestchen";
    KontendarstellungKnopf = BitBtnErzeugen(RechteLeiste, 0, 0, 120, 28, tKnopfart::bkCustom, "Konten&darst.", "");
    KontendarstellungKnopf->Name = "KontendarstellungKnopf";
    KontenplanKnopf = BitBtnErzeugen(RechteLeiste, 126, 0, 120, 28, tKnopfart::bkCustom, "Konten&plan", "");
    KontenplanKnopf->Name = "KontenplanKnopf";
    AuswaehlenKnopf = BitBtnErzeugen(RechteLeiste, 0, 0, 120, 28, tKnopfart::bkCustom, TextZuUtf8("&Auswählen"_cp), "");
    AuswaehlenKnopf->Name = "AuswaehlenKnopf";
    AuswaehlenKnopf->Hide();
    EBilanzKnopf = BitBtnErzeugen(RechteLeiste, 252, 0, 120, 28, tKnopfart::bkCustom, "&E-Bilanz", "");
    EBilanzKnopf->Name = "EBilanzKnopf";
    FilterBeschriftung = LabelErzeugen(RechteLeiste, 0, 0, 40, 20, "&Filter");
    FilterBeschriftung->Name = "FilterBeschriftung";
    FilterFeld = EditErzeugen(RechteLeiste, 46, 0, 200, 24, "", "");
    FilterFeld->Name = "FilterFeld";
    FilterFeld->BeschriftungSetzen("");
    NichtZugeordnetListe = ListBoxErzeugen(RechteLeiste, 0, 0, 100, 60, "");
    NichtZugeordnetListe->Name = "NichtZugeordnetListe";
    NichtZugeordnetListe->Hide();
    NichtZugeordnetBeschriftung = LabelErzeugen(RechteLeiste, 0, 0, 160, 20, "noch nicht zugeordnet:");
    NichtZugeordnetBeschriftung->Name = "NichtZugeordnetBeschriftung";
    NichtZugeordnetBeschriftung->Hide();

    // A changed tree selection refills the list through the same handler as a click.
    KontenmengenBaum->OnChange = [this](tTreeView&) { KontenmengenBaumOnMouseClick(); };
    KontenListe->OnChange = [this](tListenelement&) { KontenListeOnItemFocus(); };
    KontenListe->OnDblClick = [this](tListenelement&) { KontenListeDblClick(); };
    SchnelleingabeFeld->OnChange = [this](tEdit&) { SchnelleingabeFeldOnChange(); };
    FilterFeld->OnChange = [this](tEdit&) { FilterFeldOnChange(); };
    NurBebuchteKaestchen->OnClick = [this](tSteuerelement&) { KontenlisteFuellen(); };
    // The memo's visibility is set before Layout, which reads it to divide the left panel, and the
    // figures are fetched only when the box is ticked.
    SummenkontoKaestchen->OnClick = [this](tSteuerelement&) {
        SummenMemo->SichtbarSetzen(SummenkontoKaestchen->Markiert());
        Layout();
        if (SummenkontoKaestchen->Markiert()) SummenkontoAnzeigen();
    };
    HilfeKnopf->OnClick = [this](tSteuerelement&) {
        const std::int32_t thema = Modus ? HilfeTaxonomie : HilfeKontenwahl;
        if (Kontenwahldienste.HilfeZeigen) Kontenwahldienste.HilfeZeigen(thema); else HilfeZeigen(thema, "");
    };
    UebersichtKnopf->OnClick = [](tSteuerelement&) {
        if (Kontenwahldienste.HilfeZeigen) Kontenwahldienste.HilfeZeigen(HilfeUebersicht);
        else HilfeZeigen(HilfeUebersicht, "");
    };
    OkKnopf->OnClick = [this](tSteuerelement&) { Schliessen(); };
    AuswaehlenKnopf->OnClick = [this](tSteuerelement&) { AuswaehlenKnopfOnClick(); };
    KontendarstellungKnopf->OnClick = [this](tSteuerelement&) { KontendarstellungKnopfOnClick(); };
    KontenplanKnopf->OnClick = [this](tSteuerelement&) { KontenplanKnopfOnClick(); };
    EBilanzKnopf->OnClick = [this](tSteuerelement&) {
        // The Ctrl state is stored before the message is posted, so its receiver can use the state
        // from the click. It comes from the shift state that BeiMausBewegung recorded last.
        StrgBeiEBilanz = (Umschalttasten & ssCtrl) != 0;
        if (Kontenwahldienste.Posten) Kontenwahldienste.Posten(Botschaft::TaxonomieDialogStarten);
    };
    MittlererTrennRand->OnMoved = [this](tSplitter&, std::int32_t) { Layout(); };

    // The first showing must build the tree, since KontenauswahlOnSetupShow does nothing while
    // NeuAufbauen is false.
    NeuAufbauen = true;
    AufBaumklickWarten = true;
    AktuellesKonto = 0;
    SchnelleingabeSperre = false;
    Filter.clear();
    Layout();
}

void tKontenauswahl::Layout() {
    // A size change can arrive before SetupComponent has created the panels.
    if (!LinkeLeiste || !RechteLeiste) return;
    const std::int32_t lb = LinkeLeiste->ClientBreite() - 6;
    const std::int32_t lh = LinkeLeiste->ClientHoehe();
    // The left panel is stacked from the bottom up and the tree takes what is left. With a height
    // of 470 the buttons are at 439, the quick entry at 409 and the explanation at 313. The tree
    // then gets a height of 307, or 194 when the sums memo is visible at 200.
    std::int32_t y = lh - 3 - 28;
    for (tSteuerelement* k : {static_cast<tSteuerelement*>(OkKnopf), static_cast<tSteuerelement*>(HilfeKnopf),
                              static_cast<tSteuerelement*>(UebersichtKnopf)})
        k->ObenSetzen(y);
    y -= 30;
    // The wanted size of the label can exceed the fixed minimum, for example with a larger font,
    // so the greater of the two is used.
    SchnelleingabeBeschriftung->GrenzenSetzen(3, y - 20, std::max(140, Wunschgroesse(*SchnelleingabeBeschriftung).X), std::max(20, Wunschgroesse(*SchnelleingabeBeschriftung).Y));
    SchnelleingabeFeld->GrenzenSetzen(3, y, std::max(40, lb / 2), 24);
    SummenkontoKaestchen->GrenzenSetzen(std::max(40, lb / 2) + 9, y, std::max(40, lb - lb / 2 - 6), 24);
    y -= 26;
    ErklaerungMemo->GrenzenSetzen(3, y - 70, lb, 70);
    y -= 73;
    if (SummenMemo->Sichtbar()) {
        SummenMemo->GrenzenSetzen(3, y - 110, lb, 110);
        y -= 113;
    }
    // The lower limit of 20 keeps the height positive when the window is too low for the stack.
    KontenmengenBaum->GrenzenSetzen(3, 3, lb, std::max(20, y - 3));

    const std::int32_t rb = std::max(60, RechteLeiste->ClientBreite() - 3);
    const std::int32_t rh = RechteLeiste->ClientHoehe();
    // The right panel is stacked the same way. With a height of 470 the filter is at 443, the
    // buttons at 411 and the check box at 385, which leaves the list a height of 379.
    std::int32_t r = rh - 3 - 24;
    FilterBeschriftung->GrenzenSetzen(0, r + 2, std::max(46, Wunschgroesse(*FilterBeschriftung).X), std::max(20, Wunschgroesse(*FilterBeschriftung).Y));
    FilterFeld->GrenzenSetzen(50, r, std::max(40, rb - 50), 24);
    r -= 32;
    KontendarstellungKnopf->ObenSetzen(r);
    KontenplanKnopf->ObenSetzen(r);
    AuswaehlenKnopf->ObenSetzen(r);
    EBilanzKnopf->ObenSetzen(r);
    r -= 26;
    NurBebuchteKaestchen->GrenzenSetzen(0, r, rb, 24);
    KontenListe->GrenzenSetzen(0, 3, rb, std::max(20, r - 6));
}

void tKontenauswahl::GroesseGeaendert() {
    tVuvurForm::GroesseGeaendert();
    Layout();
}

// When the core read returns false, the Schnappschuss service supplies the snapshot if it is set.
// If neither gives one, an empty object takes its place, so Daten is not null afterwards and
// callers may dereference it.
void tKontenauswahl::DatenHolen() {
    std::shared_ptr<const tKontenwahlDaten> d;
    if (!KerndatenLesen([&] { d = KontenwahlDatenAufnehmen(); }) && Kontenwahldienste.Schnappschuss)
        d = Kontenwahldienste.Schnappschuss();
    Daten = d ? d : std::make_shared<tKontenwahlDaten>();
}

void tKontenauswahl::Protokollieren() {
    for (const std::string& z : Baum.Protokoll) LogdateiSchreiben(z);
    // Clearing the lines keeps the next call from writing them to the log again.
    Baum.Protokoll.clear();
}

// Nodes are added in the order of Baum.Knoten, so position p in the control belongs to Knoten[p -
// 1]. The quick entry and the set-up select nodes by positions found in Baum and depend on this.
// The contents are replaced, so callers that want to keep the selection save its position first.
void tKontenauswahl::BaumFuellen() {
    KontenmengenBaum->AktualisierungAnhalten();
    KontenmengenBaum->Leeren();
    for (const tWahlknoten& k : Baum.Knoten) KontenmengenBaum->KnotenHinzufuegen(k.Eltern, TextZuUtf8(k.Text), k.Wert);
    for (std::int32_t p = 1; p <= KontenmengenBaum->Anzahl(); ++p) {
        // Nodes are recognised by their value, not their text, so the two main sets open wherever
        // they stand in the tree.
        const auto w = KontenmengenBaum->Knoten(p).Daten;
        if (w == Menge::KONTEN || w == Menge::ERFOLGSKONTEN) KontenmengenBaum->AufklappenSetzen(p, true);
    }
    KontenmengenBaum->AktualisierungFortsetzen();
}

// The snapshot must be read first because the nodes are built from it, and the control is filled
// last from the finished Baum.
void tKontenauswahl::KontenmengenbaumAufbauen() {
    DatenHolen();
    Baum.KontenmengenbaumAufbauen(*Daten);
    KerndatenLesen([] { HeapmengenFreigeben(tGruppentyp::gTaxonomie); });
    Protokollieren();
    BaumFuellen();
}

// Changes Baum but not the control; the new nodes become visible with the next BaumFuellen. Daten
// must have been read before.
void tKontenauswahl::HaldenmengenAuflisten(tGruppentyp art, bool erstesAlsKind) {
    Baum.HaldenmengenAuflisten(*Daten, art, erstesAlsKind);
    Protokollieren();
}

// Like HaldenmengenAuflisten this leaves the control as it was, so control and Baum differ until
// BaumFuellen has run.
void tKontenauswahl::SelbstDefinierteHaldenmengenLoeschen() {
    Baum.SelbstDefinierteHaldenmengenLoeschen();
    KerndatenLesen([] { HeapmengenFreigeben(tGruppentyp::gTaxonomie); });
    Protokollieren();
}

// Decodes the value of the selected node into a membership vector, an explanation and a caption,
// then writes the member accounts as rows. Without data or a selected node, or while Modus is set,
// the present list stays untouched.
void tKontenauswahl::KontenlisteFuellen() {
    if (Modus || !Daten) return;
    const std::int32_t knoten = KontenmengenBaum->Auswahl();
    if (knoten < 1) return;
    // Above SofortFuellenBis accounts the list stays empty until a tree click or a quick entry
    // clears AufBaumklickWarten.
    if (AufBaumklickWarten && Daten->Kontenanzahl > SofortFuellenBis) {
        // Rows of an earlier showing would name accounts of other data.
        KontenListe->Eintraege.clear();
        KontenListe->ItemIndex = -1;
        KontenListe->Geaendert();
        Zeilenkonten.clear();
        return;
    }
    const tKontenwahlDaten& d = *Daten;
    NurBebuchteKaestchen->AktiviertSetzen(d.BuchungenGeladen);
    ErklaerungMemo->Zeilen.clear();
    const auto v = static_cast<std::int32_t>(KontenmengenBaum->Knoten(knoten).Daten);
    // Index 0 is unused, as accounts count from 1. A branch that leaves this vector empty ends in
    // an empty list.
    std::vector<bool> menge;
    std::string ueberschrift("Konto auswählen"_cp);
    // Reads menge by reference at the moment of the call, so it may be called only after menge has
    // its final members and size.
    const auto summe = [&] {
        if (!d.SaldenVorhanden) return std::string();
        double s = 0;
        for (std::int32_t k = 1; k <= d.Kontenanzahl; ++k)
            if (menge[static_cast<std::size_t>(k)]) s += d.Salden[static_cast<std::size_t>(k)];
        return SummeEBText(s);
    };
    std::string erklaerung;
    if (v >= 1 && v <= Menge::Benannte) {
        menge = d.Mengen[static_cast<std::size_t>(v)];
        // A shorter stored set is extended with non-members, so that the loops can index it up to
        // Kontenanzahl.
        menge.resize(static_cast<std::size_t>(d.Kontenanzahl) + 1, false);
        KerndatenLesen([&] { erklaerung = KontenmengeErklaerung(v); });
        ueberschrift = "Konto aus " + std::string(Kontenmengenname[static_cast<std::size_t>(v)]) + std::string(" auswählen"_cp);
        if (ZeigtSumme(v)) ueberschrift += summe();
    } else if (v >= 100 && v < 1000) {
        KerndatenLesen([&] { erklaerung = KontenmengeErklaerung(v); });
    } else if (v >= 1000) {
        // The value packs two numbers as (1000 + i) * 256 + n, where i is the user-defined set and
        // n a named set to combine it with. For 256517 the division gives 1002, so i is 2, and the
        // remainder n is 5.
        const auto i = static_cast<std::size_t>(v / 256 - 1000);
        const std::int32_t n = v % 256;
        // Values from 1000 to 255999 give a negative difference that wraps to a huge index, so
        // this test catches them along with sets that no longer exist. The old rows are removed,
        // but the caption stays.
        if (i >= d.Benutzermengen.size()) {
            KontenListe->Eintraege.clear();
            KontenListe->ItemIndex = -1;
            KontenListe->Geaendert();
            Zeilenkonten.clear();
            return;
        }
        const tWahlmenge& h = d.Benutzermengen[i];
        menge = h.Mitglieder;
        menge.resize(static_cast<std::size_t>(d.Kontenanzahl) + 1, false);
        // With n from 1 to 62 only accounts that are also in set n remain; with 0 the user-defined
        // set is shown whole. This comes before the caption, so its sum covers the reduced set.
        if (n > 0 && n < 63)
            for (std::int32_t k = 1; k <= d.Kontenanzahl; ++k)
                if (!d.InMenge(k, n)) menge[static_cast<std::size_t>(k)] = false;
        erklaerung = h.Erklaerung;
        if (n >= 1 && n <= Menge::Benannte && h.Gemischt)
            erklaerung = h.Name + " undzugleich " + std::string(Kontenmengenname[static_cast<std::size_t>(n)]) +
                         ": " + h.Erklaerung;
        ueberschrift = h.Name.empty() ? std::string("Konto aus Kontenmenge auswählen"_cp)
                                      : "Konto aus " + h.Name + std::string(" auswählen"_cp) + summe();
        ueberschrift += " (def. in " + Ursprung(h.Art) + ")";
    }
    Aufteilen(*ErklaerungMemo, erklaerung);
    BeschriftungSetzen(TextZuUtf8(ueberschrift));
    KontenListe->Eintraege.clear();
    KontenListe->ItemIndex = -1;
    Zeilenkonten.clear();
    // A tick has no effect while no bookings are loaded, because the list would otherwise come out
    // empty.
    const bool nurBebuchte = NurBebuchteKaestchen->Markiert() && d.BuchungenGeladen;
    // Sortierfolge gives the order of the rows. Account numbers outside the vector are skipped,
    // which also covers nodes that only carry an explanation.
    for (const std::int32_t k : d.Sortierfolge) {
        if (k < 1 || static_cast<std::size_t>(k) >= menge.size() || !menge[static_cast<std::size_t>(k)]) continue;
        if (nurBebuchte && !d.InMenge(k, Menge::BEBUCHTEKONTEN)) continue;
        const auto i = static_cast<std::size_t>(k);
        std::string zeile = d.Nummern[i] + "  ";
        // A letter of 0 means that the account has none, and the column is then left out.
        if (d.Buchstaben[i] != 0) zeile += std::string(1, static_cast<char>(d.Buchstaben[i])) + "  ";
        zeile += d.Erklaerungen[i];
        // Filter is already in upper case, so the row is raised too and the search ignores case.
        // It covers number, letter and explanation: "BANK" matches the row "1200  B  Bank".
        if (!Filter.empty() && InGrossbuchstabenMitUmlauten(zeile).find(Filter) == std::string::npos) continue;
        // Row and account are added as a pair after all the tests, which keeps the list index
        // valid as an index into Zeilenkonten.
        KontenListe->Eintraege.push_back(TextZuUtf8(zeile));
        Zeilenkonten.push_back(k);
    }
    KontenListe->Geaendert();
}

void tKontenauswahl::KontoUeberschriftSetzen() {
    // Before any account is chosen the caption names the listed set (the refresh after a
    // run comes here too), not "Konto  aufrufen".
    if (!Daten || AktuellesKonto < 1) return;
    BeschriftungSetzen(TextZuUtf8(KontoUeberschrift(*Daten, AktuellesKonto)));
}

// Shows the sums of the selected set, looked up by the text of its node. Without balances the memo
// asks for a run first, and when the name is not found it stays empty.
void tKontenauswahl::SummenkontoAnzeigen() {
    if (!SummenkontoKaestchen->Markiert() || KontenmengenBaum->Auswahl() < 1) return;
    SummenMemo->Zeilen.clear();
    if (!Daten || !Daten->SaldenVorhanden) {
        SummenMemo->Zeilen = {"Bitte zuerst", "Verarbeiten starten"};
        SummenMemo->Geaendert();
        return;
    }
    const std::string name = TextAusUtf8(KontenmengenBaum->Knoten(KontenmengenBaum->Auswahl()).Text);
    std::array<double, 6> werte{};
    bool gelesen = false;
    KerndatenLesen([&] {
        std::string n = name;
        // A name in brackets is looked up without them: "(Bank)" becomes "Bank" and then "BANK". A
        // bare "()" is left as it is.
        if (n.size() > 2 && n.front() == '(' && n.back() == ')') n = n.substr(1, n.size() - 2);
        if (const tKontovariablen* v = KontenmengeKontovariablen(0, InGrossbuchstabenMitUmlauten(n), true)) {
            // The six values are copied inside the core read, so the pointer is not used after the
            // read has ended.
            std::copy_n(v->Werte.begin(), 6, werte.begin());
            gelesen = true;
        }
    });
    // The prefix in km::Daten is needed because the form's own member Daten would otherwise be
    // found.
    if (gelesen)
        for (const std::string& z : Summentabelle(werte, km::Daten.DMStellen)) SummenMemo->Zeilen.push_back(TextZuUtf8(z));
    SummenMemo->Geaendert();
}

// Returns 0 when no row is selected or the index lies outside Zeilenkonten, so callers test for a
// value above 0.
std::int32_t tKontenauswahl::ZeilenKonto() const {
    const std::int32_t i = KontenListe->ItemIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= Zeilenkonten.size()) return 0;
    return Zeilenkonten[static_cast<std::size_t>(i)];
}

// Guards the button handlers: on false the user has already been told to pick an account, and the
// caller just returns.
bool tKontenauswahl::ZeileNoetig() {
    if (ZeilenKonto() > 0) return true;
    MeldungZeigen(this, KeinKontoGewaehlt, 1);
    return false;
}

// The result is stored before the window closes, so the caller finds it afterwards. A modal window
// also needs its modal result, set before Schliessen.
void tKontenauswahl::Waehlen(std::int32_t konto) {
    Kontenwahl.KontenwahlErgebnis = konto;
    if (IstModal()) ModalResultSetzen(mrOk);
    Schliessen();
}

// Runs its work once per opening: showing the window again without closing it keeps tree, list and
// selection.
void tKontenauswahl::KontenauswahlOnSetupShow() {
    if (!NeuAufbauen) return;
    NeuAufbauen = false;
    AufBaumklickWarten = true;
    // Set to 0 here, so closing the window without a choice leaves 0 as the result.
    Kontenwahl.KontenwahlErgebnis = 0;
    FormPosSetzen(this, true, KontenwahlPlatz);
    KontenmengenbaumAufbauen();
    const bool waehlen = !Wahlmuster.empty();
    OkKnopf->SichtbarSetzen(!waehlen);
    KontendarstellungKnopf->SichtbarSetzen(!waehlen);
    KontenplanKnopf->SichtbarSetzen(!waehlen);
    AuswaehlenKnopf->SichtbarSetzen(waehlen);
    km::HinweisSetzen(*KontenListe, waehlen ? "Per Doppelklick wählen Sie ein Konto aus und gelangen wieder zurück in "
                                           "den Buchungsdialog"_cp
                                         : "Per Doppelklick gelangt man zum entsprechenden Konto!"_cp);
    bool gefunden = false;
    // In choosing use the node matching Wahlmuster is selected and the row of WahlStartkonto is
    // looked up in the filled list. The row is only remembered here; the posted message leaves
    // selecting it until later.
    if (waehlen) {
        const std::int32_t p = Baum.KnotenSuchen(Wahlmuster);
        if (p > 0) {
            gefunden = true;
            KontenmengenBaum->AuswahlSetzen(p);
            KontenlisteFuellen();
            const auto it = std::find(Zeilenkonten.begin(), Zeilenkonten.end(), WahlStartkonto);
            if (WahlStartkonto > 0 && it != Zeilenkonten.end()) {
                ZuWaehlendeZeile = static_cast<std::int32_t>(it - Zeilenkonten.begin());
                if (Kontenwahldienste.Posten) Kontenwahldienste.Posten(Botschaft::KontenwahlIndexWaehlen);
            }
        }
    }
    // Taken in normal use and also when no node matches Wahlmuster; the first node then serves as
    // the start.
    if (!gefunden) {
        if (KontenmengenBaum->Anzahl() > 0) KontenmengenBaum->AuswahlSetzen(1);
        KontenlisteFuellen();
        if (Kontenwahldienste.UnterHauptfenster) Kontenwahldienste.UnterHauptfenster(*this);
        if (Kontenwahldienste.FensterlisteNeu) Kontenwahldienste.FensterlisteNeu();
    }
}

void tKontenauswahl::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    KontenauswahlOnSetupShow();
    // Comes after the set-up, which may have changed the window's placement, so the sizes it
    // measures are current.
    Layout();
}

// The placement is saved and the rebuild ordered only when the base class agrees to close. A
// refused close thus leaves the open window as it was.
bool tKontenauswahl::SchliessenErlaubt() {
    if (!tVuvurForm::SchliessenErlaubt()) return false;
    FormPosSichern(this, KontenwahlPlatz);
    NeuAufbauen = true;
    if (Kontenwahldienste.FensterlisteNeu) Kontenwahldienste.FensterlisteNeu();
    return true;
}

void tKontenauswahl::KontenmengenBaumOnMouseClick() {
    // Must be cleared before the list is filled, or a large chart of accounts would still give an
    // empty list.
    AufBaumklickWarten = false;
    KontenlisteFuellen();
    if (!Modus) SummenkontoAnzeigen();
}

void tKontenauswahl::KontenListeOnItemFocus() {
    if (Modus) return;
    const std::int32_t k = ZeilenKonto();
    if (k < 1) return;
    AktuellesKonto = k;
    KontoUeberschriftSetzen();
}

void tKontenauswahl::KontenListeDblClick() {
    // A double click without a selected row is ignored silently, whereas the buttons show a
    // message through ZeileNoetig.
    const std::int32_t k = ZeilenKonto();
    if (k < 1) return;
    AktuellesKonto = k;
    // In choosing use the double click chooses, as the list's hint says.
    if (!Wahlmuster.empty()) {
        Waehlen(k);
        return;
    }
    if (Kontenwahldienste.KontoZeigen) Kontenwahldienste.KontoZeigen(k);
}

void tKontenauswahl::KontendarstellungKnopfOnClick() {
    if (!ZeileNoetig()) return;
    AktuellesKonto = ZeilenKonto();
    if (Kontenwahldienste.KontoZeigen) Kontenwahldienste.KontoZeigen(AktuellesKonto);
}

void tKontenauswahl::KontenplanKnopfOnClick() {
    if (!ZeileNoetig()) return;
    const auto i = static_cast<std::size_t>(ZeilenKonto());
    // Nothing happens for an account without a recorded file, and the index is checked before the
    // file name is read.
    if (Kontenwahldienste.KontenplanOeffnen && i < Daten->Kontenplandateien.size() &&
        !Daten->Kontenplandateien[i].empty())
        Kontenwahldienste.KontenplanOeffnen(Daten->Kontenplandateien[i], Daten->Kontenplanzeilen[i]);
}

void tKontenauswahl::AuswaehlenKnopfOnClick() {
    if (!ZeileNoetig()) return;
    Waehlen(ZeilenKonto());
}

// Finds the typed account, colours the field, selects a tree node that contains the account and
// then its row. A trailing blank or "#" also triggers the action: showing the account, or choosing
// it when Wahlmuster is set.
void tKontenauswahl::SchnelleingabeFeldOnChange() {
    if (SchnelleingabeSperre || Modus) return;
    std::string text = TextAusUtf8(SchnelleingabeFeld->Beschriftung());
    if (text.empty()) {
        SchnelleingabeFeld->FarbeSetzen(clWindow);
        return;
    }
    bool aktion = false;
    if (text.back() == ' ' || text.back() == '#') {
        text.pop_back();
        aktion = true;
        // Writing the shortened text back can raise OnChange again; the lock makes that nested
        // call return at once.
        SchnelleingabeSperre = true;
        SchnelleingabeFeld->BeschriftungSetzen(TextZuUtf8(text));
        SchnelleingabeSperre = false;
    }
    std::int32_t konto = 0;
    // A single character is compared with the account letters, even if it is a digit; two to nine
    // characters are compared with the whole number. If a number stands at 3 and 7, the first loop
    // stops at 3 and the backward search then replaces it with 7.
    if (Daten && !text.empty() && text.size() <= 9) {
        for (std::int32_t k = 1; k <= Daten->Kontenanzahl && konto == 0; ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (text.size() == 1 ? Daten->Buchstaben[i] == static_cast<std::uint8_t>(text[0])
                                 : Daten->Nummern[i] == text)
                konto = k;
        }
        // The last account of a number used more than once, as the chart's look-up finds.
        if (text.size() > 1)
            for (std::int32_t k = Daten->Kontenanzahl; k > konto; --k)
                if (Daten->Nummern[static_cast<std::size_t>(k)] == text) {
                    konto = k;
                    break;
                }
    }
    SchnelleingabeFeld->FarbeSetzen(konto > 0 ? FarbeGefunden : FarbeUnbekannt);
    if (konto < 1) return;
    // 0 means that no node has been found yet. Values of 256 and above are passed over, which
    // excludes the packed user-defined sets. The deepest node containing the account wins, and at
    // equal depth the first, because the comparison is strict.
    std::int32_t bester = 0;
    for (std::int32_t p = 1; p <= static_cast<std::int32_t>(Baum.Knoten.size()); ++p) {
        const std::int32_t w = Baum.Knoten[static_cast<std::size_t>(p - 1)].Wert;
        if (w < 256 && IstGrundart(w) && Daten->InMenge(konto, w) && Baum.Tiefe(p) > Baum.Tiefe(bester)) bester = p;
    }
    if (bester == 0) return;
    KontenmengenBaum->AuswahlSetzen(bester);
    // An explicit entry counts like a tree click, so the list is filled for a large chart of
    // accounts too.
    AufBaumklickWarten = false;
    KontenlisteFuellen();
    const auto it = std::find(Zeilenkonten.begin(), Zeilenkonten.end(), konto);
    // The account can be missing from the list when the filter or the box for booked accounts
    // hides it. The row is then -1, which ZeileWaehlen ignores.
    const std::int32_t zeile = it == Zeilenkonten.end() ? -1 : static_cast<std::int32_t>(it - Zeilenkonten.begin());
    if (aktion) {
        if (Wahlmuster.empty()) {
            if (Kontenwahldienste.KontoZeigen) Kontenwahldienste.KontoZeigen(konto);
        } else {
            // Waehlen closes the window, so the return skips the selection of a row.
            Waehlen(konto);
            return;
        }
    }
    ZuWaehlendeZeile = zeile;
    if (Kontenwahldienste.Posten) Kontenwahldienste.Posten(Botschaft::KontenwahlIndexWaehlen);
}

void tKontenauswahl::FilterFeldOnChange() {
    // Stored in upper case once, so that KontenlisteFuellen need not convert it again for each
    // row.
    Filter = InGrossbuchstabenMitUmlauten(TextAusUtf8(FilterFeld->Beschriftung()));
    KontenlisteFuellen();
}

void tKontenauswahl::ZeileWaehlen() {
    // The row was remembered before the message was posted, and the list may have been refilled
    // since, so the index is checked against the present rows.
    if (ZuWaehlendeZeile < 0 || ZuWaehlendeZeile >= static_cast<std::int32_t>(KontenListe->Eintraege.size())) return;
    KontenListe->ItemIndex = ZuWaehlendeZeile;
    KontenListe->Geaendert();
    KontenListeOnItemFocus();
}

// Renews the snapshot after a run and replaces the self-defined sets in the tree with those of
// gSchema. The data must be fetched first, because the listing reads them.
void tKontenauswahl::NachLaufAktualisieren() {
    if (!Sichtbar()) return;
    DatenHolen();
    const std::int32_t auswahl = KontenmengenBaum->Auswahl();
    SelbstDefinierteHaldenmengenLoeschen();
    HaldenmengenAuflisten(tGruppentyp::gSchema, true);
    BaumFuellen();
    // The selection is restored by position, not by name, and only if the new tree still has that
    // many nodes.
    if (auswahl > 0 && auswahl <= KontenmengenBaum->Anzahl()) KontenmengenBaum->AuswahlSetzen(auswahl);
    KontenlisteFuellen();
    if (Daten->Kontenanzahl > 0) {
        KontoUeberschriftSetzen();
        SummenkontoAnzeigen();
    }
}

// A changed chart of accounts rebuilds the whole tree and restores the selected position.
// Otherwise fresh data are enough and the nodes stay. A window that is not visible is skipped.
void tKontenauswahl::Aktualisieren(bool kontenplanGeaendert) {
    if (!Sichtbar()) return;
    if (kontenplanGeaendert) {
        const std::int32_t auswahl = KontenmengenBaum->Auswahl();
        KontenmengenbaumAufbauen();
        if (auswahl > 0 && auswahl <= KontenmengenBaum->Anzahl()) KontenmengenBaum->AuswahlSetzen(auswahl);
    } else {
        DatenHolen();
    }
    KontenlisteFuellen();
}

void tKontenauswahl::TasteGedrueckt(tTastencode& code, std::int32_t wiederholung) {
    // A key used as a function key is set to 0 and not passed to the base class, so it is not
    // handled twice.
    if (FunktionstasteAuswerten(code)) {
        code = 0;
        return;
    }
    tVuvurForm::TasteGedrueckt(code, wiederholung);
}

void tKontenauswahl::BeiMausBewegung(tUmschaltzustand umschalt, std::int32_t x, std::int32_t y) {
    // Kept for the E-Bilanz button, whose click handler receives no shift state of its own.
    Umschalttasten = umschalt;
    tVuvurForm::BeiMausBewegung(umschalt, x, y);
}

}  // namespace km
