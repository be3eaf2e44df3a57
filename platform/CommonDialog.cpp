#include "CommonDialog.h"

#include "ColourValue.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

CommonDialog::CommonDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

QStringList CommonDialog::qtNameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString p = pattern.trimmed();
            if (p == QLatin1String("*.*") || p == QLatin1String("*")) {
                patterns << QStringLiteral("*");
                continue;
            }
            patterns << p.toLower();
            if (p.toUpper() != p.toLower())
                patterns << p.toUpper();
        }
        patterns.removeDuplicates();
        result << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return result;
}

bool CommonDialog::ShowOpen()
{
    QFileDialog dialog(owner_, DialogTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = qtNameFilters(Filter);
    dialog.setNameFilters(filters);
    if (filters.contains(lastFilter_))
        dialog.selectNameFilter(lastFilter_);
    if (!lastFolder_.isEmpty())
        dialog.setDirectory(lastFolder_);
    if (!DefaultExt.isEmpty())
        dialog.setDefaultSuffix(DefaultExt.startsWith(QLatin1Char('.')) ? DefaultExt.mid(1) : DefaultExt);
    if (!FileName.isEmpty() && !FileName.contains(QLatin1Char('*')))
        dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    lastFilter_ = dialog.selectedNameFilter();
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    lastFolder_ = chosen.absolutePath();
    FileName = chosen.absoluteFilePath();
    FileTitle = chosen.fileName();
    return true;
}

bool CommonDialog::ShowColor()
{
    QColorDialog dialog(platform::colourFromValue(Color), owner_);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (!DialogTitle.isEmpty())
        dialog.setWindowTitle(DialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Color = platform::valueFromColour(dialog.selectedColor());
    return true;
}
