/*
 * Answers a screen reader's questions about a custom-drawn surface, so that an editor or log
 * control reads as plain text. Each query asks the element callback for the control again, and no
 * text is kept between calls. The kind of control found decides the role, the state and whether
 * the text interface is offered. Offsets count UTF-16 units of the string from Volltext(), which
 * Einheit divides into units for the offset queries.
 */
#include "forms/qt/qt_access.h"

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <algorithm>

#include "base/text/code_pages.h"
#include "forms/access.h"
#include "forms/controls.h"
#include "forms/panels.h"

namespace km {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The bounds [anfang, ende) of the unit of text around the offset.
void Einheit(const QString& text, int offset, QAccessible::TextBoundaryType art, int& anfang, int& ende) {
    const int n = static_cast<int>(text.size());
    offset = std::clamp(offset, 0, n);
    switch (art) {
        case QAccessible::CharBoundary:
            anfang = offset;
            ende = std::min(offset + 1, n);
            return;
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary: {
            // A newline belongs to the line it ends. In "ab\ncd", offset 4 finds the newline at 2
            // and none after it, giving [3, 5). Offset 0 is handled apart because lastIndexOf
            // would take -1 as the last character.
            anfang = offset > 0 ? static_cast<int>(text.lastIndexOf('\n', offset - 1)) + 1 : 0;
            const int umbruch = static_cast<int>(text.indexOf('\n', offset));
            ende = umbruch < 0 ? n : umbruch + 1;
            return;
        }
        case QAccessible::NoBoundary:
            anfang = 0;
            ende = n;
            return;
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            QTextBoundaryFinder f(art == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                   : QTextBoundaryFinder::Sentence,
                                  text);
            f.setPosition(offset);
            // Inside a word or sentence the finder goes back to its start; on a boundary it stays,
            // so the unit beginning there is taken. Both searches give -1 when they find nothing,
            // which becomes 0 or n.
            if (!f.isAtBoundary()) f.toPreviousBoundary();
            anfang = std::max(0, static_cast<int>(f.position()));
            const auto naechste = f.toNextBoundary();
            ende = naechste < 0 ? n : static_cast<int>(naechste);
            return;
        }
    }
    anfang = ende = offset;
}

// Once the control is gone, the surface reports as a plain client area without text, since
// Editor() and Protokoll() are then both null.
class tFlaechenzugang : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    tFlaechenzugang(QWidget* w, std::function<tSteuerelement*()> element)
        : QAccessibleWidget(w, QAccessible::Client), element_(std::move(element)) {}

    // The editor's text and the log's lines are read as text; the log's only by reading.
    QAccessible::Role role() const override {
        return Editor() || Protokoll() ? QAccessible::EditableText : QAccessible::Client;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            if (const tSteuerelement* e = element_()) {
                const QString name = Q(ZugangsName(*e));
                if (!name.isEmpty()) return name;
            }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (Editor()) {
            s.editable = true;
            s.multiLine = true;
            s.focusable = true;
        } else if (Protokoll()) {
            s.readOnly = true;
            s.multiLine = true;
            s.focusable = true;
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: the text interface is the second base class, at another address than
        // the object itself, and a void pointer carries no type to correct that.
        if (t == QAccessible::TextInterface && (Editor() || Protokoll()))
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // ---- Text ----
    void selection(int, int* anfang, int* ende) const override { *anfang = *ende = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    // The caret follows the editor's keys and clicks only; a reader does not move it.
    void setCursorPosition(int) override {}

    int cursorPosition() const override {
        const tEditorControl* e = Editor();
        if (!e) return 0;
        const QString t = Volltext();
        const tPunkt caret = e->ZugangCaret();
        int zeilenanfang = 0;
        for (int zeile = 0; zeile < caret.Y; ++zeile) {
            const int umbruch = static_cast<int>(t.indexOf('\n', zeilenanfang));
            if (umbruch < 0) return static_cast<int>(t.size());
            zeilenanfang = umbruch + 1;
        }
        int zeilenende = static_cast<int>(t.indexOf('\n', zeilenanfang));
        if (zeilenende < 0) zeilenende = static_cast<int>(t.size());
        return std::min(zeilenanfang + std::max(0, caret.X), zeilenende);
    }

    QString text(int anfang, int ende) const override {
        const QString t = Volltext();
        anfang = std::clamp(anfang, 0, static_cast<int>(t.size()));
        // The lower bound is the clamped anfang, so a reversed range gives an empty string: in a
        // text of five units (4, 2) becomes (4, 4).
        ende = std::clamp(ende, anfang, static_cast<int>(t.size()));
        return t.mid(anfang, ende - anfang);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType art, int* anfang, int* ende) const override {
        const QString t = Volltext();
        Einheit(t, offset, art, *anfang, *ende);
        return t.mid(*anfang, *ende - *anfang);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType art, int* anfang, int* ende) const override {
        const QString t = Volltext();
        int a = 0, b = 0;
        Einheit(t, offset, art, a, b);
        if (a <= 0) {
            *anfang = *ende = 0;
            return {};
        }
        // A unit's end is exclusive, so a - 1 lies in the unit before. In "ab\ncd", offset 4 by
        // lines gives a = 3, and the unit around 2 is [0, 3).
        Einheit(t, a - 1, art, *anfang, *ende);
        return t.mid(*anfang, *ende - *anfang);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType art, int* anfang, int* ende) const override {
        const QString t = Volltext();
        int a = 0, b = 0;
        Einheit(t, offset, art, a, b);
        if (b >= t.size()) {
            *anfang = *ende = static_cast<int>(t.size());
            return {};
        }
        Einheit(t, b, art, *anfang, *ende);
        return t.mid(*anfang, *ende - *anfang);
    }

    int characterCount() const override { return static_cast<int>(Volltext().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* anfang, int* ende) const override {
        *anfang = *ende = offset;
        return {};
    }

  private:
    // dynamic_cast passes a null control on as null. The callback itself must hold a function, as
    // calling an empty one throws.
    const tEditorControl* Editor() const { return dynamic_cast<const tEditorControl*>(element_()); }
    const tProtokollmemo* Protokoll() const { return dynamic_cast<const tProtokollmemo*>(element_()); }
    QString Volltext() const {
        if (const tEditorControl* e = Editor()) return Q(e->ZugangText());
        if (const tProtokollmemo* m = Protokoll()) return Q(TextZuUtf8(m->Text()));
        return {};
    }
    std::function<tSteuerelement*()> element_;
};

}  // namespace

// The new object belongs to the caller; Flaechenfabrik hands it on to Qt.
QAccessibleInterface* FlaechenzugangErzeugen(QWidget* flaeche, std::function<tSteuerelement*()> element) {
    return new tFlaechenzugang(flaeche, std::move(element));
}

// The widget keeps the name as it is at this call, so a later change in the layer needs another
// call.
void ZugangsnameSetzen(QWidget* widget, const tSteuerelement& element) {
    if (widget) widget->setAccessibleName(Q(ZugangsName(element)));
}

}  // namespace km
