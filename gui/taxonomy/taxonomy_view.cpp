/*
 * Lets the user assign accounts to the nodes of a taxonomy tree and write a comment for each node,
 * with the model M doing the computing. The tree's selection drives it: a new node first saves the
 * previous node's comment, then becomes M.Aktuell, and both lists, the explanation, the comment
 * and the caption are filled from it. ObenKonten and UntenKonten hold the accounts behind the list
 * lines, so they must be replaced together with the lists. Controls carry UTF-8 and the model
 * internal text, so text is converted on each crossing. Closing offers to write the assignments
 * and then empties the model.
 */
#include "gui/taxonomy/taxonomy_view.h"

#include <algorithm>

#include "base/beep.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/command_codes.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"
#include "forms/control_helpers.h"
#include "forms/help.h"
#include "forms/layout_fit.h"
#include "gui/bus.h"

namespace km {

namespace {

constexpr std::int32_t HilfeTaxonomie = 311;
// Held in the internal code page through _cp, because MemoSetzen converts what it gets to UTF-8.
constexpr std::string_view KeinAnhang = "bislang kein Anhang (Fußnote) definiert"_cp;

// Joins the memo's lines with CR LF between them and none after the last, so a memo with a single
// empty line gives an empty text, which FussnoteSchreiben does not write.
std::string Kommentartext(const tMemo& m) {
    std::string t;
    for (std::size_t i = 0; i < m.Zeilen.size(); ++i) {
        if (i > 0) t += "\r\n";
        t += TextAusUtf8(m.Zeilen[i]);
    }
    return t;
}

// Counterpart of Kommentartext: a line feed ends a line and carriage returns are dropped, so both
// kinds of line ending load alike.
void MemoSetzen(tMemo& m, const std::string& text) {
    m.Zeilen.clear();
    std::string z;
    for (const char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            m.Zeilen.push_back(TextZuUtf8(z));
            z.clear();
        } else {
            z.push_back(c);
        }
    }
    // The rest after the last line feed is a line too, even when empty. "a\r\nb\r\n" becomes "a",
    // "b" and "", which Kommentartext joins to the same text again, so loading and saving adds or
    // loses no line end.
    m.Zeilen.push_back(TextZuUtf8(z));
    m.Geaendert();
}

// Line i of the list stands for konten[i]. The caller keeps the same vector, since Angehakt and
// Markiert translate lines back to accounts by position alone.
void ListeFuellen(tCheckListBox& l, const tTaxonomiemodell& m, const std::vector<std::int32_t>& konten) {
    l.Leeren();
    for (const std::int32_t k : konten) l.EintragHinzufuegen(TextZuUtf8(m.KontoAuswahltext(k)));
    l.Geaendert();
}

std::vector<std::int32_t> Angehakt(const tCheckListBox& l, const std::vector<std::int32_t>& konten) {
    std::vector<std::int32_t> r;
    // Bounded by the list and by the vector, so a list that is longer than its accounts cannot
    // read past the end.
    for (std::int32_t i = 0; i < l.Anzahl() && static_cast<std::size_t>(i) < konten.size(); ++i)
        if (l.Markiert(i)) r.push_back(konten[static_cast<std::size_t>(i)]);
    return r;
}

// The line the user marked by a click or the arrow keys, as a list's selection looks.
std::vector<std::int32_t> Markiert(const tCheckListBox& l, const std::vector<std::int32_t>& konten) {
    // A negative ItemIndex means that no line is marked. The result therefore holds one account or
    // none.
    if (l.ItemIndex < 0 || static_cast<std::size_t>(l.ItemIndex) >= konten.size()) return {};
    return {konten[static_cast<std::size_t>(l.ItemIndex)]};
}

// The comment memo, which learns when it takes the focus.
class tKommentarmemo : public tMemo {
  public:
    using tMemo::tMemo;
    // May stay empty; it is called after the base class has handled the focus.
    std::function<void()> BeiFokus;
    void BeiFokusErhalt() override {
        tMemo::BeiFokusErhalt();
        if (BeiFokus) BeiFokus();
    }
};

}  // namespace

// Only keeps the data and the run. Aufbauen hands them to the model when the window is built up.
tTaxonomieauswahl::tTaxonomieauswahl(tKomponente* besitzer, std::shared_ptr<const tKontenwahlDaten> daten,
                                 tTaxonomieLauf lauf)
    : tKontenauswahl(besitzer), startdaten_(std::move(daten)), startlauf_(std::move(lauf)) {}

