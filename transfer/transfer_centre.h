#pragma once
// The transfer centre: the status strip under the main window's tab control, the transfer
// list window behind its button "传输列表", and files dropped on the main window. A GUI timer
// (4 times a second) reads the upload queue's and the download manager's counters; no
// transfer thread pushes into these widgets.
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace yz {

struct Context;
class DownloadManager;
class TransferListWindow;
class UploadPanel;

struct TransferCentreParts {
    UploadPanel* uploads = nullptr;
    DownloadManager* downloads = nullptr;
    // The total size the download window's task reported (0 while unknown or no window).
    std::function<int64_t()> downloadTotal;
    // The caption of 标签8, which names the folder uploads go to.
    QLabel* uploadFolderLabel = nullptr;
    // Opens the folder window to choose another upload folder.
    std::function<void()> changeUploadFolder;
    QLabel* statusLabel = nullptr;      // the strip's line
    QPushButton* listButton = nullptr;  // "传输列表"
    QWidget* owner = nullptr;           // the transfer list is a window over it
};

inline constexpr const char* kFolderDropRefused = "暂不支持上传文件夹，请选择文件";

class TransferCentre : public QObject {
    Q_OBJECT
  public:
    TransferCentre(Context& context, TransferCentreParts parts, QObject* parent = nullptr);
    ~TransferCentre() override;

    // Files dropped: queued as chosen files are, and the queue starts if it was idle. A drop
    // that holds a folder is refused with a message and queues nothing.
    void DropFiles(const QList<QUrl>& urls);
    // The one transfer list, made on first use and shown in front.
    TransferListWindow* OpenTransferList();
    TransferListWindow* TransferList() const;
    // One round of the timer: the counters into the rows, the strip and the list.
    void Refresh();
    QTimer* Timer() const { return m_timer; }

    // The folder name in 标签8's caption (after "：").
    std::string UploadFolderName() const;

  private:
    struct Speeds;
    Context& m_context;
    TransferCentreParts m_parts;
    // Events may run while the main window takes its parts down.
    QPointer<UploadPanel> m_uploads;
    QTimer* m_timer = nullptr;
    QPointer<TransferListWindow> m_list;
    std::unique_ptr<Speeds> m_speeds;
};

// Lets `target` take file drops for the centre while `enabled` says so (not during sign-in).
void AcceptFileDrops(QWidget* target, TransferCentre* centre, std::function<bool()> enabled);

}  // namespace yz
