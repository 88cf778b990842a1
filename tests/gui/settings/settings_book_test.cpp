// The settings book on the real settings file of a started kamor: the close asks and
// writes only for sections "NB", the programs and "D3", "Abbrechen" restores what acted
// at once, the VAT grid keeps a row with a bad date, the change-over list's last item,
// the period buttons, the number fields and a whole IBAN.
#include <gtest/gtest.h>

#include "base/settings/firm_settings.h"
#include "base/text/code_pages.h"
#include "base/text/cp1252_literal.h"
#include "base/text/date_codes.h"
#include "dialogs/settings_file.h"
#include "gui/settings/settings_book.h"
#include "kamor_fixture.h"

namespace km {
namespace {

// The book works on the global settings that Starten has loaded, so each test calls Starten before
// Oeffnen. Tests write into the book's fields or call its handlers, close it in one of three ways,
// and compare the global settings, the settings file and the recorded questions and messages.
class Einstellungsbuch : public KamorFixture {
  protected:
    std::vector<std::string> Fragen, Meldungen, Fehlerzeilen;
    // Only the codes are kept; the parameter of a post is dropped.
    std::vector<std::int64_t> Posten;
    // Read at the moment the question is asked, so a test may still set it after opening the book.
    bool Antwort = false;
    std::unique_ptr<tEinstellungsbuch> Buch;

