#pragma once
// Creating a control at its place under its form name, the way every window here lays out.
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

namespace yz {

template <class Widget, class... Args>
Widget* Place(QWidget* parent, const char* name, const QRect& rect, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(rect);
    return widget;
}

// A store or control that lies outside the visible area: placed there and never shown.
template <class Widget, class... Args>
Widget* PlaceHidden(QWidget* parent, const char* name, const QRect& rect, Args&&... args) {
    Widget* widget = Place<Widget>(parent, name, rect, std::forward<Args>(args)...);
    widget->hide();
    return widget;
}

// A label or button with its caption (UTF-8).
inline QLabel* PlaceLabel(QWidget* parent, const char* name, const QRect& rect, const char* text) {
    return Place<QLabel>(parent, name, rect, QString::fromUtf8(text));
}
inline QPushButton* PlaceButton(QWidget* parent, const char* name, const QRect& rect,
                                const char* text) {
    return Place<QPushButton>(parent, name, rect, QString::fromUtf8(text));
}

}  // namespace yz
