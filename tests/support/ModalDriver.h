#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QFileDialog;
class QWidget;

// Answers the next modal window a command opens (of the given class, if one is named): the handler sees it, then
// the test's command goes on. Polls from a timer because the command under test runs the modal loop itself.
void answerNextModal(std::function<void(QWidget*)> handler, const char* className = nullptr);

// What a message box showed, and presses its OK.
struct SeenMessage {
    QString title, text;
    int icon = -1;
    bool seen = false;
};
void answerNextMessageBox(SeenMessage* seen);

// Chooses a file in the next open dialog, or cancels it when path is empty.
void answerNextOpenDialog(const QString& path);

// In an open dialog: the text of its name box, that text replaced as typed and confirmed with Return, and the
// names its list shows (sorted; a name the filter greys out is not shown) once the folder has been read.
QString nameBoxText(QFileDialog* dialog);
void typeIntoNameBox(QFileDialog* dialog, const QString& text);
QStringList namesListed(QFileDialog* dialog);

// Shows a dialog modally, runs `whileOpen` once it is up, and returns when it has closed (closing it if the checks
// left it open, so a failed check cannot leave the test waiting).
void execWith(QDialog& dialog, std::function<void()> whileOpen);
