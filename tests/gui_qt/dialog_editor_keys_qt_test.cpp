// The dialog editor driven as a user drives it, on the Qt backend: elements chosen in
// the element menu and placed with a click of the mouse on the surface, keys pressed
// where the keyboard is, the file choosers and message boxes answered as they open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/files/input_files.h"
#include "base/text/code_pages.h"
#include "dialogs/dlgfile/dialog_document.h"
#include "dialogs/settings_record.h"
#include "forms/initialisation.h"
#include "forms/language.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/qt_layout.h"
#include "gui/dlgeditor/dialog_editor.h"
#include "tests/support/firm_fixture.h"
#include "tests/support/qt_wait.h"

namespace km {
namespace {

namespace fs = std::filesystem;

std::string Lesen(const fs::path& p) {
    std::ifstream ein(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

// Answers what opens modally: a message box with the button `Antwort` (else its
// default), a file chooser with the file `Datei` (cancelled when empty). The texts of
// the boxes and the name filters of the choosers are kept.
struct tModalbeantworter {
    QTimer Zeitgeber;
    QString Antwort = "Ja";
    std::string Datei;
    std::vector<std::string> Texte;
    QStringList Filter;
    std::string Gewaehlt;
    tModalbeantworter() {
        Zeitgeber.setInterval(30);
        QObject::connect(&Zeitgeber, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                Texte.push_back(box->text().toStdString());
                for (QAbstractButton* b : box->buttons())
                    if (b->text().remove('&') == Antwort) {
                        b->click();
                        return;
                    }
                box->close();
            } else if (auto* d = qobject_cast<QFileDialog*>(w)) {
                Filter = d->nameFilters();
                if (Datei.empty()) {
                    d->reject();
                    return;
                }
                // Typed into the name field and confirmed with Enter, as a user does.
                auto* feld = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!feld) {
                    d->reject();
                    return;
                }
                feld->setText(QString::fromStdString(Datei));
                QTest::keyClick(feld, Qt::Key_Return);
                Gewaehlt = d->selectedFiles().join("|").toStdString();
            } else {
                w->close();
            }
        });
        Zeitgeber.start();
    }
};

class DialogeditorTastenQt : public test::FirmaTest {
  protected:
    std::unique_ptr<tQtFensterschicht> schicht;
    tModalbeantworter Antworten;
    tDialogeditor* f = nullptr;

    void SetUp() override {
        FirmaTest::SetUp();
        // kamor's firm directory is the one it works in.
        Eingabe.GrafischesProgramm = true;
        FensterschichtInitialisieren();
        SpracheSetzen(tLanguage::tLngGerman);
        EntwurfsoptionenInitialisieren();
        Dialogeditordienste = {};
        schicht = std::make_unique<tQtFensterschicht>();
    }
    void TearDown() override {
        for (tDialogeditor* e : Dialogeditoren()) delete e;
        QApplication::processEvents();
        schicht.reset();
        EntwurfsoptionenInitialisieren();
        Eingabe.GrafischesProgramm = false;
        SpracheSetzen(tLanguage::tLngDefault);
        FirmaTest::TearDown();
    }
    void Neu(bool formular) {
        f = Erzeugen<tDialogeditor>(nullptr);
        f->Formular = formular;
        f->Show();
        QApplication::processEvents();
        // The grid would move a placed element by its snapping.
        Entwurfsoptionen.AmGitterAusrichten = false;
    }
    QWidget* Flaeche() const { return QtInnenflaecheVon(*f->Flaeche); }
    QWidget* Flaechenfenster() const { return QtWidgetVon(*f->Flaeche); }

