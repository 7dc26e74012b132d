#pragma once
// Folder and file entries in Qt lists and combos: the GBK text shown, the id kept as the item's
// value (Qt::UserRole, int). Changes made here are the program's, never the user's: they emit
// no signals. Window thread only.
#include <string>
#include <vector>

#include "core/list_entry.h"

class QComboBox;
class QListWidget;

namespace yz {

void FillEntries(QListWidget* list, const std::vector<ListEntry>& entries);
void FillEntries(QComboBox* combo, const std::vector<ListEntry>& entries);
void AppendEntry(QComboBox* combo, const ListEntry& entry);

// Select an entry (-1 selects nothing).
void SelectEntry(QListWidget* list, int index);
void SelectEntry(QComboBox* combo, int index);

// Value of the selected entry; -1 with none selected.
int SelectedValue(const QListWidget* list);
int SelectedValue(const QComboBox* combo);
int ValueAt(const QComboBox* combo, int index);
// GBK text of the selected entry; empty with none selected.
std::string SelectedText(const QListWidget* list);
std::string SelectedText(const QComboBox* combo);

}  // namespace yz
