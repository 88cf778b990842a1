/*
 * Computes what dialog elements show when their definitions refer to other elements, working on
 * the document's element list instead of on window controls. A full run in AlleCaptionsSetzen
 * first puts the definitions into the captions, then ControlMitEVaAktualisieren visits referenced
 * elements before the ones that use them. ElementvariablenErsetzen and VariableAufloesen call each
 * other to turn references into text, and CaptionSetzen stores the result in the way the element
 * type needs. EVcaptionsAktualisieren does the same for the dependents of one changed element. The
 * circle search keeps its marks in the elements and its depth in the document, so both must be
 * reset before a new search starts.
 */
#include "dialogs/dlgfile/element_variables.h"

#include <cmath>
#include <ctime>

#include "accounts/chart/account_tables.h"
#include "accounts/items/items.h"
#include "base/text/date_codes.h"
#include "dialogs/core_access.h"

#include "accounts/chart/account_sets.h"
#include "base/files/atomic_file.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "dialogs/dlgfile/choice_lists.h"
#include "dialogs/fields/booking_fields.h"
#include "dialogs/gui_services.h"
#include "dialogs/user_data.h"

namespace km {

namespace {

std::string Gross(std::string_view s) { return InGrossbuchstabenMitUmlauten(s); }

std::string LinksKuerzen(std::string s) {
    // For a text of blanks alone find_first_not_of gives npos, and erase(0, npos) then empties the
    // string.
    s.erase(0, s.find_first_not_of(' '));
    return s;
}
std::string Kuerzen(std::string s) {
    s = LinksKuerzen(std::move(s));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool IstEingabe(const tDialogelement& e) { return ElementartVon(e.Eig.Typ) == tDialogelementart::Eingabe; }
bool IstBeschriftung(const tDialogelement& e) {
    return ElementartVon(e.Eig.Typ) == tDialogelementart::Beschriftung;
}
bool IstListe(const tDialogelement& e) {
    const auto a = ElementartVon(e.Eig.Typ);
    return a == tDialogelementart::Auswahlliste || a == tDialogelementart::Optionsgruppe;
}
bool IstKnopf(const tDialogelement& e) { return ElementartVon(e.Eig.Typ) == tDialogelementart::Knopf; }
// Labels are no windowed controls and never have the focus.
bool HatFokus(const tDialogelement& e) { return e.Fokus && !IstBeschriftung(e); }

// A script value, when there is one, takes the place of the definition. The result refers into the
// element, so it changes with it and must not outlive it.
const std::string& Formel(const tDialogelement& e) {
    return e.Eig.Skriptwert.empty() ? e.Eig.Definition : e.Eig.Skriptwert;
}

// Splits "NAME.d" into the name and the part number d (0 without suffix).
void VerweisTrennen(const std::string& verweis, std::string& name, std::int32_t& n) {
    name = verweis;
    n = 0;
    // A single character after the '.' is split off: "KONTO.3" gives "KONTO" and 3. A character
    // that is no digit is removed as well and gives part 0, while "A.10" stays whole because its
    // second last character is no '.'.
    if (name.size() >= 2 && name[name.size() - 2] == '.') {
        const char c = name.back();
        n = (c >= '0' && c <= '9') ? c - '0' : 0;
        name.resize(name.size() - 2);
    }
}

// Scans a text: literal characters go to `zeichen`, closed references to `verweis`
// (which returns false to stop). "<>", "<=" and ">=" are operators, not brackets.
template <class Z, class V>
void Durchlaufen(const std::string& text, Z zeichen, V verweis) {
    bool offen = false;
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char naechstes = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '<' && naechstes != '>' && naechstes != '=') {
            // A further '<' inside an open reference starts the name afresh, so "<AB<C>" yields
            // the reference "C". Text after a bracket that is not closed reaches neither callback.
            offen = true;
            name.clear();
        } else if (c == '>' && offen && naechstes != '=' && !(i > 0 && text[i - 1] == '<')) {
            offen = false;
            if (!verweis(name)) return;
        } else if (offen) {
            name += c;
        } else {
            zeichen(c);
        }
    }
}

std::string Datumstext() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char puffer[32];
    std::strftime(puffer, sizeof puffer, "%d.%m.%Y", &tm);
    return puffer;
}
std::string Zeittext() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char puffer[32];
    std::strftime(puffer, sizeof puffer, "%H:%M:%S", &tm);
    return puffer;
}

