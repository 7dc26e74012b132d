/*
 * Fills and reads Qt lists and combos of ListEntry. Each item shows the GBK text converted for
 * display, keeps the id under Qt::UserRole and the raw bytes under kGbkTextRole. Every write holds
 * a QSignalBlocker for its scope. Every read gives -1 or empty text when nothing is selected.
 */
#include "ui/entry_list.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

#include "ui/qt_gbk.h"

namespace yz {
namespace {

// The scraped bytes themselves, so that a name goes back out exactly as the page had it even
// where the conversion for display had to replace a byte.
constexpr int kGbkTextRole = Qt::UserRole + 1;

// The size is passed explicitly, so embedded zero bytes are kept too.
QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromBytes(const QVariant& value) { return value.toByteArray().toStdString(); }

// A list can keep a current item after its selection was cleared, so the current item counts only
// while it is selected.
QListWidgetItem* SelectedItem(const QListWidget* list) {
    QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

}  // namespace

void FillEntries(QListWidget* list, const std::vector<ListEntry>& entries) {
    const QSignalBlocker blocker(list);
    // Repainting stays off while the list is cleared and refilled, and it is turned back on after
    // the last item.
    list->setUpdatesEnabled(false);
    list->clear();
    for (const ListEntry& entry : entries) {
        auto* item = new QListWidgetItem(GbkToQString(entry.text));
        item->setData(Qt::UserRole, entry.id);
        item->setData(kGbkTextRole, Bytes(entry.text));
        list->addItem(item);
    }
    list->setUpdatesEnabled(true);
}

void FillEntries(QComboBox* combo, const std::vector<ListEntry>& entries) {
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const ListEntry& entry : entries) AppendEntry(combo, entry);
}

void AppendEntry(QComboBox* combo, const ListEntry& entry) {
    const QSignalBlocker blocker(combo);
    combo->addItem(GbkToQString(entry.text), entry.id);
    // count() - 1 is the row of the item just added.
    combo->setItemData(combo->count() - 1, Bytes(entry.text), kGbkTextRole);
}

void SelectEntry(QListWidget* list, int index) {
    const QSignalBlocker blocker(list);
    // Out of range, -1 included: both the current row and the selection are cleared, so
    // SelectedValue then gives -1.
    if (index < 0 || index >= list->count()) {
        list->setCurrentRow(-1);
        list->clearSelection();
        return;
    }
    list->setCurrentRow(index);
}

void SelectEntry(QComboBox* combo, int index) {
    const QSignalBlocker blocker(combo);
    // An index past the end selects nothing: index 5 on three items becomes -1.
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

int SelectedValue(const QListWidget* list) {
    const QListWidgetItem* item = SelectedItem(list);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

int SelectedValue(const QComboBox* combo) { return ValueAt(combo, combo->currentIndex()); }

int ValueAt(const QComboBox* combo, int index) {
    if (index < 0 || index >= combo->count()) return -1;
    return combo->itemData(index).toInt();
}

std::string SelectedText(const QListWidget* list) {
    const QListWidgetItem* item = SelectedItem(list);
    return item ? FromBytes(item->data(kGbkTextRole)) : std::string();
}

std::string SelectedText(const QComboBox* combo) {
    const int index = combo->currentIndex();
    // An empty combo has index -1 and gives empty text.
    return index < 0 ? std::string() : FromBytes(combo->itemData(index, kGbkTextRole));
}

}  // namespace yz
