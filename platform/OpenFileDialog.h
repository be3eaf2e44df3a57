#pragma once
#include <QFileDialog>

// The open-file dialog of the classic desktop: a name that does not exist is handed to the program, which reports
// the error itself, and a pattern typed into the name box ("*.bmp", "*.AVI;*.MOV") filters the list instead of
// being chosen.
class OpenFileDialog : public QFileDialog {
    Q_OBJECT
public:
    OpenFileDialog(QWidget* owner, const QString& title);

    // Puts text into the name box; a pattern there only shows what the list may be filtered by.
    void setNameText(const QString& text);

    // Turns "*.AVI;*.MOV" into Qt name patterns: "*.*" means every file, and each extension matches in either case.
    static QStringList qtPatterns(const QString& patterns);
    static bool isPattern(const QString& name);

public slots:
    void accept() override;

private:
    void filterListBy(const QString& typed);
};