// The base class creates the controls first; this then replaces two lists, adds the comment memo
// and puts its own handlers on the rest.
void tTaxonomieauswahl::SetupComponent() {
    tKontenauswahl::SetupComponent();
    Modus = true;
    Hilfekontext = HilfeTaxonomie;
    // The lists take several accounts at a time: check lists in place of the plain ones.
    delete KontenListe;
    delete NichtZugeordnetListe;
    ZugeordnetHakenliste = CheckListBoxErzeugen(RechteLeiste, 0, 0, 383, 100, "");
    ZugeordnetHakenliste->Name = "KontenListe";
    ZugeordnetHakenliste->BeschriftungSetzen("zugeordnet");
    NichtZugeordnetHakenliste = CheckListBoxErzeugen(RechteLeiste, 0, 0, 383, 200, "");
    NichtZugeordnetHakenliste->Name = "NichtZugeordnetListe";
    NichtZugeordnetHakenliste->BeschriftungSetzen("noch nicht zugeordnet");
    // The base pointers still name the deleted lists at this point. Turning them to the check
    // lists makes code that works through KontenListe and NichtZugeordnetListe reach the new
    // controls.
    KontenListe = ZugeordnetHakenliste;
    NichtZugeordnetListe = NichtZugeordnetHakenliste;
    auto* kommentar = Erzeugen<tKommentarmemo>(LinkeLeiste);
    // Tabbing into the memo is the keyboard's click: without it, what the user typed
    // there would count as no comment and be dropped with the next item.
    kommentar->BeiFokus = [this] { KommentarBeginnen(); };
    kommentar->ElternSetzen(LinkeLeiste);
    kommentar->SichtbarSetzen(true);
    KommentarMemo = kommentar;
    km::GrenzenSetzen(*KommentarMemo, 3, 0, 284, KommentarHoeheLeer);
    KommentarMemo->Name = "KommentarMemo";
    KommentarMemo->BeschriftungSetzen("Kommentar");

    KontenmengenBaum->OnChange = [this](tTreeView&) { TaxonomieListenFuellen(); };
    KontenmengenBaum->OnDblClick = nullptr;
    // Each change of the text searches again from the start (0), while Weitersuchen starts at the
    // selected node. SchnelleingabeSperre lets the field be set without starting a search.
    SchnelleingabeFeld->OnChange = [this](tEdit&) {
        if (!SchnelleingabeSperre) EBilanzSuchenVon(0, TextAusUtf8(SchnelleingabeFeld->Beschriftung()));
    };
    // The model expects the filter in capitals and internal text, so it is converted first and
    // then capitalised. Without a selected node the lists stay as they are, but the filter is kept
    // for the next selection.
    FilterFeld->OnChange = [this](tEdit&) {
        M.Filter = InGrossbuchstabenMitUmlauten(TextAusUtf8(FilterFeld->Beschriftung()));
        TaxonomieListenFuellen();
    };
    NurBebuchteKaestchen->OnClick = [this](tSteuerelement&) {
        M.NurBebuchte = NurBebuchteKaestchen->Markiert();
        TaxonomieListenFuellen();
    };
    // Double clicks on the two lists do nothing here.
    ZugeordnetHakenliste->OnDblClick = nullptr;
    NichtZugeordnetHakenliste->OnDblClick = nullptr;
    AuswaehlenKnopf->OnClick = [this](tSteuerelement&) { Zuordnen(); };
    UebersichtKnopf->OnClick = [this](tSteuerelement&) { Weitersuchen(); };
    EBilanzKnopf->OnClick = [](tSteuerelement&) {
        if (Taxonomiedienste.Posten) Taxonomiedienste.Posten(Botschaft::KontosuchenDialog);
    };
    HilfeKnopf->OnClick = [](tSteuerelement&) {
        if (Taxonomiedienste.HilfeZeigen) Taxonomiedienste.HilfeZeigen(HilfeTaxonomie);
        else HilfeZeigen(HilfeTaxonomie, "");
    };
    KommentarMemo->OnClick = [this](tSteuerelement&) { KommentarBeginnen(); };
    // Only a loaded or begun comment can count as changed. The placeholder text also passes
    // through the memo and must not be taken for the user's input.
    KommentarMemo->OnChange = [this](tMemo&) {
        if (KommentarGeladen) KommentarGeaendert = true;
    };
    // Pending text is written before the editor opens, so that the editor starts from what the
    // memo shows.
    KommentarMemo->OnDblClick = [this](tMemo&) {
        if (M.Aktuell < 1) return;
        FussnoteSichern();
        if (Taxonomiedienste.KommentarOeffnen) Taxonomiedienste.KommentarOeffnen(FussnotenDateiname());
    };
    MittlererTrennRand->OnMoved = [this](tSplitter&, std::int32_t) { TaxonomieLayout(); };
    TaxonomieLayout();
}

// Goes straight to tVuvurForm and passes over the direct base tKontenauswahl, since the controls
// are placed by TaxonomieLayout here.
void tTaxonomieauswahl::GroesseGeaendert() {
    tVuvurForm::GroesseGeaendert();
    TaxonomieLayout();
}

