// The booking-record dialog in kamor, driven as a user drives it: a mouse double click
// on a line of March's booking file opens it, keys and mouse clicks change accounts,
// VAT, the amount kind and the amount, and "übertragen" writes the line. For every
// sequence the test notes what the dialog showed when "übertragen" was clicked, checks
// the written line against it, and has the built kalmoren book that line: the accounts
// involved get the gross, net and VAT amounts the dialog showed. Every figure below is
// worked out by hand from the rates of the sample chart (7 % and 19 %).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/text/code_pages.h"
#include "bookeditor/editor/kalmoren_editor.h"
#include "bookeditor/record/booking_record_form.h"
#include "bookeditor/record/record_editor.h"
#include "bookeditor/windows/editor_list.h"
#include "bookeditor/windows/editor_window.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "gui/editors/editor_connection.h"
#include "gui/main_window.h"
#include "gui/processing_thread.h"
#include "gui/start.h"
#include "gui_qt/kamor_qt_fixture.h"
#include "support/files.h"
#include "support/qt_combo_choice.h"
#include "support/qt_wait.h"
#include "support/words.h"

extern char** environ;

namespace km {
namespace {

namespace fs = std::filesystem;

std::string Lesen(const fs::path& p) { return test::DateiInhalt(p); }

bool Warten(const std::function<bool()>& bedingung, int sekunden = 30) {
    return test::Abwarten(bedingung, sekunden);
}

using test::Woerter;

std::string OhneKuerzel(QString t) { return t.remove('&').toStdString(); }

// Answers the message boxes that open: the question whether to go back to an incomplete
// dialog with the answer of the sequence, every other box with its default button.
// Every text asked is kept.
struct tAntworten {
    QTimer Zeitgeber;
    QString Antwort = "Nein";
    std::vector<std::string> Texte;
    tAntworten() {
        Zeitgeber.setInterval(30);
        QObject::connect(&Zeitgeber, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                w->close();
                return;
            }
            Texte.push_back(box->text().toStdString());
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove('&') == Antwort) {
                    b->click();
                    return;
                }
            box->close();
        });
        Zeitgeber.start();
    }
};

// What the dialog showed when "übertragen" was clicked.
struct tGezeigt {
    std::string Konten;  // the account group's caption
    std::string Fall;    // the checked kind of booking; empty when none is
    std::string Mwst;    // the checked VAT option; empty when none is
    std::string Art;     // the checked amount kind; empty when none is
    std::string Betragsart, Ergebnis, Steuer;  // the amount's caption, result and VAT labels
    bool operator==(const tGezeigt&) const = default;
};

std::ostream& operator<<(std::ostream& o, const tGezeigt& g) {
    return o << "[" << g.Konten << " | " << g.Fall << " | " << g.Mwst << " | " << g.Art << " | " << g.Betragsart
             << " | " << g.Ergebnis << " | " << g.Steuer << "]";
}

// What the line books on an account: the amount of the line's row in the account's
// sheet and, for a cash or bank account, its closing balance (the sample's opening
// balance and the row); empty when not checked.
struct tBuchung {
    std::string Konto, Betrag, Endbestand;
};

