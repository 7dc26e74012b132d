#pragma once
// LoadAccountPage: fills the account page the user now sees. Runs on a worker; reads the pages
// and hands each section's result to the view, whose functions must not wait for the window
// (they post). The current page index is read anew before each section. Qt-free.
#include <atomic>
#include <functional>
#include <string>

#include "account/account_rules.h"

namespace yz {

class SessionState;
class TextStores;
class WithdrawRecords;

struct AccountPageView {
    std::function<void(const std::string& gbk)> referral;       // 编辑框4
    std::function<void(const std::string& gbk)> announcements;  // 编辑框33, cleaned
    std::function<void()> reloadFileList;                       // runs on the worker
    // The labels, and the saved page's path (empty when it could not be saved).
    std::function<void(const StatisticsView& view, const std::string& pageFile)> statistics;
    std::function<void(const SecurityView& view)> security;
    std::function<void(const PayoutView& view)> payout;
    std::function<void(const std::array<std::string, kSettingsCutCount>& pieces)> settings;
    // A note for the log (the statistics page could not be saved).
    std::function<void(const std::string& utf8)> note;
};

void LoadAccountPage(const std::atomic<int>& currentPage, const SessionState& session,
                     const TextStores& stores, WithdrawRecords& records,
                     const AccountPageView& view);

// The announcement list of the service's administration page, cleaned (GBK).
std::string LoadAnnouncements(const TextStores& stores);

// A "/get/" page of the account: read, and converted from UTF-8 to GBK.
std::string ReadAccountPage(const std::string& path, const std::string& accountKey);

}  // namespace yz
