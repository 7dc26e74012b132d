#pragma once
// Addresses of the file listing and the paging rules of the file list. Every address is the
// service base followed by a path; numbers go in as decimal text.
#include <optional>
#include <string>
#include <vector>

namespace yz {

// base + "/wdwj.php?pid=" + userNo: the first page of the default listing.
std::string FileListAddress(const std::string& base, const std::string& userNo);
// ... + "&ml=" + folderId: the first page of one folder.
std::string FolderFilesAddress(const std::string& base, const std::string& userNo, int folderId);
// ... + "&yms=" + pageText: one page of one folder (pageText as the caller has it).
std::string FolderPageAddress(const std::string& base, const std::string& userNo, int folderId,
                              const std::string& pageText);
// base + "/ym.php?pid=" + fileId: a file's own page.
std::string FileViewAddress(const std::string& base, int fileId);

// "上一页" from page n: nothing below page 0.
std::optional<int> PreviousPageIndex(int n);
// "下一页" from page n: no upper bound, but never past the largest index a number can hold.
int NextPageIndex(int n);

// Most entries the page combo is given: a page that claims more pages than this must not
// freeze the window while the combo fills.
inline constexpr int kMaxPageChoices = 10000;
// "0", "1", ... up to count - 1 (none for a count of 0 or less; at most kMaxPageChoices).
std::vector<std::string> PageChoices(int count);

// The entry to select for a wanted index in a list of `count` entries: past the last entry
// gives the last, below 0 gives the first, an empty list gives -1 (nothing).
int ChoiceIndex(int wanted, int count);

}  // namespace yz
