/*
 * Ties the upload panel, the download manager and the status line together on a 250 ms timer, and
 * sends files dropped on a window into the upload queue. On each tick, Refresh reads the
 * uploader's history and byte count and the download's received bytes, and folds them into status
 * figures for the label. While the transfer list window is visible, Refresh also gives that window
 * a snapshot. OpenTransferList builds the list window once and wires its actions to the upload
 * panel through a QPointer, so the actions do nothing once the panel is gone. AcceptFileDrops
 * installs an application-wide DropFilter that passes drops to DropFiles.
 */
#include "transfer/transfer_centre.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <chrono>

#include "core/context.h"
#include "core/desktop.h"
#include "transfer/download_manager.h"
#include "transfer/download_progress.h"
#include "transfer/transfer_figures.h"
#include "transfer/transfer_list_window.h"
#include "transfer/upload_panel.h"
#include "transfer/upload_rules.h"
#include "transfer/uploader.h"

namespace yz {
namespace {

// This is both the status refresh period and the rate at which sent and received byte counts are
// sampled for speeds.
constexpr int kRefreshMs = 250;

// Drops anywhere on the target window, children included: the web page and the lists would
// otherwise take a drop over them for themselves. It watches the application's events and
// handles those whose widget belongs to the target window.
class DropFilter : public QObject {
  public:
    DropFilter(QWidget* target, TransferCentre* centre, std::function<bool()> enabled)
        : QObject(target), m_target(target), m_centre(centre), m_enabled(std::move(enabled)) {}

  protected:
    // DragEnter and DragMove must be accepted as well as Drop, or Qt never delivers the drop.
    // Returning true keeps the event from the child widget under the cursor.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        // window() gives the top-level window, so every child of the target matches. Events of
        // other windows pass through untouched.
        if (!widget || !m_target || widget->window() != m_target) return false;
        auto* drop = static_cast<QDropEvent*>(event);
        if (!Wanted(drop->mimeData())) return false;
        drop->acceptProposedAction();
        if (type == QEvent::Drop && m_centre) m_centre->DropFiles(drop->mimeData()->urls());
        return true;
    }

  private:
    bool Wanted(const QMimeData* data) const {
        // An empty enabled function means drops are always taken.
        return data && data->hasUrls() && m_centre && (!m_enabled || m_enabled());
    }

    // With these QPointers, the filter does nothing once the target or the centre has been
    // destroyed.
    QPointer<QWidget> m_target;
    QPointer<TransferCentre> m_centre;
    std::function<bool()> m_enabled;
};

}  // namespace

// Only the download speed is tracked here; upload speeds come from the history rows.
struct TransferCentre::Speeds {
    SpeedWindow download;
};

TransferCentre::TransferCentre(Context& context, TransferCentreParts parts, QObject* parent)
    : QObject(parent),
      m_context(context),
      m_parts(std::move(parts)),
      m_uploads(m_parts.uploads),
      m_speeds(std::make_unique<Speeds>()) {
    m_timer = new QTimer(this);
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &TransferCentre::Refresh);
    m_timer->start();
    if (m_parts.listButton) {
        connect(m_parts.listButton, &QPushButton::clicked, this, [this] { OpenTransferList(); });
    }
    // Runs at once so the status line is filled before the first tick.
    Refresh();
}

TransferCentre::~TransferCentre() = default;

std::string TransferCentre::UploadFolderName() const {
    // The folder name is the label text after its last full-width colon, or the whole text when it
    // has no colon.
    if (!m_parts.uploadFolderLabel) return "默认文件夹";
    const QString caption = m_parts.uploadFolderLabel->text();
    const int colon = caption.lastIndexOf(QStringLiteral("："));
    return (colon < 0 ? caption : caption.mid(colon + 1)).toStdString();
}

void TransferCentre::DropFiles(const QList<QUrl>& urls) {
    if (!m_uploads) return;
    std::vector<std::string> paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const QFileInfo info(url.toLocalFile());
        // A single folder refuses the whole drop, including files that came before it in the list.
        // Addresses that are not local files are skipped silently.
        if (info.isDir()) {
            ShowInfo(kFolderDropRefused);
            return;
        }
        paths.push_back(info.absoluteFilePath().toStdString());
    }
    if (paths.empty()) return;
    // As after the file dialog: the process moves into the files' folder, where the download
    // window saves.
    QDir::setCurrent(QString::fromStdString(FolderOfPath(paths.front())));
    Uploader& uploader = m_uploads->Queue();
    uploader.Queue().Append(paths);
    // A running upload is left alone: the new files wait in the queue behind it.
    uploader.StartIfIdle();
    Refresh();
}

