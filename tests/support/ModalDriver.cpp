/*
 * Drives modal windows from inside a test while the code under test waits in their modal loops.
 * Each answer function starts a parentless 10 ms timer that polls for the active modal widget,
 * answers it, and then stops and deletes itself. The open-dialog answer keeps a QPointer to the
 * dialog it found and repeats its answer until that dialog is hidden or gone. The name-box and
 * list helpers reach into a non-native file dialog through its children's object names. execWith
 * runs its checks from a zero-delay timer that fires once the dialog's own exec loop is running.
 */
#include "ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

void answerNextModal(std::function<void(QWidget*)> handler, const char* className)
{
    // The timer has no parent and polls every 10 ms until a visible modal of the named class
    // appears. It keeps polling for as long as none does, and deletes itself once it has answered.
    auto timer = new QTimer;
    auto shared = std::make_shared<std::function<void(QWidget*)>>(std::move(handler));
    QObject::connect(timer, &QTimer::timeout, [timer, shared, className] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || (className && !modal->inherits(className)))
            return;
        // The timer is stopped before the handler runs, so a handler that waits in an event loop
        // cannot be ticked into answering the same window a second time.
        timer->stop();
        timer->deleteLater();
        (*shared)(modal);
    });
    timer->start(10);
}

void answerNextMessageBox(SeenMessage* seen)
{
    answerNextModal(
        [seen](QWidget* modal) {
            // The class filter passed below guarantees that this cast holds.
            auto* box = static_cast<QMessageBox*>(modal);
            seen->seen = true;
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            box->accept();
        },
        "QMessageBox");
}

void answerNextOpenDialog(const QString& path)
{
    // Types the full path into the dialog's name box, as a user may; the dialog clears that box when it
    // finishes reading its folder, which can swallow an early answer, so keep answering until it has closed.
    struct State {
        bool answered = false;
        QPointer<QFileDialog> dialog;
    };
    auto timer = new QTimer;
    auto state = std::make_shared<State>();
    auto answer = [path](QFileDialog* dialog) {
        if (path.isEmpty()) {
            // An empty path means cancel.
            QMetaObject::invokeMethod(dialog, "reject");
            return;
        }
        // If no box of that name exists, the dialog is still accepted with whatever name it
        // already holds.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    };
    QObject::connect(timer, &QTimer::timeout, [timer, state, answer] {
        // After the first answer, each tick answers again while the dialog is visible. The
        // QPointer turns null once the dialog is destroyed, which ends the polling just as a hide
        // does.
        if (state->answered) {
            if (state->dialog && state->dialog->isVisible()) {
                answer(state->dialog.data());
            } else {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        state->answered = true;
        state->dialog = dialog;
        answer(dialog);
    });
    timer->start(10);
}

QString nameBoxText(QFileDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
}

void typeIntoNameBox(QFileDialog* dialog, const QString& text)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, text);
    QTest::keyClick(name, Qt::Key_Return);
}

QStringList namesListed(QFileDialog* dialog)
{
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    // The folder is read, and a new filter applied, in the background; give both time to settle.
    QTest::qWait(100);
    // Polls up to 50 more times at 20 ms, about one second, and stops at the first poll that finds
    // any name, so an empty result means none was shown. Rows that are hidden or that the filter
    // disables are skipped.
    for (int wait = 0; wait < 50 && names.isEmpty(); ++wait) {
        QTest::qWait(20);
        const QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, list->rootIndex());
            if (!list->isRowHidden(row) && (model->flags(index) & Qt::ItemIsEnabled))
                names << index.data().toString();
        }
    }
    // Sorted so that tests can compare against a fixed order.
    names.sort();
    return names;
}

void execWith(QDialog& dialog, std::function<void()> whileOpen)
{
    // Queued with the dialog as its context, so it runs inside exec's loop and never after the
    // dialog has been destroyed.
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        whileOpen();
        // Rejecting a dialog the checks left open ends exec, so the test moves on.
        if (dialog.isVisible())
            dialog.done(QDialog::Rejected);
    });
    dialog.exec();
}
