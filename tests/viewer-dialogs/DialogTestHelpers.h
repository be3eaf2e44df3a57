#pragma once
#include "Placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Shows a dialog without entering its modal loop and waits until it has the focus, as when the user opens it.
inline bool showActive(QWidget& dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
}

// The keyboard's Tab order from `first`, as a list of object names.
inline QStringList tabChain(QWidget* first, int count)
{
    QStringList names;
    QWidget* w = first;
    for (int i = 0; i < count && w; ++i) {
        names << w->objectName();
        do {
            w = w->nextInFocusChain();
        } while (w && w != first && !(w->focusPolicy() & Qt::TabFocus));
    }
    return names;
}

// Clicks an option button or check box on its mark, which is inside the part that takes clicks whatever the caption.
inline void clickMark(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// What the next modal message box said, answered with its OK button.
struct SeenMessage {
    bool shown = false;
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

inline void answerNextMessage(SeenMessage& seen)
{
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.shown = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
}
