#pragma once
// The service's data: accounts, folders and files, all in memory. Texts are stored as they
// arrive on the wire: names (accounts, folders, files) as UTF-8 bytes, passwords as the GBK
// bytes the client posts. Not thread-safe: the Service holds one mutex around every use.
//
// Seed (SeedStore):
//   demo / demo123, UserNo 1001
//     folder 0  默认文件夹          28 files (3 pages of 10)
//     folder 11 我的文档            45 files (5 pages, the last with 5)
//     folder 12 图片                 5 files (its row carries the id text "12abc")
//     folder 13 旅行照片 (in 12)     3 files
//     folder 14 Software             no files
//   砚舟用户 / 砚舟密码 (password arrives as GBK bytes), UserNo 1002
//     folder 0  默认文件夹           3 files
//     folder 21 工作                 2 files
//   empty / empty123, UserNo 1003: no folders, no files
// Account centre: demo has no VIP, the enhanced earning mode, no security question and an open
// payout form; 砚舟用户 has VIP, the normal earning mode, a hidden user name, the forced-fee
// mode, the security question set and a locked payout account with three withdrawals; empty
// has every switch at its default.
// New accounts get UserNo 1004 and up, new folders id 31 and up, new files id 1001 and up.
// No account holds a key until it signs in.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "service/content.h"

namespace yz::service {

constexpr int kDefaultFolderId = 0;
constexpr int kFilesPerPage = 10;

// One line of the payout page's withdrawal list.
struct Withdrawal {
    std::string date;
    std::string amount;  // "50.00元"
    std::string state;   // "已到账"
};

// What the account centre pages show and its scripts change. Texts are UTF-8.
struct AccountCentre {
    bool vip = false;
    bool earning = false;   // 网赚模式 on
    bool enhanced = false;  // the enhanced earning variant (else the normal one)
    bool namePublic = true;
    bool downloadsPublic = true;
    bool forcedFee = false;  // 强制收费模式
    long long totalIp = 0;
    std::string income = "0.00";  // withdrawable, in 元
    long long todayIp = 0;
    long long todayDownloads = 0;
    int invites = 0;
    long long referralIp = 0;
    std::string question;  // empty: no security question yet
    std::string answer;
    bool payoutLocked = false;  // set once; afterwards only support can change it
    std::string payoutAccount;
    std::string payoutName;
    std::string payoutEmail;
    std::string withdrawn = "0.00";
    std::vector<Withdrawal> withdrawals;
    std::string diskPassword;
    std::string diskNotice;
};

struct Account {
    int userNo = 0;
    std::string name;      // UTF-8
    std::string password;  // GBK bytes
    std::string key;       // empty until the first sign-in
    AccountCentre centre;
};

struct Folder {
    int id = 0;
    int owner = 0;   // UserNo
    int parent = 0;  // 0: top level, beside the default folder
    std::string name;
    // Shown after the id in the folder page's links (the seed has one such row, as pages of the
    // real world do).
    std::string idSuffix;
};

struct File {
    int id = 0;
    int owner = 0;
    int folder = 0;
    std::string name;
    int64_t size = 0;
    int downloads = 0;
    std::string uploaded;  // "2024-05-01"
    Content content;
    std::string md5;  // worked out once, when the file is added or first shown
};

class Store {
  public:
    Store();

    // A fresh key for the account, which invalidates the one before: "<UserNo>x<key>".
    std::optional<std::string> SignIn(const std::string& name, const std::string& password);
    std::string NewKey(Account& account);

    Account* AccountByKey(const std::string& key);
    Account* AccountByName(const std::string& name);
    Account* AccountByNo(int userNo);
    bool Register(const std::string& name, const std::string& password);
    // The sum of the download counts of the account's files.
    long long DownloadsOf(int userNo) const;

    // Folders of an account in page order: each folder followed by its sub-folders.
    std::vector<const Folder*> FoldersInOrder(int owner) const;
    Folder* FolderOf(int owner, int id);
    bool HasSubFolders(int id) const;
    // Is `id` the folder `ancestor` or below it?
    bool IsWithin(int id, int ancestor) const;

    std::optional<int> CreateFolder(int owner, const std::string& name, int parent);
    bool ModifyFolder(int owner, int id, const std::string& name, int parent);
    bool DeleteFolder(int owner, int id);

    // Files of one folder, newest first.
    std::vector<const File*> FilesIn(int owner, int folder) const;
    File* FileById(int id);
    bool DeleteFile(int owner, int id);
    // `md5` may be left empty; the file page works it out when it is first shown.
    int AddFile(int owner, int folder, const std::string& name, Content content,
                std::string md5 = {});
    // The id the next added file will get.
    int NextFileId() const { return m_nextFileId; }

    std::vector<Account>& Accounts() { return m_accounts; }
    std::vector<Folder>& Folders() { return m_folders; }
    std::vector<File>& Files() { return m_files; }

  private:
    void AppendSubtree(int owner, int parent, std::vector<const Folder*>& out) const;

    std::vector<Account> m_accounts;
    std::vector<Folder> m_folders;
    std::vector<File> m_files;
    int m_nextUserNo = 1004;
    int m_nextFolderId = 31;
    int m_nextFileId = 1001;
    std::mt19937_64 m_random;
};

// Fills a store with the accounts, folders and files listed at the top of this file.
void SeedStore(Store& store);

}  // namespace yz::service