// Measures what the controls want, derives the window's minimum from it and then places both
// panels from the bottom up, so that the tree and the two lists take the height that is left.
void tTaxonomieauswahl::TaxonomieLayout() {
    // Setting the minimum size or a panel's width can resize the window and lead back here;
    // layoutLaeuft_ ends such a nested call. The pointer checks cover calls that come before
    // SetupComponent has made the controls.
    if (!LinkeLeiste || !RechteLeiste || !KommentarMemo || layoutLaeuft_) return;
    layoutLaeuft_ = true;
    // The larger of the given size and the size the control wants, so a longer caption or a bigger
    // font widens it but nothing falls below the given size.
    const auto wunsch = [](tSteuerelement& k, std::int32_t b, std::int32_t h) {
        const tPunkt w = Wunschgroesse(k);
        return tPunkt{std::max(b, w.X), std::max(h, w.Y)};
    };
    // The left panel holds its three buttons side by side, the right one the label
    // between the lists in one line; the window's minimum follows from both.
    const tPunkt ok = wunsch(*OkKnopf, 90, 28), hilfe = wunsch(*HilfeKnopf, 90, 28), weiter = wunsch(*UebersichtKnopf, 92, 28);
    // With buttons at their smallest the row needs 3 + 90 + 6 + 90 + 6 + 92 + 3 = 290, so 340
    // decides; only wider buttons push the panel beyond it.
    const std::int32_t links = std::max(340, 3 + ok.X + 6 + hilfe.X + 6 + weiter.X + 3);
    const tPunkt zuordnen = wunsch(*AuswaehlenKnopf, 120, 28), konto = wunsch(*EBilanzKnopf, 120, 28);
    const tPunkt lab3 = wunsch(*NichtZugeordnetBeschriftung, 160, 20);
    const std::int32_t rechts = std::max({420, lab3.X + 3, zuordnen.X + 6 + konto.X + 3});
    // One height for the buttons of both panels, taken from the tallest.
    const std::int32_t bh = std::max({ok.Y, hilfe.Y, weiter.Y, zuordnen.Y, konto.Y});
    const tPunkt ed = wunsch(*SchnelleingabeFeld, 40, 24), la1 = wunsch(*SchnelleingabeBeschriftung, 140, 20), cb = wunsch(*NurBebuchteKaestchen, 200, 24);
    const tPunkt la2 = wunsch(*FilterBeschriftung, 46, 20);
    // A hidden memo takes no height, and one that shows only the placeholder gets the height for
    // the unloaded state. Whoever changes KommentarGeladen or the visibility must therefore lay
    // out again.
    const std::int32_t kommentar = KommentarMemo->Sichtbar() ? (KommentarGeladen ? KommentarHoeheGeladen : KommentarHoeheLeer) : 0;
    // With the smallest sizes the width is 340 + 4 + 420 = 764. The height is 28 + 24 + 20 + 70 +
    // 120 = 262 plus the comment, so 480 decides until the comment is higher than 218.
    const tPunkt mindest{links + 4 + rechts, std::max(480, bh + ed.Y + la1.Y + 70 + kommentar + 120)};
    if (Mindestgroesse().X != mindest.X || Mindestgroesse().Y != mindest.Y) MindestgroesseSetzen(mindest);
    // The panel is only widened, so a splitter the user moved further right stays there, and one
    // moved too far left is pushed back.
    if (LinkeLeiste->Breite() < links) LinkeLeiste->BreiteSetzen(links);

    const std::int32_t lb = LinkeLeiste->ClientBreite() - 6;
    const std::int32_t lh = LinkeLeiste->ClientHoehe();
    // y is the top of what was placed last and moves upwards. With a panel height of 600, bh 28,
    // field 24, label 20 and no comment, the buttons start at 569, the field at 543, the label at
    // 523 and the explanation at 451. The tree then gets 451 - 6 = 445, from 3 to 448.
    std::int32_t y = lh - 3 - bh;
    OkKnopf->GrenzenSetzen(3, y, ok.X, bh);
    HilfeKnopf->GrenzenSetzen(3 + ok.X + 6, y, hilfe.X, bh);
    UebersichtKnopf->GrenzenSetzen(3 + ok.X + 6 + hilfe.X + 6, y, weiter.X, bh);
    y -= 2 + ed.Y;
    // The search field is as wide as the tree, its label above it.
    SchnelleingabeFeld->GrenzenSetzen(3, y, lb, ed.Y);
    SchnelleingabeBeschriftung->GrenzenSetzen(3, y - la1.Y, std::min(lb, la1.X), la1.Y);
    y -= la1.Y + 2;
    ErklaerungMemo->GrenzenSetzen(3, y - 70, lb, 70);
    y -= 70;
    if (kommentar > 0) {
        KommentarMemo->GrenzenSetzen(3, y - kommentar, lb, kommentar);
        y -= kommentar;
    }
    KontenmengenBaum->GrenzenSetzen(3, 3, lb, std::max(20, y - 6));

    const std::int32_t rb = std::max(60, RechteLeiste->ClientBreite() - 3);
    const std::int32_t rh = RechteLeiste->ClientHoehe();
    std::int32_t r = rh - 3 - ed.Y;
    // Centres the label on the field's height: a field of 24 and a label of 20 put it 2 lower than
    // the field.
    FilterBeschriftung->GrenzenSetzen(0, r + (ed.Y - la2.Y) / 2, la2.X, la2.Y);
    FilterFeld->GrenzenSetzen(la2.X + 4, r, std::max(40, rb - la2.X - 4), ed.Y);
    r -= 4 + bh;
    AuswaehlenKnopf->GrenzenSetzen(0, r, zuordnen.X, bh);
    EBilanzKnopf->GrenzenSetzen(zuordnen.X + 6, r, konto.X, bh);
    r -= 2 + cb.Y;
    NurBebuchteKaestchen->GrenzenSetzen(0, r, rb, cb.Y);
    // The list area: the upper list a third, the label, the lower list the rest.
    const std::int32_t flaeche = std::max(60, r - 6);
    // With r = 306 the area is 300: the upper list gets 100 from 3 on, a label of height 20 stands
    // at 103, and the lower list gets 180 from 123 to 303, just above the check box.
    const std::int32_t oben = flaeche / 3;
    ZugeordnetHakenliste->GrenzenSetzen(0, 3, rb, oben);
    NichtZugeordnetBeschriftung->GrenzenSetzen(0, 3 + oben, rb, lab3.Y);
    NichtZugeordnetHakenliste->GrenzenSetzen(0, 3 + oben + lab3.Y, rb, std::max(20, flaeche - oben - lab3.Y));
    layoutLaeuft_ = false;
}

