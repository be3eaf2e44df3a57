#pragma once
#include <QString>
#include <functional>

class QDialog;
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

// Shows a dialog modally, runs `whileOpen` once it is up, and returns when it has closed (closing it if the checks
// left it open, so a failed check cannot leave the test waiting).
void execWith(QDialog& dialog, std::function<void()> whileOpen);
