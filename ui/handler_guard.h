#pragma once
// For a handler whose request lets window events run while it waits: other handlers, or the
// same one again, may run inside it. The guard takes the owner's busy flag for the handler's
// length; a handler that finds it taken is dropped. The owner may go while events run (its
// window closed), so the guard watches it: Alive() says whether the handler may still touch
// it, and the flag is given back only to an owner that still exists. A widget given as
// `sender` takes no input while the handler runs. Window thread only.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace yz {

class HandlerGuard {
  public:
    HandlerGuard(QObject* owner, bool& busy, QWidget* sender = nullptr)
        : m_owner(owner), m_sender(sender), m_busy(busy), m_entered(!busy) {
        if (!m_entered) return;
        m_busy = true;
        if (m_sender) m_sender->setEnabled(false);
    }
    ~HandlerGuard() {
        if (!m_entered) return;
        if (m_sender) m_sender->setEnabled(true);
        if (m_owner) m_busy = false;
    }
    HandlerGuard(const HandlerGuard&) = delete;
    HandlerGuard& operator=(const HandlerGuard&) = delete;

    // False when another guarded handler is running: return at once.
    bool Entered() const { return m_entered; }
    // False once the owner is gone: touch nothing of it any more.
    bool Alive() const { return !m_owner.isNull(); }

  private:
    QPointer<QObject> m_owner;
    QPointer<QWidget> m_sender;
    bool& m_busy;
    bool m_entered;
};

}  // namespace yz