// The content is rebuilt only when NeuAufbauen asks for it; otherwise the window returns with its
// assignments. The layout comes last because Aufbauen changes captions and visibility, and with
// them the wanted sizes.
void tTaxonomieauswahl::ZeigenBehandeln() {
    tVuvurForm::ZeigenBehandeln();
    if (NeuAufbauen) Aufbauen();
    TaxonomieLayout();
}

// Brings the window back to a fresh state: captions and hints, the model loaded anew, the tree
// filled, and lists and memos empty until a node is selected.
void tTaxonomieauswahl::Aufbauen() {
    NeuAufbauen = false;
    WarGezeigt = true;
    M.T.Geaendert = false;
    BeschriftungSetzen(TextZuUtf8("E-Bilanz Taxonomie-Dialog"));
    EBilanzKnopf->BeschriftungSetzen("&Konto");
    km::HinweisSetzen(*EBilanzKnopf, "ruft den normalen Konten-Dialog auf");
    KontendarstellungKnopf->Hide();
    KontenplanKnopf->Hide();
    OkKnopf->Show();
    UebersichtKnopf->BeschriftungSetzen("&weitersuchen");
    AuswaehlenKnopf->Show();
    AuswaehlenKnopf->BeschriftungSetzen("&zuordnen");
    NichtZugeordnetBeschriftung->BeschriftungSetzen("(oben:) zugeordnet   (unten:) noch nicht zugeordnet");
    NichtZugeordnetBeschriftung->Show();
    NichtZugeordnetHakenliste->Show();
    SummenkontoKaestchen->Hide();
    SummenMemo->Hide();
    km::HinweisSetzen(*KommentarMemo, "Hier können Sie für einzelne Taxonomie-Kontenmengen Kommentare schreiben, entweder "
                              "direkt oder über den Editor per Doppelklick. Das Endergebnis ist im HTML-Format. Siehe "
                              "Skript-Befehl \"Konvertiere\""_cp);
    km::HinweisSetzen(*ErklaerungMemo, "Es wird folgendes dargestellt: Interner Taxonomie-Code (entspricht selbst definierter "
                              "KALMOREN-Kontenmenge), offizielle Erläuterung und Dokumentation, ggfs. offizielle "
                              "Quellenanangen"_cp);
    km::HinweisSetzen(*SchnelleingabeFeld, "Zum Suchen von Taxonomie-Kontenmengen kann eingegeben werden: (1) Taxonomie-Code (2) "
                              "Bezeichner aus der Baumstruktur (3) Teile des Bezeichners mit * getrennt (4) "
                              "enthaltenes Konto als Kontonummer (5) Kontobuchst. mit \":\" davor."_cp);
    km::HinweisSetzen(*ZugeordnetHakenliste, "Es werden die den jeweiligen Taxonomie-Kontenmengen zugeordneten Konten aufgelistet. "
                               "Zum Löschen der Zuordnung ein oder mehrere Konten markieren und auf \"Zuordnen\" "
                               "drücken."_cp);
    km::HinweisSetzen(*NichtZugeordnetHakenliste, "Es werden die den jeweiligen Taxonomie-Kontenmengen noch nicht zugeordneten Konten "
                               "aufgelistet. Zum Zuordnen ein oder mehrere Konten markieren und auf \"Zuordnen\" "
                               "drücken. Es werden nur die logisch relevanten Konten aufgelistet."_cp);
    Kontenwahl.KontenwahlErgebnis = 0;
    FormPosSetzen(this, true, KontenwahlPlatz);

    // Without data an empty set takes its place, because M.T.Daten is dereferenced further down
    // without a check.
    M.T.Daten = startdaten_ ? startdaten_ : std::make_shared<tKontenwahlDaten>();
    M.T.Lauf = startlauf_;
    // Reset before the tree is filled: with no current item FussnoteSichern writes nothing, so an
    // old comment cannot end up with a node of the new tree.
    M.Aktuell = 0;
    std::vector<std::string> verzeichnisse;
    if (Taxonomiedienste.Tabellenverzeichnisse) verzeichnisse = Taxonomiedienste.Tabellenverzeichnisse();
    // The switch counts for one build only; it is read and cleared before loading.
    const bool taxtext = TaxtextSchalter;
    TaxtextSchalter = false;
    std::string taxtextDatei = "TAXTEXT.TXT";
    if (Taxonomiedienste.Listenverzeichnis) {
        // An empty directory keeps the bare file name, which is then relative to the working
        // directory.
        const std::string v = Taxonomiedienste.Listenverzeichnis();
        if (!v.empty()) taxtextDatei = v + "/TAXTEXT.TXT";
    }
    TaxonomieLaden(M.T, verzeichnisse, taxtext, taxtextDatei);
    for (const std::string& z : M.T.Meldungen)
        if (Taxonomiedienste.Fehlerzeile) Taxonomiedienste.Fehlerzeile(z);
    // Cleared once passed on, or the next writer started from the search field would report these
    // lines again.
    M.T.Meldungen.clear();
    if (!M.T.Titel.empty()) BeschriftungSetzen(TextZuUtf8("E-Bilanz Taxonomie-Dialog (" + M.T.Titel + ")"));
    NurBebuchteKaestchen->AktiviertSetzen(M.T.Daten->BuchungenGeladen);
    BaumFuellen();
    KommentarGeladen = false;
    KommentarGeaendert = false;
    KommentarMemo->Zeilen.clear();
    KommentarMemo->Geaendert();
    KommentarMemo->Hide();
    // Must match the memo's real visibility, because later code shows or hides the memo only when
    // this flag differs from the wanted state.
    kommentarSichtbar_ = false;
    ErklaerungMemo->Zeilen.clear();
    ErklaerungMemo->Geaendert();
    ZugeordnetHakenliste->Leeren();
    ZugeordnetHakenliste->Geaendert();
    NichtZugeordnetHakenliste->Leeren();
    NichtZugeordnetHakenliste->Geaendert();
}