void AnalyseeintragSchreiben(tDialogdokument& d, const tDialogelement& e) {
    if (!d.AnalyseOffen) return;
    // The caller has already counted its own level, so depth 1 is not indented and depth 3 gets 6
    // blanks. Without the lower bound of 0 a negative depth would turn into a huge size in the
    // cast.
    std::string z(static_cast<std::size_t>(std::max(0, d.Auswertungstiefe - 1) * 3), ' ');
    z += e.Eig.Name + ": " + e.Eig.Definition;
    if (e.Eig.Definition.find('<') != std::string::npos) z += " --> " + e.Eig.Auswertung;
    d.Analyse.push_back(z);
}

void AnalyseZeile(tDialogdokument& d, const std::string& z) {
    if (d.AnalyseOffen) d.Analyse.push_back(z);
}

// Part n of the item chosen in an item choice: 2 acquisition date, 3 quantity, 4 value,
// 5 virtual value, 6 value per piece, 7 depreciation letter, 8 years, 9 explanation or
// name; the caption for any other n. An item not found gives "!UNDEF!" except for 9.
std::string GegenstandsteilLesen(const tDialogelement& e, std::int32_t n) {
    if (n < 2 || n > 9) return e.Beschriftung;
    std::string name = e.Beschriftung, mengentext;
    double menge = 0;
    GegenstandsangabeZerlegen(name, mengentext, menge);
    // Set before the lookup, so that leaving early keeps the marker. CaptionSetzen and
    // EVcaptionsAktualisieren search their texts for exactly this string.
    std::string ergebnis = "!UNDEF!";
    KerndatenLesen([&] {
        if (n == 9) {
            GegenstandErklaerungOderName(ergebnis, e.Eig.Konto, name);
            return;
        }
        const tGegenstand* g = GegenstandAktuellSuchen(e.Eig.Konto, name);
        if (!g) return;
        const auto betrag = [](double x) { return Kuerzen(BetragFormatieren(0, 2, x)); };
        switch (n) {
            case 2: ergebnis = DatumZuTTMMJJ(g->Datum); break;
            case 3: ergebnis = Kuerzen(BetragFormatieren(0, 3, g->Menge)); break;
            case 4: ergebnis = betrag(g->Wert); break;
            case 5: ergebnis = betrag(g->Realwert); break;
            // A quantity of practically zero gives a value per piece of 0 instead of a division by
            // zero. With value 100 and quantity 4 the result is 25.
            case 6: ergebnis = betrag(std::fabs(g->Menge) < 0.0005 ? 0.0 : g->Wert / g->Menge); break;
            case 7: ergebnis = std::string(1, g->Afatyp); break;
            case 8: ergebnis = std::to_string(g->Nutzungsdauer); break;
            default: break;
        }
    });
    return ergebnis;
}

}  // namespace

bool IstElementvariable(const tDialogdokument& d, const std::string& text) {
    // Without a '.' the position is npos, and substr then takes the whole text as the name. The
    // comparison is exact in case, unlike the lookup in VariableAufloesen, which converts the
    // reference to capitals first.
    const auto p = text.find('.');
    const std::string name = text.substr(0, p);
    bool gefunden = false;
    for (const auto& e : d.Elemente) gefunden = gefunden || (!name.empty() && e.Eig.Name == name);
    if (!gefunden) return false;
    if (p != std::string::npos)
        for (std::size_t i = p + 1; i < text.size(); ++i)
            if (!(text[i] == '.' || (text[i] >= '0' && text[i] <= '9'))) return false;
    return true;
}

std::string ModifCaption(const tDialogelement& e) {
    if (e.Eig.Typ == kmpTyp::kmpKontenauswahl) return e.Beschriftung.substr(0, e.Beschriftung.find(' '));
    return e.Beschriftung;
}

std::string ElementwertNachIndex(const tDialogdokument& d, const tDialogelement& e, const std::string& text,
                                 std::int32_t n) {
    if (n == -1) return text;
    if (IstListe(e)) return ListeneintragWert(d, text, e.Auswahlindex, n);
    // The check mark picks the part here, and n has no influence beyond not being -1.
    if (e.Eig.Typ == kmpTyp::kmpHaken) return DefinitionsteilOderGanz(text, e.Angehakt ? 2 : 3);
    return text;
}

