/*
 * Wraps the open-file and colour dialogs behind public fields that are set before a Show call and
 * read after it. ShowOpen converts Filter to Qt name filters, restores the remembered filter and
 * folder, and on acceptance writes FileName, FileTitle and the remembered state. ShowColor
 * converts Color to a QColor and back. Both run modally, and on cancel they return false and leave
 * the outputs untouched.
 */
#include "CommonDialog.h"

#include "ColourValue.h"
#include "OpenFileDialog.h"

#include <QColorDialog>
#include <QFileInfo>

CommonDialog::CommonDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

QStringList CommonDialog::qtNameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Description and pattern are taken in pairs, so a trailing description without patterns is
    // dropped: "A|*.a|B" yields one filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = OpenFileDialog::qtPatterns(parts[i + 1]).join(QLatin1Char(' '));
        // For example, "BMP" and "*.bmp" become "BMP (*.bmp *.BMP)".
        result << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return result;
}

bool CommonDialog::ShowOpen()
{
    OpenFileDialog dialog(owner_, DialogTitle);
    const QStringList filters = qtNameFilters(Filter);
    dialog.setNameFilters(filters);
    // The last filter is reselected only if it is still among the current ones, since Filter may
    // change between calls.
    if (filters.contains(lastFilter_))
        dialog.selectNameFilter(lastFilter_);
    if (!lastFolder_.isEmpty())
        dialog.setDirectory(lastFolder_);
    if (!DefaultExt.isEmpty())
        dialog.setDefaultSuffix(DefaultExt.startsWith(QLatin1Char('.')) ? DefaultExt.mid(1) : DefaultExt);
    if (!FileName.isEmpty())
        dialog.setNameText(FileName);
    // An accepted dialog with no selection is treated like a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    lastFilter_ = dialog.selectedNameFilter();
    const QFileInfo file(dialog.selectedFiles().constFirst());
    lastFolder_ = file.absolutePath();
    FileName = file.absoluteFilePath();
    FileTitle = file.fileName();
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
    // The chosen colour is packed back into red + 256 × green + 65536 × blue.
    Color = platform::valueFromColour(dialog.selectedColor());
    return true;
}
