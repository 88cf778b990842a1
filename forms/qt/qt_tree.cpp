/*
 * Shows the layer's tree or column list in a QTreeWidget and keeps the two in step. Nodes are
 * known by their position, counted from 1, which each item carries as data and which also indexes
 * Items. Changes from the layer arrive through Abgleichen, user actions go back through the signal
 * handlers. Both meet at the flag behind Stumm: the caller must have it set during Abgleichen, or
 * the widget's own changes would be reported as the user's.
 */
#include "forms/qt/qt_tree.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <limits>
#include <vector>

#include "forms/list_view.h"
#include "forms/qt/qt_focus.h"
#include "forms/tree_view.h"

namespace km {

namespace {

// Holds a reference to the layer's control and a pointer to the caller's flag; it owns neither, so
// both must stay valid as long as signals can arrive.
class tQtBaum : public tOhneFokuswahl<QTreeWidget> {
  public:
    tQtBaum(tTreeView& baum, QWidget* eltern, const bool* stumm)
        : tOhneFokuswahl<QTreeWidget>(eltern), Baum(baum), Stumm(stumm) {
        setColumnCount(1);
        header()->hide();
        // A list with columns: rows without the tree's branches, under a header.
        if ((Liste = dynamic_cast<const tListView*>(&baum))) {
            setRootIsDecorated(false);
            setAllColumnsShowFocus(true);
            header()->show();
            // Keeps the last column at the width the layer gives it instead of filling the
            // remaining space.
            header()->setStretchLastSection(false);
        }
        setSelectionMode(QAbstractItemView::SingleSelection);
        connect(this, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* neu, QTreeWidgetItem*) {
            if (!*Stumm && !Fokuswechsel) Baum.AuswahlVomBenutzer(Position(neu));
        });
        connect(this, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* item, int) {
            if (*Stumm) return;
            // Selects the node first if the layer does not have it selected yet, so that the
            // double click handler finds the clicked node as the selection.
            if (Baum.Auswahl() != Position(item)) Baum.AuswahlVomBenutzer(Position(item));
            Baum.BeiDoppelklick();
        });
        connect(this, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
            if (!*Stumm) Baum.AufklappenVomBenutzer(Position(item), true);
        });
        connect(this, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* item) {
            if (!*Stumm) Baum.AufklappenVomBenutzer(Position(item), false);
        });
    }

    // No item gives 0, which stands for no node, as positions begin at 1.
    static std::int32_t Position(QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : 0; }

    // Rebuilds the items only when the version number differs; expansion and selection are
    // compared on each call and changed only where they differ.
    void Abgleichen() {
        if (Fassung != Baum.Fassung()) {
            Fassung = Baum.Fassung();
            clear();
            if (Liste) {
                QStringList titel;
                for (const tListenspalte& sp : Liste->Spalten())
                    titel << QString::fromUtf8(sp.Titel.data(), static_cast<qsizetype>(sp.Titel.size()));
                setColumnCount(std::max<int>(1, static_cast<int>(titel.size())));
                setHeaderLabels(titel);
                for (std::size_t c = 0; c < Liste->Spalten().size(); ++c)
                    setColumnWidth(static_cast<int>(c), Liste->Spalten()[c].Breite);
            }
            // One slot more than there are nodes, so that a position is used directly as index;
            // slot 0 stays null.
            Items.assign(static_cast<std::size_t>(Baum.Anzahl()) + 1, nullptr);
            QList<QTreeWidgetItem*> wurzeln;
            for (std::int32_t p = 1; p <= Baum.Anzahl(); ++p) {
                const tBaumknoten& k = Baum.Knoten(p);
                // A parent must come before its children in the numbering, since its item is
                // looked up here. With nodes 1 (root), 2 (parent 1) and 3 (root), item 2 is hung
                // under item 1, and items 1 and 3 go into the list of roots.
                QTreeWidgetItem* eltern = k.Eltern > 0 ? Items[static_cast<std::size_t>(k.Eltern)] : nullptr;
                auto* item = eltern ? new QTreeWidgetItem(eltern) : new QTreeWidgetItem();
                item->setText(0, QString::fromUtf8(k.Text.data(), static_cast<qsizetype>(k.Text.size())));
                item->setData(0, Qt::UserRole, p);
                if (Liste) {
                    const std::vector<std::string>& zellen = Liste->Zellen(p);
                    // Starts at 1 because column 0 already shows the node's text.
                    for (std::size_t c = 1; c < zellen.size(); ++c)
                        item->setText(static_cast<int>(c), QString::fromUtf8(zellen[c].data(),
                                                                            static_cast<qsizetype>(zellen[c].size())));
                }
                if (!eltern) wurzeln.append(item);
                Items[static_cast<std::size_t>(p)] = item;
            }
            // Roots are added in one step with their subtrees complete. Expansion comes after
            // this, because Qt ignores it on an item that is not yet in a tree.
            addTopLevelItems(wurzeln);
        }
        for (std::int32_t p = 1; p <= Baum.Anzahl(); ++p) {
            QTreeWidgetItem* item = Items[static_cast<std::size_t>(p)];
            if (item->childCount() > 0 && item->isExpanded() != Baum.Knoten(p).Aufgeklappt)
                item->setExpanded(Baum.Knoten(p).Aufgeklappt);
        }
        QTreeWidgetItem* gewaehlt = Baum.Auswahl() > 0 ? Items[static_cast<std::size_t>(Baum.Auswahl())] : nullptr;
        // Scrolls only when the selection really changes; otherwise each call would undo the
        // user's scrolling.
        if (currentItem() != gewaehlt) {
            setCurrentItem(gewaehlt);
            if (gewaehlt) scrollToItem(gewaehlt);
        }
        if (!gewaehlt) clearSelection();
    }

    tTreeView& Baum;
    const tListView* Liste = nullptr;
    const bool* Stumm;
    // Starts at the largest value so that the first Abgleichen differs from the layer's version
    // and builds the items.
    std::uint64_t Fassung = std::numeric_limits<std::uint64_t>::max();
    std::vector<QTreeWidgetItem*> Items;
};

}  // namespace

QWidget* QtBaumErzeugen(tTreeView& baum, QWidget* eltern, const bool* stumm) {
    return new tQtBaum(baum, eltern, stumm);
}

// The cast is unchecked: the widget must be one made by QtBaumErzeugen.
void QtBaumAbgleichen(QWidget* widget, const tTreeView&) {
    static_cast<tQtBaum*>(widget)->Abgleichen();
}

}  // namespace km
