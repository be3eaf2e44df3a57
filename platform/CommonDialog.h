#pragma once
#include <QObject>
#include <QString>

class QWidget;

// The common open-file and colour dialogs. One object keeps the folder and the filter chosen last, so a window
// that holds one for its lifetime reopens where the user left off.
class CommonDialog : public QObject {
    Q_OBJECT
public:
    explicit CommonDialog(QWidget* owner);

    // Filter in "description|pattern|description|pattern" form; patterns separated by ";".
    QString Filter;
    QString DialogTitle;
    QString FileName;   // in: the name box's first text (a pattern there filters the list); out: the full path
    QString FileTitle;  // out: the chosen file's name without its folder
    QString DefaultExt; // added to a typed name that has no extension (".AVI" or "AVI")
    qint32 Color = 0;   // in/out: colour as red + 256 × green + 65536 × blue

    // Both return false when the user cancels; the caller treats that as the command's failure.
    bool ShowOpen();
    bool ShowColor();

    // Turns "ALL|*.*|BMP|*.bmp" into Qt's "ALL (*);;BMP (*.bmp *.BMP)": "*.*" means every file, and each
    // extension matches in either case.
    static QStringList qtNameFilters(const QString& filter);

private:
    QWidget* owner_;
    QString lastFolder_;
    QString lastFilter_;
};