class BuchungssatzFolgenQt : public KamorQtTest {
  protected:
    tAntworten Antworten;
    tKalmorenEditor* Editor = nullptr;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MusterfirmaAnlegen("km_buchungssatz"));
        ASSERT_NO_FATAL_FAILURE(KamorStartenUndAbwarten());
        Editor = BuchungsdateiOeffnen("25/03.TXT");
        ASSERT_NE(Editor, nullptr);
    }

    static QWidget* W(const tSteuerelement* c) { return QtWidgetVon(*c); }

    // A double click of the mouse on the line opens the dialog on it.
    tBuchungssatzFormular* Oeffnen(std::int32_t zeile) { return BuchungssatzdialogPerDoppelklick(*Editor, zeile); }

    // A click of the mouse: on a radio button or check box on its mark, else in the middle.
    static void Klicken(const tSteuerelement* c) {
        QWidget* w = W(c);
        const QPoint p = qobject_cast<QAbstractButton*>(w) && !qobject_cast<QPushButton*>(w)
                             ? QPoint(w->height() / 2, w->height() / 2)
                             : w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }

    // A click into the field (the edit of a list), Ctrl+A and the keys of the text.
    static void Tippen(const tSteuerelement* c, const std::string& text) {
        QWidget* w = W(c);
        if (auto* box = qobject_cast<QComboBox*>(w)) w = box->lineEdit();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 4, w->height() / 2));
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        for (char z : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(QChar(z)));
            QApplication::processEvents();
        }
    }

    // Opens the list with a click on its arrow and clicks the entry that begins with
    // `anfang`.
    static void Waehlen(const tSteuerelement* c, const std::string& anfang) {
        auto* box = qobject_cast<QComboBox*>(W(c));
        ASSERT_NE(box, nullptr);
        int index = -1;
        for (int i = 0; i < box->count() && index < 0; ++i)
            if (box->itemText(i).startsWith(QString::fromStdString(anfang))) index = i;
        ASSERT_GE(index, 0) << anfang;
        SCOPED_TRACE(anfang);
        ASSERT_NO_FATAL_FAILURE(test::MitDerMausWaehlen(box, index));
        QApplication::processEvents();
    }

    static std::string Gewaehlt(std::initializer_list<const tRadioButton*> knoepfe) {
        std::string r;
        for (const tRadioButton* k : knoepfe)
            if (auto* q = qobject_cast<QRadioButton*>(W(k)); q && q->isChecked())
                r += (r.empty() ? "" : "+") + OhneKuerzel(q->text());
        return r;
    }

    static tGezeigt Gezeigt(const tBuchungssatzFormular& f) {
        const auto text = [](const tSteuerelement* c) { return qobject_cast<QLabel*>(W(c))->text().toStdString(); };
        return {f.KontenGruppe->Beschriftung(),
                Gewaehlt({f.AufwandOption, f.ErtragOption, f.NeutralOption, f.SonderOption, f.KorrekturOption}),
                Gewaehlt({f.MwstVollOption, f.MwstHalbOption, f.MwstOhneOption, f.MwstSonderOption}),
                Gewaehlt({f.BruttoOption, f.NettoOption}),
                text(f.BetragBeschriftung),
                text(f.BetragAnzeige),
                text(f.MwstAnzeige)};
    }

    // Runs the built kalmoren on a copy of the sample year that books only the line,
    // and returns the account sheets of the accounts named.
    std::string Buchen(const std::string& zeile, const std::vector<std::string>& konten) {
        // The booking year is the directory's name.
        const fs::path jahr = Wurzel / "lauf" / "25";
        std::error_code f;
        fs::remove_all(jahr.parent_path(), f);
        fs::create_directories(jahr.parent_path());
        fs::copy(fs::path(KM_BEISPIELE) / "hinz-kunz" / "25", jahr, fs::copy_options::recursive);
        std::ofstream(jahr / "EINE.TXT", std::ios::binary) << zeile << "\r\n";
        std::vector<std::string> texte{KM_KALMOREN, "EINE.TXT"};
        texte.insert(texte.end(), konten.begin(), konten.end());
        std::vector<char*> argv;
        for (auto& t : texte) argv.push_back(t.data());
        argv.push_back(nullptr);
        const fs::path ausgabe = Wurzel / "blaetter.txt";
        posix_spawn_file_actions_t a;
        posix_spawn_file_actions_init(&a);
        posix_spawn_file_actions_addopen(&a, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&a, 1, ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&a, 1, 2);
        posix_spawn_file_actions_addchdir_np(&a, jahr.c_str());
        pid_t pid = 0;
        const int fehler = posix_spawn(&pid, KM_KALMOREN, &a, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&a);
        if (fehler != 0) return {};
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
        }
        return Lesen(ausgabe);
    }

    // The last word of the first row of the sheet of `konto` that holds `merkmal`.
    static std::string Blattwert(const std::string& blaetter, const std::string& konto, const std::string& merkmal) {
        std::istringstream ein(blaetter);
        bool imBlatt = false;
        for (std::string z; std::getline(ein, z);) {
            if (!z.empty() && z.back() == '\r') z.pop_back();
            if (z.starts_with("Konto ")) imBlatt = z == "Konto " + konto;
            if (!imBlatt || z.find(merkmal) == std::string::npos) continue;
            return z.substr(z.find_last_of(' ') + 1);
        }
        return "(keine Buchung)";
    }
};

