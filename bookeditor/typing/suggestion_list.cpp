#include "bookeditor/typing/suggestion_list.h"

#include <algorithm>
#include <cctype>

#include "base/text/code_pages.h"
#include "base/text/date_codes.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/suggestions/booking_suggestions.h"
#include "bookeditor/typing/booking_line_format.h"
#include "forms/backend.h"
#include "forms/keys.h"

namespace km {

namespace {

struct tWortlage {
    std::size_t Anfang = 0, Ende = 0;
};

// The next word from i on; Anfang == Ende at the line's end.
tWortlage NaechstesWort(std::string_view z, std::size_t i) {
    while (i < z.size() && z[i] == ' ') ++i;
    tWortlage w{i, i};
    while (w.Ende < z.size() && z[w.Ende] != ' ') ++w.Ende;
    return w;
}

bool IstDatumswort(std::string_view z, const tWortlage& w) {
    return w.Ende > w.Anfang && DatumBewerten(z.substr(w.Anfang, w.Ende - w.Anfang)).Gueltig();
}

}  // namespace

bool VorschlagstextErmitteln(std::string_view zeile, std::string& text, std::int32_t& spalte) {
    if (zeile.find(':') != std::string_view::npos ||
        std::none_of(zeile.begin(), zeile.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    // The date is the first word, or the second one after the voucher number.
    const tWortlage erstes = NaechstesWort(zeile, 0);
    tWortlage datum = erstes;
    if (!IstDatumswort(zeile, datum)) {
        datum = NaechstesWort(zeile, erstes.Ende);
        if (!IstDatumswort(zeile, datum)) return false;
    }
    std::size_t anfang = datum.Ende;
    while (anfang < zeile.size() && zeile[anfang] == ' ') ++anfang;
    std::string_view rest = zeile.substr(anfang);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    if (rest.size() <= 2) return false;
    text.assign(rest);
    spalte = static_cast<std::int32_t>(anfang + 1);
    return true;
}

tRechteck VorschlaglisteBerechnen(const tVorschlagslage& l) {
    std::int32_t breite = std::clamp(l.Eintragsbreite, 100, 500) + 5 + 5;
    std::int32_t ganz =
        (l.Listenhoehe > 0 ? l.Listenhoehe : std::max(l.Eintragshoehe, 1) * std::max(l.Eintraege, 0)) + 5;
    // Items wider than the list are reached by a horizontal scroll bar, which must not
    // hide the last row.
    if (l.Eintragsbreite > 500) ganz += l.Rollbalken;
    std::int32_t hoehe = ganz;
    const std::int32_t zeileUnten = l.ZeileOben + l.Zeilenhoehe;
    const std::int32_t untenPlatz = l.Clienthoehe - 5 - zeileUnten;
    const std::int32_t obenPlatz = l.ZeileOben;
    std::int32_t oben;
    if (hoehe <= untenPlatz) {
        oben = zeileUnten;
    } else if (hoehe <= obenPlatz) {
        oben = l.ZeileOben - hoehe;
    } else if (l.ZeileOben < l.Clienthoehe / 2) {
        hoehe = std::max(untenPlatz, 0);
        oben = zeileUnten;
    } else {
        hoehe = obenPlatz;
        oben = 0;
    }
    // A shortened list shows a vertical scroll bar beside its items, not over them.
    if (hoehe < ganz) breite += l.Rollbalken;
    std::int32_t links = std::max(l.CaretX - l.Textbreite, 10);
    // The list is a child of the editor's window: past the right edge its items were
    // cut off, the amounts first.
    if (l.Clientbreite > 0) {
        links = std::max(std::min(links, l.Clientbreite - breite), 0);
        breite = std::min(breite, l.Clientbreite - links);
    }
    return {links, oben, links + breite, oben + hoehe};
}

// ---- The editor's list ----

void tKalmorenEditor::VorschlaglisteAnlegen() {
    if (Vorschlagsliste || Editortyp != EditortypBuchungen || !Wirtsfenster) return;
    Vorschlagsliste = Erzeugen<tListBox>(Wirtsfenster);
    Vorschlagsliste->ElternSetzen(Wirtsfenster);
    Vorschlagsliste->FarbeSetzen(VorschlaglisteFarbe);
    Vorschlagsliste->Elternfarbe = false;
    Vorschlagsliste->BeschriftungSetzen("Buchungsvorschläge");
    Vorschlagsliste->Hide();
    // A click on an item takes it (the list never keeps the focus).
    Vorschlagsliste->OnChange = [this](tListenelement& l) {
        if (l.Sichtbar() && l.ItemIndex >= 0) VorschlagUebernehmen(l.ItemIndex);
    };
    Vorschlagsliste->OnDblClick = Vorschlagsliste->OnChange;
    Vorschlagsliste->HandleSicherstellen();
}

bool tKalmorenEditor::VorschlaegeAnbieten() {
    if (Editortyp != EditortypBuchungen) return false;
    VorschlaglisteAnlegen();
    if (!Vorschlagsliste) return false;
    std::string zeile = ZeilentextLesen(Zeilennummer);
    std::string text;
    std::int32_t spalte = 0;
    if (!VorschlagstextErmitteln(zeile, text, spalte)) return false;
    if (!AnzeigeAnsiLesen()) ZeichensatzIbmZuWin(text);
    if (!BuchungsvorschlaegeSuchen(*Vorschlagsliste, text)) return false;
    Vorschlagsspalte = spalte;
    Vorschlagstext = text;
    // Nothing is highlighted: a click on any item changes the selection and takes it.
    Vorschlagsliste->ItemIndex = -1;
    Vorschlagsliste->Geaendert();
    VorschlaglistePlatzieren();
    Vorschlagsliste->Show();
    Vorschlagsliste->ZOrderSetzen(TZOrder::zoTop);
    // The key that asked for the list must not count as the key that closes it.
    LetzteRuhetakte = 0;
    return true;
}

void tKalmorenEditor::VorschlaglistePlatzieren() {
    if (!Vorschlagsliste) return;
    tVorschlagslage lage;
    lage.CaretX = SpalteLinks(Fensterspalte);
    lage.ZeileOben = ZeilenOben(Fensterzeile);
    lage.Zeilenhoehe = Zeichenhoehe;
    lage.Clienthoehe = ClientHoehe();
    // the text's width: the right scroll bar lies inside the editor
    lage.Clientbreite = ClientBreite() - ((Scrollbars & 2) != 0 ? ScrollbarBreiteLesen() : 0);
    lage.Textbreite = PixelRunden(Zeichenbreite * static_cast<double>(Vorschlagstext.size()));
    lage.Eintraege = static_cast<std::int32_t>(Vorschlagsliste->Eintraege.size());
    if (Fensterschicht) {
        // The list's own measures: its rows are taller than the font's line, and a
        // list sized by the font alone scrolled and cut its amounts off.
        const tPunkt g = Fensterschicht->Listengroesse(*Vorschlagsliste);
        lage.Eintragsbreite = g.X;
        lage.Listenhoehe = g.Y;
    }
    lage.Eintragshoehe = Zeichenhoehe;
    lage.Rollbalken = ScrollbarBreiteLesen();
    const tRechteck r = VorschlaglisteBerechnen(lage);
    // The list lies on the host window; the editor's client area starts at its bounds.
    Vorschlagsliste->GrenzenSetzen(Links() + r.Left, Oben() + r.Top, r.Breite(), r.Hoehe());
    VorschlagOberzeile = Fensteroberzeile();
}

void tKalmorenEditor::VorschlaegeVerbergen() {
    if (!Vorschlagsliste || !Vorschlagsliste->Sichtbar()) return;
    Vorschlagsliste->Hide();
    FokusSetzen();
}

bool tKalmorenEditor::VorschlaegeSichtbar() const { return Vorschlagsliste && Vorschlagsliste->Sichtbar(); }

void tKalmorenEditor::VorschlagUebernehmen(std::int32_t eintrag) {
    if (!Vorschlagsliste) return;
    const std::vector<std::string>& e = Vorschlagsliste->Eintraege;
    if (eintrag >= 0 && static_cast<std::size_t>(eintrag) < e.size() && !e.front().starts_with("Tipp:") &&
        Vorschlagsspalte > 0 && !NurLesenLesen()) {
        ArbeitszeileSichern();
        std::string zeile = ZeilentextLesen(Zeilennummer);
        zeile.resize(static_cast<std::size_t>(Vorschlagsspalte - 1), ' ');
        std::string vorschlag = TextAusUtf8(e[static_cast<std::size_t>(eintrag)]);
        if (!AnzeigeAnsiLesen()) ZeichensatzWinZuIbm(vorschlag);
        ZeileNachNummerErsetzen(Zeilennummer, zeile + vorschlag);
        ZeileFormatieren(*this);
    }
    Vorschlagsliste->Hide();
    FokusSetzen();
}

void tKalmorenEditor::BuchungsauswahlUmschalten() {
    if (VorschlaegeSichtbar())
        VorschlaegeVerbergen();
    else
        VorschlaegeAnbieten();
}

bool tKalmorenEditor::VorschlagstasteAuswerten(tTastencode code) {
    if (!VorschlaegeSichtbar()) return false;
    tListBox& l = *Vorschlagsliste;
    const auto anzahl = static_cast<std::int32_t>(l.Eintraege.size());
    switch (code) {
        case VK_UP:
        case VK_DOWN: {
            if (anzahl == 0) return true;
            const std::int32_t schritt = code == VK_UP ? -1 : 1;
            l.ItemIndex = std::clamp(l.ItemIndex < 0 ? 0 : l.ItemIndex + schritt, 0, anzahl - 1);
            l.Geaendert();
            return true;
        }
        // Enter before an arrow key takes the first item.
        case VK_RETURN: VorschlagUebernehmen(std::max(l.ItemIndex, 0)); return true;
        case VK_ESCAPE: VorschlaegeVerbergen(); return true;
        default: return false;
    }
}

void tKalmorenEditor::VorschlaegeImTakt() {
    if (Editortyp != EditortypBuchungen) return;
    if (VorschlaegeSichtbar()) {
        // The next key closes the list; scrolling takes it along.
        if (RuheTakte < LetzteRuhetakte)
            VorschlaegeVerbergen();
        else if (VorschlagOberzeile != Fensteroberzeile())
            VorschlaglistePlatzieren();
    }
    if (RuheTakte < VorschlagRuhetakte) {
        Vorgeschlagen = false;
    } else if (!Vorgeschlagen && Editorschalter.AutoBuchungsauswahl && HatFokus()) {
        Vorgeschlagen = true;
        VorschlaegeAnbieten();
    }
    LetzteRuhetakte = RuheTakte;
}

}  // namespace km
