// What the placement tests check of a window on the Qt backend: it lies with its frame
// on the screen's work area, it stands over the window that asked for it, and its
// captions fit their controls.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/qt/qt_layout.h"
#include "support/layout_check.h"

namespace km::test {

inline QRect Arbeitsbereich() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

inline std::string Masse(const QRect& r) {
    std::ostringstream s;
    s << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return s.str();
}

// The window with its frame lies in the work area; one that is larger than it even at
// its minimum size keeps its title bar and left edge there.
inline void AufDemSchirmPruefen(const QWidget& w, const std::string& name) {
    const QRect a = Arbeitsbereich();
    const QRect r = w.frameGeometry();
    if (a.contains(r)) return;
    const QSize rahmen = r.size() - w.size();
    const QSize mindestens = w.minimumSize() + rahmen;
    EXPECT_TRUE(mindestens.width() > a.width() || mindestens.height() > a.height())
        << name << " " << Masse(r) << " liegt nicht auf " << Masse(a);
    EXPECT_GE(r.left(), a.left()) << name << " " << Masse(r);
    EXPECT_GE(r.top(), a.top()) << name << " " << Masse(r);
}

inline void AufDemSchirmPruefen(const tFormular& f, const std::string& name) {
    QWidget* w = QtWidgetVon(f);
    ASSERT_NE(w, nullptr) << name;
    ASSERT_TRUE(w->window()->isVisible()) << name;
    AufDemSchirmPruefen(*w->window(), name);
}

// Centred over the owner as far as the screen allows: its centre is where the owner's
// centre would put it, moved onto the screen.
inline void UeberPruefen(const tFormular& f, const tFormular& besitzer, const std::string& name) {
    const QRect r = QtWidgetVon(f)->window()->frameGeometry();
    const QRect b = QtWidgetVon(besitzer)->window()->frameGeometry();
    const QRect a = Arbeitsbereich();
    QRect erwartet(QPoint(0, 0), r.size());
    erwartet.moveCenter(b.center());
    erwartet.moveLeft(std::max(a.left(), std::min(erwartet.left(), a.right() - r.width() + 1)));
    erwartet.moveTop(std::max(a.top(), std::min(erwartet.top(), a.bottom() - r.height() + 1)));
    EXPECT_LE(std::abs(r.center().x() - erwartet.center().x()), 8) << name << " " << Masse(r) << " über " << Masse(b);
    EXPECT_LE(std::abs(r.center().y() - erwartet.center().y()), 16) << name << " " << Masse(r) << " über " << Masse(b);
}

inline void BeschriftungenPruefen(const tFormular& f, const std::string& name) {
    EXPECT_EQ(test::BeschriftungsBefunde(f), std::vector<std::string>{}) << name;
}

inline std::string Lesen(const std::filesystem::path& p) {
    std::ifstream ein(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

}  // namespace km::test
