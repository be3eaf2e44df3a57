#pragma once
#include "ModalDriver.h"
#include "Movra.h"
#include "Panel3D.h"
#include "frmMovraTest.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

// The player's real main window, shown, with its controls looked up by name.
struct PlayerWindow {
    std::unique_ptr<frmMovraTest> window = std::make_unique<frmMovraTest>();

    PlayerWindow()
    {
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
    }

    template <typename T = QWidget> T* find(const char* name) const
    {
        T* child = window->findChild<T*>(QLatin1String(name));
        if (!child)
            qFatal("no control named %s", name);
        return child;
    }

    Movra* movra() const { return find<Movra>("Movra1"); }
    QTimer* poller() const { return find<QTimer>("Timer1"); }
    bool polling() const { return poller()->isActive(); }
    QString panel(const char* name) const { return find<Panel3D>(name)->Caption(); }
    void click(const char* name) const { find<QAbstractButton>(name)->click(); }
    void trigger(const char* action) const { find<QAction>(action)->trigger(); }

    // Chooses a file through the File menu's open dialog, as a user would.
    void chooseFile(const QString& path) const
    {
        answerNextModal([path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!name) {
                modal->close();
                QFAIL("the open dialog did not come up");
            }
            // Typed into the name box: selectFile() leaves that box alone while it has the focus.
            name->setText(path);
            static_cast<QDialog*>(dialog)->accept();
            if (dialog->isVisible()) {
                static_cast<QDialog*>(dialog)->reject();
                QFAIL("the open dialog refused the file");
            }
        });
        trigger("mnuSelFile");
        // The desktop hands the activation back to the main window when the dialog has gone.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
};
