#pragma once
// The account pages 2 to 7 of MainWindow's tab control: their controls, the loads at each page
// change, the five switches, the four forms, the record window and the announcements. MainWindow
// hands over the tab control; the panel creates its controls on pages 2 to 7. Window thread.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWebEngineView;

namespace yz {

struct Context;

// The panel's controls, under their form names.
struct AccountControls {
    // Page 2 "个人信息"
    QWebEngineView* statisticsBrowser = nullptr;  // 超文本浏览框2
    QLabel* vipLabel = nullptr;                   // 标签11
    QLabel* earningModeLabel = nullptr;           // 标签12
    QLabel* rewardPlanLabel = nullptr;            // 标签13
    QLabel* totalsLabel = nullptr;                // 标签14
    QLabel* todayLabel = nullptr;                 // 标签15
    QLabel* referralsLabel = nullptr;             // 标签16
    // Page 3 "下线推广"
    QPlainTextEdit* referralText = nullptr;  // 编辑框4
    QPushButton* copyButton = nullptr;       // 按钮17
    QLabel* referralTerms = nullptr;         // 标签18
    // Page 4 "帐号安全"
    QLabel* securityStatus = nullptr;        // 标签21
    QLineEdit* questionBox = nullptr;        // 编辑框6
    QLineEdit* answerBox = nullptr;          // 编辑框7
    QPushButton* securityButton = nullptr;   // 按钮8
    QLineEdit* newPasswordBox = nullptr;     // 编辑框29
    QLineEdit* repeatPasswordBox = nullptr;  // 编辑框28
    QPushButton* passwordButton = nullptr;   // 按钮18
    // Page 5 "佣金提现"
    QPlainTextEdit* payoutInstructions = nullptr;  // 编辑框9
    QLineEdit* payoutAccountBox = nullptr;         // 编辑框10
    QLineEdit* payoutRepeatBox = nullptr;          // 编辑框11
    QLineEdit* holderBox = nullptr;                // 编辑框12
    QLineEdit* emailBox = nullptr;                 // 编辑框13
    QPushButton* payoutButton = nullptr;           // 按钮9
    QLabel* withdrawnLabel = nullptr;              // 标签28
    QPushButton* recordsButton = nullptr;          // 按钮10
    // Page 6 "网盘设置"
    QPushButton* switchButtons[5] = {};  // 按钮11, 按钮12, 按钮13, 按钮14, 按钮19 (switch rows)
    QLabel* nameVisibleLabel = nullptr;       // 标签30
    QLabel* downloadsVisibleLabel = nullptr;  // 标签31
    QLineEdit* diskPasswordBox = nullptr;     // 编辑框24
    QLineEdit* diskNoticeBox = nullptr;       // 编辑框25
    QPushButton* diskNoticeButton = nullptr;  // 按钮15
    // Page 7 "网盘公告"
    QPlainTextEdit* announcementText = nullptr;  // 编辑框33
    QPushButton* cleanButton = nullptr;          // 按钮20 (hidden)
};

class AccountPanel : public QObject {
    Q_OBJECT
  public:
    // `reloadFileList` reloads the file list of page "管理文件"; it is called on a worker.
    AccountPanel(Context& context, QTabWidget* tabs, std::function<void()> reloadFileList,
                 QObject* parent = nullptr);
    // Waits for the loads still running.
    ~AccountPanel() override;

    const AccountControls& Controls() const;
    // Loads that have finished and handed all their fills to the controls (for waiting).
    int FinishedLoads() const;

    // Starts LoadAccountPage on a worker for the page now shown.
    void StartPageLoad();
    void CopyReferralText();
    void ToggleSwitch(int row);
    void SetSecurityQuestion();
    void ChangePassword();
    void SetPayoutAccount();
    void SetDiskNotice();
    void ShowWithdrawRecords();
    void CleanAnnouncements();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace yz