// Expects a condition whose references are already replaced. An operand or condition that cannot
// be read gives the error text as the result, so the message appears where the value would have
// stood.
std::string BedingungAuswerten(const std::string& bedingung, const std::string& wahr, const std::string& falsch,
                               kmpTyp typ) {
    // BedingungZerlegen also delivers a name, so a dummy name is put in front of the bare
    // condition. The name it returns is not used.
    const std::string ganz = "XXX : " + bedingung;
    const std::string fehler = "Fehler bei Bedingung \"" + ganz + "\"";
    std::string name, links, rechts;
    tRechenOperator op{};
    if (!BedingungZerlegen(ganz, name, op, links, rechts)) return fehler;
    bool gilt = false;
    if (typ == kmpTyp::kmpVergleichText) {
        gilt = TexteVergleichen(Kuerzen(links), op, Kuerzen(rechts));
    } else {
        const bool zahl = typ == kmpTyp::kmpVergleichZahl;
        const auto a = BetragAuswerten(Kuerzen(links), zahl);
        const auto b = BetragAuswerten(Kuerzen(rechts), zahl);
        if (!a.Ok || !b.Ok) return fehler;
        gilt = ZahlenVergleichen(op, zahl, a.Wert, b.Wert);
    }
    return gilt ? wahr : falsch;
}

// Part 1 of the definition is the condition, part 2 the text when it holds and part 3 the text
// when it does not.
std::string VergleichselementAuswerten(const std::string& definition, kmpTyp typ) {
    return BedingungAuswerten(DefinitionsteilLesen(definition, 1), DefinitionsteilLesen(definition, 2),
                              DefinitionsteilLesen(definition, 3), typ);
}

std::string ElementvariablenErsetzen(tDialogdokument& d, tDialogelement* ziel, const std::string& text, bool fokus) {
    // A field the user is typing in keeps its own text, as does an edit field or label in template
    // mode. This return stands before the depth counter is raised, so it has nothing to lower
    // again.
    if (ziel && (IstEingabe(*ziel) || IstBeschriftung(*ziel)) && (HatFokus(*ziel) || d.Schablonenmodus))
        return ModifCaption(*ziel);
    // Counts the nested replacements across the mutual calls with VariableAufloesen. Each way out
    // below must lower it again, or later elements would start too deep and raise the message
    // without cause.
    ++d.Ersetzungstiefe;
    if (d.Ersetzungstiefe > ErsetzungstiefeGrenze) {
        // Once per pass: a dialog that calls itself would otherwise raise box after box.
        if (!d.TiefenmeldungGezeigt) {
            d.TiefenmeldungGezeigt = true;
            MeldungZeigen(nullptr,
                          "Das Dialogfenster enthält ein Dialogelement, dessen Formeln sich selbst aufrufen. "
                          "Diesen logischen Fehler können Sie im Dialogeditor mit Hilfe des Testmodus und der "
                          "Dialoganalyse beheben."_cp,
                          1);
        }
        // Deeper levels resolve nothing more: a circle longer than the self-reference
        // test looks would otherwise recurse until the stack runs out.
        if (d.Ersetzungstiefe > 2 * ErsetzungstiefeGrenze) {
            --d.Ersetzungstiefe;
            return "";
        }
    }
    std::string ergebnis;
    bool ok = true;
    bool zulang = false;
    Durchlaufen(
        text, [&](char c) { ergebnis += c; },
        [&](const std::string& verweis) {
            const std::string wert = VariableAufloesen(d, verweis, ziel, ok, fokus);
            // Inserting a value must leave the text at 255 characters or less: 250 characters plus
            // a value of 5 pass, plus a value of 6 they stop the scan. The error text then
            // replaces everything collected so far.
            if (ergebnis.size() + wert.size() >= 256) {
                zulang = true;
                return false;
            }
            ergebnis += wert;
            return true;
        });
    if (zulang) {
        --d.Ersetzungstiefe;
        return "Rekursiver Aufruf Typ 2 von Elementvariablen!";
    }
    // For number and amount elements the replaced text is a calculation, and its result becomes
    // the value. An error text put in for a reference is not meant to be calculated, which is why
    // ok is asked first.
    if (ziel && ok && (IstZahltyp(ziel->Eig.Typ) || IstBetragstyp(ziel->Eig.Typ)))
        ergebnis = BetragAuswerten(ergebnis, IstZahltyp(ziel->Eig.Typ)).Ergebnis;
    --d.Ersetzungstiefe;
    return ergebnis;
}