// Nodes are added in the order of M.T.Knoten. The view uses the tree's selection, counted from 1,
// directly as the item number for M.T.Item, so this order must not change.
void tTaxonomieauswahl::BaumFuellen() {
    KontenmengenBaum->AktualisierungAnhalten();
    KontenmengenBaum->Leeren();
    for (const tTaxknoten& k : M.T.Knoten) KontenmengenBaum->KnotenHinzufuegen(k.Eltern, TextZuUtf8(k.Text), 0);
    KontenmengenBaum->AktualisierungFortsetzen();
}

void tTaxonomieauswahl::KnotentexteAbgleichen() {
    // The counts changed on the path from the selected node up: the tree is rebuilt
    // with the selection kept, which keeps the control in one simple model.
    const std::int32_t auswahl = KontenmengenBaum->Auswahl();
    // Nodes count from 1, hence one extra element; position 0 stays unused.
    std::vector<bool> offen(static_cast<std::size_t>(KontenmengenBaum->Anzahl()) + 1, false);
    for (std::int32_t p = 1; p <= KontenmengenBaum->Anzahl(); ++p) offen[static_cast<std::size_t>(p)] = KontenmengenBaum->Knoten(p).Aufgeklappt;
    // Taken off during the rebuild, so that emptying the tree and selecting again cannot run
    // TaxonomieListenFuellen on a half-filled tree. Zuordnen fills the lists itself afterwards.
    const auto handler = KontenmengenBaum->OnChange;
    KontenmengenBaum->OnChange = nullptr;
    BaumFuellen();
    KontenmengenBaum->AktualisierungAnhalten();
    for (std::int32_t p = 1; p <= KontenmengenBaum->Anzahl() && static_cast<std::size_t>(p) < offen.size(); ++p)
        if (offen[static_cast<std::size_t>(p)]) KontenmengenBaum->AufklappenSetzen(p, true);
    if (auswahl > 0) KontenmengenBaum->AuswahlSetzen(auswahl);
    KontenmengenBaum->AktualisierungFortsetzen();
    // Put back only after updating has resumed, so that a change reported at that moment is not
    // handled either.
    KontenmengenBaum->OnChange = handler;
}

