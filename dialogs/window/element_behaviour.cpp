/*
 * Turns what the user does in a dialog or form window into changes of the document's elements, and
 * button clicks into actions such as transfer, account choice or a script. A change handler finds
 * the element belonging to the control, copies the control's text or choice into it, has the
 * dependent elements recalculated and refreshes the display from the document. A guard flag in the
 * window keeps changes raised during this from being handled again. Mandatory fields are checked
 * and coloured before data is handed over, and the closing window tells the editor that opened it
 * and a waiting run. Evaluating typed accounts and checking mandatory fields work on the document
 * alone, so they need no window.
 */
#include "dialogs/window/element_behaviour.h"

#include <algorithm>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "base/beep.h"
#include "base/files/program_log.h"
#include "base/frontend.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/command_codes.h"
#include "dialogs/core_access.h"
#include "dialogs/depreciation/depreciation_table.h"
#include "dialogs/dlgfile/choice_lists.h"
#include "dialogs/dlgfile/element_variables.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/gui_services.h"
#include "dialogs/window/element_geometry.h"
#include "dialogs/window/kmform.h"
#include "forms/backend.h"
#include "forms/control_helpers.h"
#include "forms/messages.h"
#include "forms/services.h"

namespace km {

namespace {

// The main window's command message and the editors' message.
constexpr std::uint32_t Befehlsnachricht = 1025;
constexpr std::uint32_t Editorennachricht = 1028;
// The codes from here on are the first argument of a posted message: this one goes to the editor
// that opened the dialog, the others to the main window.
constexpr std::intptr_t CodeDialogBeendet = 17;
constexpr std::intptr_t CodeThreadFortsetzen = Botschaft::ThreadFortsetzen;
constexpr std::intptr_t CodeLampe = Botschaft::LampenfarbeSetzen;
constexpr std::intptr_t CodeFormularDrucken = Botschaft::FormularDrucken;
constexpr std::intptr_t CodeFormularskript = Botschaft::FormularskriptAusfuehren;

// The hook, when set, replaces the message altogether. Without a hook and without a main window
// handle the code is dropped silently.
void HauptfensterPosten(std::intptr_t code, std::intptr_t argument) {
    if (DialogknopfHaken.HauptfensterPosten) {
        DialogknopfHaken.HauptfensterPosten(static_cast<std::int32_t>(code), static_cast<std::int32_t>(argument));
        return;
    }
    const tHandle haupt = Bildschirm ? Bildschirm->HauptfensterHandle() : tHandle{0};
    if (haupt != 0) NachrichtPosten(haupt, Befehlsnachricht, code, argument);
}

// An empty text is no digit sequence. The plain range comparison also copes with umlaut bytes,
// which may be negative as char and must not be given to isdigit as they are.
bool IstZiffernfolge(std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Without a blank, find gives npos and the whole text comes back; a text beginning with a blank
// gives an empty word.
std::string ErstesWort(const std::string& t) { return t.substr(0, t.find(' ')); }

bool IstKnopf(kmpTyp typ) { return ElementartVon(typ) == tDialogelementart::Knopf; }

// The result is only ever lowered to false, so a caller can pass one flag through a whole loop and
// keep an earlier failure.
void PflichtfeldMarkieren(tDialogelement& e, bool& ergebnis) {
    ergebnis = false;
    // A field marked twice keeps the colour it had before the first mark.
    if (!e.Eig.Markiert) e.Eig.FarbeVorMarke = e.Farbe;
    e.Eig.Markiert = true;
    e.Farbe = PflichtmarkeFarbe;
}

// Controls and elements belong together by their common index, so both lists must keep the same
// order. Null for a control that is no element's.
tDialogelement* Element(KMForm& f, const tSteuerelement& c) {
    for (std::size_t i = 0; i < f.Elementcontrols.size(); ++i)
        if (f.Elementcontrols[i] == &c) return &f.Dokument.Elemente[i];
    return nullptr;
}

// Works by address distance: the element must lie in this form's own vector, a copy of it would
// give a meaningless index.
std::size_t IndexVon(const KMForm& f, const tDialogelement& e) {
    return static_cast<std::size_t>(&e - f.Dokument.Elemente.data());
}

// Accepts null, so the result of a search for a nearby element can be passed on unchecked.
tSteuerelement* ControlVon(KMForm& f, const tDialogelement* e) {
    return e ? f.ElementControl(IndexVon(f, *e)) : nullptr;
}

// Runs a handler with the change guard on; nothing while another change is handled.
template <class F>
void Behandeln(KMForm& f, F&& arbeit) {
    // Changes are also ignored while the display is being filled and in edit mode, where the
    // controls do not hold what a user entered.
    if (f.AenderungLaeuft || f.AnzeigeLaeuft() || IstEditiermodus(f)) return;
    f.AenderungLaeuft = true;
    arbeit();
    // A return inside the handler's lambda leaves just the lambda, so the early exits of the
    // handlers still reach this reset.
    f.AenderungLaeuft = false;
}

// The chosen item's quantity goes to the quantity field near the item choice, its
// value to the amount field near it.
void GegenstandsfelderFuellen(KMForm& f, tDialogelement& e) {
    tSteuerelement* box = ControlVon(f, &e);
    if (!box) return;
    tDialogelement* menge = MengenfeldInDerNaehe(f.Dokument, e);
    tSteuerelement* mengenfeld = ControlVon(f, menge);
    // Both captions are read back from the controls afterwards, because the separation works on
    // the controls and not on the elements.
    GegenstandMengeTrennen(*box, mengenfeld);
    e.Beschriftung = TextAusUtf8(box->Beschriftung());
    if (menge && mengenfeld) menge->Beschriftung = TextAusUtf8(mengenfeld->Beschriftung());
    if (tDialogelement* betrag = BetragsfeldInDerNaehe(f.Dokument, e)) {
        const double wert = GegenstandswertZuEintrag(e.Eig.Konto, e.Auswahlindex);
        std::string text = BetragFormatieren(0, 2, wert);
        // The formatted amount can have leading blanks; they go first, or the comparison with zero
        // in the next step would miss it. A zero value leaves the amount field empty.
        text.erase(0, text.find_first_not_of(' '));
        betrag->Beschriftung = (text == "0.00" || text == "0,00") ? std::string() : text;
    }
}

// The order matters: dependent elements are recalculated in the document first, then the controls
// are filled from it. Refreshing earlier would show the values from before the change.
void Neuberechnen(KMForm& f, tDialogelement* geaendert) {
    f.FokusUebernehmen();
    EVcaptionsAktualisieren(f.Dokument, geaendert);
    f.AnzeigeAktualisieren();
}

// The marks go first, so that the elements have their own colours back when the window closes.
void Schliessen(KMForm& f) {
    PflichtmarkenEntfernen(f);
    f.Schliessen();
}

// Ends in one of three ways: the dialog stays open, closes as complete, or closes with
// Vollstaendig false, which means its data is not to be transferred. In a designer's test window
// it stays open in every case.
void Transferknopf(KMForm& f, kmpTyp typ) {
    const bool designer = f.Dokument.Designer;
    // These two buttons give the input up, so mandatory fields are neither checked nor marked.
    if (typ == kmpTyp::kmpButtonVerw || typ == kmpTyp::kmpButtonSchliessen) {
        f.Vollstaendig = false;
    } else if (PflichtfelderPruefen(f)) {
        f.Vollstaendig = true;
    } else {
        f.Vollstaendig = false;
        if (!f.Pflichtmeldung.empty()) MeldungZeigen(&f, f.Pflichtmeldung, 1);
        if (designer) {
            MeldungZeigen(&f, "Dialog war nicht vollständig ausgefüllt."_cp, 1);
            return;
        }
        const std::string art = DialogartWort(f.Dokument);
        // Yes returns to the dialog with the marks taken off again. No falls through to closing,
        // with Vollstaendig still false.
        if (JaNeinFragen(&f, art +
                                 std::string(
                                     "dialog war nicht vollständig ausgefüllt, die Daten werden nicht übertragen. "
                                     "Möchten Sie zum "_cp) +
                                 art + std::string("dialog zurückkehren?"_cp))) {
            PflichtmarkenEntfernen(f);
            return;
        }
    }
    if (designer) {
        MeldungZeigen(&f,
                      "Im Test-Modus steht diese Funktion nicht zur Verfügung. Drücken Sie stattdessen auf den "
                      "Radiobutton \"editieren\" und rufen ggfs. \"Ansicht - Testausgabe\" auf."_cp,
                      2);
        return;
    }
    // kmpButtonAehn also goes through Schliessen below, but leaves Geschlossen false, which sets
    // it apart from the other buttons handled here.
    f.Geschlossen = typ != kmpTyp::kmpButtonAehn;
    Schliessen(f);
}

// Lets the user choose an account for the nearest account field. The chart is read in separate
// short steps, so that it is not held while the chooser is open.
void Kontenknopf(KMForm& f, tDialogelement& knopf) {
    std::int32_t abstand = 0;
    tDialogelement* konto = NaechstesElementSuchen(f.Dokument, knopf, kmpTyp::kmpKontenauswahl, abstand);
    if (!konto) {
        MeldungZeigen(&f, "Es ist kein Dialogelement \"Kontenauswahl\" in der Nähe!"_cp, 1);
        return;
    }
    // The chooser and the entry it gives read the chart: not while a job holds it.
    if (KerndatenBelegt()) {
        MeldungZeigen(&f, KerndatenBelegtKontenwahlText, 2);
        return;
    }
    // The chooser starts at the account the field names now; with an empty field the start stays
    // 0.
    const std::string wort = ErstesWort(konto->Beschriftung);
    std::int32_t start = 0;
    if (!wort.empty()) KerndatenLesen([&] { start = KontoFinden(wort); });
    // A value set by a script takes precedence over the definition from the dialog file; element
    // references in it are replaced before it serves as the pattern.
    std::string muster = ElementvariablenErsetzen(
        f.Dokument, konto, konto->Eig.Skriptwert.empty() ? konto->Eig.Definition : konto->Eig.Skriptwert, false);
    if (muster.find(' ') == std::string::npos) muster = InGrossbuchstabenMitUmlauten(muster);
    bool ok = false;
    const std::int32_t gewaehlt = KontoAuswaehlen(&f, muster, start, ok);
    if (!ok) return;
    // A job may have taken the chart while the chooser was open. Then the field keeps its old
    // entry and nothing is recalculated.
    if (!KerndatenLesen([&] { konto->Beschriftung = KontoeintragFuerBreite(f.Dokument, *konto, gewaehlt); })) return;
    // The chosen account need not be among the field's entries. The index then stays -1 while the
    // caption still names the account.
    konto->Auswahlindex = -1;
    for (std::size_t i = 0; i < konto->Eintraege.size(); ++i)
        if (konto->Eintraege[i] == konto->Beschriftung) {
            konto->Auswahlindex = static_cast<std::int32_t>(i);
            break;
        }
    Neuberechnen(f, konto);
}

void Afaknopf(KMForm& f, tDialogelement& knopf) {
    tDialogelement* zahl = ZahlfeldInDerNaehe(f.Dokument, knopf);
    // With no number field nearby, zahl is null and so is its control: nothing is chosen, and the
    // window just comes to the front.
    if (tSteuerelement* feld = ControlVon(f, zahl)) {
        AfaZeitraumAuswaehlen(*feld);
        zahl->Beschriftung = TextAusUtf8(feld->Beschriftung());
        Neuberechnen(f, zahl);
    }
    f.NachVorneHolen();
}

void Clipknopf(KMForm& f, tDialogelement& knopf) {
    std::int32_t abstand = 0;
    tDialogelement* e = NaechstesElementSuchen(f.Dokument, knopf, kmpTyp::kmp_no, abstand);
    if (!e) return;
    std::string text = e->Beschriftung;
    ZwischenablageTextSetzen(text);
}

// Both script buttons start the script, but only kmpButtonSkriptWeiter demands filled mandatory
// fields beforehand and closes the dialog afterwards. A designer window stays open either way.
void Skriptknopf(KMForm& f, tDialogelement& knopf, kmpTyp typ) {
    const bool designer = f.Dokument.Designer;
    if (typ == kmpTyp::kmpButtonSkriptWeiter && !PflichtfelderPruefen(f)) {
        const std::string art = DialogartWort(f.Dokument);
        const bool zurueck =
            JaNeinFragen(&f, art +
                                 std::string("dialog war nicht vollständig ausgefüllt, das Skript wird nicht "
                                             "ausgeführt. Möchten Sie zum "_cp) +
                                 art + std::string("dialog zurückkehren?"_cp));
        // "Nein" leaves the dialog, as the question says, without the script.
        if (!zurueck && !designer) {
            f.Vollstaendig = false;
            f.Geschlossen = true;
            Schliessen(f);
        }
        return;
    }
    PflichtmarkenEntfernen(f);
    const std::string& formel = knopf.Eig.Skriptwert.empty() ? knopf.Eig.Definition : knopf.Eig.Skriptwert;
    // The name must be stored before the message is posted, because the message carries no name,
    // just the form's register place.
    f.Skriptname = SkriptnameAusDefinition(ElementvariablenErsetzen(f.Dokument, &knopf, formel, false));
    // In a test the message carries 0 instead of a register place, and this pointer tells which
    // form is meant.
    if (designer) AktuellesTestformular = &f;
    HauptfensterPosten(CodeFormularskript, designer ? 0 : f.Registerplatz);
    if (typ == kmpTyp::kmpButtonSkriptWeiter && !designer) {
        f.Vollstaendig = true;
        f.Geschlossen = true;
        // Closed directly, without the local Schliessen, since the marks were already removed
        // above.
        f.Schliessen();
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Pure parts

bool IstSkriptdatei(std::string_view name) {
    // Without this check the subtraction in the next step would wrap around for names shorter than
    // the ending.
    if (name.size() < 4) return false;
    const std::string ende = InGrossbuchstabenMitUmlauten(name.substr(name.size() - 4));
    return ende == ".SKT" || ende == ".SMA";
}

// Appends ".skt" when neither script ending occurs: "KASSE" becomes "KASSE.skt", while "kasse.SMA"
// stays as it is. The ending is looked for anywhere in the name, in any case.
std::string SkriptnameAusDefinition(const std::string& definition) {
    std::string name = DefinitionsteilOderGanz(definition, 2);
    const std::string gross = InGrossbuchstabenMitUmlauten(name);
    if (gross.find(".SKT") == std::string::npos && gross.find(".SMA") == std::string::npos) name += ".skt";
    return name;
}

// Goes on after the first missing field, so that every one gets its mark in a single pass. Marks
// from an earlier check are not taken off here; PflichtmarkenEntfernen does that.
bool PflichtfelderPruefen(tDialogdokument& d, std::string& meldung) {
    bool ergebnis = true;
    meldung.clear();
    for (auto& e : d.Elemente) {
        const kmpTyp typ = e.Eig.Typ;
        if (!e.Eig.Pflicht || IstKnopf(typ)) continue;
        const auto art = ElementartVon(typ);
        if (art == tDialogelementart::Optionsgruppe) {
            if (e.Auswahlindex < 0) PflichtfeldMarkieren(e, ergebnis);
        } else if (IstVergleichstyp(typ)) {
            // A comparison element counts as filled when its comparison holds; its caption is the
            // text shown to the user when it does not.
            if (!e.Eig.VergleichWahr) {
                PflichtfeldMarkieren(e, ergebnis);
                // The 2 stands for the separator "; ". A caption that would reach the limit is
                // left out whole, and a shorter one after it can still fit.
                if (meldung.size() + e.Beschriftung.size() + 2 < PflichtmeldungGrenze) meldung += e.Beschriftung + "; ";
            }
        } else if (IstBetragstyp(typ) || IstZahltyp(typ)) {
            // For amounts and numbers a text alone is not enough, it must evaluate.
            if (!BetragAuswerten(e.Beschriftung, IstZahltyp(typ)).Ok) PflichtfeldMarkieren(e, ergebnis);
        } else if (e.Beschriftung.empty()) {
            PflichtfeldMarkieren(e, ergebnis);
        }
    }
    return ergebnis;
}

// Touches marked elements only and drops the flag with the colour, so a second call changes
// nothing and cannot bring back an outdated colour.
void PflichtmarkenEntfernen(tDialogdokument& d) {
    for (auto& e : d.Elemente) {
        if (!e.Eig.Markiert) continue;
        e.Farbe = e.Eig.FarbeVorMarke;
        e.Eig.Markiert = false;
    }
}

// GespeicherteFarbe 0 means that nothing is saved. The colour is saved only on the change to
// invalid, so further invalid keystrokes do not overwrite it with the error colour. An empty field
// counts as valid.
void FehlerfarbeSetzen(tDialogelement& e, bool gueltig) {
    if (e.Beschriftung.empty()) gueltig = true;
    if (!gueltig) {
        if (e.Farbe != FehlerfarbeUngueltig) {
            e.Eig.GespeicherteFarbe = e.Farbe;
            e.Farbe = FehlerfarbeUngueltig;
        }
    } else if (e.Eig.GespeicherteFarbe != 0) {
        e.Farbe = e.Eig.GespeicherteFarbe;
        e.Eig.GespeicherteFarbe = 0;
    }
}

std::string EintragKontonummer(const std::string& eintrag) {
    std::string t = eintrag;
    // "K 1000  Kasse": the account letter and its blank go.
    if (t.size() > 3 && t[1] == ' ') t.erase(0, 2);
    // An entry without an account letter arrives here whole: "1000  Kasse" gives "1000", the same
    // as "K 1000  Kasse".
    return ErstesWort(t);
}

// Works out which entry a typed text means, without changing the element. With the entries "K 1000
// Kasse" and "B 1200  Bank", and no account found for the digits, "1" fits both and gives two
// suggestions but no choice, while "10" fits the first alone and chooses it.
tKontoeingabe KontoeingabeAuswerten(const tDialogelement& e, std::string text) {
    tKontoeingabe r;
    if (!text.empty() && text.back() == ' ') {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        // A blank typed at the end says that the text is finished: no longer number is guessed
        // from it.
        r.Exakt = true;
    }
    r.Text = text;
    // The entry that names the typed account: looked up in the chart, or, while a job
    // holds the chart, read from the entries themselves (letter, or number).
    std::int32_t eintrag = -1;
    const bool gelesen = KerndatenLesen([&] {
        // With VorrangNummer a single digit is taken as the start of a number and not looked up as
        // an account.
        if (Konten.VorrangNummer && text.size() == 1 && IstZiffernfolge(text))
            r.Konto = 0;
        else if (!text.empty())
            r.Konto = KontoFinden(text);
        // Entries are compared by the account they lead to, not by their text, so a typed letter
        // and a typed number find the same entry.
        if (r.Konto != 0)
            for (std::size_t i = 0; i < e.Eintraege.size() && eintrag < 0; ++i) {
                const std::string wort = ErstesWort(e.Eintraege[i]);
                if (!wort.empty() && KontoFinden(wort) == r.Konto) eintrag = static_cast<std::int32_t>(i);
            }
    });
    // Without the chart r.Konto is not looked up, and the entry is found by comparing text alone.
    if (!gelesen && !text.empty())
        for (std::size_t i = 0; i < e.Eintraege.size() && eintrag < 0; ++i) {
            const std::string& t = e.Eintraege[i];
            const bool buchstabe = text.size() == 1 && !IstZiffernfolge(text) && t.size() > 2 && t[1] == ' ' &&
                                   InGrossbuchstabenMitUmlauten(t.substr(0, 1)) == InGrossbuchstabenMitUmlauten(text);
            if (buchstabe || EintragKontonummer(t) == text) eintrag = static_cast<std::int32_t>(i);
        }
    std::vector<std::int32_t> passend;
    for (std::size_t i = 0; i < e.Eintraege.size(); ++i)
        if (!text.empty() && EintragKontonummer(e.Eintraege[i]).starts_with(text))
            passend.push_back(static_cast<std::int32_t>(i));
    // Suggestions are for unfinished numbers: as soon as the text names an account or an entry,
    // none are offered.
    if (r.Konto == 0 && eintrag < 0 && IstZiffernfolge(text)) {
        r.Vorschlaege = passend;
        r.VorschlaegeZeigen = !passend.empty();
    }
    // One character, or a finished text, chooses only the entry it names exactly. From two
    // characters on, a single fitting entry is chosen: with 1000 and 10001 in the list, "1000"
    // fits both and chooses nothing until a blank follows.
    if (text.size() < 2 || r.Exakt) {
        r.Auswahl = eintrag;
    } else if (passend.size() == 1) {
        r.Auswahl = passend.front();
    }
    return r;
}

// ---------------------------------------------------------------------------
// The window

bool PflichtfelderPruefen(KMForm& f) {
    // The message is kept in the form for Transferknopf to show. The refresh is needed because the
    // check changes colours in the document only.
    const bool ok = PflichtfelderPruefen(f.Dokument, f.Pflichtmeldung);
    f.AnzeigeAktualisieren();
    return ok;
}

void PflichtmarkenEntfernen(KMForm& f) {
    PflichtmarkenEntfernen(f.Dokument);
    f.AnzeigeAktualisieren();
}

void ElementButtonClick(KMForm& f, tSteuerelement& knopf) {
    // A designer window in edit mode: the elements are being placed, not used.
    if (IstEditiermodus(f)) return;
    tDialogelement* e = Element(f, knopf);
    if (!e) return;
    const kmpTyp typ = e->Eig.Typ;
    // Printing and printer setup exist for this kind of document only. kmpButtonDruckenWeiter
    // prints here and then also goes through Transferknopf below.
    if (f.Dokument.Art == 1) {
        if (typ == kmpTyp::kmpButtonDrucken || typ == kmpTyp::kmpButtonDruckenWeiter) {
            // A form the run waits for prints itself: the run holds the one job, and job
            // 106 asked for now was refused with "Verarbeitung läuft noch".
            if (f.Registerplatz > 0 && !f.ThreadFortsetzen)
                HauptfensterPosten(CodeFormularDrucken, f.Registerplatz);
            else if (DialogknopfHaken.FormularDrucken)
                DialogknopfHaken.FormularDrucken(f);
        } else if (typ == kmpTyp::kmpButtonDruckerSetup && DialogknopfHaken.DruckerEinrichten) {
            DialogknopfHaken.DruckerEinrichten(f);
        }
    }
    // Set before the handlers run, since some of them close the window.
    f.LetzterKnopf = typ;
    switch (typ) {
        case kmpTyp::kmpButtonUeb:
        case kmpTyp::kmpButtonNaech:
        case kmpTyp::kmpButtonAehn:
        case kmpTyp::kmpButtonVerw:
        case kmpTyp::kmpButtonSchliessen:
        case kmpTyp::kmpButtonDruckenWeiter: Transferknopf(f, typ); break;
        case kmpTyp::kmpButtonKonto: Kontenknopf(f, *e); break;
        case kmpTyp::kmpButtonAfa: Afaknopf(f, *e); break;
        case kmpTyp::kmpButtonClip: Clipknopf(f, *e); break;
        case kmpTyp::kmpButtonSkript:
        case kmpTyp::kmpButtonSkriptWeiter: Skriptknopf(f, *e, typ); break;
        default: break;
    }
}

// While definitions are shown or the window is being set up, the texts in the controls are no
// input and must not reach the elements.
void GeneralOnChange(KMForm& f, tSteuerelement& feld) {
    if (f.DefinitionenAnzeigen || f.ImSetup) return;
    Behandeln(f, [&] {
        tDialogelement* e = Element(f, feld);
        if (!e) return;
        const kmpTyp typ = e->Eig.Typ;
        if (typ == kmpTyp::kmpDatumsfeld) {
            tDatumscode datum = 0;
            // The check gets the control itself, so the caption is read after it and takes over
            // whatever the check left there. The date value is not used here.
            const bool ok = DatumsfeldPruefen(feld, datum, f.Buchungsjahr);
            e->Beschriftung = TextAusUtf8(feld.Beschriftung());
            FehlerfarbeSetzen(*e, ok);
        } else if (typ == kmpTyp::kmpBelegNr) {
            BelegnummerPruefen(&f, feld);
            e->Beschriftung = TextAusUtf8(feld.Beschriftung());
        } else {
            e->Beschriftung = TextAusUtf8(feld.Beschriftung());
            if (typ == kmpTyp::kmpBetrag)
                FehlerfarbeSetzen(*e, BetragPruefen(e->Beschriftung));
            else if (typ == kmpTyp::kmpBetragFrei)
                FehlerfarbeSetzen(*e, BetragAuswerten(e->Beschriftung, true).Ok);
        }
        Neuberechnen(f, e);
    });
}

void ComboboxOnSelect(KMForm& f, tSteuerelement& box) {
    if (f.DefinitionenAnzeigen) return;
    Behandeln(f, [&] {
        tDialogelement* e = Element(f, box);
        auto* l = dynamic_cast<tListenelement*>(&box);
        if (!e || !l) return;
        e->Auswahlindex = l->ItemIndex;
        // A choice from the list ends the typing: digits remembered from before must not be joined
        // to what is typed next.
        f.GetipptElement = -1;
        // An index outside the entries, such as -1, leaves the caption as it was.
        if (l->ItemIndex >= 0 && l->ItemIndex < static_cast<std::int32_t>(e->Eintraege.size()))
            e->Beschriftung = e->Eintraege[static_cast<std::size_t>(l->ItemIndex)];
        if (e->Eig.Typ == kmpTyp::kmpGegAuswahl) GegenstandsfelderFuellen(f, *e);
        Neuberechnen(f, e);
    });
}

// For an account field the typed digits are recovered first, then evaluated, and the caption is
// replaced by the entry they choose. GetipptElement and Getippt carry the digits from one
// keystroke to the next.
void ComboboxOnChange(KMForm& f, tSteuerelement& box) {
    Behandeln(f, [&] {
        tDialogelement* e = Element(f, box);
        if (!e) return;
        e->Beschriftung = TextAusUtf8(box.Beschriftung());
        if (e->Eig.Typ == kmpTyp::kmpKontenauswahl) {
            const auto index = static_cast<std::int32_t>(IndexVon(f, *e));
            std::string text = e->Beschriftung;
            // The box shows the entry the digits so far chose, with the cursor at its
            // end: what is typed there continues the digits, not the entry's name.
            if (f.GetipptElement == index && e->Auswahlindex >= 0 &&
                e->Auswahlindex < static_cast<std::int32_t>(e->Eintraege.size())) {
                const std::string& gezeigt = e->Eintraege[static_cast<std::size_t>(e->Auswahlindex)];
                // After "10" the box shows "K 1000  Kasse". A "0" typed at its end gives "K 1000
                // Kasse0", which is turned back into "10" + "0" = "100".
                if (text.size() > gezeigt.size() && text.starts_with(gezeigt))
                    text = f.Getippt + text.substr(gezeigt.size());
            }
            // The remembered digits serve one change. They are set again below only when this text
            // chooses an entry.
            f.GetipptElement = -1;
            e->Beschriftung = text;
            const tKontoeingabe r = KontoeingabeAuswerten(*e, text);
            if (r.Konto == 0 && IstZiffernfolge(r.Text)) {
                // Also without entries: a list left from shorter digits must not stay.
                std::vector<std::string> texte;
                for (std::int32_t i : r.Vorschlaege) texte.push_back(e->Eintraege[static_cast<std::size_t>(i)]);
                f.VorschlaegeZeigen(IndexVon(f, *e), texte);
            } else if (r.Konto != 0) {
                f.VorschlaegeVerbergen();
            }
            if (r.Auswahl >= 0) {
                e->Auswahlindex = r.Auswahl;
                e->Beschriftung = e->Eintraege[static_cast<std::size_t>(r.Auswahl)];
                // Remembers which element the digits belong to, so that typing in another account
                // field does not continue them.
                f.GetipptElement = index;
                f.Getippt = r.Text;
                // The box names the account now; the list would only cover what lies below.
                f.VorschlaegeVerbergen();
            } else if (e->Auswahlindex >= 0 && e->Auswahlindex < static_cast<std::int32_t>(e->Eintraege.size()) &&
                       e->Eintraege[static_cast<std::size_t>(e->Auswahlindex)] != text) {
                // Typed on to digits no entry has: the box no longer shows the earlier choice.
                e->Auswahlindex = -1;
            }
        } else if (e->Eig.Typ == kmpTyp::kmpGegAuswahl && !e->Beschriftung.empty()) {
            GegenstandsfelderFuellen(f, *e);
        }
        Neuberechnen(f, e);
    });
}

void VorschlaglisteOnClick(KMForm& f) {
    tListBox* liste = f.Vorschlagsliste;
    // The stored index is checked against the present elements, and a negative one means that no
    // element belongs to the list.
    tDialogelement* e = f.VorschlagElement >= 0 && static_cast<std::size_t>(f.VorschlagElement) < f.Dokument.Elemente.size()
                            ? &f.Dokument.Elemente[static_cast<std::size_t>(f.VorschlagElement)]
                            : nullptr;
    if (!liste || !e || liste->ItemIndex < 0 || liste->ItemIndex >= static_cast<std::int32_t>(liste->Eintraege.size()))
        return;
    // Copied before the list is hidden, which may empty it, and converted to internal text, in
    // which the element's entries are held.
    const std::string text = TextAusUtf8(liste->Eintraege[static_cast<std::size_t>(liste->ItemIndex)]);
    f.VorschlaegeVerbergen();
    // The list shows just a part of the entries, so its index is not the entry's; the entry is
    // found by text, the first one where two are equal.
    for (std::size_t i = 0; i < e->Eintraege.size(); ++i)
        if (e->Eintraege[i] == text) {
            e->Auswahlindex = static_cast<std::int32_t>(i);
            e->Beschriftung = text;
            Neuberechnen(f, e);
            return;
        }
}

// Lists and option groups give their index, a check box its tick. Other controls change nothing
// here, but the dialog is still recalculated.
void AuswahlOnClick(KMForm& f, tSteuerelement& auswahl) {
    Behandeln(f, [&] {
        tDialogelement* e = Element(f, auswahl);
        if (!e) return;
        if (auto* l = dynamic_cast<tListenelement*>(&auswahl)) {
            e->Auswahlindex = l->ItemIndex;
        } else if (auto* h = dynamic_cast<tCheckBox*>(&auswahl)) {
            e->Angehakt = h->Markiert();
        }
        Neuberechnen(f, e);
    });
}

void EntwurfsverhaltenSetzen(KMForm& f, std::size_t element) {
    tSteuerelement* c = f.ElementControl(element);
    if (!c) return;
    c->TabStop = false;
    // On the design surface Escape belongs to the designer (it ends a drag).
    if (auto* b = dynamic_cast<tButton*>(c)) b->AbbrechenSetzen(false);
}

// Counterpart of EntwurfsverhaltenSetzen. Both properties follow from the element's type, so
// nothing has to be remembered while editing.
void LaufzeitverhaltenSetzen(KMForm& f, std::size_t element) {
    tSteuerelement* c = f.ElementControl(element);
    if (!c) return;
    const kmpTyp typ = f.Dokument.Elemente[element].Eig.Typ;
    c->TabStop = KMForm::NimmtFokus(typ);
    if (auto* b = dynamic_cast<tButton*>(c)) b->AbbrechenSetzen(KMForm::IstAbbruchknopf(typ));
}

void EntwurfsverhaltenSetzen(KMForm& f) {
    for (std::size_t i = 0; i < f.Elementcontrols.size(); ++i) EntwurfsverhaltenSetzen(f, i);
}

void LaufzeitverhaltenSetzen(KMForm& f) {
    for (std::size_t i = 0; i < f.Elementcontrols.size(); ++i) LaufzeitverhaltenSetzen(f, i);
}

bool IstEditiermodus(const KMForm& f) { return f.Editiermodus; }

// Switches a designer window between placing elements and trying the dialog out. In both
// directions the captions are set in the document before the display is refreshed from it.
void EditiermodusSetzen(KMForm& f, bool editieren) {
    f.VorschlaegeVerbergen();
    if (editieren) {
        EntwurfsverhaltenSetzen(f);
        f.Editiermodus = true;
        LogdateiSchreiben("Editieren");
        f.DefinitionenAnzeigen = true;
        // Only values of a test run become memory texts: wiring a dialog just read for
        // editing keeps the memory texts its file holds.
        AlleCaptionsSetzen(f.Dokument, false, f.Testwerte);
        // The test values are dealt with now; a second switch to editing without a test between
        // must not treat the captions as such again.
        f.Testwerte = false;
        f.AnzeigeAktualisieren();
        // Needed for that one refresh only; left on, it would make GeneralOnChange and
        // ComboboxOnSelect ignore later input.
        f.DefinitionenAnzeigen = false;
    } else {
        LaufzeitverhaltenSetzen(f);
        // Must be off before the display and focus steps below, because the handlers do nothing in
        // edit mode.
        f.Editiermodus = false;
        LogdateiSchreiben("Testen");
        AlleCaptionsSetzen(f.Dokument, true, true);
        f.Testwerte = true;
        f.AnzeigeAktualisieren();
        f.ErstesElementFokussieren();
    }
}

void CloseQuery(KMForm& f) {
    f.VorschlaegeVerbergen();
    if (f.OeffnenderEditor != 0) NachrichtPosten(f.OeffnenderEditor, Editorennachricht, CodeDialogBeendet, 0);
    if (f.ThreadFortsetzen) {
        // Cleared before posting, so that a second CloseQuery does not tell the run to continue
        // twice.
        f.ThreadFortsetzen = false;
        // The lamp's colour is posted before the run is told to continue, and shows the state the
        // run had while it waited; without Bildschirm the value is 0.
        HauptfensterPosten(CodeLampe, Bildschirm && Bildschirm->VerarbeitungOk ? 1 : 0);
        HauptfensterPosten(CodeThreadFortsetzen, 0);
    }
    // The pointer must not outlive the window. Another form that has become the test form in the
    // meantime is left in place.
    if (f.Dokument.Designer && AktuellesTestformular == &f) AktuellesTestformular = nullptr;
}

// The code has no influence on the sound; it goes into the log, where it tells which place beeped.
void PieptonMitCode(std::int32_t frequenz, std::int32_t dauer, std::int32_t code) {
    Piepton(frequenz, dauer);
    LogdateiSchreiben("Beep Code " + std::to_string(code));
}

}  // namespace km