// One sequence: the line the dialog opens on (empty: a new booking below the last),
// what the user does, what the dialog shows then, the line written, and what the run
// books.
struct tFolge {
    const char* Name;
    std::string Anfang;
    std::function<void(tBuchungssatzFormular&)> Schritte;
    tGezeigt Gezeigt;
    std::string Zeile;  // the line written, its words one blank apart
    std::string Datum;
    std::vector<tBuchung> Buchungen;
};

// Opening balances of the sample: cash 1.850,00, bank 38.420,50. Rates: 19 % and 7 %.
TEST_F(BuchungssatzFolgenQt, DieGeschriebeneZeileIstDieGezeigteBuchung) {
    using F = tBuchungssatzFormular;
    const std::vector<tFolge> folgen = {
        // The amount as a formula, the net amount chosen, then the revenue account typed
        // into the credit list: the account is taken, with 8300's defaults, half VAT
        // and net. 119,00 net at 7 %: 8,33 VAT, 127,33 gross.
        {"Konto getippt",
         "K03-1 14.03.25 Barverkauf Ladengeschäft #LADEN 1000:8400 b 485,70",
         [](F& f) {
             Tippen(f.BetragFeld, "100+19");
             Klicken(f.NettoOption);
             Tippen(f.HabenkontoWahl, "8300 ");
         },
         {"Buchungssatz K:8300", "Ertrag", "halb", "Nettobetrag", "Nettobetrag", "Brutto 127,33", "inkl. 7% Mwst 8,33"},
         "K03-1 14.03.25 Barverkauf Ladengeschäft #LADEN K:8300 119,00",
         "14.03.25",
         {{"1000", "127,33", "1.977,33"}, {"8300", "119,00", ""}, {"1771", "8,33", ""}}},
        // The same, then the amount typed again and the same account picked with the
        // mouse: the pair's defaults again.
        {"Konto getippt, dann mit der Maus",
         "K03-1 17.03.25 Barverkauf Ladengeschäft #LADEN 1000:8400 b 485,70",
         [](F& f) {
             Tippen(f.BetragFeld, "100+19");
             Klicken(f.NettoOption);
             Tippen(f.HabenkontoWahl, "8300 ");
             Tippen(f.BetragFeld, "119,00");
             Waehlen(f.HabenkontoWahl, "8300 ");
         },
         {"Buchungssatz K:8300", "Ertrag", "halb", "Nettobetrag", "Nettobetrag", "Brutto 127,33", "inkl. 7% Mwst 8,33"},
         "K03-1 17.03.25 Barverkauf Ladengeschäft #LADEN K:8300 119,00",
         "17.03.25",
         {{"1000", "127,33", "1.977,33"}, {"8300", "119,00", ""}, {"1771", "8,33", ""}}},
        // A gross line on 8300; "Nettobetrag" clicked, then 8400 chosen with the mouse:
        // the new pair's defaults are full VAT and net. 119,00 net at 19 %: 22,61 VAT.
        {"Nettobetrag, dann 8400 mit der Maus",
         "K03-9 16.03.25 Barverkauf Ladengeschäft K:8300 b 119,00",
         [](F& f) {
             Klicken(f.NettoOption);
             Waehlen(f.HabenkontoWahl, "E 8400");
         },
         {"Buchungssatz K:E", "Ertrag", "voll", "Nettobetrag", "Nettobetrag", "Brutto 141,61", "inkl. 19% Mwst 22,61"},
         "K03-9 16.03.25 Barverkauf Ladengeschäft K:E 119,00",
         "16.03.25",
         {{"1000", "141,61", "1.991,61"}, {"8400", "119,00", ""}, {"1776", "22,61", ""}}},
        // An account letter typed: 8400 with its defaults. 100,00 net at 19 %.
        {"Kontobuchstabe getippt",
         "K03-16 25.03.25 Barverkauf Ladengeschäft K:8300 100,00",
         [](F& f) { Tippen(f.HabenkontoWahl, "E "); },
         {"Buchungssatz K:E", "Ertrag", "voll", "Nettobetrag", "Nettobetrag", "Brutto 119,00", "inkl. 19% Mwst 19,00"},
         "K03-16 25.03.25 Barverkauf Ladengeschäft K:E 100,00",
         "25.03.25",
         {{"1000", "119,00", "1.969,00"}, {"8400", "100,00", ""}, {"1776", "19,00", ""}}},
        // The gross amount chosen for a net-booking pair, the amount a formula: 'b'.
        // 119,00 gross at 19 %: 100,00 net.
        {"Formel und Bruttobetrag",
         "K03-10 18.03.25 Barverkauf Ladengeschäft K:E 100,00",
         [](F& f) {
             Tippen(f.BetragFeld, "50*2,38");
             Klicken(f.BruttoOption);
         },
         {"Buchungssatz K:E", "Ertrag", "voll", "Bruttobetrag", "Bruttobetrag", "Netto 100,00", "zzgl. 19% Mwst 19,00"},
         "K03-10 18.03.25 Barverkauf Ladengeschäft K:E b 119,00",
         "18.03.25",
         {{"1000", "119,00", "1.969,00"}, {"8400", "100,00", ""}, {"1776", "19,00", ""}}},
        // The options chosen already clicked again: the choice stays, and so does the
        // line.
        {"Gewählte Optionen nochmals geklickt",
         "K03-14 23.03.25 Barverkauf Ladengeschäft K:E 119,00",
         [](F& f) {
             Klicken(f.MwstVollOption);
             Klicken(f.NettoOption);
             Klicken(f.ErtragOption);
         },
         {"Buchungssatz K:E", "Ertrag", "voll", "Nettobetrag", "Nettobetrag", "Brutto 141,61", "inkl. 19% Mwst 22,61"},
         "K03-14 23.03.25 Barverkauf Ladengeschäft K:E 119,00",
         "23.03.25",
         {{"1000", "141,61", "1.991,61"}, {"8400", "119,00", ""}, {"1776", "22,61", ""}}},
        // Half VAT for office supplies paid in cash, gross: 119,00 / 1,07 = 111,21 net,
        // 7,79 input VAT; 'h' as 4930's default is full VAT.
        {"Mwst halb gewählt",
         "K03-11 19.03.25 Papier bar 4930:K 119,00",
         [](F& f) { Klicken(f.MwstHalbOption); },
         {"Buchungssatz 4930:K", "Aufwand", "halb", "Bruttobetrag", "Bruttobetrag", "Netto 111,21", "zzgl. 7% Mwst 7,79"},
         "K03-11 19.03.25 Papier bar 4930:K h 119,00",
         "19.03.25",
         {{"1000", "119,00", "1.731,00"}, {"4930", "111,21", ""}, {"1571", "7,79", ""}}},
        // No VAT for the rent: 'o', the whole amount on 4210.
        {"Mwst ohne gewählt",
         "BA03-10 20.03.25 Miete bar M:K 500,00",
         [](F& f) { Klicken(f.MwstOhneOption); },
         {"Buchungssatz M:K", "Aufwand", "ohne", "Bruttobetrag", "Betrag", "", ""},
         "BA03-10 20.03.25 Miete bar M:K o 500,00",
         "20.03.25",
         {{"1000", "500,00", "1.350,00"}, {"4210", "500,00", ""}, {"1576", "(keine Buchung)", ""}}},
        // 8400 is marked (v!): its VAT cannot be chosen otherwise, the click on "halb"
        // changes nothing ...
        {"Mwst fest bei (v!)",
         "K03-17 26.03.25 Barverkauf Ladengeschäft K:E 119,00",
         [](F& f) { Klicken(f.MwstHalbOption); },
         {"Buchungssatz K:E", "Ertrag", "voll", "Nettobetrag", "Nettobetrag", "Brutto 141,61", "inkl. 19% Mwst 22,61"},
         "K03-17 26.03.25 Barverkauf Ladengeschäft K:E 119,00",
         "26.03.25",
         {{"1000", "141,61", "1.991,61"}, {"8400", "119,00", ""}, {"1771", "(keine Buchung)", ""}}},
        // ... unless the booking corrects one (the text makes it a correction): 119,00
        // net at 7 %.
        {"Mwst bei (v!) in einer Stornobuchung",
         "K03-18 27.03.25 Storno Barverkauf K:E 119,00",
         [](F& f) { Klicken(f.MwstHalbOption); },
         {"Buchungssatz K:E", "Korrekturbuchung", "halb", "Nettobetrag", "Nettobetrag", "Brutto 127,33", "inkl. 7% Mwst 8,33"},
         "K03-18 27.03.25 Storno Barverkauf K:E h 119,00",
         "27.03.25",
         {{"1000", "127,33", "1.977,33"}, {"8400", "119,00", ""}, {"1771", "8,33", ""}}},
        // A new booking typed field by field below the last line; the accounts typed:
        // 4930's defaults are full VAT, gross. 119,00 gross: 100,00 net, 19,00 input VAT.
        {"Neue Buchung mit getippten Konten",
         "",
         [](F& f) {
             Tippen(f.BelegnummerFeld, "K03-13");
             Tippen(f.DatumFeld, "2103");
             Tippen(f.BuchungstextFeld, "Papier bar");
             Tippen(f.SollkontoWahl, "4930 ");
             Tippen(f.HabenkontoWahl, "K ");
             Tippen(f.BetragFeld, "119,00");
         },
         {"Buchungssatz 4930:K", "Aufwand", "voll", "Bruttobetrag", "Bruttobetrag", "Netto 100,00", "zzgl. 19% Mwst 19,00"},
         "K03-13 21.03.25 Papier bar 4930:K 119,00",
         "21.03.25",
         {{"1000", "119,00", "1.731,00"}, {"4930", "100,00", ""}, {"1576", "19,00", ""}}},
        // A new booking: the kind "Ertrag" clicked, both accounts picked with the mouse,
        // the gross amount chosen. 107,00 gross at 7 %: 100,00 net, 7,00 VAT.
        {"Neue Buchung, Ertrag, Konten mit der Maus",
         "",
         [](F& f) {
             Tippen(f.BelegnummerFeld, "BA03-9");
             Tippen(f.DatumFeld, "2203");
             Tippen(f.BuchungstextFeld, "Verkauf Bank");
             Klicken(f.ErtragOption);
             Waehlen(f.SollkontoWahl, "B 1200");
             Waehlen(f.HabenkontoWahl, "8300 ");
             Tippen(f.BetragFeld, "107,00");
             Klicken(f.BruttoOption);
         },
         {"Buchungssatz B:8300", "Ertrag", "halb", "Bruttobetrag", "Bruttobetrag", "Netto 100,00", "zzgl. 7% Mwst 7,00"},
         "BA03-9 22.03.25 Verkauf Bank B:8300 b 107,00",
         "22.03.25",
         {{"1200", "107,00", "38.527,50"}, {"8300", "100,00", ""}, {"1771", "7,00", ""}}},
    };
    for (const tFolge& folge : folgen) {
        SCOPED_TRACE(folge.Name);
        const std::int32_t zeile = Editor->ZeileAnhaengen(TextAusUtf8(folge.Anfang));
        ASSERT_GT(zeile, 0);
        tBuchungssatzFormular* f = Oeffnen(zeile);
        ASSERT_NE(f, nullptr);
        Antworten.Texte.clear();
        folge.Schritte(*f);
        EXPECT_EQ(Gezeigt(*f), folge.Gezeigt);
        // Complete: no question, the dialog closes and the line is written.
        Klicken(f->UebertragenKnopf);
        ASSERT_TRUE(Warten([] { return Buchungsdialogsitzung.Editor == nullptr; }, 10));
        EXPECT_EQ(Antworten.Texte, std::vector<std::string>{});
        const std::string geschrieben = Editor->ZeilentextLesen(zeile);
        EXPECT_EQ(Woerter(TextZuUtf8(geschrieben)), folge.Zeile);
        std::vector<std::string> konten;
        for (const tBuchung& b : folge.Buchungen) konten.push_back(b.Konto);
        const std::string blaetter = Buchen(geschrieben, konten);
        for (const tBuchung& b : folge.Buchungen) {
            EXPECT_EQ(Blattwert(blaetter, b.Konto, folge.Datum), b.Betrag) << b.Konto << "\n" << TextZuUtf8(blaetter);
            if (!b.Endbestand.empty())
                EXPECT_EQ(Blattwert(blaetter, b.Konto, "Endbestand"), b.Endbestand) << b.Konto;
        }
    }
}

