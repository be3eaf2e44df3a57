#include "OpenFileDialog.h"

#include <QFileSystemModel>
#include <QLineEdit>

OpenFileDialog::OpenFileDialog(QWidget* owner, const QString& title) : QFileDialog(owner, title)
{
    setOption(QFileDialog::DontUseNativeDialog);
    // Any name is accepted: a missing file is the program's error to report, not the dialog's.
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptOpen);
}

QStringList OpenFileDialog::qtPatterns(const QString& patterns)
{
    QStringList result;
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = pattern.trimmed();
        if (p.isEmpty())
            continue;
        if (p == QLatin1String("*.*") || p == QLatin1String("*")) {
            result << QStringLiteral("*");
            continue;
        }
        result << p.toLower();
        if (p.toUpper() != p.toLower())
            result << p.toUpper();
    }
    result.removeDuplicates();
    return result;
}

bool OpenFileDialog::isPattern(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

void OpenFileDialog::setNameText(const QString& text)
{
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(text);
}

void OpenFileDialog::accept()
{
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name && isPattern(name->text())) {
        filterListBy(name->text());
        return;
    }
    QFileDialog::accept();
}

void OpenFileDialog::filterListBy(const QString& typed)
{
    const int slash = typed.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        setDirectory(slash == 0 ? QStringLiteral("/") : typed.left(slash));
    const QString patterns = typed.mid(slash + 1);
    // The dialog's own list model: the type chooser sets it too, so choosing a type afterwards filters by type again.
    if (auto* model = findChild<QFileSystemModel*>())
        model->setNameFilters(qtPatterns(patterns));
    setNameText(patterns);
}
