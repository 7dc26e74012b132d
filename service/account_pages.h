#pragma once
// The account centre's pages: statistics, security, payout, settings, the referral sign-up page
// and the announcements. Each is written as UTF-8. The "/get/" pages go out as UTF-8; their
// markup still declares GBK, because the client saves them as GBK bytes and shows that file.
// The pieces the client cuts stand exactly between the markers it uses.
#include <string>

#include "service/model.h"

namespace yz::service {

std::string StatisticsPage(const Account& account, long long totalDownloads);
std::string SecurityPage(const Account& account);
std::string PayoutPage(const Account& account);
std::string SettingsPage(const Account& account);
// The page of the referral link; `referrer` may be null (unknown or missing number).
std::string ReferralSignUpPage(const Account* referrer, const std::string& yq);
std::string ReferralSignUpResult(bool done, const std::string& message);
// The announcements, between "公告列表：</div>" and the "hcid1" 关闭窗口 div.
std::string AnnouncementsPage();

}  // namespace yz::service
