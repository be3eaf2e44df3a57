/*
 * Checks the information dialog frmInfo four ways: the line-by-line layout of the text on its
 * lblInfo label, the window's title, flags, colours and centred placement, whether the label's
 * contents rectangle holds the whole wrapped text, and whether only its Command1 button closes it.
 * Each test builds its own frmInfo and reaches its children by object name through findChild, so
 * renaming lblInfo or Command1 in the form breaks these tests. The closing test hands execWith a
 * lambda that presses keys and clicks while the dialog is open, then reads the dialog's result
 * afterwards.
 */
#include "Panel3D.h"
#include "frmInfo.h"

#include "ModalDriver.h"
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// findChild searches all descendants, so this still finds lblInfo nested inside the Panel3D that
// windowLayout expects as its parent.
QLabel* pageLabel(frmInfo& info) { return info.findChild<QLabel*>(QStringLiteral("lblInfo")); }

} // namespace

class InfoWindowTest : public QObject {
    Q_OBJECT
private slots:
    void pageHasTheTwentyLines();
    void windowLayout();
    void wholePageVisible();
    void onlyOkCloses();
};

void InfoWindowTest::pageHasTheTwentyLines()
{
    frmInfo info;
    const QString page = pageLabel(info)->text();
    // Lines are joined by CRLF with no trailing break. A trailing "\r\n" would make split yield a
    // 21st, empty entry and fail the count of 20.
    QVERIFY(!page.endsWith(QStringLiteral("\n")));
    const QStringList lines = page.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 20);
    // Each piece must be free of any lone CR or LF, so every break in the page is a full CRLF
    // pair.
    for (const QString& line : lines)
        QVERIFY2(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')), qPrintable(line));

    // Lines the page fixes word for word (1-based line number, text).
    const QList<std::pair<int, QString>> fixed{
        {1, QStringLiteral("Lumora Professional Edition   Version 4.00")},
        {2, QStringLiteral("Includes 16-bit KitX and 32-bit ActiveX Controls")},
        {4, QString()},
        {5, QStringLiteral("Eight (8) feature-rich custom controls for multimedia development")},
        {6, QStringLiteral("that add professional effects to images, text, shapes and video.")},
        {7, QStringLiteral("10 image file formats are supported, 40 custom cursors, hotspot editor.")},
        {8, QStringLiteral("Complete WAV and MIDI sound support including volume control.")},
        {9, QStringLiteral("Display video with effects, borders, resizing and much more!")},
        {10, QString()},
        {11, QStringLiteral("Only $399.00 + shipping!")},
        {12, QStringLiteral("We accept Visa, Master Card or Discover")},
        {13, QString()},
        {17, QString()},
    };
    for (const auto& [number, text] : fixed)
        QCOMPARE(lines.at(number - 1), text);

    // The maker's lines: present, and with their fixed openings.
    for (int number : {3, 14, 15, 16})
        QVERIFY2(!lines.at(number - 1).trimmed().isEmpty(), qPrintable(QString::number(number)));
    QVERIFY(lines.at(17).startsWith(QStringLiteral("Orders Only: ")));
    QVERIFY(lines.at(18).startsWith(QStringLiteral("Information: ")));
    QVERIFY(lines.at(19).startsWith(QStringLiteral("Fax: ")));
    // Each of these lines needs at least one character after the colon and its space. For "Fax:
    // 5", indexOf gives 3 and size 6 > 3 + 2.
    for (int number : {18, 19, 20})
        QVERIFY(lines.at(number - 1).size() > lines.at(number - 1).indexOf(QLatin1Char(':')) + 2);
}

void InfoWindowTest::windowLayout()
{
    frmInfo info;
    QCOMPARE(info.windowTitle(), QStringLiteral("Lumora Professional Edition"));
    QVERIFY(!(info.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(info.palette().color(QPalette::Window), QColor(0, 0, 255));
    const QRect screen = info.screen()->geometry();
    // Centring is compared on the frame geometry, with one pixel of slack on each axis for
    // rounding of odd sizes.
    QVERIFY(qAbs(info.frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(info.frameGeometry().center().y() - screen.center().y()) <= 1);

    QLabel* label = pageLabel(info);
    QVERIFY(qobject_cast<Panel3D*>(label->parentWidget()));
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    QCOMPARE(label->backgroundRole(), QPalette::Base);
    QCOMPARE(label->foregroundRole(), QPalette::Text);
}

void InfoWindowTest::wholePageVisible()
{
    frmInfo info;

    QLabel* label = pageLabel(info);
    // Lays the text out the way the label does, wrapped at the contents width with the label's own
    // alignment. The check fails if the wrapped height exceeds the room available, and prints both
    // heights.
    const QRectF needed =
        QFontMetricsF(label->font())
            .boundingRect(QRectF(label->contentsRect()), int(label->alignment()) | Qt::TextWordWrap, label->text());
    QVERIFY2(needed.height() <= label->contentsRect().height(),
             qPrintable(QStringLiteral("%1 > %2").arg(needed.height()).arg(label->contentsRect().height())));
}

void InfoWindowTest::onlyOkCloses()
{
    frmInfo info;
    bool openAfterEscape = false;
    // Escape would normally reject a dialog. Visibility is read straight after it to show that the
    // key is ignored, and then Command1 must close the dialog with Accepted.
    execWith(info, [&] {
        QTest::keyClick(&info, Qt::Key_Escape);
        openAfterEscape = info.isVisible();
        info.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    QVERIFY(openAfterEscape);
    QCOMPARE(info.result(), int(QDialog::Accepted));
}

QTEST_MAIN(InfoWindowTest)
#include "InfoWindowTest.moc"