// The name depends on M.Aktuell, so a comment must be saved before the current item changes.
// Without a valid item the name is empty; without a directory service the current directory is
// used.
std::string tTaxonomieauswahl::FussnotenDateiname() const {
    if (M.Aktuell < 1 || M.Aktuell > M.T.Anzahl()) return {};
    const std::string v = Taxonomiedienste.Ausgabeverzeichnis ? Taxonomiedienste.Ausgabeverzeichnis() : std::string(".");
    return km::FussnotenDateiname(v, M.T.Item(M.Aktuell));
}

void tTaxonomieauswahl::TaxonomieListenFuellen() {
    const std::int32_t knoten = KontenmengenBaum->Auswahl();
    // With no valid selection everything shown stays as it was, and M.Aktuell with it.
    if (knoten < 1 || knoten > M.T.Anzahl()) return;
    // Must come before M.Aktuell changes, or the old item's text would go to the new item's file.
    FussnoteSichern();
    M.Aktuell = knoten;
    std::vector<std::string> zeilen;
    for (std::string& z : M.Erklaerung()) {
        // The memo holds one string per line, so the line feed that may end a line of the
        // explanation is removed.
        if (!z.empty() && z.back() == '\n') z.pop_back();
        zeilen.push_back(TextZuUtf8(z));
    }
    ErklaerungMemo->Zeilen = std::move(zeilen);
    ErklaerungMemo->Geaendert();
    KommentarZeigen();
    // Only items whose total is above 0 offer a comment. The layout is repeated just when this
    // changes, since the tree gains or gives up the memo's height.
    const bool sichtbar = M.T.Item(knoten).Gesamt > 0;
    if (sichtbar != kommentarSichtbar_) {
        kommentarSichtbar_ = sichtbar;
        KommentarMemo->SichtbarSetzen(sichtbar);
        TaxonomieLayout();
    }
    UntenKonten = M.UntereListe();
    ListeFuellen(*NichtZugeordnetHakenliste, M, UntenKonten);
    ObenKonten = M.ObereListe();
    ListeFuellen(*ZugeordnetHakenliste, M, ObenKonten);
    BeschriftungSetzen(TextZuUtf8(M.Ueberschrift()));
}

void tTaxonomieauswahl::KommentarZeigen() {
    const std::string datei = FussnotenDateiname();
    std::string text;
    if (!datei.empty() && FussnoteLesen(datei, text)) {
        FussnoteLaden();
        return;
    }
    MemoSetzen(*KommentarMemo, std::string(KeinAnhang));
    KommentarGeladen = false;
    // Reset after the memo was set: if the previous comment was still marked as loaded, setting
    // the text may have been counted as a change.
    KommentarGeaendert = false;
    TaxonomieLayout();
}

// Replaces the placeholder with an empty memo to type in. Once a comment is loaded or begun this
// does nothing, so another click or focus does not wipe the text.
void tTaxonomieauswahl::KommentarBeginnen() {
    if (KommentarGeladen || M.Aktuell < 1) return;
    KommentarMemo->Zeilen.clear();
    KommentarMemo->Geaendert();
    KommentarGeaendert = false;
    // Set after clearing, so that the clearing itself does not count as a change by the user.
    KommentarGeladen = true;
    TaxonomieLayout();
}

void tTaxonomieauswahl::FussnoteLaden() {
    std::string text;
    if (!FussnoteLesen(FussnotenDateiname(), text) || text.empty()) return;
    MemoSetzen(*KommentarMemo, text);
    KommentarGeladen = true;
    // Setting the text can raise the changed flag through OnChange; clearing it here keeps a
    // freshly read comment from being written back.
    KommentarGeaendert = false;
    TaxonomieLayout();
}

bool tTaxonomieauswahl::FussnoteSpeichern() {
    const std::string datei = FussnotenDateiname();
    const tFussnotenErgebnis e = km::FussnoteSchreiben(datei, Kommentartext(*KommentarMemo));
    if (e == tFussnotenErgebnis::Leer) {
        Piepton(100, 100);
        return true;
    }
    if (e == tFussnotenErgebnis::Fehler) {
        MeldungZeigen(this, "Datei " + datei + " konnte nicht geschrieben werden.", 1);
        return false;
    }
    // Cleared only after a successful write; until the next change FussnoteSichern then has
    // nothing to do.
    KommentarGeaendert = false;
    return true;
}