    // The element chosen in the menu "Element", then a click of the mouse on the surface
    // at (x, y) from its top-left corner places it.
    std::size_t Platzieren(kmpTyp typ, QPoint p) {
        const std::size_t vorher = f->Flaeche->Dokument.Elemente.size();
        f->Elementmenue[static_cast<std::size_t>(typ)]->Klick();
        QApplication::processEvents();
        QTest::mouseMove(Flaeche(), p);
        QTest::mouseClick(Flaeche(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
        EXPECT_EQ(f->Flaeche->Dokument.Elemente.size(), vorher + 1);
        return f->Flaeche->Dokument.Elemente.size() - 1;
    }
    // The surface's window activated, the keyboard on the surface.
    void FlaecheAktivieren() {
        Flaechenfenster()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Flaechenfenster()));
        QApplication::processEvents();
    }
    // A key where the keyboard is.
    static void Taste(Qt::Key taste, Qt::KeyboardModifiers umschalt = {}) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, taste, umschalt);
        QApplication::processEvents();
    }
    bool KeyboardAufDerFlaeche() const {
        QWidget* w = QApplication::focusWidget();
        return w && w->window() == Flaechenfenster();
    }
    QStringList Namenliste() const {
        QStringList namen;
        auto* l = qobject_cast<QListWidget*>(QtWidgetVon(*f->ElementListe));
        for (int i = 0; l && i < l->count(); ++i) namen << l->item(i)->text();
        return namen;
    }
    static void InsFeldKlicken(tEdit* feld) {
        auto* e = qobject_cast<QLineEdit*>(QtWidgetVon(*feld));
        e->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e->window()));
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
        QApplication::processEvents();
    }
};