// "+nächster" three times in a row: in each dialog it opens, the accounts typed into the
// lists ("4930 ", "K ") are taken, and "übertragen" writes the line without a question.
TEST_F(BuchungssatzFolgenQt, NaechsterNimmtGetippteKontenInJedemDialog) {
    const std::int32_t erste = Editor->ZeileAnhaengen(TextAusUtf8("K03-20 28.03.25 Papier bar 4930:K 119,00"));
    ASSERT_GT(erste, 0);
    tBuchungssatzFormular* f = Oeffnen(erste);
    ASSERT_NE(f, nullptr);
    Antworten.Texte.clear();
    for (int runde = 1; runde <= 3; ++runde) {
        SCOPED_TRACE(runde);
        const std::int32_t zeile = erste + runde - 1;
        const std::int32_t zeilen = Editor->ZeilenanzahlLesen();
        Klicken(f->NaechsterKnopf);
        // The line is written, an empty line inserted below it, and the dialog opens
        // again on that one with the next voucher number.
        ASSERT_TRUE(Warten([&] {
            return Editor->ZeilenanzahlLesen() == zeilen + 1 && BuchungssatzFormular()->Sichtbar() &&
                   !Buchungsdialog().ErsteAnzeige && Buchungsdialog().BuchungstextFeld.empty();
        }, 10)) << (Antworten.Texte.empty() ? "" : Antworten.Texte.back());
        EXPECT_EQ(Editor->ZeilentextLesen(zeile + 1), "");
        QWidget* fenster = QtWidgetVon(*f);
        fenster->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
        EXPECT_EQ(OhneKuerzel(qobject_cast<QLineEdit*>(W(f->BelegnummerFeld))->text()), "K03-" + std::to_string(20 + runde));
        Tippen(f->BuchungstextFeld, "Papier bar");
        Tippen(f->SollkontoWahl, "4930 ");
        Tippen(f->HabenkontoWahl, "K ");
        Tippen(f->BetragFeld, "119,00");
        EXPECT_EQ(Gezeigt(*f).Konten, "Buchungssatz 4930:K");
        if (runde < 3) continue;
        Klicken(f->UebertragenKnopf);
        ASSERT_TRUE(Warten([] { return Buchungsdialogsitzung.Editor == nullptr; }, 10));
    }
    EXPECT_EQ(Antworten.Texte, std::vector<std::string>{});
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Woerter(TextZuUtf8(Editor->ZeilentextLesen(erste + n))),
                  "K03-" + std::to_string(20 + n) + " 28.03.25 Papier bar 4930:K 119,00");
}