// Gives the value that one reference stands for, depending on the type of the element named.
// Failures come back as readable text with ok set to false, so they show up in the middle of the
// caption. `rechnend` is the element whose formula is being replaced; it may be null.
std::string VariableAufloesen(tDialogdokument& d, const std::string& verweis, tDialogelement* rechnend, bool& ok,
                              bool fokus) {
    ok = true;
    std::string name;
    std::int32_t n = 0;
    VerweisTrennen(Gross(verweis), name, n);
    tDialogelement* e = ElementSuchen(d, name);
    if (!e) {
        ok = false;
        return " unbekannte_Variable! ";
    }
    // An element that takes part in a circle counts as empty, unless it has the focus and its
    // typed text can be used. Resolving its formula instead would come back here again and again.
    // The test resets the search marks of all elements.
    if (RekursivesControl(d, *e, true)) return HatFokus(*e) ? ModifCaption(*e) : std::string();
    if (e == rechnend) {
        ok = false;
        return " rekursiver Aufruf! ";
    }
    const std::string& formel = Formel(*e);
    const auto ausgewertet = [&] { return ElementvariablenErsetzen(d, e, formel, fokus); };
    const kmpTyp typ = e->Eig.Typ;
    using enum kmpTyp;
    if (IstEingabe(*e)) {
        const std::string c = LinksKuerzen(e->Beschriftung);
        // A caption that is not blank wins over the formula, so a typed or already computed value
        // is used as it stands. This is why a full run has to compute referenced elements first:
        // until then their caption is still the raw definition.
        return c.empty() ? LinksKuerzen(ElementvariablenErsetzen(d, e, LinksKuerzen(formel), fokus)) : c;
    }
    // Must stay ahead of the label test below. A comparison that got into the label branch would
    // give part 2, its text for a true condition, whatever the condition says.
    if (IstVergleichstyp(typ)) {
        if (d.Schablonenmodus) return e->Beschriftung;
        return VergleichselementAuswerten(ausgewertet(), typ);
    }
    if (IstBeschriftung(*e)) {
        if (d.Schablonenmodus) return e->Beschriftung;
        return DefinitionsteilOderGanz(ausgewertet(), 2);
    }
    // References are replaced in the whole formula first and the part is picked afterwards; lists
    // below do it the other way round.
    if (typ == kmpHaken) return DefinitionsteilOderGanz(ausgewertet(), e->Angehakt ? 2 : 3);
    if (typ == kmpKontenauswahl) {
        if (e->Beschriftung.empty()) {
            ok = false;
            return "????";
        }
        return e->Beschriftung.substr(0, e->Beschriftung.find(' '));
    }
    // With nothing chosen the period counts as "JAHR", so this type gives no error for an empty
    // caption.
    if (typ == kmpZeitraumAuswahl) return e->Beschriftung.empty() ? std::string("JAHR") : e->Beschriftung;
    if (typ == kmpPosAuswahl) return e->Beschriftung.substr(0, e->Beschriftung.find(' '));
    if (typ == kmpGegAuswahl) return GegenstandsteilLesen(*e, n);
    // The value of the chosen entry is taken out first and only its references are replaced, so
    // those in other entries play no part.
    if (IstListe(*e)) return ElementvariablenErsetzen(d, e, ListeneintragWert(d, formel, e->Auswahlindex, n), fokus);
    return "???";
}