// Needs an item, a loaded or begun comment and a change, so the placeholder is not written to a
// file.
void tTaxonomieauswahl::FussnoteSichern() {
    if (M.Aktuell >= 1 && KommentarGeaendert && KommentarGeladen) FussnoteSpeichern();
}

void tTaxonomieauswahl::FussnoteNeuLaden(const std::string& gespeicherteDatei) {
    // The editor saved the comment file, in a shared program directory the user's copy.
    if (M.Aktuell < 1 || FirmendateiRelativ(gespeicherteDatei) != FirmendateiRelativ(FussnotenDateiname())) return;
    FussnoteLaden();
}

// The list that holds the chosen accounts gives the direction: chosen below means assign, chosen
// above means take away. Choices in both lists or in neither end with a message and change
// nothing.
void tTaxonomieauswahl::Zuordnen() {
    if (M.Aktuell < 1) return;
    std::vector<std::int32_t> oben = Angehakt(*ZugeordnetHakenliste, ObenKonten);
    std::vector<std::int32_t> unten = Angehakt(*NichtZugeordnetHakenliste, UntenKonten);
    // Checked lines choose; without any, the marked line of a list does, so that a click
    // on an account and "zuordnen" moves it.
    if (oben.empty() && unten.empty()) {
        oben = Markiert(*ZugeordnetHakenliste, ObenKonten);
        // Both lists may have a marked line; then both vectors are filled and the next check
        // refuses, as it does for ticks in both.
        unten = Markiert(*NichtZugeordnetHakenliste, UntenKonten);
    }
    if (!oben.empty() && !unten.empty()) {
        MeldungZeigen(this, "Bitte nur entweder in der unteren oder in der oberen Liste Konten auswählen!"_cp, 1);
        return;
    }
    if (oben.empty() && unten.empty()) {
        MeldungZeigen(this,
                      "Bitte in der unteren oder in der oberen Liste Konten auswählen, um sie in die jeweils andere "
                      "Liste zu verschieben"_cp,
                      1);
        return;
    }
    // For example, two accounts ticked below and none above give true, and those two are assigned.
    const bool zuordnen = !unten.empty();
    // The questions depend on a loaded Datev list and concern assigning only; taking accounts away
    // is not questioned. A "no" leaves model and lists untouched.
    if (M.T.DatevlisteVorhanden && zuordnen) {
        const ttmtyp typ = M.T.Item(M.Aktuell).Datevtyp;
        if (typ == ttmtyp::tmNurTaxonomie &&
            !JaNeinFragen(this, "Kontenmengen-Taxonomie (ohne Sternchen) ist nicht bei der Datev-Zuordnung, sondern "
                                "nur in der Taxonomie enthalten. Es ist möglich, diese Zuordnung zu treffen, aber "
                                "unüblich. Zuordnung trotzdem durchführen?"_cp))
            return;
        if (typ == ttmtyp::tmDatevUeberschrift &&
            !JaNeinFragen(this, "Kontenmengen-Taxonomie (mit Doppelpunkt am Ende) ist eine übergeordnete, bei der "
                                "möglicherweise zugeordnete Konten vom Finanzamts-Server nicht akzeptiert werden. "
                                "Zuordnung trotzdem durchführen?"_cp))
            return;
    }
    // Changes the model first; the tree texts, lists and caption below are all read from it again.
    M.Zuordnen(zuordnen ? unten : oben, zuordnen);
    KnotentexteAbgleichen();
    // The lists anew: the moved accounts on the other side, unchecked.
    UntenKonten = M.UntereListe();
    // The lists are filled here directly and not through TaxonomieListenFuellen: the item stays
    // the same, so a comment being typed is neither saved nor reloaded.
    ListeFuellen(*NichtZugeordnetHakenliste, M, UntenKonten);
    ObenKonten = M.ObereListe();
    ListeFuellen(*ZugeordnetHakenliste, M, ObenKonten);
    BeschriftungSetzen(TextZuUtf8(M.Ueberschrift()));
    // The first account assigned can raise the total above 0 and bring up the comment memo; taking
    // the last one away hides it.
    const bool sichtbar = M.T.Item(M.Aktuell).Gesamt > 0;
    if (sichtbar != kommentarSichtbar_) {
        kommentarSichtbar_ = sichtbar;
        KommentarMemo->SichtbarSetzen(sichtbar);
        TaxonomieLayout();
    }
}

