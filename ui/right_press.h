#pragma once
// A right press on a list only opens its menu; the menu's items act on the entry selected
// before, so the press must not move the selection (Qt's views select on any button).
#include <QAbstractItemView>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>

namespace yz {

class RightPressKeepsSelection : public QObject {
  public:
    using QObject::QObject;

    // Installs a filter owned by the list on its viewport.
    static void Install(QAbstractItemView* list) {
        if (list) list->viewport()->installEventFilter(new RightPressKeepsSelection(list));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace yz