// Tells whether following the references in `formel` from e leads to `ursprung`. With e as its own
// origin this finds circles, with a changed element as origin it finds dependents. The formula is
// passed by value because it may be altered below. Callers must clear Rekursiv and Besucht in all
// elements and set Rekursionstiefe to 0 beforehand.
bool RekursionPruefen(tDialogdokument& d, const tDialogelement* ursprung, tDialogelement& e, std::string formel,
                      bool fokus) {
    if (formel.find('<') == std::string::npos || d.Rekursionstiefe >= RekursionstiefeGrenze) return false;
    // A focused element contributes its typed text and not its formula, so the chain ends there.
    // In template mode no formula is followed at all.
    if ((fokus && HatFokus(e)) || d.Schablonenmodus) return false;
    // An element met a second time answers with its stored result. While its own search is still
    // running that result is false, which ends circles that do not pass through the origin.
    if (e.Eig.Besucht) return e.Eig.Rekursiv;
    ++d.Rekursionstiefe;
    e.Eig.Besucht = true;
    // The counter was raised just above, so depth 1 is the element the search began with. In
    // "A'<B>|C" the brackets around B are exchanged for other characters in the local copy, and
    // the scan no longer sees a reference there.
    if (d.Rekursionstiefe == 1 && (IstListe(e) || e.Eig.Typ == kmpTyp::kmpHaken)) {
        // Brackets in the value parts of a list are text, not references.
        bool wert = false;
        for (char& c : formel) {
            if (c == '\'') wert = true;
            else if (c == '|') wert = false;
            else if (wert && c == '<') c = '\xAB';
            else if (wert && c == '>') c = '\xBB';
        }
    }
    bool ergebnis = false;
    Durchlaufen(
        formel, [](char) {},
        [&](const std::string& verweis) {
            std::string name;
            std::int32_t n = 0;
            VerweisTrennen(Gross(verweis), name, n);
            // VerweisTrennen shortens the name when it finds a part suffix, so a difference in
            // length means that a part was asked for.
            const bool mitTeil = name.size() != verweis.size();
            tDialogelement* f = ElementSuchen(d, name);
            if (f == ursprung) {
                ergebnis = true;
                return false;
            }
            if (f) {
                std::string g = Formel(*f);
                // With a part suffix the search follows the text of the selected entry or check
                // box part alone; without one it follows the whole formula.
                if (mitTeil) g = ElementwertNachIndex(d, *f, g, n);
                if (RekursionPruefen(d, ursprung, *f, g, fokus)) {
                    ergebnis = true;
                    return false;
                }
            }
            return true;
        });
    // Kept for other paths that reach this element within the same search.
    e.Eig.Rekursiv = ergebnis;
    --d.Rekursionstiefe;
    return ergebnis;
}

bool RekursivesControl(tDialogdokument& d, tDialogelement& e, bool fokus) {
    std::string formel = Formel(e);
    if (IstListe(e) && e.Auswahlindex >= 0) formel = ElementwertNachIndex(d, e, formel, e.Auswahlindex);
    // ElementwertNachIndex reads the check mark itself, so 1 and 0 give the same text. A circle
    // through the part that is not in force therefore does not count.
    if (e.Eig.Typ == kmpTyp::kmpHaken) formel = ElementwertNachIndex(d, e, formel, e.Angehakt ? 1 : 0);
    // Marks left by a search with another origin would answer the wrong question, so they are
    // cleared before the search begins.
    for (auto& f : d.Elemente) f.Eig.Rekursiv = f.Eig.Besucht = false;
    d.Rekursionstiefe = 0;
    return RekursionPruefen(d, &e, e, formel, fokus);
}

void CaptionSetzen(tDialogdokument& d, tDialogelement& e, const std::string& text) {
    // Stored even for an undefined text, since the analysis prints it and MerktextUebernehmen
    // compares the caption with it.
    e.Eig.Auswertung = text;
    if (text.find("!UNDEF!") != std::string::npos) {
        // During a full run the caption still holds the raw definition and is emptied. Outside a
        // run the last shown value stays.
        if (d.Auswertungslauf) e.Beschriftung.clear();
        return;
    }
    const kmpTyp typ = e.Eig.Typ;
    if (IstVergleichstyp(typ)) {
        e.Beschriftung = VergleichselementAuswerten(text, typ);
        // Whether the condition held is read back from the text shown: it counts as true when the
        // caption equals part 2.
        e.Eig.VergleichWahr = e.Beschriftung == DefinitionsteilLesen(text, 2);
    } else if (IstListe(e)) {
        AuswahllisteFuellen(d, e, text);
    } else if (IstKnopf(e)) {
        e.Beschriftung = DefinitionsteilLesen(text, 1);
    } else if (IstBetragstyp(typ) || IstZahltyp(typ)) {
        e.Beschriftung = Kuerzen(text);
    } else {
        e.Beschriftung = text;
    }
}

