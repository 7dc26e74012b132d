/*
 * Keeps accounts, folders and files in plain vectors, and every lookup is a linear scan. Folders
 * form trees through their parent ids under the default folder 0, which is never stored itself.
 * Sign-in draws a random key from an mt19937_64 engine and writes it into the account, and key
 * lookups then find that account. The pointers returned point into the vectors, so any later
 * push_back or erase on the same vector can invalidate them.
 */
#include "service/model.h"

#include <algorithm>
#include <ctime>

namespace yz::service {
namespace {

// The client splits the sign-in answer at "x", so a key must never contain that letter.
constexpr std::string_view kKeyAlphabet = "abcdefghijklmnopqrstuvwyz0123456789";
// Sixteen characters drawn from the 35-letter alphabet.
constexpr int kKeyLength = 16;

// The local date as "YYYY-MM-DD": 10 characters plus the terminator, which fits the 16-byte
// buffer.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char out[16];
    std::strftime(out, sizeof out, "%Y-%m-%d", &local);
    return out;
}

}  // namespace

// Seeded from random_device, so keys differ from one run to the next.
Store::Store() : m_random(std::random_device{}()) {}

// Redraws until no account holds the key. Overwriting account.key makes the earlier key unknown to
// AccountByKey.
std::string Store::NewKey(Account& account) {
    std::uniform_int_distribution<size_t> pick(0, kKeyAlphabet.size() - 1);
    std::string key;
    do {
        key.clear();
        for (int i = 0; i < kKeyLength; ++i) key += kKeyAlphabet[pick(m_random)];
    } while (AccountByKey(key) != nullptr);
    account.key = key;
    return key;
}

// A wrong name or password gives nullopt. For UserNo 1001 the answer is "1001x" followed by 16 key
// characters.
std::optional<std::string> Store::SignIn(const std::string& name, const std::string& password) {
    Account* account = AccountByName(name);
    if (!account || account->password != password) return std::nullopt;
    return std::to_string(account->userNo) + "x" + NewKey(*account);
}

Account* Store::AccountByKey(const std::string& key) {
    // Accounts that have never signed in have an empty key, so an empty key must not match them.
    if (key.empty()) return nullptr;
    for (auto& a : m_accounts) {
        if (a.key == key) return &a;
    }
    return nullptr;
}

Account* Store::AccountByName(const std::string& name) {
    for (auto& a : m_accounts) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

Account* Store::AccountByNo(int userNo) {
    for (auto& a : m_accounts) {
        if (a.userNo == userNo) return &a;
    }
    return nullptr;
}

bool Store::Register(const std::string& name, const std::string& password) {
    // Names are unique, and each new account takes the next UserNo from the counter.
    if (name.empty() || password.empty() || AccountByName(name)) return false;
    Account account;
    account.userNo = m_nextUserNo++;
    account.name = name;
    account.password = password;
    m_accounts.push_back(std::move(account));
    return true;
}

long long Store::DownloadsOf(int userNo) const {
    long long sum = 0;
    for (const auto& f : m_files) {
        if (f.owner == userNo) sum += f.downloads;
    }
    return sum;
}

// Depth-first, each folder before its children, with siblings in vector order. If folders 11, 12
// and 14 are top level and 13 is inside 12, the result is 11, 12, 13, 14.
void Store::AppendSubtree(int owner, int parent, std::vector<const Folder*>& out) const {
    for (const auto& f : m_folders) {
        if (f.owner != owner || f.parent != parent) continue;
        out.push_back(&f);
        AppendSubtree(owner, f.id, out);
    }
}

std::vector<const Folder*> Store::FoldersInOrder(int owner) const {
    std::vector<const Folder*> out;
    // Starts at the default folder, so a folder whose parent chain does not reach 0 is never
    // listed.
    AppendSubtree(owner, kDefaultFolderId, out);
    return out;
}

Folder* Store::FolderOf(int owner, int id) {
    for (auto& f : m_folders) {
        if (f.owner == owner && f.id == id) return &f;
    }
    return nullptr;
}

bool Store::HasSubFolders(int id) const {
    return std::any_of(m_folders.begin(), m_folders.end(),
                       [id](const Folder& f) { return f.parent == id; });
}

// Walks the parent links upward. IsWithin(13, 12) sees 13 is not 12, moves to parent 12, and
// answers true. An unknown id answers false.
bool Store::IsWithin(int id, int ancestor) const {
    // Parents always exist and never form a cycle (ModifyFolder refuses one), so this ends.
    while (id != kDefaultFolderId) {
        if (id == ancestor) return true;
        auto it = std::find_if(m_folders.begin(), m_folders.end(),
                               [id](const Folder& f) { return f.id == id; });
        if (it == m_folders.end()) return false;
        id = it->parent;
    }
    // Reaching the top means `id` lies below the default folder, which counts only when that is
    // the ancestor asked for.
    return ancestor == kDefaultFolderId;
}

std::optional<int> Store::CreateFolder(int owner, const std::string& name, int parent) {
    if (name.empty()) return std::nullopt;
    // The parent must be the default folder or a folder of the same owner.
    if (parent != kDefaultFolderId && !FolderOf(owner, parent)) return std::nullopt;
    const int id = m_nextFolderId++;
    m_folders.push_back({id, owner, parent, name, ""});
    return id;
}

bool Store::ModifyFolder(int owner, int id, const std::string& name, int parent) {
    Folder* folder = FolderOf(owner, id);
    if (!folder || name.empty()) return false;
    if (parent != kDefaultFolderId && !FolderOf(owner, parent)) return false;
    // A folder cannot go below itself or below one of its own sub-folders.
    if (parent != kDefaultFolderId && IsWithin(parent, id)) return false;
    folder->name = name;
    folder->parent = parent;
    return true;
}

bool Store::DeleteFolder(int owner, int id) {
    // Only a folder without sub-folders may be deleted, so no folder is left with a missing
    // parent.
    if (!FolderOf(owner, id) || HasSubFolders(id)) return false;
    // Files are kept: they go back to the default folder.
    for (auto& f : m_files) {
        if (f.folder == id) f.folder = kDefaultFolderId;
    }
    std::erase_if(m_folders, [id](const Folder& f) { return f.id == id; });
    return true;
}

std::vector<const File*> Store::FilesIn(int owner, int folder) const {
    std::vector<const File*> out;
    for (const auto& f : m_files) {
        if (f.owner == owner && f.folder == folder) out.push_back(&f);
    }
    // Ids come from an increasing counter, so sorting by descending id puts the most recently
    // added file first.
    std::sort(out.begin(), out.end(), [](const File* a, const File* b) { return a->id > b->id; });
    return out;
}

File* Store::FileById(int id) {
    for (auto& f : m_files) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

bool Store::DeleteFile(int owner, int id) {
    const File* file = FileById(id);
    // The owner check keeps one account from deleting another account's file.
    if (!file || file->owner != owner) return false;
    std::erase_if(m_files, [id](const File& f) { return f.id == id; });
    return true;
}

int Store::AddFile(int owner, int folder, const std::string& name, Content content,
                   std::string md5) {
    // The size is taken from the content, downloads start at 0, and the upload date is today's
    // local date.
    const int id = m_nextFileId++;
    File file{
        id, owner, folder, name, content.Size(), 0, Today(), std::move(content), std::move(md5)};
    m_files.push_back(std::move(file));
    return id;
}

}  // namespace yz::service