TransferListWindow* TransferCentre::TransferList() const { return m_list; }

TransferListWindow* TransferCentre::OpenTransferList() {
    // The window is built only on the first call; later calls just refresh it and bring it to the
    // front.
    if (!m_list) {
        TransferListActions actions;
        QPointer<UploadPanel> uploads(m_uploads);
        actions.addFiles = [uploads] {
            if (uploads) uploads->ChooseUploadFiles();
        };
        actions.startUploads = [uploads] {
            if (uploads) uploads->Queue().StartIfIdle();
        };
        actions.changeFolder = m_parts.changeUploadFolder;
        actions.remove = [uploads](uint64_t id) {
            if (!uploads) return;
            // Only a file still waiting: the one on its way is not taken from under it.
            const auto row = uploads->Queue().History().Row(id);
            if (row && row->state == UploadState::Queued) uploads->Queue().Queue().RemoveId(id);
        };
        actions.retry = [uploads](uint64_t id) {
            if (!uploads) return;
            Uploader& uploader = uploads->Queue();
            const auto row = uploader.History().Row(id);
            // Only a failed or verify-failed row is tried again. Its row is forgotten before the
            // path is queued again, so the file shows up once, as a new row.
            if (!row ||
                (row->state != UploadState::Failed && row->state != UploadState::VerifyFailed)) {
                return;
            }
            uploader.History().Forget(id);
            uploader.Queue().Append({row->path});
            uploader.StartIfIdle();
        };
        actions.openFolder = [uploads](uint64_t id) {
            if (!uploads) return;
            if (const auto row = uploads->Queue().History().Row(id)) {
                OpenInDefaultBrowser(
                    QUrl::fromLocalFile(QString::fromStdString(FolderOfPath(row->path)))
                        .toString()
                        .toStdString());
            }
        };
        m_list = new TransferListWindow(std::move(actions), m_parts.owner);
    }
    Refresh();
    m_list->show();
    m_list->raise();
    m_list->activateWindow();
    return m_list;
}

void TransferCentre::Refresh() {
    const auto now = SpeedWindow::Clock::now();
    StatusFigures figures;
    TransferListSnapshot snapshot;
    if (m_uploads) {
        Uploader& uploader = m_uploads->Queue();
        // The history is synced before the rows are read, so the states counted below match the
        // uploader.
        uploader.SyncHistory();
        uploader.History().Sample(now, uploader.BytesSent());
        snapshot.rows = uploader.History().Rows();
        for (const UploadRow& row : snapshot.rows) {
            if (row.state == UploadState::Queued) ++figures.waitingFiles;
            // When several rows are sending or registering, the last one in the list fills the
            // figures.
            if (row.state == UploadState::Sending || row.state == UploadState::Registering) {
                figures.fileName = FileNameOfPath(row.path);
                figures.registering = row.state == UploadState::Registering;
                figures.percent = UploadPercent(row.sent, row.size);
                figures.speed = row.speed;
            }
        }
    }
    if (m_parts.downloads && m_parts.downloads->HasTask()) {
        const int64_t received = m_parts.downloads->BytesReceived();
        m_speeds->download.Add(now, received);
        // Without a total source the total is 0, which DownloadProgressOf receives as it is.
        const int64_t total = m_parts.downloadTotal ? m_parts.downloadTotal() : 0;
        figures.downloadPercent = DownloadProgressOf(received, total).bar;
        figures.downloadSpeed = m_speeds->download.BytesPerSecond();
    } else {
        // Clearing the speed window means a new download starts from fresh samples, not from the
        // last one's bytes.
        m_speeds->download.Reset();
    }
    if (m_parts.statusLabel) {
        const QString line = QString::fromStdString(StatusLine(figures));
        // The label is set only when the line changes, so an unchanged line is not set again four
        // times a second.
        if (m_parts.statusLabel->text() != line) m_parts.statusLabel->setText(line);
    }
    // The folder name and the log text are read only while the list is visible.
    if (m_list && m_list->isVisible()) {
        snapshot.uploadFolder = UploadFolderName();
        snapshot.downloadPercent = figures.downloadPercent;
        snapshot.downloadSpeed = figures.downloadSpeed;
        snapshot.log = m_context.log.Text();
        m_list->Show(snapshot);
    }
}

void AcceptFileDrops(QWidget* target, TransferCentre* centre, std::function<bool()> enabled) {
    // The target must not be null. setAcceptDrops makes the window take part in drag and drop at
    // all.
    target->setAcceptDrops(true);
    // Goes with the target, which takes it off the application's filters.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(new DropFilter(target, centre, std::move(enabled)));
    }
}

}  // namespace yz