void CaptionAusDefinitionSetzen(tDialogdokument& d, tDialogelement& e) {
    if (e.Eig.Typ == kmpTyp::kmpGegAuswahl && !e.Aktiv) GegenstandsfelderFreigeben(d, e, true);
    // An option group needs its entries built from the definition, which CaptionSetzen does. The
    // other types simply show the definition text.
    if (ElementartVon(e.Eig.Typ) == tDialogelementart::Optionsgruppe)
        CaptionSetzen(d, e, e.Eig.Definition);
    else
        e.Beschriftung = e.Eig.Definition;
}

void DefinitionUndCaptionSetzen(tDialogdokument& d, tDialogelement& e, const std::string& text) {
    e.Eig.Definition = text;
    CaptionAusDefinitionSetzen(d, e);
}

// Called for the elements in two passes. The first goes down into the referenced elements and
// computes e on the way back; the second follows the same references but writes analysis lines
// only. `abbruch` reports a circle upwards, and each caller on the path then empties its own
// element too.
void ControlMitEVaAktualisieren(tDialogdokument& d, tDialogelement& e, bool analyse, bool zweiterLauf, bool& abbruch) {
    if (RekursivesControl(d, e, true)) {
        if (zweiterLauf && analyse)
            AnalyseZeile(d, std::string(static_cast<std::size_t>(std::max(0, d.Auswertungstiefe - 1) * 3), ' ') +
                                e.Eig.Name + ": " + e.Eig.Definition +
                                " - ruft sich in seiner Formel selbst auf und bleibt deshalb leer");
        e.Eig.Erledigt = true;
        e.Beschriftung.clear();
        abbruch = true;
        return;
    }
    if (e.Eig.InDerNaehe) return;
    // Lowered again at the end of the function, also after a circle further down, because the scan
    // callback's return leaves only the scan.
    ++d.Auswertungstiefe;
    if (!e.Eig.Erledigt || zweiterLauf) {
        // In the second pass the line is written before the references are followed, so an element
        // stands above the ones it uses, which are indented deeper.
        if (zweiterLauf)
            AnalyseeintragSchreiben(d, e);
        else if (IstVergleichstyp(e.Eig.Typ) || IstVirtuellerTyp(e.Eig.Typ))
            e.Eig.Sichtbar = analyse;
        std::string formel = Formel(e);
        // A label or check box shows part 1, so only the references in it matter for the caption.
        // The value parts are resolved in VariableAufloesen when another element refers to them.
        if ((IstBeschriftung(e) && !IstVergleichstyp(e.Eig.Typ)) || e.Eig.Typ == kmpTyp::kmpHaken)
            formel = DefinitionsteilLesen(formel, 1);
        bool beendet = false;
        Durchlaufen(
            formel, [](char) {},
            [&](const std::string& verweis) {
                std::string name;
                std::int32_t n = 0;
                VerweisTrennen(Gross(verweis), name, n);
                tDialogelement* f = ElementSuchen(d, name);
                if (f == &e) {
                    d.LogischerFehler = true;
                    if (zweiterLauf && analyse)
                        AnalyseZeile(d, "FEHLER: Elementvariable " + e.Eig.Name + " versucht, sich selbst aufzurufen!");
                } else if (d.Auswertungstiefe >= AuswertungstiefeGrenze) {
                    d.LogischerFehler = true;
                    if (zweiterLauf && analyse) {
                        AnalyseZeile(d, std::string("FEHLER: Zu viele Verschachtelungsebenen. Vermutlich greift (evtl. "
                                                    "über andere Elementvariablen)"_cp));
                        AnalyseZeile(d, "        Elementvariable1 auf Elementvariable2 zu und diese wiederum auf "
                                        "Elementvariable1.");
                        AnalyseZeile(d, std::string("        Dies führt zu einem logischen Problem (sog. Endlos-Rekursion)"_cp));
                    }
                } else if (f) {
                    // The referenced element must be finished before this one is computed, since
                    // its caption may be used as its value. In the first pass one that is already
                    // done is not computed again.
                    ControlMitEVaAktualisieren(d, *f, analyse, zweiterLauf, abbruch);
                    if (abbruch) {
                        e.Eig.Erledigt = true;
                        e.Beschriftung.clear();
                        beendet = true;
                        return false;
                    }
                }
                return true;
            });
        if (!beendet && !zweiterLauf) {
            std::string wert = ElementvariablenErsetzen(d, &e, formel, !d.Designer);
            if (IstBetragstyp(e.Eig.Typ) || IstZahltyp(e.Eig.Typ)) wert = LinksKuerzen(wert);
            // In test mode a value the user once entered comes back in place of the computed one.
            // Auswertung gets the same text.
            if (analyse && IstEingabe(e) && !e.Eig.Merktext.empty()) {
                e.Beschriftung = e.Eig.Auswertung = e.Eig.Merktext;
            } else {
                CaptionSetzen(d, e, wert);
            }
            e.Eig.Erledigt = true;
        }
    }
    --d.Auswertungstiefe;
}

