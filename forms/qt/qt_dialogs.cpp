// The layer's standard dialogs on Qt: message boxes, the file and directory chooser,
// and the font and colour dialogs, each opened over the window it belongs to.
#include "forms/qt/qt_backend.h"

#include <cstdio>
#include <utility>
#include <vector>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include "forms/dialogs.h"
#include "forms/qt/qt_backend_internal.h"
#include "forms/qt/qt_layout.h"
#include "forms/qt/qt_modal.h"
#include "forms/services.h"

namespace km {

namespace {

// The window a message box or one of Qt's dialogs opens over: the active one, else the
// one the layer's own dialogs take when the window system names none (at start-up,
// just after another dialog closed): the last active window, the main window. Without
// an owner Qt centres the box on the screen, away from the window it speaks of.
QWidget* Dialogbesitzer() {
    if (QWidget* w = QApplication::activeWindow()) return w;
    for (tFormular* f : {ZuletztAktivesFenster(), Anwendung.Hauptformular})
        if (f && f->Sichtbar())
            if (QWidget* w = QtWidgetVon(*f)) return w->window();
    return nullptr;
}

}  // namespace

std::int32_t tQtFensterschicht::MeldungZeigen(const tMeldung& m) {
    // For unattended runs and tests: with KM_MELDUNGEN_STANDARDKNOPF=1 no box is shown;
    // its text goes to the error output and it is answered with its default button (the
    // first one when it names none), as a user pressing Enter would.
    // With "nein" a box that offers "Nein" is answered with it.
    const QString unbeaufsichtigt = qEnvironmentVariable("KM_MELDUNGEN_STANDARDKNOPF");
    if (unbeaufsichtigt == QStringLiteral("1") || unbeaufsichtigt == QStringLiteral("nein")) {
        std::fprintf(stderr, "Meldung: %s: %s\n", m.Titel.c_str(), m.Text.c_str());
        std::fflush(stderr);
        if (m.Knoepfe.empty()) return mrCancel;
        if (unbeaufsichtigt == QStringLiteral("nein"))
            for (const auto& k : m.Knoepfe)
                if (k.Ergebnis == mrNo) return mrNo;
        const bool gueltig = m.Standardknopf >= 0 && static_cast<std::size_t>(m.Standardknopf) < m.Knoepfe.size();
        return m.Knoepfe[gueltig ? static_cast<std::size_t>(m.Standardknopf) : 0].Ergebnis;
    }
    QMessageBox box(Dialogbesitzer());
    switch (m.Art) {
        case tMeldungsart::mtWarning: box.setIcon(QMessageBox::Warning); break;
        case tMeldungsart::mtError: box.setIcon(QMessageBox::Critical); break;
        case tMeldungsart::mtInformation: box.setIcon(QMessageBox::Information); break;
        case tMeldungsart::mtConfirmation: box.setIcon(QMessageBox::Question); break;
        case tMeldungsart::mtCustom: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setWindowTitle(Q(m.Titel));
    box.setTextFormat(Qt::PlainText);
    box.setText(Q(m.Text));
    std::vector<std::pair<QAbstractButton*, std::int32_t>> knoepfe;
    for (const auto& k : m.Knoepfe) {
        const auto rolle = k.Ergebnis == mrCancel ? QMessageBox::RejectRole
                           : (k.Ergebnis == mrNo ? QMessageBox::NoRole : QMessageBox::AcceptRole);
        QPushButton* b = box.addButton(Q(k.Beschriftung), rolle);
        knoepfe.emplace_back(b, k.Ergebnis);
        if (k.Ergebnis == mrCancel) box.setEscapeButton(b);
    }
    if (m.Standardknopf >= 0 && static_cast<std::size_t>(m.Standardknopf) < knoepfe.size())
        box.setDefaultButton(static_cast<QPushButton*>(knoepfe[static_cast<std::size_t>(m.Standardknopf)].first));
    box.exec();
    NachModalemFenster();
    for (const auto& [knopf, ergebnis] : knoepfe)
        if (box.clickedButton() == knopf) return ergebnis;
    return mrCancel;
}

namespace {

// The file dialog's sizes and dates in the program's language: Qt's file list writes
// them in the machine's locale ("17 Dec 2026", "457 bytes" under LANG=C) while every
// other text of the dialog is German. The program's locale (SpracheAnwenden) writes
// them instead.
class tDateilisteImProgrammgebiet : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        auto* dateien = qobject_cast<QFileSystemModel*>(sourceModel());
        if (dateien && role == Qt::DisplayRole && (index.column() == 1 || index.column() == 3)) {
            const QModelIndex q = mapToSource(index);
            if (index.column() == 1) return dateien->isDir(q) ? QString() : QLocale().formattedDataSize(dateien->size(q));
            return QLocale().toString(dateien->lastModified(q), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The directory chooser of the layer. A directory typed by name that is not there yet
// is made after asking: Qt's own dialog only answered that it could not be found, so a
// user could not choose a new, empty directory as a program asks for one.
class tVerzeichniswahl : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList gewaehlt = selectedFiles();
        if (fileMode() == QFileDialog::Directory && !gewaehlt.isEmpty() && !gewaehlt.front().isEmpty() &&
            !QFileInfo::exists(gewaehlt.front())) {
            const QString pfad = QDir::cleanPath(gewaehlt.front());
            QMessageBox frage(QMessageBox::Question, windowTitle(),
                              QString::fromUtf8("Das Verzeichnis %1 gibt es noch nicht. Soll es angelegt werden?")
                                  .arg(QDir::toNativeSeparators(pfad)),
                              QMessageBox::NoButton, this);
            QPushButton* ja = frage.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
            QPushButton* nein = frage.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
            frage.setDefaultButton(ja);
            frage.setEscapeButton(nein);
            frage.exec();
            if (frage.clickedButton() != ja) return;
            if (!QDir().mkpath(pfad)) {
                QMessageBox::critical(this, windowTitle(),
                                      QString::fromUtf8("Das Verzeichnis %1 konnte nicht angelegt werden.")
                                          .arg(QDir::toNativeSeparators(pfad)));
                return;
            }
            selectFile(pfad);
        }
        QFileDialog::accept();
    }
};

}  // namespace

bool tQtFensterschicht::DateidialogAusfuehren(tDateidialogAuftrag& a) {
    tVerzeichniswahl d(Dialogbesitzer(), Q(a.Titel));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setProxyModel(new tDateilisteImProgrammgebiet(&d));
    d.setAcceptMode(a.Speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(a.Speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (a.Verzeichnis) {
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly, true);
    }
    const QStringList filter = Q(FilterFuerDialog(a.Filter)).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filter.isEmpty()) {
        d.setNameFilters(filter);
        const int index = a.FilterIndex - 1;
        if (index >= 0 && index < filter.size()) d.selectNameFilter(filter[index]);
    }
    if (!a.Startverzeichnis.empty()) d.setDirectory(Q(a.Startverzeichnis));
    if (!a.Dateiname.empty()) d.selectFile(Q(a.Dateiname));
    std::string endung = a.Standardendung;
    if (!endung.empty() && endung.front() == '.') endung.erase(0, 1);
    if (!endung.empty()) d.setDefaultSuffix(Q(endung));
    const int angenommen = d.exec();
    NachModalemFenster();
    if (angenommen != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    a.Dateiname = S(d.selectedFiles().front());
    a.FilterIndex = static_cast<std::int32_t>(filter.indexOf(d.selectedNameFilter())) + 1;
    if (a.FilterIndex < 1) a.FilterIndex = 1;
    return true;
}

bool tQtFensterschicht::SchriftdialogAusfuehren(tSchrift& schrift, bool nurFesteBreite) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, QtSchrift(schrift), Dialogbesitzer(), QString(),
                                         nurFesteBreite ? QFontDialog::MonospacedFonts : QFontDialog::FontDialogOptions());
    NachModalemFenster();
    if (!ok) return false;
    schrift.Name = S(f.family());
    schrift.Groesse = f.pointSize() > 0 ? f.pointSize() : schrift.Groesse;
    schrift.Fett = f.bold();
    schrift.Kursiv = f.italic();
    schrift.Unterstrichen = f.underline();
    schrift.Durchgestrichen = f.strikeOut();
    return true;
}

bool tQtFensterschicht::FarbdialogAusfuehren(tFarbe& farbe, const std::string& titel) {
    const QColor c = QColorDialog::getColor(QtFarbe(farbe, false), Dialogbesitzer(),
                                            QString::fromStdString(titel));
    NachModalemFenster();
    if (!c.isValid()) return false;
    farbe = FarbeAusAnteilen(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                             static_cast<std::uint8_t>(c.blue()));
    return true;
}

}  // namespace km
