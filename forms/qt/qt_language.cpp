#include "forms/qt/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace km {

bool QtUebersetzungenLaden() {
    // Once per application: a second call finds its translator installed (it goes with
    // the application).
    static QPointer<QTranslator> uebersetzer;
    if (uebersetzer) return true;
    auto* neu = new QTranslator(QCoreApplication::instance());
    // "qtbase" holds the texts of the widgets and dialogs this program uses.
    if (!neu->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete neu;
        return false;
    }
    QCoreApplication::installTranslator(neu);
    uebersetzer = neu;
    return true;
}

}  // namespace km