void MerktextUebernehmen(const tDialogdokument& d, tDialogelement& e) {
    // Only an edit field shows its memory text again; and a value the dialog file
    // cannot hold (a ';', a line past 255 characters) would leave the dialog unsaveable,
    // so the memory keeps what it had.
    if (!IstEingabe(e) || e.Eig.Merktext == e.Beschriftung) return;
    // What the test run computed is no value of the user's: looking at a dialog in test
    // mode and saving it wrote the shown voucher number, date and amount into the file
    // though the design had not changed.
    if (Kuerzen(e.Beschriftung) == Kuerzen(e.Eig.Auswertung)) return;
    // The line is written from a copy just to learn whether it can be stored. The element itself
    // changes only after no error was reported.
    tDialogelement probe = e;
    probe.Eig.Merktext = e.Beschriftung;
    std::string fehler;
    ElementzeileSchreiben(d, probe, &fehler);
    if (fehler.empty()) e.Eig.Merktext = e.Beschriftung;
}

void AlleCaptionsSetzen(tDialogdokument& d, bool rechnen, bool analyse) {
    if (!rechnen) {
        for (auto& e : d.Elemente) {
            if (IstVergleichstyp(e.Eig.Typ) || IstVirtuellerTyp(e.Eig.Typ)) e.Eig.Sichtbar = true;
            // Must come before the caption is reset, because the caption is where the value
            // entered in the test run is held.
            if (analyse) MerktextUebernehmen(d, e);
            CaptionAusDefinitionSetzen(d, e);
        }
        return;
    }
    d.Auswertungstiefe = 0;
    d.LogischerFehler = false;
    d.TiefenmeldungGezeigt = false;
    d.Analyse.clear();
    d.AnalyseOffen = analyse;
    if (analyse) {
        d.Analyse.push_back("Dialog: " + d.Titel);
        d.Analyse.push_back("Zeitpunkt der Erstellung: " + Datumstext() + ", " + Zeittext());
        d.Analyse.push_back(std::string(
            "Die Einrückung zeigt an, dass eine Elementvariable aus einer anderen heraus aufgerufen wurde."_cp));
    }
    // All elements are reset before the first is computed. Resetting them one at a time inside the
    // computing loop would overwrite captions that an earlier element had already caused to be
    // computed.
    for (auto& e : d.Elemente) {
        e.Eig.Erledigt = false;
        CaptionAusDefinitionSetzen(d, e);
    }
    d.Ersetzungstiefe = 0;
    // While this is set, CaptionSetzen empties undefined captions and EVcaptionsAktualisieren
    // stops at the first element found in a circle.
    d.Auswertungslauf = true;
    for (std::size_t i = 0; i < d.Elemente.size(); ++i) {
        // Fresh for each starting element, so a circle empties only the elements that lead into it
        // and the rest are still computed.
        bool abbruch = false;
        ControlMitEVaAktualisieren(d, d.Elemente[i], analyse, false, abbruch);
    }
    if (d.Designer || analyse) {
        // The second pass only writes the analysis; it computes nothing.
        d.Auswertungstiefe = 0;
        for (std::size_t i = 0; i < d.Elemente.size(); ++i) {
            bool abbruch = false;
            ControlMitEVaAktualisieren(d, d.Elemente[i], analyse, true, abbruch);
        }
    }
    d.Auswertungslauf = false;
    if (analyse) {
        d.AnalyseOffen = false;
        std::string text;
        for (const auto& z : d.Analyse) text += z + "\n";
        // In the firm directory, and in a shared program directory in the user's: the
        // editor that shows the analysis looks for it there. Written at every change of
        // mode, so it asks for no directory; a failed write is said, or the editor would
        // show an old analysis or none.
        const std::string name = FirmendateiSchreibnameOhneFrage("DialogAnalyse.txt");
        tAtomareDatei datei;
        // An empty name means that no place for the file was found; the && then keeps it from
        // being opened.
        bool geschrieben = !name.empty() && datei.Oeffnen(DateinameZuUtf8(name));
        if (geschrieben) {
            datei.Schreiben(text);
            // The file counts as written only if finishing it succeeds as well.
            geschrieben = datei.Fertigstellen();
        }
        if (!geschrieben)
            Fehlerzeile("Datei " + (name.empty() ? std::string("DialogAnalyse.txt") : name) +
                        " konnte nicht geschrieben werden.");
        if (d.LogischerFehler)
            MeldungZeigen(nullptr,
                          "Logischer Fehler in der Struktur der Elementvariablen. Bitte Optionen - Dialoganalyse "
                          "aufrufen",
                          1);
    }
}

