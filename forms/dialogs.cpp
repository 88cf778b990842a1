#include "forms/dialogs.h"

#include <algorithm>

#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "forms/control_helpers.h"
#include "forms/layout_fit.h"
#include "forms/language.h"

namespace km {

namespace {

struct tKnopfZeile {
    std::string_view Deutsch;
    std::string_view Englisch;
    std::int32_t Ergebnis;
};

// The buttons of a button set, bit by bit: Yes, No, OK, Cancel, Abort, Retry, Ignore,
// All, No to all, Yes to all, Help, Close.
const tKnopfZeile& KnopfDesBits(int bit) {
    // Each with its access key, so that Alt and the letter answers: distinct among the
    // buttons of every set in use.
    static const tKnopfZeile zeilen[12] = {
        {"&Ja", "&Yes", mrYes},
        {"&Nein", "&No", mrNo},
        {"&OK", "&OK", mrOk},
        {"&Abbrechen", "&Cancel", mrCancel},
        {"Ü&bergehen"_cp, "A&bort", mrAbort},
        {"&Wiederholen", "&Retry", mrRetry},
        {"&Ignorieren", "&Ignore", mrIgnore},
        {"A&lle", "A&ll", mrAll},
        {"Nein &für alle"_cp, "No &to All", mrNoToAll},
        {"Ja für all&e"_cp, "Yes to All", mrYesToAll},
        {"&Hilfe", "&Help", mrNone},
        {"&Schließen"_cp, "Clo&se", mrClose},
    };
    return zeilen[bit];
}

std::string Utf8(std::string_view text) {
    std::string s(text);
    TextpufferZuUtf8(s);  // whole, never cut
    return s;
}

}  // namespace

tMeldung MeldungBauen(std::string_view text, std::int32_t art, std::int32_t knopfsatz) {
    tMeldung m;
    m.Text = Utf8(text);
    const bool deutsch = SpracheLesen() == tLanguage::tLngGerman;
    // The kind gives the icon and the title: a warning or an error must not look like a
    // question. An unknown kind is shown as information; a box that asks, with "Ja" and
    // "Nein", is a question whatever notice kind its caller gave.
    m.Art = (art >= 0 && art <= 3) ? static_cast<tMeldungsart>(art) : tMeldungsart::mtInformation;
    const bool frage = (knopfsatz & (1 << 0)) != 0 || (knopfsatz & (1 << 1)) != 0;
    if (frage && m.Art == tMeldungsart::mtInformation) m.Art = tMeldungsart::mtConfirmation;
    if (deutsch) {
        // Warnings, errors and notices take their titles from the language table; a
        // question keeps the message service's own title.
        switch (m.Art) {
            case tMeldungsart::mtWarning: m.Titel = SprachtextHolen(61); break;
            case tMeldungsart::mtError: m.Titel = SprachtextHolen(57); break;
            case tMeldungsart::mtConfirmation: m.Titel = Utf8("Bestätigung"_cp); break;
            default: m.Titel = SprachtextHolen(59); break;
        }
    } else {
        static constexpr std::string_view titel[] = {"Warning", "Error", "Information", "Confirm"};
        m.Titel = std::string(titel[static_cast<int>(m.Art)]);
    }
    for (int bit = 0; bit < 12; ++bit) {
        if (!(knopfsatz & (1 << bit))) continue;
        const auto& z = KnopfDesBits(bit);
        m.Knoepfe.push_back({Utf8(deutsch ? z.Deutsch : z.Englisch), z.Ergebnis});
    }
    if (m.Knoepfe.empty()) m.Knoepfe.push_back({"OK", mrOk});
    return m;
}

std::int32_t MeldungsfensterZeigen(std::string_view text, std::int32_t art, std::int32_t knopfsatz) {
    const tMeldung m = MeldungBauen(text, art, knopfsatz);
    if (!Fensterschicht) return mrCancel;
    GuiThreadPruefen("MeldungsfensterZeigen");
    return Fensterschicht->MeldungZeigen(m);
}

// ---------------------------------------------------------------------------

TVuvurDialog::TVuvurDialog(tKomponente* besitzer) : tVuvurForm(besitzer) {}

void TVuvurDialog::SetupComponent() {
    tVuvurForm::SetupComponent();
    FarbeSetzen(clForm);
    Elternfarbe = false;
    NurSystemmenue = true;
    RahmenstilSetzen(tRahmenstil::bsDialog);
    Hide();
}

bool TVuvurDialog::DialogAusfuehren() {
    const std::int32_t r = ZeigenModal();
    // The window goes; the object stays and can be shown again.
    HandleFreigeben();
    return r == mrOk || r == mrYes;
}

// ---------------------------------------------------------------------------

namespace {

struct tKnopfVorlage {
    std::string_view Beschriftung;
    tKnopfart Art;
    std::int32_t Eintrag;  // language entry, -1 for none
};

constexpr tKnopfVorlage Knopftabelle[11] = {
    {"~Yes", tKnopfart::bkYes, 32},          {"~No", tKnopfart::bkNo, 34},
    {"~Ok", tKnopfart::bkOK, 2},             {"~Cancel", tKnopfart::bkCancel, 4},
    {"~Abort", tKnopfart::bkAbort, 36},      {"~Retry", tKnopfart::bkRetry, 38},
    {"~Ignore", tKnopfart::bkIgnore, 40},    {"~All", tKnopfart::bkAll, 28},
    {"N~o to all", tKnopfart::bkNoToAll, -1}, {"Ye~s to all", tKnopfart::bkYesToAll, -1},
    {"~~Help", tKnopfart::bkHelp, 6},
};

std::int32_t Textbreite(const tSchrift& s, std::string_view utf8) {
    return Fensterschicht ? Fensterschicht->TextBreite(s, utf8) : static_cast<std::int32_t>(utf8.size()) * 8;
}

std::int32_t Zeilenhoehe(const tSchrift& s) {
    return Fensterschicht ? Fensterschicht->TextHoehe(s, "X") : 16;
}

// A button of the set whose language entry has no access key ("Abbruch", "Hilfe") gets
// the first of its letters that no other button of the set uses, so that every answer
// is one Alt and a letter away.
void ZugriffstastenErgaenzen(std::string (&beschriftungen)[11], std::uint16_t knopfsatz) {
    const auto klein = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    std::string belegt;
    for (int i = 0; i < 11; ++i) {
        if (!(knopfsatz & (1u << i))) continue;
        const std::string& b = beschriftungen[i];
        const auto p = b.find('&');
        if (p != std::string::npos && p + 1 < b.size()) belegt += klein(b[p + 1]);
    }
    for (int i = 0; i < 11; ++i) {
        std::string& b = beschriftungen[i];
        if (!(knopfsatz & (1u << i)) || b.find('&') != std::string::npos) continue;
        for (std::size_t k = 0; k < b.size(); ++k) {
            const char c = klein(b[k]);
            if (c < 'a' || c > 'z' || belegt.find(c) != std::string::npos) continue;
            b.insert(k, 1, '&');
            belegt += c;
            break;
        }
    }
}

}  // namespace

TVuvurMessageBox::TVuvurMessageBox(tKomponente* besitzer) : TVuvurDialog(besitzer) {}

void TVuvurMessageBox::SetupComponent() {
    TVuvurDialog::SetupComponent();
    Knopfsatz = KnopfBit(tMeldungsknopfNr::Ok);
    Meldungsart = 2;
    BeschriftungSetzen("");
}

void TVuvurMessageBox::SetupShow() {
    TVuvurDialog::SetupShow();
    std::string beschriftungen[11];
    for (int i = 0; i < 11; ++i) {
        const auto& v = Knopftabelle[i];
        // The two rows without a language entry show their accelerator, not a tilde.
        beschriftungen[i] = v.Eintrag >= 0 ? SprachtextHolen(v.Eintrag) : TildeZuUndZeichen(v.Beschriftung);
    }
    ZugriffstastenErgaenzen(beschriftungen, Knopfsatz);
    const tPunkt schirm = Fensterschicht ? Fensterschicht->Bildschirmgroesse() : tPunkt{1024, 768};
    std::int32_t w = 340;
    std::int32_t s = 0;
    for (int i = 0; i < 11; ++i) {
        if (!(Knopfsatz & (1u << i))) continue;
        s += Textbreite(Schrift(), beschriftungen[i]) + 20;
        if (s > w) {
            if (s > schirm.X - 50) break;
            w = s;
        }
    }
    const std::int32_t m = Meldungsart == 4 ? 20 : 52;
    const std::int32_t art = Meldungsart >= 0 && Meldungsart <= 3 ? Meldungsart : 2;
    // The label takes as many lines as the wrapped message needs, so nothing is cut off.
    const std::int32_t zeilenhoehe = std::abs(Zeilenhoehe(Schrift()));
    const std::int32_t labelhoehe = zeilenhoehe * UmbrocheneZeilen(Schrift(), Meldungstext, w);
    // The window gets its final size first, so that the bottom-left placements below
    // hold in it.
    GrenzenSetzen(Links(), Oben(), m + w + 25, labelhoehe + 105);
    Textfeld = LabelErzeugen(this, m, 60, w, labelhoehe, Meldungstext);
    Textfeld->WordWrap = true;
    Textfeld->ShowAccelChar = false;
    LageVonUntenSetzen(*Textfeld, m, 60, w, labelhoehe);
    // The kind's symbol in the margin left of the text, level with its first line.
    if (Meldungsart != 4) {
        Symbol = LabelErzeugen(this, 12, labelhoehe + 28, 32, 32, "");
        Symbol->Meldungssymbol = static_cast<std::int8_t>(art);
        // Its name for a screen reader is the kind's title; the label shows no text.
        static constexpr std::int32_t titel[] = {61, 57, 59, 60};
        Symbol->HinweisSetzen(SprachtextHolen(titel[art]), false);
        Symbol->BeschriftungSetzen(" ");
    }

    if (Beschriftung().empty()) {
        switch (Meldungsart) {
            case 0: BeschriftungSetzen(SprachtextHolen(61)); break;
            case 1: BeschriftungSetzen(SprachtextHolen(57)); break;
            case 2: BeschriftungSetzen(SprachtextHolen(59)); break;
            case 3: BeschriftungSetzen(SprachtextHolen(60)); break;
            case 4: BeschriftungSetzen(DateinameZuUtf8(ProgrammpfadErmitteln())); break;
            default: BeschriftungSetzen(SprachtextHolen(59)); break;
        }
    }

    std::int32_t x = 10;
    Knoepfe.clear();
    for (int i = 0; i < 11; ++i) {
        if (!(Knopfsatz & (1u << i))) continue;
        const std::int32_t b = Textbreite(Schrift(), beschriftungen[i]) + 20;
        Knoepfe.push_back(BitBtnErzeugen(this, x, 10, b, 30, Knopftabelle[i].Art, beschriftungen[i], ""));
        x += b + 10;
    }
    // Escape answers Cancel where the box offers it; No only in a box without Cancel.
    const bool mitCancel = std::any_of(Knoepfe.begin(), Knoepfe.end(),
                                       [](const tBitBtn* k) { return k->Knopfart() == tKnopfart::bkCancel; });
    for (tBitBtn* k : Knoepfe)
        if (mitCancel && k->Knopfart() == tKnopfart::bkNo) k->AbbrechenSetzen(false);
    if (!Knoepfe.empty()) Knoepfe.front()->FokusSetzen();
    tSteuerelement::Hilfekontext = Hilfekontext;
}

std::int32_t ErsetzenBestaetigen(tKomponente* besitzer) {
    std::unique_ptr<TVuvurMessageBox> box(Erzeugen<TVuvurMessageBox>(besitzer));
    box->Meldungstext = SprachtextHolen(175);
    box->Knopfsatz = KnopfBit(tMeldungsknopfNr::Yes) | KnopfBit(tMeldungsknopfNr::No) |
                     KnopfBit(tMeldungsknopfNr::Cancel);
    // It asks: the question's title and symbol, not the notice's.
    box->Meldungsart = 3;
    box->GrenzenSetzen(box->Links(), box->Oben(), 350, 130);
    box->DialogAusfuehren();
    const std::int32_t r = box->ModalResult();
    return (r == mrYes || r == mrNo) ? r : mrCancel;
}

// ---------------------------------------------------------------------------

tDateidialog::tDateidialog(tKomponente* besitzer, bool speichern, bool verzeichnis)
    : tKomponente(besitzer), speichern_(speichern), verzeichnis_(verzeichnis) {}

void tDateidialog::AddFilter(std::string_view name, std::string_view maske) {
    if (!Filter.empty()) Filter += "|";
    Filter += std::string(name) + "|" + MaskeGrossUndKlein(maske);
}

bool tDateidialog::Execute() {
    if (!Fensterschicht) return false;
    tDateidialogAuftrag a;
    a.Speichern = speichern_;
    a.Verzeichnis = verzeichnis_;
    a.Titel = Title;
    a.Dateiname = FileName;
    a.Filter = Filter;
    a.FilterIndex = FilterIndex;
    a.Standardendung = DefaultExt;
    a.Startverzeichnis = InitialDir;
    if (!Fensterschicht->DateidialogAusfuehren(a)) return false;
    FileName = a.Dateiname;
    FilterIndex = a.FilterIndex;
    return true;
}

tSibOpenDialog* DateiOeffnenDialogErzeugen(tKomponente* besitzer) {
    return Erzeugen<tSibOpenDialog>(besitzer);
}

tSibSaveDialog* DateiSpeichernDialogErzeugen(tKomponente* besitzer) {
    return Erzeugen<tSibSaveDialog>(besitzer);
}

std::string FilterFuerDialog(std::string_view filter) {
    std::vector<std::string_view> teile;
    std::size_t p = 0;
    while (p <= filter.size()) {
        const std::size_t q = std::min(filter.find('|', p), filter.size());
        teile.push_back(filter.substr(p, q - p));
        p = q + 1;
    }
    std::string ergebnis;
    for (std::size_t i = 0; i + 1 < teile.size(); i += 2) {
        std::string masken;
        std::size_t a = 0;
        const std::string_view m = teile[i + 1];
        while (a <= m.size()) {
            const std::size_t b = std::min(m.find(';', a), m.size());
            if (b > a) {
                if (!masken.empty()) masken += ' ';
                masken += std::string(m.substr(a, b - a));
            }
            a = b + 1;
        }
        if (!ergebnis.empty()) ergebnis += ";;";
        ergebnis += std::string(teile[i]) + " (" + masken + ")";
    }
    return ergebnis;
}

bool tEditorFontdialog::Execute() {
    return Fensterschicht && Fensterschicht->SchriftdialogAusfuehren(Font, true);
}

}  // namespace km
