/*
 * Reads the account's pages from the service on a worker thread and hands each parsed section to
 * the view's callbacks. LoadAccountPage checks the shared page index before each section, so only
 * the sections for the page now shown are fetched. Account pages go through ReadAccountPage, which
 * fetches and converts UTF-8 to GBK. The parsing is done by the account_rules readers. The
 * statistics page is also written to the client's temp folder, so the browser box can show it from
 * a local file.
 */
#include "account/account_loader.h"

#include "account/announcement_cleaning.h"
#include "account/withdraw_records.h"
#include "browser/folder_service.h"
#include "core/config.h"
#include "core/private_folder.h"
#include "core/session_state.h"
#include "core/text_stores.h"
#include "net/encoding.h"
#include "net/text.h"
#include "net/web_request.h"

namespace yz {
namespace {

// Saves the statistics page for the browser box in the client's own temp folder; the path, or
// empty with a note when that cannot be done.
std::string SaveStatisticsPage(const std::string& page, const AccountPageView& view) {
    const PathOrError folder = PrivateTempFolder();
    // file starts as a copy of folder. When the folder cannot be had, the check below therefore
    // reports the folder's own error. Otherwise it is replaced by the write's result.
    PathOrError file = folder;
    if (folder) file = WriteFileAtomically(folder.path, kStatisticsFileName, page);
    if (!file) {
        // The note callback is optional. Without it, the failure is dropped and only the empty
        // path reports it.
        if (view.note) view.note("statistics page not saved: " + file.error + "\r\n");
        return {};
    }
    return file.path;
}

}  // namespace

// The address is the plain concatenation base + path + key, with no separator added, so path must
// already end where the key belongs.
std::string ReadAccountPage(const std::string& path, const std::string& accountKey) {
    return Utf8ToGbk(BytesToText(ReadPage(ServiceBase() + path + accountKey)));
}

// Needs no account key. The page is cut between two stored markers and cleaned, but it is not run
// through Utf8ToGbk as the account pages are.
std::string LoadAnnouncements(const TextStores& stores) {
    const std::string page = BytesToText(ReadPage(ServiceBase() + kAnnouncementsPath));
    return CleanAnnouncementText(TextBetween(page, stores.Text(TextStore::AnnouncementListStart),
                                             stores.Text(TextStore::AnnouncementListEnd)));
}

// Sections run in a fixed order, and each one re-reads the index. If the user switches pages
// mid-load, a later section can run for the new page while an earlier one was skipped.
void LoadAccountPage(const std::atomic<int>& currentPage, const SessionState& session,
                     const TextStores& stores, WithdrawRecords& records,
                     const AccountPageView& view) {
    const auto on = [&currentPage](int page) { return currentPage.load() == page; };

    if (on(kReferralPage) && view.referral) {
        view.referral(ReferralText(ServiceBase(), session.UserNo()));
    }
    if (on(kAnnouncementsPage) && view.announcements) {
        view.announcements(LoadAnnouncements(stores));
    }
    // Called directly on this worker thread, not posted.
    if (on(kFilesPage) && view.reloadFileList) view.reloadFileList();
    // The page is read and saved even when no statistics callback is set. The callback gets an
    // empty path when the save failed.
    if (on(kStatisticsPage)) {
        const std::string page = ReadAccountPage(kStatisticsPath, session.AccountKey());
        const std::string file = SaveStatisticsPage(page, view);
        if (view.statistics) view.statistics(ReadStatistics(page), file);
    }
    if (on(kSecurityPage)) {
        const std::string page = ReadAccountPage(kSecurityPath, session.AccountKey());
        if (view.security)
            view.security(ReadSecurity(page, stores.Text(TextStore::SecurityQuestionStart)));
    }
    // The ticket is taken on every load, whatever the page, before any payout read. Fill below
    // gets that same ticket back.
    const std::uint64_t ticket = records.Empty();
    if (on(kPayoutPage)) {
        const std::string page = ReadAccountPage(kPayoutPath, session.AccountKey());
        const PayoutView payout = ReadPayout(
            page,
            {stores.Text(TextStore::PayoutAccountStart), stores.Text(TextStore::HolderNameStart),
             stores.Text(TextStore::EmailStart), stores.Text(TextStore::WithdrawRecordPattern)});
        // Records are filled only for a locked payout page. An unlocked page leaves them as Empty
        // left them.
        if (payout.locked) records.Fill(ticket, payout.records);
        if (view.payout) view.payout(payout);
    }
    if (on(kSettingsPage)) {
        const std::string page = ReadAccountPage(kSettingsPath, session.AccountKey());
        // The order of these markers must match kSettingsCuts, whose end markers ReadSettings
        // pairs with them by index. It must also match the pieces order that the panel's settings
        // fill expects.
        const std::array<std::string, kSettingsCutCount> starts = {
            stores.Text(TextStore::Button19CaptionStart),
            stores.Text(TextStore::Button11CaptionStart),
            stores.Text(TextStore::Button12CaptionStart),
            stores.Text(TextStore::Label30CaptionStart),
            stores.Text(TextStore::Button13CaptionStart),
            stores.Text(TextStore::Label31CaptionStart),
            stores.Text(TextStore::Button14CaptionStart),
            stores.Text(TextStore::DiskPasswordStart),
            stores.Text(TextStore::DiskNoticeStart),
        };
        if (view.settings) view.settings(ReadSettings(page, starts));
    }
}

}  // namespace yz
