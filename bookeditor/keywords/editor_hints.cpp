/*
 * Finds the hint for the word at a given column of an editor line. HinweisErmitteln cuts out the
 * word and passes it to the function for the editor type, which tests from the special to the
 * general and returns at the first match, so the order of the tests is part of the behaviour. An
 * answer is a text, "off" or "unchanged". Words are matched against fixed spellings, the chart's
 * accounts and sets, and the parsers for amounts and dates. Only the script hints keep state
 * between calls, in the tSkripthinweise the caller passes in.
 */
#include "bookeditor/keywords/editor_hints.h"

#include <algorithm>
#include <cctype>

#include "accounts/chart/account_sets.h"
#include "accounts/chart/account_tables.h"
#include "accounts/chart/chart_file.h"
#include "accounts/positions/positions.h"
#include "base/logic/longset.h"
#include "base/text/amounts.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "bookeditor/colouring/syntax_colouring.h"
#include "bookeditor/editor/account_snapshot.h"
#include "bookeditor/eur/simplified_bookings.h"
#include "dialogs/help/chart_hints.h"
#include "dialogs/help/help_texts.h"

namespace km {

namespace {

tHinweis Text(std::string text) { return {tHinweisart::Text, std::move(text)}; }
tHinweis Aus() { return {tHinweisart::Aus, {}}; }
// The default-constructed answer, given for editor types without hints and for starred chart lines
// that match no known form.
tHinweis Unveraendert() { return {}; }

// The word around index i, between the nearest delimiters; empty on a delimiter.
std::string WortUm(std::string_view z, std::size_t i) {
    if (i >= z.size() || z[i] == ' ') return {};
    // `a` is the first index of the word and `e` the one after its last: in "4711 v" index 2 gives
    // a = 0 and e = 4, hence "4711".
    std::size_t a = i, e = i;
    while (a > 0 && z[a - 1] != ' ') --a;
    while (e < z.size() && z[e] != ' ') ++e;
    return std::string(z.substr(a, e - a));
}

// The script word: '[' and '{' end it on the left (and belong to it), '!' ends it on
// the right (and does not), ']' and '}' end it there (and belong to it).
std::string SkriptwortUm(std::string_view z, std::size_t i) {
    if (i >= z.size() || z[i] == ' ' || z[i] == '!') return {};
    // The walk stops on an opening bracket itself but after a blank. In "x[AB]" with i on the B it
    // goes from 3 to 1, where the '[' stands, and the loop below runs to e = 5, so the word is
    // "[AB]".
    std::size_t a = i;
    while (a > 0 && z[a] != '[' && z[a] != '{' && z[a - 1] != ' ') --a;
    std::size_t e = i;
    while (e < z.size() && z[e] != ' ' && z[e] != '!') {
        ++e;
        // Tested after the step, so the closing bracket is already inside the word when the loop
        // ends.
        if (z[e - 1] == ']' || z[e - 1] == '}') break;
    }
    return std::string(z.substr(a, e - a));
}

// A single digit is not a number here, because one character alone counts as an account letter.
// The cast matters for umlauts: isdigit must not be given a negative char.
bool IstKontonummer(std::string_view w) {
    return w.size() >= 2 && w.size() <= 9 &&
           std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Only the error code of BetragLesen counts; the amount it reads is dropped.
bool IstBetrag(std::string_view w) {
    std::string t(w);
    tBetrag wert = 0.0;
    return BetragLesen(t, wert, false) == Betragfehler::Keiner;
}

std::size_t Anzahl(std::string_view z, char c) { return static_cast<std::size_t>(std::count(z.begin(), z.end(), c)); }

// Explains a place in the chart file. Lines starting with "***" are judged as a whole and never
// reach the word tests further down; those compare with `gross`, the word in capitals, so the
// spellings there must be capitals too.
tHinweis Kontenplanhinweis(std::string_view zeile, std::size_t i, const std::string& gross) {
    // On one of the first three characters the stars themselves are explained, before the rest of
    // the line is looked at.
    if (i < 3 && i < zeile.size() && zeile[i] == '*')
        return Text("In der Datei Kontplan.txt werden Konten unter verschiedenen Gruppen eingetragen, die mit *** "
                    "beginnen.");
    if (zeile.starts_with("***")) {
        // Capitals make the keyword searches independent of how the line is written.
        const std::string zg = InGrossbuchstabenMitUmlauten(std::string(zeile));
        if (zg.find("***IF") != std::string::npos || zg.find("***ELSE") != std::string::npos ||
            zg.find("***ENDIF") != std::string::npos)
            return Text("If-Bedingung (bedingte Ausf\xFChrung); nicht ausgef\xFChrte Anweisungen werden grau "
                        "hinterlegt");
        if (zg.find("***SOLLTE") != std::string::npos)
            return Text("Alle folgenden Konten erhalten die Konto-Eigenschaft (passiv) oder (aktiv): Wenn bei Konten "
                        "unterhalb von \"***sollte aktiv\" der Saldo ins Passiva rutscht, wird beim Verarbeiten eine "
                        "Warnung im roten Fehlerfenster ausgegeben");
        if (zg.find("***MWST") != std::string::npos)
            return Text("Mit ***MWST EIN/AUS k\xF6nnen innerhalb von UMLAUFODERVERBINDKONTEN ausnahmsweise Angaben "
                        "zur Standard-Behandlung der Mwst (v) (h) (s) zugelassen werden");
        // A subgroup line needs blanks at index 3 and 4, right after the stars.
        const bool zweiBlanks = zeile.size() > 4 && zeile[3] == ' ' && zeile[4] == ' ';
        // A surplus of opening brackets marks a beginning, a surplus of closing ones an end. "***
        // Miete (Raumkosten" counts 1 to 0 and so begins a subgroup; a line with equal counts goes
        // on to the group lookup.
        if (zweiBlanks && Anzahl(zeile, '(') > Anzahl(zeile, ')'))
            return Text("Definition einer Untergruppe von Konten. Links von \"runde Klammer auf\" steht der Name der "
                        "Untergruppe, rechts davon die Beschreibung. Die Zeile muss mit drei Sternchen und "
                        "mindestens zwei Leerzeichen beginnen.");
        if (zweiBlanks && Anzahl(zeile, ')') > Anzahl(zeile, '('))
            return Text("Ende der Definition einer Untergruppe von Konten. Zur besseren eigenen Orientierung sollte "
                        "die \"runde Klammer zu\" genauso stark einger\xFC" "ckt sein wie der Beginn der Definition");
        const std::uint8_t code = KontplanGruppeErkennen(std::string(zeile));
        // Code 0 stands for no recognised group; a group without a help text also falls through to
        // the unchanged answer.
        if (code != 0) {
            std::string text = KontengruppeHilfetext(code);
            if (!text.empty()) return Text(std::move(text));
        }
        return Unveraendert();
    }
    if (gross.size() == 1)
        return Text("Konto-Buchstaben: Gro\xDF/Kleinbuchstaben oder Ziffern, sie stehen als Kurzform f\xFCr h\xE4ufig "
                    "benutzte Konten. Sinnvoll sind Kleinbuchstaben f\xFCr Aufwandskonten, Ziffern f\xFCr "
                    "Ertragskonten und Gro\xDF"
                    "buchstaben f\xFCr Bestandskonten.");
    if (IstKontonummer(gross))
        return Text("Kontonummern: zwei- bis sechsstellige Zahlen. Ein Konto sollte eine Kontonummer, muss aber "
                    "keinen Konto-Buchstaben haben. Prinzipiell reicht aber ein Konto-Buchstabe allein auch aus.");
    if (gross == "(O)" || gross == "(H)" || gross == "(V)" || gross == "(S)")
        return Text("Wenn im Buchungssatz nicht anders angegeben, werden Buchungen (o) ohne, (h) mit \"halber\"und "
                    "(v) mit voller Mehrwertsteuer durchgef\xFChrt; (s) Sonder f\xFCr Schweiz und \xD6sterreich");
    if (gross == "(!O)" || gross == "(!H)" || gross == "(!V)" || gross == "(!S)")
        return Text("Buchungen m\xFCssen o ohne, h mit \"halber\",  v mit voller und s mit Sonder-Mehrwertsteuer "
                    "durchgef\xFChrt werden; Das Rufezeichen bedeutet, dass eine abweichende Angabe hinter dem "
                    "Buchungssatz nicht zul\xE4ssig ist.");
    if (gross == "N")
        return Text("Konto ist ein \"Nettobuchungskonto\", d.h. in den betreffenden Buchungss\xE4tzen werden "
                    "standardm\xE4\xDFig Nettobetr\xE4ge eingetippt");
    if (gross == "(A)")
        return Text("\"anderes Mehrwertsteuerkonto\": Die Umsatzsteuer wird statt auf die Habenseite des Ust-Kontos "
                    "auf die Habenseite des Vst-Kontos gebucht und die Vorsteuer statt auf die Sollseite des "
                    "Vst-Kontos auf die Soll-Seite des Ust-Kontos");
    // Covers the markings not handled by the literal tests above, which win because they come
    // first. The table is searched from index 1, and its entries are put in capitals to match
    // `gross`.
    if (gross.starts_with("("))
        for (std::int32_t m = 1; m < static_cast<std::int32_t>(Kontomarkierungen.size()); ++m)
            if (gross == InGrossbuchstabenMitUmlauten(std::string(Kontomarkierungen[static_cast<std::size_t>(m)])))
                return Text(KontomarkierungHilfetext(m));
    return Aus();
}

// Explains a place in a booking file. `wort` keeps its own spelling here, since accounts are
// looked up with it as written; capitals are made only for the keyword and position comparisons.
tHinweis Buchungshinweis(std::string_view zeile, std::size_t i, const std::string& wort, bool kommentar) {
    const std::size_t auf = zeile.find('['), zu = zeile.find(']');
    // Applies strictly between the first '[' and the first ']'. In "x [Auto] y" these are at 2 and
    // 7, so indexes 3 to 6 get this hint and the brackets themselves do not.
    if (auf != std::string_view::npos && zu != std::string_view::npos && auf < i && i < zu)
        return Text("Gegenstandsbezeichner");
    // Must come before the comment test: the line starts with a star and would otherwise be
    // explained as a comment.
    if (InGrossbuchstabenMitUmlauten(wort) == "***KONTO")
        return Text("***KONTO X gibt ein Einnahmenkonto oder ein Ausgabenkonto (oder einen Soll:Haben Buchungssatz) "
                    "an; folgende Buchungen ben\xF6tigen keine Konto-Angaben mehr bis zu einem ***KONTO ohne "
                    "Parameter; Doppelklick= Einnahmen-Ausgaben- Dialog");
    if (kommentar) return Text("Kommentarzeile, beginnt mit Stern oder Punkt");
    const std::size_t doppelpunkt = wort.find(':');
    if (doppelpunkt != std::string::npos) {
        std::string paar = wort;
        if (doppelpunkt == 0) {
            // A single account: the automatic counter account completes the pair.
            std::string z = paar;
            if (!LiveKontenquelle().AutoGegenkontoEinsetzen(z, 1))
                return Text("Fehler: Bei Bestandskonten muss immer der vollst\xE4ndige Soll:Haben Buchungssatz "
                            "angegeben werden.");
            paar = z;
        }
        // Searched again because the completed pair may have its colon elsewhere. For "4711:1200"
        // p is 4, which gives "4711" as debit and "1200" as credit.
        const std::size_t p = paar.find(':');
        const std::int32_t soll = KontoFinden(paar.substr(0, p));
        const std::int32_t haben = KontoFinden(paar.substr(p + 1));
        return Text(Buchungsbeschreibung(soll, haben) + " " + MwstHinweis(soll, haben));
    }
    // Amounts are tried before dates, so a word that both parsers accept is called an amount.
    if (IstBetrag(wort)) return Text("korrekt geschriebener Geldbetrag");
    if (DatumBewerten(wort).Gueltig()) return Text("Korrekt geschriebenes Datum in der Schreibweise TT.MM.JJ");
    if (IstStuecklistenzeile(zeile))
        return Text("An dieser Stelle wird eine St\xFC" "ckliste als separate Datei eingelesen und programmintern in "
                    "Buchungss\xE4tze umgewandelt. Doppelklick aktiviert einen weiteren Editor mit der St\xFC" "ckliste");
    // A position word: its description for the credit side when the line books to an
    // income account, else for the debit side.
    for (std::size_t k = 0; k < wort.size(); ++k) {
        // The cast keeps characters above 127 from becoming negative table indexes.
        if (!Positionen.IstPositionszeichen[static_cast<std::uint8_t>(wort[k])]) continue;
        // The lookup starts at the first position character, so whatever stands before it in the
        // word is ignored. Both ends of the loop body return, so later position characters are not
        // tried.
        const tPositionsbezeichner* pos = PositionSuchen(InGrossbuchstabenMitUmlauten(wort.substr(k)));
        std::uint8_t seite = 0;
        // The credit account is the text from the line's last colon to the next blank or the
        // line's end. In "4711:8000 X" the colon is at 4 and the blank at 9, which leaves "8000".
        const std::size_t doppelpunkt = zeile.rfind(':');
        if (doppelpunkt != std::string_view::npos) {
            std::size_t ende = zeile.find(' ', doppelpunkt);
            if (ende == std::string_view::npos) ende = zeile.size();
            const std::int32_t haben = KontoFinden(zeile.substr(doppelpunkt + 1, ende - doppelpunkt - 1));
            if (haben > 0 && KontoInMenge(haben, Menge::ERTRAGSKONTEN)) seite = 1;
        }
        std::string text = PositionsBeschreibung(pos, seite);
        return text.empty() ? Aus() : Text(std::move(text));
    }
    return Aus();
}

// Opening balances belong to balance-sheet accounts, so an existing account of another kind is
// reported like an unknown one. The number test comes before the amount test: a bare "1500" is
// judged as an account number, while a word with other characters can still be an amount.
tHinweis Anfangsbestandshinweis(const std::string& wort) {
    if (IstKontonummer(wort)) {
        const std::int32_t konto = KontoFinden(wort);
        if (konto > 0 && KontoInMenge(konto, Menge::BESTANDSKONTEN)) return Text("Korrekte Kontonummer");
        return Text("Korrekt geschriebene Kontonummer mit 2 bis 9 Ziffern, ist jedoch kein Bestandkonto!");
    }
    if (wort.size() == 1) {
        const std::int32_t konto = KontoFinden(wort);
        if (konto > 0 && KontoInMenge(konto, Menge::BESTANDSKONTEN)) return Text("korrekter Konto-Buchstabe");
        return Text("Konto-Buchstabe - das Konto ist aber kein Bestandskonto");
    }
    if (IstBetrag(wort)) return Text("korrekt geschriebener DM/Euro-Betrag");
    return Aus();
}

// Differs from the opening balances in two ways: the account must be in ERFOLGSKONTEN, and there
// is no test for account numbers, so digits such as "1500" go straight to the amount test.
tHinweis Budgethinweis(const std::string& wort) {
    if (wort.size() == 1) {
        const std::int32_t konto = KontoFinden(wort);
        if (konto > 0 && KontoInMenge(konto, Menge::ERFOLGSKONTEN)) return Text("korrekter Konto-Buchstabe");
        return Text("Konto-Buchstabe - das Konto ist aber kein Erfolgskonto");
    }
    if (IstBetrag(wort)) return Text("korrekt geschriebener (Euro-)Betrag");
    return Aus();
}

tHinweis Skripthinweis(std::string_view zeile, std::size_t i, tSkripthinweise& s) {
    // Cut anew from the line, because brackets and '!' bound a script word while WortUm knows only
    // blanks.
    const std::string wort = SkriptwortUm(zeile, i);
    // The help text is looked up with the whole line, not just the word under the column.
    if (wort.starts_with("***")) return Text(SkriptHilfetext(std::string(zeile)));
    if (wort.starts_with("[") || wort.starts_with("{") || wort.ends_with("]")) {
        // Keeps the last bracket word and its text, so repeated calls for the same word skip the
        // lookup. A word here holds at least one bracket, so an empty LetztesWort cannot match by
        // mistake. An empty text is kept as well and answers "off" each time.
        if (wort != s.LetztesWort) {
            s.LetztesWort = wort;
            s.LetzterHinweis = KontenmengenZeile(InGrossbuchstabenMitUmlauten(wort))
                                   ? std::string("Kontenmengensummen- Variable Schreibweise KTMENGE:KTVARIABLE")
                                   : SkriptHilfetext(wort);
        }
        return s.LetzterHinweis.empty() ? Aus() : Text(s.LetzterHinweis);
    }
    const std::string gross = InGrossbuchstabenMitUmlauten(wort);
    if (!wort.empty() && KontenmengeBekannt(gross, true)) {
        std::string text = "Kontenmenge: " + KontenmengeErklaerungNachName(gross);
        if (LongsetIstLeer(KontenmengeLongset(gross))) text += " (ist derzeit leer)";
        return Text(std::move(text));
    }
    if (wort.empty() && s.AllgemeinerHinweisAusstehend) {
        // Cleared before returning, so the general hint appears once until the caller sets the
        // flag again.
        s.AllgemeinerHinweisAusstehend = false;
        return Text("In der Skriptdatei wird in einer Makrosprache angegeben, wie KALMOREN die Daten verarbeiten "
                    "soll. Bevor Sie hier \xC4nderungen vornehmen, lesen Sie das Kapitel \xFC"
                    "ber Skriptdateien in der Doku.");
    }
    return Aus();
}

}  // namespace

bool IstStuecklistenzeile(std::string_view zeile) {
    // Compares bytes 0 to 4 and 6 to 13 and leaves out byte 5, the place of the umlaut, so its
    // value does not matter. The 14 bytes are 5 + 1 + 8 and include the blank after the word:
    // "***STÜCKLISTE" alone has 13 and is refused.
    return zeile.size() >= 14 && InGrossbuchstabenMitUmlauten(std::string(zeile.substr(0, 5))) == "***ST" &&
           InGrossbuchstabenMitUmlauten(std::string(zeile.substr(6, 8))) == "CKLISTE ";
}

// Describes a booking pair in sentences that each end in a blank, so they can be strung together.
// The tests are independent rather than exclusive: a pair that lies in several sets collects
// several sentences, followed by the names of both accounts.
std::string Buchungsbeschreibung(std::int32_t soll, std::int32_t haben) {
    using namespace Menge;
    // A lookup that found nothing gives no positive number; the guard keeps such a value away from
    // the set test.
    const auto in = [](std::int32_t k, int m) { return k > 0 && KontoInMenge(k, m); };
    // If either account is missing, the answer says which side is wrong and stops there, so the
    // lines below can rely on two existing accounts.
    if (!in(soll, KONTEN) || !in(haben, KONTEN))
        return std::string(in(soll, KONTEN) ? "Soll-Konto ist OK. " : "Soll-Konto gibt es nicht! ") +
               (in(haben, KONTEN) ? "Haben-Konto ist OK. " : "Haben-Konto gibt es nicht! ");
    std::string t;
    if (in(soll, ERFOLGSKONTEN) && in(haben, ERFOLGSKONTEN))
        t += "Erfolgskonto an Erfolgskonto ist eine Korrekturbuchung oder fehlerhaft! ";
    if (in(soll, ERTRAGSKONTEN) && in(haben, BESTANDSKONTEN))
        t += "Ertragskonto an Bestandskonto ist eine Korrekturbuchung oder fehlerhaft! ";
    if (in(soll, BESTANDSKONTEN) && in(haben, AUFWANDSKONTEN))
        t += "Bestandskonto an Aufwandskonto ist eine Korrekturbuchung oder fehlerhaft! ";
    if (in(soll, AUFWANDSKONTEN) && in(haben, BESTANDSKONTEN)) t += "Aufwandsbuchung. ";
    if (in(soll, BESTANDSKONTEN) && in(haben, ERTRAGSKONTEN)) t += "Ertragsbuchung. ";
    if (in(soll, BESTANDSKONTEN) && in(haben, BESTANDSKONTEN)) t += "Neutralbuchung. ";
    if (in(soll, ZUSATZKOSTENKONTEN) && in(haben, STATISTKONTEN)) t += "Zusatzkosten-Buchung. ";
    if (in(soll, STATISTKONTEN) && in(haben, STATISTKONTEN)) t += "Sonder-Buchung. ";
    return t + "\"" + KontoVolltext(soll) + "\" an \"" + KontoVolltext(haben) + "\". ";
}

tHinweis HinweisErmitteln(std::int32_t editortyp, std::string_view zeile, std::int32_t spalte,
                          tSkripthinweise& skript) {
    // Columns count from 1, indexes from 0. A column below 1 becomes the line's length, for which
    // WortUm finds no word, so the answer is "off".
    const std::size_t i = spalte >= 1 ? static_cast<std::size_t>(spalte - 1) : zeile.size();
    const std::string wort = WortUm(zeile, i);
    // Holds for every editor type: on a blank or behind the line's end the type is not even looked
    // at.
    if (wort.empty()) return Aus();
    const std::string gross = InGrossbuchstabenMitUmlauten(wort);
    // Used for booking files only. A lone '.' or '*' is not yet a comment, as at least two
    // characters are required.
    const bool kommentar = zeile.size() >= 2 && (zeile[0] == '.' || zeile[0] == '*');
    switch (editortyp) {
        case EditortypKontenplan: return Kontenplanhinweis(zeile, i, gross);
        case EditortypBuchungen: return Buchungshinweis(zeile, i, wort, kommentar);
        case EditortypAnfangsbestaende: return Anfangsbestandshinweis(wort);
        case 5: return Budgethinweis(wort);
        case EditortypSkript: return Skripthinweis(zeile, i, skript);
        case 7:
            // The same text for any word, since the warning concerns the file as a whole.
            return Text("ANE-Dateien (Aufwand, Neutral, Ertrag) enthalten in sortierter Form alle eingegebenen "
                        "Buchungss\xE4tze. Sie sollen nicht editiert werden, weil sie beim erneuten Verarbeiten "
                        "wieder neu angelegt werden.");
        default: return Unveraendert();
    }
}

}  // namespace km
