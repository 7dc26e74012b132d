/*
 * Builds the account pages' controls on the tab control handed in, and wires their buttons. On
 * each tab change it starts a background load whose results come back as posted fills. Impl holds
 * the control pointers, the shared current-page index and one busy flag per request handler. It
 * also holds the worker set, which the destructor drains after setting closing. Each fill checks
 * the panel, the closing flag and the tab control before it writes. The switch and form handlers
 * post synchronously on the window thread under a HandlerGuard and show the outcome in a caption
 * or a message.
 */
#include "account/account_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <array>
#include <atomic>

#include "account/account_loader.h"
#include "account/account_rules.h"
#include "account/announcement_cleaning.h"
#include "account/withdraw_record_window.h"
#include "account/withdraw_records.h"
#include "browser/folder_service.h"
#include "core/config.h"
#include "core/context.h"
#include "core/desktop.h"
#include "core/window_thread.h"
#include "core/worker_set.h"
#include "net/encoding.h"
#include "net/web_request.h"
#include "ui/handler_guard.h"
#include "ui/place.h"
#include "ui/qt_gbk.h"

namespace yz {
namespace {

// Places on the pages are relative to the tab control; a page starts below its tab bar.
constexpr int kTabBarHeight = 24;
// Shifts y up by the tab bar height. For example, OnPage(19, 39, 592, 288) gives the rectangle
// (19, 15, 592, 288).
QRect OnPage(int x, int y, int w, int h) { return {x, y - kTabBarHeight, w, h}; }

// Controls whose place lies beyond the tab control's visible width stay hidden.
template <class W>
W* Outside(W* widget) {
    // Returns the same pointer so the call can wrap a Place call inline. Hidden labels still
    // receive their text from the loads.
    widget->hide();
    return widget;
}

void BuildStatisticsPage(QWidget* page, AccountControls& c) {
    c.statisticsBrowser = Place<QWebEngineView>(page, "超文本浏览框2", OnPage(19, 39, 592, 288));
    // Stops the view from loading page icons for the saved statistics page.
    c.statisticsBrowser->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    c.vipLabel = Outside(PlaceLabel(page, "标签11", OnPage(722, 38, 593, 24), "VIP身份：获取中……"));
    c.earningModeLabel =
        Outside(PlaceLabel(page, "标签12", OnPage(820, 55, 399, 24), "网赚模式："));
    c.rewardPlanLabel =
        Outside(PlaceLabel(page, "标签13", OnPage(922, 87, 392, 24), "分享回报计划："));
    c.totalsLabel = Outside(PlaceLabel(page, "标签14", OnPage(722, 80, 344, 24), "分享统计："));
    c.todayLabel = Outside(PlaceLabel(page, "标签15", OnPage(722, 120, 344, 24), "今天的数据："));
    c.referralsLabel =
        Outside(PlaceLabel(page, "标签16", OnPage(722, 163, 585, 92), "下线提成数据："));
}

void BuildReferralPage(QWidget* page, AccountControls& c) {
    PlaceLabel(page, "标签17", OnPage(19, 32, 128, 24), "我的专属推广链接：");
    c.referralText = Place<QPlainTextEdit>(page, "编辑框4", OnPage(19, 59, 393, 68));
    // The referral box starts with the text built from an empty user number, until a referral load
    // replaces it.
    c.referralText->setPlainText(GbkToQString(ReferralText(ServiceBase(), "")));
    c.copyButton = PlaceButton(page, "按钮17", OnPage(323, 135, 80, 32), "复制");
    c.referralTerms = PlaceLabel(
        page, "标签18", OnPage(22, 185, 384, 88),
        "如果用户浏览了上面链接，3天内访问本站任意页面，只要注册账号都会记录。\r\n说明：\r\n"
        "1，若进行推广，将获得推广总额的6%。\r\n2，若注册为VIP，则获得50%的提成！\r\n"
        "3，不限于上面的推广链接，只要有关于您的砚舟网盘链接，\r\n全部都会记录，详情可以自己"
        "试试。");
    // Top-left alignment keeps the multi-line terms starting at the label's top.
    c.referralTerms->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void BuildSecurityPage(QWidget* page, AccountControls& c) {
    PlaceLabel(page, "标签19", OnPage(19, 31, 80, 24), "关于账号安全：");
    PlaceLabel(page, "标签20", OnPage(20, 50, 351, 24),
               "密保设置后无法修改，密码可以通过“找回密码”重置。");
    c.securityStatus = PlaceLabel(page, "标签21", OnPage(19, 70, 272, 24), "密保状态：");
    PlaceLabel(page, "标签22", OnPage(19, 90, 80, 24), "密保问题：");
    c.questionBox = Place<QLineEdit>(page, "编辑框6", OnPage(19, 115, 200, 24));
    PlaceLabel(page, "标签23", OnPage(19, 144, 80, 15), "密保答案：");
    c.answerBox = Place<QLineEdit>(page, "编辑框7", OnPage(19, 163, 200, 24));
    c.securityButton = PlaceButton(page, "按钮8", OnPage(235, 151, 80, 32), "设置");
    PlaceLabel(page, "标签35", OnPage(16, 200, 80, 24), "新密码：");
    c.newPasswordBox = Place<QLineEdit>(page, "编辑框29", OnPage(16, 225, 200, 24));
    PlaceLabel(page, "标签34", OnPage(16, 254, 80, 15), "再次确认：");
    c.repeatPasswordBox = Place<QLineEdit>(page, "编辑框28", OnPage(16, 273, 200, 24));
    c.passwordButton = PlaceButton(page, "按钮18", OnPage(232, 261, 80, 32), "设置");
}

void BuildPayoutPage(QWidget* page, AccountControls& c) {
    c.payoutInstructions = Place<QPlainTextEdit>(page, "编辑框9", OnPage(19, 31, 608, 136));
    // PayoutInstructions yields UTF-8, so it goes through fromStdString rather than GbkToQString
    // like the other texts.
    c.payoutInstructions->setPlainText(QString::fromStdString(PayoutInstructions()));
    PlaceLabel(page, "标签24", OnPage(19, 177, 48, 24), "支付宝：");
    c.payoutAccountBox = Place<QLineEdit>(page, "编辑框10", OnPage(17, 203, 120, 24));
    PlaceLabel(page, "标签25", OnPage(153, 177, 80, 24), "重复确认：");
    c.payoutRepeatBox = Place<QLineEdit>(page, "编辑框11", OnPage(151, 203, 127, 24));
    PlaceLabel(page, "标签26", OnPage(299, 177, 80, 24), "真实姓名：");
    c.holderBox = Place<QLineEdit>(page, "编辑框12", OnPage(296, 203, 116, 24));
    PlaceLabel(page, "标签27", OnPage(19, 239, 264, 24),
               "邮箱：（作为联系方式和接收相关通知，重要！）");
    c.emailBox = Place<QLineEdit>(page, "编辑框13", OnPage(18, 272, 257, 24));
    c.payoutButton = PlaceButton(page, "按钮9", OnPage(299, 259, 80, 32), "设置");
    c.withdrawnLabel = PlaceLabel(page, "标签28", OnPage(15, 311, 137, 24), "已提现：0元");
    c.recordsButton = PlaceButton(page, "按钮10", OnPage(195, 305, 80, 32), "提现记录");
}

void BuildSettingsPage(QWidget* page, AccountControls& c) {
    PlaceLabel(page, "标签29", OnPage(19, 31, 576, 24),
               "强制收费模式：开启后别人下载您的文件，非VIP无法下载，系统直接引导用户开通VIP，\r\n"
               "每个VIP获得分成95%！（该模式关闭一切其它广告！）");
    // The index in switchButtons is the row in kSwitchRows, not the order on the page. 按钮19 is row
    // 4, and 按钮11 to 按钮14 are rows 0 to 3.
    c.switchButtons[4] =
        PlaceButton(page, "按钮19", OnPage(19, 63, 448, 32), "√开启了强制收费模式");
    PlaceLabel(page, "标签36", OnPage(19, 103, 376, 24),
               "开启状态：一切网赚设置生效，回报按照条约履行。\r\n"
               "关闭状态：一切网赚全部失效，回归天然绿色无污染状态！");
    c.switchButtons[0] = PlaceButton(page, "按钮11", OnPage(16, 136, 448, 32), "获取中");
    PlaceLabel(
        page, "标签37", OnPage(19, 183, 600, 32),
        "加强版模式：50元—150元/1000IP（不定时更换，不会低于50元/1000IP），有弹窗，网赚引导，"
        "加群链接。\r\n普通版模式：30元/1000IP，不会出现加群广告，网赚引导。");
    c.switchButtons[1] = PlaceButton(page, "按钮12", OnPage(16, 215, 448, 32), "获取中");
    c.nameVisibleLabel = PlaceLabel(page, "标签30", OnPage(490, 32, 184, 24), "用户名公开：");
    // Row 2 is the one ToggleSwitch pairs with nameVisibleLabel.
    c.switchButtons[2] = PlaceButton(page, "按钮13", OnPage(480, 63, 139, 32), "获取中");
    c.downloadsVisibleLabel = PlaceLabel(page, "标签31", OnPage(486, 106, 184, 24), "下载量公开：");
    // Row 3 falls into ToggleSwitch's other branch, downloadsVisibleLabel.
    c.switchButtons[3] = PlaceButton(page, "按钮14", OnPage(479, 137, 139, 30), "获取中");
    PlaceLabel(page, "标签32", OnPage(19, 259, 40, 24), "密码：");
    c.diskPasswordBox = Place<QLineEdit>(page, "编辑框24", OnPage(19, 288, 160, 29));
    PlaceLabel(page, "标签33", OnPage(195, 259, 40, 24), "公告：");
    c.diskNoticeBox = Place<QLineEdit>(page, "编辑框25", OnPage(195, 288, 272, 28));
    c.diskNoticeButton = PlaceButton(page, "按钮15", OnPage(474, 286, 65, 34), "重置");
}

void BuildAnnouncementsPage(QWidget* page, AccountControls& c) {
    c.announcementText = Place<QPlainTextEdit>(page, "编辑框33", OnPage(19, 39, 600, 296));
    // Hidden, but still connected to CleanAnnouncements in the constructor.
    c.cleanButton = Outside(Place<QPushButton>(page, "按钮20", OnPage(795, 167, 104, 56)));
}

// Makes the box read-only rather than disabled, so the filled value stays visible.
void Lock(QLineEdit* box) { box->setReadOnly(true); }

}  // namespace

struct AccountPanel::Impl {
    Impl(Context& c, QTabWidget* t) : context(c), tabs(t) {}