// The cashier says the amount is gross, then picks another revenue account: the amount
// stays gross (the line carries 'b') and the figures shown are those of the new
// account's rate. 119,00 gross at 7 %: 111,21 net, 7,79 VAT.
TEST_F(BuchungssatzFolgenQt, BruttobetragBleibtBeiKontowechsel) {
    const std::int32_t zeile = Editor->ZeileAnhaengen(TextAusUtf8("K03-22 28.03.25 Barverkauf K:E 119,00"));
    tBuchungssatzFormular* f = Oeffnen(zeile);
    ASSERT_NE(f, nullptr);
    Klicken(f->BruttoOption);
    Waehlen(f->HabenkontoWahl, "8300 ");
    EXPECT_EQ(Gezeigt(*f), (tGezeigt{"Buchungssatz K:8300", "Ertrag", "halb", "Bruttobetrag", "Bruttobetrag",
                                     "Netto 111,21", "zzgl. 7% Mwst 7,79"}));
    // Typed, too.
    Tippen(f->HabenkontoWahl, "E ");
    EXPECT_EQ(Gezeigt(*f), (tGezeigt{"Buchungssatz K:E", "Ertrag", "voll", "Bruttobetrag", "Bruttobetrag",
                                     "Netto 100,00", "zzgl. 19% Mwst 19,00"}));
    Klicken(f->UebertragenKnopf);
    ASSERT_TRUE(Warten([] { return Buchungsdialogsitzung.Editor == nullptr; }, 10));
    EXPECT_EQ(Woerter(TextZuUtf8(Editor->ZeilentextLesen(zeile))), "K03-22 28.03.25 Barverkauf K:E b 119,00");
}