void EVcaptionsAktualisieren(tDialogdokument& d, tDialogelement* geaendert) {
    d.TiefenmeldungGezeigt = false;
    for (std::size_t i = 0; i < d.Elemente.size(); ++i) {
        tDialogelement& e = d.Elemente[i];
        if (d.Auswertungslauf && RekursivesControl(d, e, true)) {
            e.Beschriftung.clear();
            return;
        }
        // The changed element keeps the value it was just given, and buttons are not recomputed
        // here.
        if (&e == geaendert || IstKnopf(e)) continue;
        const std::string formel = Formel(e);
        if (formel.find('<') == std::string::npos) continue;
        for (auto& f : d.Elemente) f.Eig.Rekursiv = f.Eig.Besucht = false;
        d.Rekursionstiefe = 0;
        // The circle search serves as a dependency test. With B = "<A>*2" and C = "<B>+1", a
        // change of A selects both B and C. It also gives false for the focused element, so text
        // being typed there is not replaced.
        if (geaendert && !RekursionPruefen(d, geaendert, e, formel, true)) continue;
        const std::string wert = ElementvariablenErsetzen(d, &e, formel, !d.Designer);
        // Outside the designer an undefined result leaves caption and stored evaluation as they
        // were; in the designer CaptionSetzen records it.
        if (d.Designer || wert.find("!UNDEF!") == std::string::npos) CaptionSetzen(d, e, wert);
    }
}

void ElementverweiseUmbenennen(tDialogdokument& d, const std::string& alt, const std::string& neu) {
    if (alt == neu) return;
    const std::string gross = Gross(alt);
    for (auto& e : d.Elemente) {
        // Relies on the element already bearing its new name when this is called; its own
        // definition is then left as it is.
        if (Gross(e.Eig.Name) == Gross(neu)) continue;  // the renamed element itself
        std::string aus;
        bool geaendert = false;
        // This refers to the definition being scanned, so the new text is collected in `aus` and
        // assigned after the loop.
        const std::string& def = e.Eig.Definition;
        std::size_t i = 0;
        while (i < def.size()) {
            if (def[i] == '<') {
                const auto ende = def.find('>', i + 1);
                if (ende != std::string::npos) {
                    const std::string innen = def.substr(i + 1, ende - i - 1);
                    std::string name;
                    std::int32_t n = 0;
                    VerweisTrennen(innen, name, n);
                    const std::string rest = innen.substr(name.size());
                    // The whole inner text is compared before the name without its part, so an old
                    // name that itself ends like ".1" is matched in full. Otherwise the part is
                    // kept: renaming BETRAG to SUMME turns "<betrag.2>" into "<SUMME.2>".
                    if (Gross(innen) == gross || Gross(name) == gross) {
                        aus += "<" + neu + (Gross(innen) == gross ? std::string() : rest) + ">";
                        geaendert = true;
                        i = ende + 1;
                        continue;
                    }
                }
            }
            // A bracket without a match is copied as a single character, so the scan goes on right
            // behind it. In "a<b<X>" the reference to X is still found this way.
            aus += def[i++];
        }
        if (geaendert) DefinitionUndCaptionSetzen(d, e, aus);
    }
}

}  // namespace km