    Context& context;
    // QPointer becomes null once the tab control is destroyed. The fills and StartPageLoad test it
    // before they touch the pages.
    QPointer<QTabWidget> tabs;
    AccountControls controls;
    std::function<void()> reloadFileList;
    // The page now shown, for the loads on their workers.
    std::shared_ptr<std::atomic<int>> currentPage = std::make_shared<std::atomic<int>>(0);
    // Incremented on the window thread by a post queued after each load's LoadAccountPage returns.
    int finishedLoads = 0;
    // Set first in the destructor. Fills that still run while the loads are waited for then write
    // nothing.
    bool closing = false;
    // One flag per handler whose request lets events run (ui/handler_guard.h).
    bool switchBusy[5] = {};
    bool securityBusy = false;
    bool passwordBusy = false;
    bool payoutBusy = false;
    bool noticeBusy = false;
    // Declared last: its destruction waits for the loads, which use everything above.
    WorkerSet loads{PumpEvents};
};

// No load starts here. The first load comes only with a currentChanged signal.
AccountPanel::AccountPanel(Context& context, QTabWidget* tabs, std::function<void()> reloadFileList,
                           QObject* parent)
    : QObject(parent), m_impl(std::make_unique<Impl>(context, tabs)) {
    m_impl->reloadFileList = std::move(reloadFileList);
    AccountControls& c = m_impl->controls;
    BuildStatisticsPage(tabs->widget(kStatisticsPage), c);
    BuildReferralPage(tabs->widget(kReferralPage), c);
    BuildSecurityPage(tabs->widget(kSecurityPage), c);
    BuildPayoutPage(tabs->widget(kPayoutPage), c);
    BuildSettingsPage(tabs->widget(kSettingsPage), c);
    BuildAnnouncementsPage(tabs->widget(kAnnouncementsPage), c);
    // Stored before currentChanged is connected, so the index is right even before the first tab
    // change.
    m_impl->currentPage->store(tabs->currentIndex());

    connect(tabs, &QTabWidget::currentChanged, this, [this] { StartPageLoad(); });
    connect(c.copyButton, &QPushButton::clicked, this, [this] { CopyReferralText(); });
    // row is captured by value, so each button's lambda keeps its own index.
    for (int row = 0; row < 5; ++row) {
        connect(c.switchButtons[row], &QPushButton::clicked, this,
                [this, row] { ToggleSwitch(row); });
    }
    connect(c.securityButton, &QPushButton::clicked, this, [this] { SetSecurityQuestion(); });
    connect(c.passwordButton, &QPushButton::clicked, this, [this] { ChangePassword(); });
    connect(c.payoutButton, &QPushButton::clicked, this, [this] { SetPayoutAccount(); });
    connect(c.diskNoticeButton, &QPushButton::clicked, this, [this] { SetDiskNotice(); });
    connect(c.recordsButton, &QPushButton::clicked, this, [this] { ShowWithdrawRecords(); });
    connect(c.cleanButton, &QPushButton::clicked, this, [this] { CleanAnnouncements(); });
}

AccountPanel::~AccountPanel() {
    m_impl->closing = true;
    // The WorkerSet was given PumpEvents, so posted fills can run during this wait. The closing
    // flag set above keeps them from writing.
    m_impl->loads.WaitAll();
}

const AccountControls& AccountPanel::Controls() const { return m_impl->controls; }
int AccountPanel::FinishedLoads() const { return m_impl->finishedLoads; }

void AccountPanel::StartPageLoad() {
    // Storing first also redirects loads still under way. Their remaining sections test the new
    // index.
    if (m_impl->tabs) m_impl->currentPage->store(m_impl->tabs->currentIndex());
    // The fills reach the controls through the window thread, and only while the panel exists.
    QPointer<AccountPanel> self(this);
    // A generic lambda: each callback below passes its own fill, which only runs later on the
    // window thread.
    const auto apply = [self](auto fill) {
        Post([self, fill = std::move(fill)] {
            // The controls live on the tab control's pages; once it or the panel goes, a fill
            // still under way finds nothing to write.
            if (self && !self->m_impl->closing && self->m_impl->tabs) fill(self->m_impl->controls);
        });
    };
    AccountPageView view;
    // The GBK text is converted on the worker, and only the QString travels in the post.
    view.referral = [apply](const std::string& gbk) {
        apply(
            [text = GbkToQString(gbk)](AccountControls& c) { c.referralText->setPlainText(text); });
    };
    view.announcements = [apply](const std::string& gbk) {
        apply([text = GbkToQString(gbk)](AccountControls& c) {
            c.announcementText->setPlainText(text);
        });
    };
    // Copied as is. LoadAccountPage calls it on the worker thread, not through apply.
    view.reloadFileList = m_impl->reloadFileList;
    view.statistics = [apply](const StatisticsView& s, const std::string& file) {
        apply([s, file](AccountControls& c) {
            // With an empty path the browser keeps whatever page it showed before.
            if (!file.empty())
                c.statisticsBrowser->setUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
            c.vipLabel->setText(GbkToQString(s.vip));
            c.earningModeLabel->setText(GbkToQString(s.earningMode));
            c.rewardPlanLabel->setText(GbkToQString(s.rewardPlan));
            c.totalsLabel->setText(GbkToQString(s.totals));
            c.todayLabel->setText(GbkToQString(s.today));
            c.referralsLabel->setText(GbkToQString(s.referrals));
        });
    };
    view.security = [apply](const SecurityView& s) {
        apply([s](AccountControls& c) {
            c.securityStatus->setText(GbkToQString(s.status));
            // An unlocked result updates only the status line and leaves the boxes and button as
            // they are.
            if (!s.locked) return;
            c.questionBox->setText(GbkToQString(s.question));
            // The page gives only the question, so the answer box shows a fixed placeholder
            // instead of the answer.
            c.answerBox->setText(QStringLiteral("******已设置，请牢记******"));
            Lock(c.questionBox);
            Lock(c.answerBox);
            c.securityButton->setEnabled(false);
        });
    };
    view.payout = [apply](const PayoutView& p) {
        apply([p](AccountControls& c) {
            c.withdrawnLabel->setText(GbkToQString(p.withdrawn));
            if (!p.locked) return;
            c.payoutButton->setEnabled(false);
            c.payoutButton->setText(QStringLiteral("已锁定"));
            c.payoutAccountBox->setText(GbkToQString(p.account));
            c.payoutRepeatBox->setText(GbkToQString(p.account));
            Lock(c.payoutAccountBox);
            Lock(c.payoutRepeatBox);
            c.holderBox->setText(GbkToQString(p.holder));
            c.emailBox->setText(GbkToQString(p.email));
            Lock(c.holderBox);
            Lock(c.emailBox);
        });
    };
    view.settings = [apply](const std::array<std::string, kSettingsCutCount>& pieces) {
        apply([pieces](AccountControls& c) {
            // In the order of the cuts: 按钮19, 按钮11, 按钮12, 标签30, 按钮13, 标签31, 按钮14,
            // 编辑框24, 编辑框25.
            c.switchButtons[4]->setText(GbkToQString(pieces[0]));
            c.switchButtons[0]->setText(GbkToQString(pieces[1]));
            c.switchButtons[1]->setText(GbkToQString(pieces[2]));
            c.nameVisibleLabel->setText(GbkToQString(pieces[3]));
            c.switchButtons[2]->setText(GbkToQString(pieces[4]));
            c.downloadsVisibleLabel->setText(GbkToQString(pieces[5]));
            c.switchButtons[3]->setText(GbkToQString(pieces[6]));
            c.diskPasswordBox->setText(GbkToQString(pieces[7]));
            c.diskNoticeBox->setText(GbkToQString(pieces[8]));
        });
    };
    Context& context = m_impl->context;
    // Captures context by reference. This holds only because the destructor waits for every load
    // before the panel goes.
    view.note = [&context](const std::string& line) { context.log.Append(line); };

    // A copy of the shared_ptr goes into the worker lambda, so the index it reads is owned by the
    // task as well.
    std::shared_ptr<std::atomic<int>> currentPage = m_impl->currentPage;
    m_impl->loads.Start([self, view, currentPage, &context] {
        // The withdraw records come from ProcessWithdrawRecords, the same store
        // ShowWithdrawRecords opens.
        LoadAccountPage(*currentPage, context.session, context.stores, ProcessWithdrawRecords(),
                        view);
        // Queued after LoadAccountPage has made all of its posts. The count is skipped when the
        // panel is gone.
        Post([self] {
            if (self) ++self->m_impl->finishedLoads;
        });
    });
}

void AccountPanel::CopyReferralText() {
    QGuiApplication::clipboard()->setText(m_impl->controls.referralText->toPlainText());
}

void AccountPanel::ToggleSwitch(int row) {
    // Rejects rows outside kSwitchRows, which has 5 entries, before switchButtons and switchBusy
    // are indexed.
    if (row < 0 || row >= static_cast<int>(kSwitchRows.size())) return;
    QPushButton* button = m_impl->controls.switchButtons[row];
    // The guard takes this row's busy flag. Entered fails when the same switch is already inside
    // its request.
    HandlerGuard guard(this, m_impl->switchBusy[row], button);
    if (!guard.Entered()) return;
    // The current caption decides the state to post. PlanSwitch tests it as UTF-8, which is what
    // toStdString gives.
    const SwitchStep step = PlanSwitch(kSwitchRows[row], button->text().toStdString(),
                                       ServiceBase(), m_impl->context.session.AccountKey());
    // Runs synchronously on the window thread. The reply is discarded.
    WebRequestText(step.address, "POST", "", "", step.body);
    // The panel may have gone while the request ran, so no control is touched after that.
    if (!guard.Alive()) return;
    // The reply is not read: the caption shows the state that was asked for.
    button->setText(QString::fromStdString(step.caption));
    if (!step.label.empty()) {
        QLabel* label =
            row == 2 ? m_impl->controls.nameVisibleLabel : m_impl->controls.downloadsVisibleLabel;
        label->setText(QString::fromStdString(step.label));
    }
}

namespace {

// Posts a form unless it was refused, then shows the refusal or the message for the reply.
template <class Message>
void SendForm(QObject* owner, bool& busy, const FormRequest& request, Message message) {
    // On refusal, nothing is posted. If message returns an empty string, nothing is shown, as
    // PayoutMessage does for an unknown reply.
    HandlerGuard guard(owner, busy);
    if (!guard.Entered()) return;
    if (!request.refusal.empty()) {
        ShowInfo(request.refusal);
        return;
    }
    const std::string reply = WebRequestText(request.address, "POST", "", "", request.body);
    // Stops when the owner went away during the request, before any message is built.
    if (!guard.Alive()) return;
    const std::string text = message(reply);
    if (!text.empty()) ShowInfo(text);
}

// Box contents are sent as GBK. FormPost converts them to UTF-8 for the body.
std::string BoxText(const QLineEdit* box) { return QStringToGbk(box->text()); }

}  // namespace

void AccountPanel::SetSecurityQuestion() {
    const AccountControls& c = m_impl->controls;
    SendForm(this, m_impl->securityBusy,
             SecurityQuestionRequest(ServiceBase(), m_impl->context.session.AccountKey(),
                                     BoxText(c.questionBox), BoxText(c.answerBox)),
             SecurityQuestionMessage);
}

void AccountPanel::ChangePassword() {
    const AccountControls& c = m_impl->controls;
    // The argument order is repeated first, then the new password, matching PasswordRequest's
    // parameters.
    SendForm(this, m_impl->passwordBusy,
             PasswordRequest(ServiceBase(), m_impl->context.session.AccountKey(),
                             BoxText(c.repeatPasswordBox), BoxText(c.newPasswordBox)),
             PasswordMessage);
}

void AccountPanel::SetPayoutAccount() {
    const AccountControls& c = m_impl->controls;
    SendForm(this, m_impl->payoutBusy,
             PayoutRequest(ServiceBase(), m_impl->context.session.AccountKey(),
                           BoxText(c.payoutAccountBox), BoxText(c.payoutRepeatBox),
                           BoxText(c.holderBox), BoxText(c.emailBox)),
             PayoutMessage);
}

void AccountPanel::SetDiskNotice() {
    const AccountControls& c = m_impl->controls;
    // Notice goes before password, matching DiskNoticeRequest's parameters.
    SendForm(this, m_impl->noticeBusy,
             DiskNoticeRequest(ServiceBase(), m_impl->context.session.AccountKey(),
                               BoxText(c.diskNoticeBox), BoxText(c.diskPasswordBox)),
             DiskNoticeMessage);
}

void AccountPanel::ShowWithdrawRecords() {
    // Modal. It shows whatever the last locked payout load put into the shared records.
    WithdrawRecordWindow window(ProcessWithdrawRecords());
    window.exec();
}

void AccountPanel::CleanAnnouncements() {
    QPlainTextEdit* box = m_impl->controls.announcementText;
    // Round-trips the box through GBK, because CleanAnnouncementText works on GBK text.
    box->setPlainText(GbkToQString(CleanAnnouncementText(QStringToGbk(box->toPlainText()))));
}

}  // namespace yz
