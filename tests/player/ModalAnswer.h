#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers the next modal window from inside its own event loop: waits until it is shown, then hands it to
// `answer`, which checks it and closes it.
inline void answerNextModal(std::function<void(QWidget*)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start();
}
