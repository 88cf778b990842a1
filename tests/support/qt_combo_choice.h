// A list entry chosen with the mouse as a user chooses it: a click on the box's arrow
// opens the list, a click on the entry chooses it and closes the list.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "support/qt_wait.h"

namespace km::test {

// Chooses entry `index` of `box`; a test failure when the list does not open or close
// within five seconds.
inline void MitDerMausWaehlen(QComboBox* box, int index) {
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.subControls = QStyle::SC_All;
    const QRect pfeil = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, pfeil.center());
    QAbstractItemView* liste = box->view();
    ASSERT_TRUE(Abwarten([liste] { return liste->isVisible(); }, 5));
    // A release right after the press that opened the list is taken as part of it.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QModelIndex m = liste->model()->index(index, box->modelColumn(), box->rootModelIndex());
    liste->scrollTo(m);
    QApplication::processEvents();
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(m).center());
    ASSERT_TRUE(Abwarten([liste] { return !liste->isVisible(); }, 5));
}

}  // namespace km::test