// Entf on the surface removes the selected element, and its name leaves the list.
TEST_F(DialogeditorTastenQt, EntfNimmtDenNamenAusDerListe) {
    Neu(false);
    const std::size_t a = Platzieren(kmpTyp::kmpEingabefeld, {120, 80});
    Platzieren(kmpTyp::kmpFixerText, {120, 160});
    const QString name = QString::fromStdString(TextZuUtf8(f->Flaeche->Dokument.Elemente[a].Eig.Name));
    ASSERT_TRUE(Namenliste().contains(name));
    ASSERT_EQ(Namenliste().size(), 2);
    // The last placed element is selected; a click selects the first.
    QTest::mouseClick(QtWidgetVon(*f->Flaeche->ElementControl(a)), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(FlaecheAktivieren());
    Taste(Qt::Key_Delete);
    ASSERT_EQ(f->Flaeche->Dokument.Elemente.size(), 1u);
    EXPECT_FALSE(Namenliste().contains(name)) << Namenliste().join(",").toStdString();
    EXPECT_EQ(Namenliste().size(), 1);
    // Undone, it comes back to the list.
    Taste(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f->Flaeche->Dokument.Elemente.size(), 2u);
    EXPECT_TRUE(Namenliste().contains(name));
}

// After "Speichern" in the menu, while the title field had the keyboard, and after a
// question box, the keyboard is on the surface: Ctrl+Z undoes on the design, Ctrl+Y and
// Ctrl+Shift+Z redo, Ctrl+S saves.
TEST_F(DialogeditorTastenQt, TastenNachSpeichernUndFragenWirkenAufDenEntwurf) {
    Neu(false);
    const fs::path datei = fs::current_path() / "Tasten.DLG";
    f->DateinameSetzen(datei.string());
    Platzieren(kmpTyp::kmpEingabefeld, {120, 80});
    ASSERT_NO_FATAL_FAILURE(InsFeldKlicken(f->TitelFeld));
    f->MenuSpeichern->Klick();
    QApplication::processEvents();
    ASSERT_TRUE(fs::exists(datei));
    EXPECT_FALSE(f->DialogVeraendert());
    ASSERT_TRUE(test::Abwarten([&] { return KeyboardAufDerFlaeche(); }, 5));
    Taste(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f->Flaeche->Dokument.Elemente.size(), 0u);
    EXPECT_EQ(f->TitelFeld->Beschriftung(), "Titel");
    Taste(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f->Flaeche->Dokument.Elemente.size(), 1u);
    Taste(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f->Flaeche->Dokument.Elemente.size(), 0u);
    Taste(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f->Flaeche->Dokument.Elemente.size(), 1u);
    // Ctrl+S on the surface saves the element; the file is then changed behind the
    // editor's back, and the next Ctrl+S asks before it overwrites it.
    Taste(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(f->DialogVeraendert());
    EXPECT_NE(Lesen(datei).find(";EINGABE;"), std::string::npos) << Lesen(datei);
    {
        std::string inhalt = Lesen(datei);
        const auto titel = inhalt.find(";Titel\r\n");
        ASSERT_NE(titel, std::string::npos) << inhalt;
        inhalt.replace(titel, 7, ";Von Hand");
        std::ofstream(datei, std::ios::binary) << inhalt;
    }
    Platzieren(kmpTyp::kmpFixerText, {120, 160});
    ASSERT_EQ(f->Flaeche->Dokument.Elemente.size(), 2u);
    Antworten.Texte.clear();
    Antworten.Antwort = "Ja";
    ASSERT_NO_FATAL_FAILURE(InsFeldKlicken(f->DefinitionFeld));
    Taste(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Antworten.Texte.size(), 1u);
    EXPECT_NE(Antworten.Texte[0].find("überschrieben"), std::string::npos) << Antworten.Texte[0];
    EXPECT_EQ(Lesen(datei).find("Von Hand"), std::string::npos) << Lesen(datei);
    EXPECT_NE(Lesen(datei).find(";FIXTEXT;"), std::string::npos);
    ASSERT_TRUE(test::Abwarten([&] { return KeyboardAufDerFlaeche(); }, 5));
    Taste(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f->Flaeche->Dokument.Elemente.size(), 1u);
}

// A ';' typed into the text field is refused with a message that says why; the rest of
// what is typed is taken, and the text stays as the field shows it.
TEST_F(DialogeditorTastenQt, SemikolonImTextWirdMitMeldungAbgewiesen) {
    Neu(false);
    const std::size_t a = Platzieren(kmpTyp::kmpFixerText, {120, 80});
    ASSERT_NO_FATAL_FAILURE(InsFeldKlicken(f->DefinitionFeld));
    auto* feld = qobject_cast<QLineEdit*>(QtWidgetVon(*f->DefinitionFeld));
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    Antworten.Texte.clear();
    QTest::keyClicks(feld, "Preis; netto");
    QApplication::processEvents();
    EXPECT_EQ(feld->text().toStdString(), "Preis netto");
    EXPECT_EQ(f->Flaeche->Dokument.Elemente[a].Eig.Definition, "Preis netto");
    ASSERT_EQ(Antworten.Texte.size(), 1u);
    EXPECT_NE(Antworten.Texte[0].find("Semikolon"), std::string::npos) << Antworten.Texte[0];
}

// The user types a script button's text or a list file's name into the text field and
// double-clicks it with the mouse: the file opens whatever the case of its ending, as a
// script button appends ".skt" in small letters. A script is the one the button runs:
// the year's where the year has it, else the firm's. Any other text opens nothing.
TEST_F(DialogeditorTastenQt, DoppelklickAufDenTextOeffnetSkriptOderListe) {
    std::vector<std::string> geoeffnet;
    Dialogeditordienste.DateiOeffnen = [&geoeffnet](const std::string& n, std::int32_t, std::uint8_t) {
        geoeffnet.push_back(n);
        return true;
    };
    DateiSchreiben("VORTRAG.SKT", "***AUSGABE VORTRAG.TXT\r\n");
    // kamor works in the firm directory, above its years.
    fs::current_path(Firma);
    const std::string jahrVorher = dngemeinsam.NeueNotebookdaten.AktJahr;
    dngemeinsam.NeueNotebookdaten.AktJahr = Jahr.filename().string();
    struct tJahrZurueck {
        std::string Jahr;
        ~tJahrZurueck() { dngemeinsam.NeueNotebookdaten.AktJahr = Jahr; }
    } jahrZurueck{jahrVorher};
    const std::string imJahr = Jahr.filename().string() + "/VORTRAG.SKT";
    Neu(false);
    Platzieren(kmpTyp::kmpButtonUeb, {120, 80});
    const struct {
        const char* text;
        std::string datei;
    } faelle[] = {
        {"Weiter'VORTRAG.SKT", imJahr},
        {"Weiter'Vortrag.skt", imJahr},
        {"Weiter'Abschluss.skt", "Abschluss.skt"},
        {"Start.Sma", "Start.Sma"},
        {"Farben.LST", "Buchungsdialoge/Farben.LST"},
        {"farben.lst", "Buchungsdialoge/farben.lst"},
        {"liste.txt", "Buchungsdialoge/liste.txt"},
        {"a|Farben.LST", ""},
        {"Hallo", ""},
    };
    auto* feld = qobject_cast<QLineEdit*>(QtWidgetVon(*f->DefinitionFeld));
    ASSERT_NE(feld, nullptr);
    for (const auto& fall : faelle) {
        ASSERT_NO_FATAL_FAILURE(InsFeldKlicken(f->DefinitionFeld));
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, QString::fromLatin1(fall.text));
        QApplication::processEvents();
        ASSERT_EQ(feld->text().toStdString(), fall.text);
        geoeffnet.clear();
        QTest::mouseDClick(feld, Qt::LeftButton, {}, QPoint(feld->width() / 2, feld->height() / 2));
        QApplication::processEvents();
        if (fall.datei.empty()) {
            EXPECT_TRUE(geoeffnet.empty()) << fall.text;
        } else {
            ASSERT_EQ(geoeffnet.size(), 1u) << fall.text;
            EXPECT_EQ(geoeffnet[0], fall.datei);
        }
    }
}

// A double click on the name field types the element's name in angle brackets into the
// dialog's template when it is open in an editor.
TEST_F(DialogeditorTastenQt, DoppelklickAufDenNamenTipptIhnInDieSchablone) {
    std::vector<std::pair<std::string, std::string>> getippt;
    Dialogeditordienste.EditorOffen = [](const std::string&) { return true; };
    Dialogeditordienste.Eintippen = [&getippt](const std::string& datei, const std::string& text) {
        getippt.emplace_back(datei, text);
    };
    Neu(false);
    const std::size_t a = Platzieren(kmpTyp::kmpEingabefeld, {120, 80});
    auto* feld = qobject_cast<QLineEdit*>(QtWidgetVon(*f->NameFeld));
    ASSERT_NE(feld, nullptr);
    ASSERT_FALSE(feld->text().isEmpty());
    ASSERT_NO_FATAL_FAILURE(InsFeldKlicken(f->NameFeld));
    QTest::mouseDClick(feld, Qt::LeftButton, {}, QPoint(feld->width() / 2, feld->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(getippt.size(), 1u);
    EXPECT_EQ(getippt[0].second, "<" + f->Flaeche->Dokument.Elemente[a].Eig.Name + ">");
}

// A click near the surface's left or bottom edge places the element on the surface.
TEST_F(DialogeditorTastenQt, ElementAmRandBleibtAufDerFlaeche) {
    Neu(false);
    const std::size_t a = Platzieren(kmpTyp::kmpEingabefeld, {4, 100});
    const auto& p = f->Flaeche->Dokument.Elemente[a].Eig;
    EXPECT_EQ(p.Links, 0);
    const std::size_t b = Platzieren(kmpTyp::kmpEingabefeld, {150, Flaeche()->height() - 3});
    EXPECT_EQ(f->Flaeche->Dokument.Elemente[b].Eig.Unten, 0);
    EXPECT_EQ(QtWidgetVon(*f->Flaeche->ElementControl(a))->x(), 0);
}

// The sample's booking dialog looked at in test mode and saved: the file keeps its
// bytes; the values the test run showed are no part of the design.
TEST_F(DialogeditorTastenQt, SpeichernNachTestlaufSchreibtDenEntwurf) {
    const fs::path muster = fs::path(KM_BEISPIELE) / "hinz-kunz" / "Buchungsdialoge" / "Barverkauf.DLG";
    fs::create_directories("Buchungsdialoge");
    const fs::path datei = fs::current_path() / "Buchungsdialoge" / "Barverkauf.DLG";
    fs::copy_file(muster, datei);
    const std::string vorher = Lesen(datei);
    Neu(false);
    f->DateinameSetzen(datei.string());
    f->DateinameLaden();
    QApplication::processEvents();
    const auto modus = [&](const char* text) {
        for (QRadioButton* r : QtWidgetVon(*f->ModusAuswahl)->findChildren<QRadioButton*>())
            if (r->text().remove('&') == text) {
                QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(r->height() / 2, r->height() / 2));
                QApplication::processEvents();
                return;
            }
        FAIL() << text;
    };
    modus("testen");
    ASSERT_FALSE(f->Editiermodus);
    modus("editieren");
    ASSERT_TRUE(f->Editiermodus);
    f->MenuSpeichern->Klick();
    QApplication::processEvents();
    EXPECT_EQ(Lesen(datei), vorher);
}

// A form's new elements are visible, on the background picture and beside it, and the
// line written says so. The background chooser offers PNG and JPEG, and a picture
// chosen below the firm is stored by its path from there, one beside the dialog by its
// name.
TEST_F(DialogeditorTastenQt, FormularBildUndNeueElemente) {
    const fs::path muster = fs::path(KM_BEISPIELE) / "hinz-kunz" / "Formulare" / "Quittung.png";
    fs::create_directories("Formulare/Bilder");
    fs::copy_file(muster, "Formulare/Bilder/Kopf.png");
    fs::copy_file(muster, "Formulare/Quittung.png");
    Neu(true);
    const fs::path datei = fs::current_path() / "Formulare" / "Neu.DLG";
    f->DateinameSetzen(datei.string());
    Antworten.Datei = (fs::current_path() / "Formulare" / "Bilder" / "Kopf.png").string();
    f->MenuSchablone->Klick();
    QApplication::processEvents();
    ASSERT_TRUE(f->Flaeche->Dokument.Bild.has_value()) << Antworten.Gewaehlt << " "
                                                       << (Antworten.Texte.empty() ? "" : Antworten.Texte.back());
    EXPECT_EQ(f->Flaeche->Dokument.Bild->Datei, "Formulare/Bilder/Kopf.png");
    ASSERT_FALSE(Antworten.Filter.isEmpty());
    EXPECT_TRUE(Antworten.Filter.front().contains("*.png")) << Antworten.Filter.join(" | ").toStdString();
    EXPECT_TRUE(Antworten.Filter.front().contains("*.jpg")) << Antworten.Filter.join(" | ").toStdString();
    for (const QPoint p : {QPoint(60, 60), QPoint(Flaeche()->width() - 50, Flaeche()->height() - 20)}) {
        const std::size_t i = Platzieren(kmpTyp::kmpEingabefeld, p);
        EXPECT_TRUE(f->Flaeche->Dokument.Elemente[i].Eig.Sichtbar) << p.x() << "/" << p.y();
    }
    Antworten.Datei = (fs::current_path() / "Formulare" / "Quittung.png").string();
    f->MenuSchablone->Klick();
    QApplication::processEvents();
    ASSERT_TRUE(f->Flaeche->Dokument.Bild.has_value());
    EXPECT_EQ(f->Flaeche->Dokument.Bild->Datei, "Quittung.png");
    f->MenuSpeichern->Klick();
    QApplication::processEvents();
    const std::string inhalt = Lesen(datei);
    EXPECT_NE(inhalt.find(";Quittung.png"), std::string::npos) << inhalt;
    EXPECT_EQ(inhalt.find(fs::current_path().string()), std::string::npos) << inhalt;
    EXPECT_EQ(inhalt.find("unsichtbar"), std::string::npos) << inhalt;
}

}  // namespace
}  // namespace km
