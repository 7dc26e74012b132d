#pragma once
// Folder rows of the folder page, shared by the main window's folder list and the folder window.
#include <string>
#include <vector>

#include "core/list_entry.h"

namespace yz {

// The design-time folder-row pattern (two blanks after "div" on purpose: the page has them).
inline constexpr const char* kFolderRowPattern = "<div  style=\"height:35px;\">.*?id=\"x.*?\">";

// Name and id of the default folder, offered when the page has no folder rows.
inline constexpr int kDefaultFolderId = 0;
std::string DefaultFolderName();  // "默认文件夹" as GBK

// One entry per match of `pattern` in `page`, in page order. Every match gives an entry, even
// when its markers are missing (an id text without a number gives 0).
std::vector<ListEntry> ExtractFolderRows(const std::string& page, const std::string& pattern);

// The name inside one row's link text: what follows its last ">" (an image tag before the name
// is dropped), or all of it when there is none.
std::string FolderNameFromPart(const std::string& namePart);

}  // namespace yz