// The amount field's colour follows the amount the dialog reads: a whole amount is one,
// also after a wrong text was corrected.
TEST_F(BuchungssatzFolgenQt, GanzerBetragIstGueltig) {
    const std::int32_t zeile = Editor->ZeileAnhaengen(TextAusUtf8("K03-23 28.03.25 Papier bar 4930:K 119,00"));
    tBuchungssatzFormular* f = Oeffnen(zeile);
    ASSERT_NE(f, nullptr);
    auto* betrag = qobject_cast<QLineEdit*>(W(f->BetragFeld));
    const auto farbe = [&] { return betrag->palette().color(QPalette::Base); };
    const QColor gruen(0xD3, 0xFF, 0xD3), rot(0xFF, 0xD7, 0xCC);
    Tippen(f->BetragFeld, "119");
    EXPECT_EQ(farbe(), gruen);
    Tippen(f->BetragFeld, "11x");
    EXPECT_EQ(farbe(), rot);
    Tippen(f->BetragFeld, "119");
    EXPECT_EQ(farbe(), gruen);
    EXPECT_EQ(Gezeigt(*f).Ergebnis, "Netto 100,00");
    Tippen(f->BetragFeld, "119,00");
    EXPECT_EQ(farbe(), gruen);
}

// A credit text that names no account: no pair, so no VAT; the VAT option shown is one
// that can be chosen and the labels name no rate of the pair before.
TEST_F(BuchungssatzFolgenQt, HabentextOhneKontoZeigtKeineMwstDesAltenPaars) {
    const std::int32_t zeile = Editor->ZeileAnhaengen(TextAusUtf8("K03-24 28.03.25 Barverkauf K:E 119,00"));
    tBuchungssatzFormular* f = Oeffnen(zeile);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(Gezeigt(*f).Mwst, "voll");
    Tippen(f->HabenkontoWahl, "zz");
    const tGezeigt g = Gezeigt(*f);
    EXPECT_EQ(g.Mwst, "ohne");
    EXPECT_EQ(g.Betragsart, "Betrag");
    EXPECT_EQ(g.Steuer, "");
    for (const tRadioButton* k : {f->MwstVollOption, f->MwstHalbOption, f->MwstOhneOption, f->MwstSonderOption})
        if (auto* q = qobject_cast<QRadioButton*>(W(k)); q && q->isChecked()) {
            EXPECT_TRUE(q->isEnabled()) << OhneKuerzel(q->text());
        }
    // The account typed right: its pair's VAT again. 119,00 net at 19 %: 22,61 VAT.
    Tippen(f->HabenkontoWahl, "E ");
    EXPECT_EQ(Gezeigt(*f), (tGezeigt{"Buchungssatz K:E", "Ertrag", "voll", "Nettobetrag", "Nettobetrag",
                                     "Brutto 141,61", "inkl. 19% Mwst 22,61"}));
}