// The model decides whether the text is a command word or a search. A command runs its writer and
// passes on the messages; a search selects the node found, or leaves the selection alone when
// there is none.
void tTaxonomieauswahl::EBilanzSuchenVon(std::int32_t start, const std::string& text) {
    const tTaxSuche s = M.EBilanzSuchenVon(start, text);
    const std::string verzeichnis = Taxonomiedienste.Listenverzeichnis ? Taxonomiedienste.Listenverzeichnis() : "";
    switch (s.Befehl) {
        case tTaxBefehl::TaxVergleich: EBilanzTaxVergleich(M.T, verzeichnis); break;
        case tTaxBefehl::BezeichnerListe: EBilanzBezeichnerListe(M.T, verzeichnis); break;
        case tTaxBefehl::SktMitBezeichner: TaxonomieSktMitBezeichner(M.T, verzeichnis); break;
        case tTaxBefehl::Keiner:
            if (s.Knoten > 0) {
                KontenmengenBaum->AuswahlSetzen(s.Knoten);
                // Called directly, so the lists follow the new node whether or not setting the
                // selection reports a change.
                TaxonomieListenFuellen();
            }
            return;
    }
    for (const std::string& z : M.T.Meldungen)
        if (Taxonomiedienste.Fehlerzeile) Taxonomiedienste.Fehlerzeile(z);
    M.T.Meldungen.clear();
}

void tTaxonomieauswahl::Weitersuchen() {
    const std::int32_t knoten = KontenmengenBaum->Auswahl();
    if (knoten < 1) {
        Piepton(100, 300);
        return;
    }
    EBilanzSuchenVon(knoten, TextAusUtf8(SchnelleingabeFeld->Beschriftung()));
}

// Saves what is pending, asks about the assignments and clears the model once nothing objects.
// Returning false keeps the window open with its content.
bool tTaxonomieauswahl::SchliessenErlaubt() {
    if (WarGezeigt) {
        // Independent of the question below: the comment is written even if the user declines to
        // save the assignments.
        FussnoteSichern();
        // Loaded assignments are enough for the question, even when nothing was changed in this
        // window.
        if (M.T.Geaendert || M.T.ZuordnungenGeladen) {
            // Saving writes the script a run may be reading: refused before the question.
            if (Taxonomiedienste.JobLaeuft && Taxonomiedienste.JobLaeuft()) {
                MeldungZeigen(this, VerarbeitungLaeuftText, 2);
                return false;
            }
            if (JaNeinFragen(this, "Sollen die Änderungen abgespeichert werden? (Fester Dateiname Taxonomie.skt)"_cp)) {
                const std::string datei =
                    Taxonomiedienste.Skriptdatei ? Taxonomiedienste.Skriptdatei() : std::string("Taxonomie.skt");
                const tSkriptSpeichern ergebnis = TaxonomieSktSchreiben(
                    M.T, datei, [this](const std::string& frage) { return JaNeinFragen(this, frage); });
                // Either way the view stays open with its assignments, so nothing is lost.
                if (ergebnis == tSkriptSpeichern::Behalten) return false;
                if (ergebnis == tSkriptSpeichern::Fehler) {
                    // Names the file the write really went to, which can differ from datei; when
                    // that name is empty, datei itself is shown.
                    const std::string ziel = FirmendateiSchreibnameOhneFrage(datei);
                    MeldungZeigen(this, "Datei " + (ziel.empty() ? datei : ziel) + " konnte nicht geschrieben werden.",
                                  1);
                    return false;
                }
                // Runs only after a successful write. Its findings are reported but do not keep
                // the window open.
                const tTaxPruefung p = M.PruefungenNachSpeichern();
                if (p.Unvollstaendig)
                    MeldungZeigen(this,
                                  "Bislang wurden noch nicht alle Konten zugeordnet, E-Bilanz darf noch nicht "
                                  "erzeugt werden.",
                                  2);
                for (const std::string& z : p.Fehlerzeilen)
                    if (Taxonomiedienste.Fehlerzeile) Taxonomiedienste.Fehlerzeile(z);
                if (p.Zuordnungsfehler)
                    MeldungZeigen(this,
                                  "Konten-Zuordnungsfehler gefunden. Bitte lesen Sie das rote Fehlerfenster im "
                                  "KALMOREN-Hauptfenster.",
                                  1);
            }
        }
    }
    // The base class may still refuse, so the model is emptied only after this call.
    if (!tKontenauswahl::SchliessenErlaubt()) return false;
    M.T.Posten.clear();
    M.T.Knoten.clear();
    // Goes with the emptied items: handlers that test M.Aktuell then do nothing instead of
    // reaching for an item that is gone.
    M.Aktuell = 0;
    // A second call before the next Aufbauen passes without saving or asking.
    WarGezeigt = false;
    // Reported last, when the view's state is already cleared.
    if (Taxonomiedienste.Geschlossen) Taxonomiedienste.Geschlossen();
    return true;
}

}  // namespace km
