#pragma once
// TransferListWindow "传输列表": the upload queue with each file's state, percent, speed and
// remaining time, the folder uploads go to, the download window's task and the log. Not modal,
// one per program; closing only hides it. It only shows what the centre hands it on each tick
// and passes the user's clicks back; no transfer thread touches it.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "transfer/transfer_history.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace yz {

struct TransferListSnapshot {
    std::vector<UploadRow> rows;
    std::string uploadFolder;  // the folder's name
    // The download window's task: per cent and speed, while one runs.
    std::optional<int> downloadPercent;
    double downloadSpeed = 0;
    std::string log;
};

struct TransferListActions {
    std::function<void()> addFiles;
    std::function<void()> startUploads;
    std::function<void()> changeFolder;
    std::function<void(uint64_t id)> remove;
    std::function<void(uint64_t id)> retry;
    std::function<void(uint64_t id)> openFolder;
};

class TransferListWindow : public QWidget {
    Q_OBJECT
  public:
    explicit TransferListWindow(TransferListActions actions, QWidget* owner = nullptr);

    void Show(const TransferListSnapshot& snapshot);

    // For tests and the centre: the table and the buttons.
    QTableWidget* Table() const { return m_table; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* StartButton() const { return m_start; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* RetryButton() const { return m_retry; }
    QPushButton* OpenFolderButton() const { return m_openFolder; }
    QLabel* FolderLabel() const { return m_folder; }
    QLabel* DownloadLabel() const { return m_downloadLabel; }
    QPlainTextEdit* LogBox() const { return m_log; }
    // The state text shown in the row of that file (empty when it has no row).
    QString StateOf(uint64_t id) const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::optional<uint64_t> SelectedId() const;
    void UpdateRowButtons();

    TransferListActions m_actions;
    std::vector<UploadRow> m_rows;
    QLabel* m_folder = nullptr;
    QPushButton* m_changeFolder = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_start = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_retry = nullptr;
    QPushButton* m_openFolder = nullptr;
    QLabel* m_downloadLabel = nullptr;
    QProgressBar* m_downloadBar = nullptr;
    QPlainTextEdit* m_log = nullptr;
    size_t m_logShown = 0;
};

}  // namespace yz