    // Builds a new book, replacing an earlier one, and shows it. The recorded lists are not
    // cleared, so their counts run on over several openings in one test.
    void Oeffnen() {
        tEinstellungsbuchDienste d;
        d.Frage = [this](const std::string& t) {
            Fragen.push_back(t);
            return Antwort;
        };
        d.Meldung = [this](const std::string& t, std::int32_t) { Meldungen.push_back(t); };
        d.Fehlerzeile = [this](const std::string& t) { Fehlerzeilen.push_back(t); };
        d.Posten = [this](std::int64_t c, std::int64_t) { Posten.push_back(c); };
        Buch = std::make_unique<tEinstellungsbuch>(std::move(d));
        Buch->Zeigen(1);
    }
    std::string Datei() { return DateiLesen(Firma / "STANDARD.KMU"); }
    tNeueNotebookdaten& NB() { return dngemeinsam.NeueNotebookdaten; }
};

TEST_F(Einstellungsbuch, OhneAenderungKeineFrageUndAndereAbschnitteStill) {
    Starten();
    // Read only after the start, so that anything the start writes is not taken for a change by
    // the book.
    const std::string vorher = Datei();
    Oeffnen();
    Buch->Felder.Hochkomma = true;  // section "D": taken over, neither asked nor written now
    Buch->Schliessen(tBuchschluss::Fenster);
    EXPECT_TRUE(Fragen.empty());
    EXPECT_EQ(Datei(), vorher);
    EXPECT_TRUE(Daten.Hochkomma);
    // The exact codes and their order on closing, sent although no question was asked and nothing
    // was written.
    EXPECT_EQ(Posten, (std::vector<std::int64_t>{19, 18, 0, 35}));
    EXPECT_FALSE(Buch->Gezeigt);
}

TEST_F(Einstellungsbuch, FrageEntscheidetUndOkSchreibtOhneFrage) {
    Starten();
    const std::string vorher = Datei();
    // "Nein": nothing written, "NB" read back from the file.
    Oeffnen();
    Buch->Felder.NachTOKkopieren = true;
    // Typed into the field only; the refusal must keep it out of both the file and the settings in
    // memory.
    Buch->Felder.AnzahlKonten = "50";
    Antwort = false;
    Buch->Schliessen(tBuchschluss::Fenster);
    ASSERT_EQ(Fragen.size(), 1u);
    EXPECT_EQ(Fragen[0], EinstellungenUebernehmenFrage);
    EXPECT_EQ(Datei(), vorher);
    EXPECT_EQ(NB().Buchungsdialog_AnzahlKonten, 0);

    // "OK": written without a question; "Anzahl Konten" as typed, "alle" as 0.
    Oeffnen();
    EXPECT_EQ(Buch->Felder.AnzahlKonten, "alle");
    Buch->Felder.AnzahlKonten = "50";
    Buch->Schliessen(tBuchschluss::OK);
    // Still the one question from the first part: closing with "OK" has added none.
    EXPECT_EQ(Fragen.size(), 1u);
    EXPECT_NE(Datei().find("Buchungsdialog_AnzahlKonten=50"), std::string::npos) << Datei();
    Oeffnen();
    EXPECT_EQ(Buch->Felder.AnzahlKonten, "50");
    Buch->Felder.AnzahlKonten = "alle";
    Buch->Schliessen(tBuchschluss::OK);
    EXPECT_EQ(NB().Buchungsdialog_AnzahlKonten, 0);
    // The value 0 is not written as "=0"; the key disappears from the file.
    EXPECT_EQ(Datei().find("Buchungsdialog_AnzahlKonten"), std::string::npos);
}

TEST_F(Einstellungsbuch, SchweizIstDerLetzteEintragUndBleibt255) {
    Starten();
    Oeffnen();
    // Choosing the country acts at once: the code 255 is already in the settings before the book
    // is closed.
    Buch->LandGewaehlt(2);
    EXPECT_EQ(NB().EuroUmstellung, 255);
    const auto liste = UmstellungsListe();
    EXPECT_EQ(liste.back(), "von 35 auf 36");
    EXPECT_EQ(liste[1], "von 99 auf 00");
    // 255 is a stored code and not a list position, so the field has to show the last entry for
    // it.
    EXPECT_EQ(Buch->Felder.Umstellung, static_cast<std::int32_t>(liste.size()) - 1);
    EXPECT_EQ(Buch->Felder.MwstZellen[0][0], "01.01.01");
    EXPECT_EQ(Buch->Felder.MwstZellen[0][2], "7,6");
    EXPECT_TRUE(Buch->Felder.MwstZellen[3][0].empty());
    Buch->Schliessen(tBuchschluss::OK);
    // Closing turns the list position back into the code. Had the position itself been stored, the
    // setting would now hold the size of the list minus one.
    EXPECT_EQ(NB().EuroUmstellung, 255);
    EXPECT_NE(Datei().find("EuroUmstellung=255"), std::string::npos);
}

TEST_F(Einstellungsbuch, FalschesMwstDatumBehaeltDieZeile) {
    Starten();
    const tMwst vorher = Daten3.MwstZeitraum[0];
    // Guards the comparison below: with an empty first period, a row that was cleared would look
    // like one that was kept.
    ASSERT_NE(vorher.Beginn, 0);
    Oeffnen();
    EXPECT_EQ(Buch->Felder.MwstZellen[0][0], "01.01.07");
    // Only the date is wrong here; the rates 5 and 20 are valid and must still not be taken over.
    Buch->Felder.MwstZellen[0] = {"1.13.x", "5", "20", ""};
    Buch->Felder.MwstZellen[1] = {"01.07.26", "7", "abc", ""};
    Buch->MwstTabelleUebernehmen();
    ASSERT_EQ(Meldungen.size(), 2u);
    EXPECT_EQ(Meldungen[0], "Seite Mwst/Euro falsches Datum \"ab Tag\" Zeile 1: Erwartet wird TT.MM.JJ");
    // Rows are counted from 1, so index 1 is "Zeile 2". The date is column 0, so "abc" in cell 2
    // is "Spalte 2".
    EXPECT_EQ(Meldungen[1], "Seite Mwst/Euro falscher Wert Zeile 2 Spalte 2: Zahl wird erwartet");
    EXPECT_EQ(Daten3.MwstZeitraum[0].Beginn, vorher.Beginn);
    EXPECT_EQ(Daten3.MwstZeitraum[0].Faktoren, vorher.Faktoren);
    // A rate is kept as a factor: 7 percent gives 1 + 7/100 = 1.07. The good rate is taken over
    // although its neighbour was refused.
    EXPECT_NEAR(Daten3.MwstZeitraum[1].Faktoren[1], 1.07, 1e-12);
    // An empty cell means no tax, so its factor is 1.
    EXPECT_EQ(Daten3.MwstZeitraum[1].Faktoren[3], 1.0);
}

TEST_F(Einstellungsbuch, ZeitraumknoepfeUndUebernahme) {
    Starten();
    Oeffnen();
    // Marks every row, so that the checks show which rows a button has overwritten and which it
    // has left alone.
    for (std::size_t z = 0; z < ZeitraumAnzahl; ++z) Buch->Felder.Zeitraumzellen[z] = {"Z" + std::to_string(z), "", ""};
    Buch->MonatsClick();
    // The row number is the month, with row 0 left for the year. February ends on the 29th, since
    // the periods carry no year.
    EXPECT_EQ(Buch->Felder.Zeitraumzellen[2], (std::array<std::string, 3>{"Feb", "01.02", "29.02"}));
    EXPECT_EQ(Buch->Felder.Zeitraumzellen[12], (std::array<std::string, 3>{"Dez", "01.12", "31.12"}));
    Buch->QuartalsClick();
    EXPECT_EQ(Buch->Felder.Zeitraumzellen[0], (std::array<std::string, 3>{"Jahr", "01.01", "31.12"}));
    EXPECT_EQ(Buch->Felder.Zeitraumzellen[3], (std::array<std::string, 3>{"Quartal3", "01.07", "30.09"}));
    // The quarters need only rows 0 to 4; the months that stood in rows 5 to 12 must be emptied
    // and not left over.
    for (std::size_t z = 5; z <= 12; ++z) EXPECT_EQ(Buch->Felder.Zeitraumzellen[z], (std::array<std::string, 3>{})) << z;
    // Rows from 13 on belong to the user, and neither button touches them.
    for (std::size_t z = 13; z < ZeitraumAnzahl; ++z) EXPECT_EQ(Buch->Felder.Zeitraumzellen[z][0], "Z" + std::to_string(z));
    Buch->Felder.Zeitraumzellen[13][1] = "kaputt";
    Buch->ZeitraeumeUebernehmen();
    EXPECT_EQ(NB().ZeitraumArray[1].Name, "Quartal1");
    EXPECT_EQ(NB().ZeitraumArray[1].Anfang, TTMMZuTagescode("01.01"));
    EXPECT_EQ(NB().ZeitraumArray[1].Ende, TTMMZuTagescode("31.03"));
    // The unreadable start "kaputt" is stored as 0.
    EXPECT_EQ(NB().ZeitraumArray[13].Anfang, 0);
    EXPECT_EQ(Posten.back(), 19);
}

TEST_F(Einstellungsbuch, UngueltigeZahlenGebenFehlerzeileUndNull) {
    Starten();
    // Set before opening, because the book fills its fields from the settings when it is opened.
    Daten.FinanzamtNr = 815;
    Daten.AnzahlArbeitnehmer = 4;
    Oeffnen();
    // The number 815 is shown with a leading zero to make four digits.
    EXPECT_EQ(Buch->Felder.FinanzamtNr, "0815");
    Buch->Felder.FinanzamtNr = "12a";
    Buch->Felder.AnzahlArbeitnehmer = "viele";
    Buch->Felder.DMStellen = "99";  // beyond the field's range: its highest value
    Buch->Felder.KTextlen = "x";    // no number: the value stays
    Buch->EinstellungenUebernehmen();
    // The text is refused as a whole; the leading 12 of "12a" is not used.
    EXPECT_EQ(Daten.FinanzamtNr, 0);
    EXPECT_EQ(Daten.AnzahlArbeitnehmer, 0);
    EXPECT_EQ(Fehlerzeilen, (std::vector<std::string>{TextAusUtf8("Ungültige 4-stellige Finanzamt-Nr"),
                                                      TextAusUtf8("Ungültige Anzahl Arbeitnehmer")}));
    // Of the four bad inputs only the first two gave an error line; the value 99 is silently
    // limited to 20, and "x" leaves 60 in place.
    EXPECT_EQ(Daten.DMStellen, 20);
    EXPECT_EQ(NB().BuchungsdialogKTextlen, 60);
}

TEST_F(Einstellungsbuch, AbbrechenStelltAllesZurueckUndSchreibtNichts) {
    Starten();
    const std::string vorher = Datei();
    const std::string firma = Daten.Firma;
    // Copies, not references: the handlers below change the live settings.
    const auto mwst = Daten3.MwstZeitraum;
    const std::uint8_t umstellung = NB().EuroUmstellung;
    Oeffnen();
    Buch->FirmaGeaendert("Neue Firma");
    Buch->LandGewaehlt(2);
    Buch->UmrechnungskursGeaendert("13,7603");
    Buch->IbanGeaendert("DE02120300000000202051");
    // Proves that the handlers have already changed the settings, since otherwise restoring them
    // would prove nothing.
    EXPECT_EQ(Daten.Firma, "Neue Firma");
    EXPECT_EQ(Daten.EuroUmrechnung, 13.7603);
    Buch->Schliessen(tBuchschluss::Abbrechen);
    EXPECT_EQ(Daten.Firma, firma);
    EXPECT_EQ(NB().EuroUmstellung, umstellung);
    EXPECT_EQ(Daten3.MwstZeitraum[0].Beginn, mwst[0].Beginn);
    EXPECT_EQ(Daten3.MwstZeitraum[1].Beginn, mwst[1].Beginn);
    EXPECT_EQ(Daten.EuroUmrechnung, 1.95583);
    EXPECT_TRUE(NB().Girodaten[0].Kontonummer.empty());
    // Although values of section "NB" were changed, cancelling asks nothing.
    EXPECT_TRUE(Fragen.empty());
    EXPECT_EQ(Datei(), vorher);
}

TEST_F(Einstellungsbuch, GanzeIbanUndFalscherKurs) {
    Starten();
    Oeffnen();
    Buch->UmrechnungskursGeaendert("1,9x");
    ASSERT_EQ(Meldungen.size(), 1u);
    // The message quotes the input as typed, and the old rate stays in force.
    EXPECT_EQ(Meldungen[0], TextAusUtf8("1,9x ist eine falsche Eingabe. Es muss ein Zahlenwert eingegeben werden."));
    EXPECT_EQ(Daten.EuroUmrechnung, 1.95583);
    Buch->GirokontoGewaehlt(1);
    Buch->IbanGeaendert("DE02120300000000202051");
    Buch->Schliessen(tBuchschluss::OK);
    // Cleared in memory, so the value found after reading back can only come from the file.
    NB().Girodaten[1].Kontonummer.clear();
    EinstellungenNBZuruecklesen();
    EXPECT_EQ(NB().Girodaten[1].Kontonummer, "DE02120300000000202051");
}

// The bank page stores only a right IBAN or BIC; a wrong one stays in its field, coloured,
// with the reason beside it, and leaving the entry or closing says which entry it was.
TEST_F(Einstellungsbuch, FalscheIbanWirdNichtGespeichertUndBenannt) {
    Starten();
    Oeffnen();
    Buch->GirokontoGewaehlt(1);
    // Small letters and spaces are accepted as typed; the IBAN is stored in capitals and without
    // spaces.
    Buch->IbanGeaendert("de02 1203 0000 0000 2020 51");
    Buch->BicGeaendert("bylademm");
    EXPECT_EQ(NB().Girodaten[1].Kontonummer, "DE02120300000000202051");
    EXPECT_EQ(NB().Girodaten[1].Bic, "BYLADEMM");
    EXPECT_TRUE(Buch->Felder.IbanGueltig);
    EXPECT_EQ(Buch->Felder.GiroHinweis, "");
    // One digit mistyped: not stored, and the field says why.
    Buch->IbanGeaendert("DE02 1203 0000 0000 2020 52");
    // The last digit was changed from 1 to 2, so the check digits no longer fit and the earlier
    // right IBAN stays stored.
    EXPECT_EQ(NB().Girodaten[1].Kontonummer, "DE02120300000000202051");
    EXPECT_FALSE(Buch->Felder.IbanGueltig);
    // A result of 0 from rfind with start 0 means that the hint begins with this text. The hint is
    // UTF-8, and the literal is split because the "f" after the escape would be read as a hex
    // digit.
    EXPECT_EQ(Buch->Felder.GiroHinweis.rfind("IBAN: Die Pr\xC3\xBC" "fziffern 02 passen nicht", 0), 0u)
        << Buch->Felder.GiroHinweis;
    // While typing, the reason appears only beside the field; a message comes when the entry is
    // left or the book closed.
    EXPECT_TRUE(Meldungen.empty());
    // Leaving the entry names it.
    Buch->GirokontoGewaehlt(0);
    ASSERT_EQ(Meldungen.size(), 1u);
    // Entry 1 is "Privatkonto 2" for the user. The message repeats the wrong input and shows the
    // stored IBAN in groups of four.
    EXPECT_EQ(Meldungen[0],
              std::string("Seite Giro, Privatkonto 2: Die IBAN DE02 1203 0000 0000 2020 52 ist ungültig und wurde nicht "
                          "übernommen. Die Prüfziffern 02 passen nicht zum Rest der IBAN; wahrscheinlich ist ein "
                          "Zeichen vertippt oder vertauscht. Gespeichert bleibt DE02 1203 0000 0000 2020 51."_cp));
    EXPECT_EQ(Buch->Felder.Iban, "");  // entry 0 has none
    // A wrong IBAN typed for entry 0 is named when the book closes, and not written.
    Buch->IbanGeaendert("DE0212030000000020205");
    // The IBAN typed for entry 0 has 21 characters, one short of the 22 of a German one. "OK"
    // still closes the book, but names the entry and leaves it out.
    Buch->Schliessen(tBuchschluss::OK);
    ASSERT_EQ(Meldungen.size(), 2u);
    EXPECT_NE(Meldungen[1].find("Seite Giro, Privatkonto 1: Die IBAN DE0212030000000020205"), std::string::npos);
    EXPECT_NE(Meldungen[1].find("Gespeichert ist keine."), std::string::npos);
    // Both entries are falsified in memory, so that the checks below show what the file holds:
    // nothing for entry 0 and the right IBAN for entry 1.
    NB().Girodaten[0].Kontonummer = "x";
    NB().Girodaten[1].Kontonummer.clear();
    EinstellungenNBZuruecklesen();
    EXPECT_EQ(NB().Girodaten[0].Kontonummer, "");
    EXPECT_EQ(NB().Girodaten[1].Kontonummer, "DE02120300000000202051");
    EXPECT_EQ(NB().Girodaten[1].Bic, "BYLADEMM");
}

}  // namespace
}  // namespace km
