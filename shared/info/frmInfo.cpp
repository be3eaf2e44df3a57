/*
 * Builds the Information window: OK and a 3-D panel on a blue fixed window, with a word-wrapped,
 * top-centred label inside the panel. The page is assembled from fixed lines and the maker
 * constants and joined with CR LF. textora::fittedFont shrinks the label's font to the label's
 * placed size before the text is set, so the label must be placed first. Escape is swallowed, and
 * OK is the only way to accept.
 */
#include "frmInfo.h"

#include "FixedWindow.h"
#include "MakerDetails.h"
#include "Panel3D.h"
#include "TextFit.h"
#include "Twips.h"
#include "TwipsLabel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace {

constexpr double kWidthTwips = 7365;
constexpr double kHeightTwips = 5340;
constexpr QRgb kBlue = qRgb(0, 0, 255);

// The page, joined with CR LF and without a break after the last line.
QString infoPageText()
{
    // Each empty QString becomes a blank line between groups. Counting them, the list holds
    // exactly twenty lines, which is what the font-fit note in the constructor relies on.
    const QStringList lines{
        QStringLiteral("Lumora Professional Edition   Version 4.00"),
        QStringLiteral("Includes 16-bit KitX and 32-bit ActiveX Controls"),
        QLatin1String(maker::kNotice),
        QString(),
        QStringLiteral("Eight (8) feature-rich custom controls for multimedia development"),
        QStringLiteral("that add professional effects to images, text, shapes and video."),
        QStringLiteral("10 image file formats are supported, 40 custom cursors, hotspot editor."),
        QStringLiteral("Complete WAV and MIDI sound support including volume control."),
        QStringLiteral("Display video with effects, borders, resizing and much more!"),
        QString(),
        QStringLiteral("Only $399.00 + shipping!"),
        QStringLiteral("We accept Visa, Master Card or Discover"),
        QString(),
        QLatin1String(maker::kCompanyName),
        QLatin1String(maker::kStreetAddress),
        QLatin1String(maker::kCityStatePostcode),
        QString(),
        QStringLiteral("Orders Only: ") + QLatin1String(maker::kOrderPhone),
        QStringLiteral("Information: ") + QLatin1String(maker::kInformationPhone),
        QStringLiteral("Fax: ") + QLatin1String(maker::kFax),
    };
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

frmInfo::frmInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Lumora Professional Edition"));
    info::dressFixedWindow(*this, QColor(kBlue), kWidthTwips, kHeightTwips);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    platform::placeTwips(Command1, 2745, 4800, 1845, 360);
    connect(Command1, &QPushButton::clicked, this, &frmInfo::Command1Click);

    pnlInfo = new Panel3D(this);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    platform::placeTwips(pnlInfo, 375, 255, 6570, 4350);

    // This caption is only a placeholder; the constructor replaces it with the full page once the
    // font has been fitted.
    lblInfo = new QLabel(QStringLiteral("Lumora Professional Edition"), pnlInfo);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInfo->setWordWrap(true);
    // Auto fill with the Base and Text roles draws the label on its own background, not on the
    // blue Window colour that dressFixedWindow set.
    lblInfo->setAutoFillBackground(true);
    lblInfo->setBackgroundRole(QPalette::Base);
    lblInfo->setForegroundRole(QPalette::Text);
    platform::placeTwips(lblInfo, 45, 240, 6465, 4035);

    platform::centreOnScreen(this);

    // The label already has its size from placeTwips, and that size is the room fittedFont
    // measures the page against.
    const QString page = infoPageText();
    // Twenty lines fill the box at the design font; larger fonts or DPI settings shrink it rather than cut lines off.
    lblInfo->setFont(textora::fittedFont(lblInfo->font(), page, lblInfo->size()));
    lblInfo->setText(page);
}

void frmInfo::keyPressEvent(QKeyEvent* event)
{
    // There is no Cancel: Escape does not close the window, only OK does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Accepting ends the modal loop; OK is the only way to close the window.
void frmInfo::Command1Click() { accept(); }