// Ctrl+S in the editor while the dialog edits one of its lines: the message says that
// the dialog is open, not that the file is write-protected; nothing is written.
TEST_F(BuchungssatzFolgenQt, SpeichernBeiOffenemDialogNenntDenDialog) {
    const std::int32_t zeile = Editor->ZeileAnhaengen(TextAusUtf8("K03-25 28.03.25 Papier bar 4930:K 119,00"));
    const fs::path datei = Firma / "25" / "03.TXT";
    const std::string vorher = Lesen(datei);
    ASSERT_NE(Oeffnen(zeile), nullptr);
    QWidget* flaeche = QtInnenflaecheVon(*Editor);
    QWidget* fenster = flaeche->window();
    fenster->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
    flaeche->setFocus();
    Antworten.Texte.clear();
    QTest::keyClick(flaeche, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(Warten([&] { return !Antworten.Texte.empty(); }, 10));
    ASSERT_EQ(Antworten.Texte.size(), 1u);
    EXPECT_EQ(Antworten.Texte[0].find("schreibgesch"), std::string::npos) << Antworten.Texte[0];
    EXPECT_NE(Antworten.Texte[0].find("Buchungsdialog"), std::string::npos) << Antworten.Texte[0];
    EXPECT_EQ(Lesen(datei), vorher);
    EXPECT_TRUE(BuchungssatzFormular()->Sichtbar());
}

}  // namespace
}  // namespace km
