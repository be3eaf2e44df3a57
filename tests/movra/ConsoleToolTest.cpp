// movra-console as a script drives it: one status line per input line.
#include "VideoCorpus.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class ConsoleToolTest : public QObject {
    Q_OBJECT
private slots:
    void printsOneStatusLinePerInputLine();
    void answersHelpVersionAndBadUsage();
};

// Each of the 15 script lines must produce exactly one status line. Lines starting with ':' are
// handled by the tool itself, and "bogus words" checks that an unknown command still answers.
void ConsoleToolTest::printsOneStatusLinePerInputLine()
{
    QTemporaryDir folder;
    const QString grab = folder.filePath("frame.png");
    QProcess console;
    console.start(QStringLiteral(LUMORA_BIN_DIR "/movra-console"),
                  {QStringLiteral(LUMORA_TESTDATA_DIR "/video/mov_h264_12.5fps.mov")});
    QVERIFY(console.waitForStarted());
    const QStringList script{
        "open",       "status length", ":set TimeFormat 1", "status length",   ":set TimeFormat 0",
        ":set To 21", ":command 14",   ":grab " + grab,     ":set Speed 2000", "play from 40 to 45",
        ":wait 600",  "bogus words",   ":set Colour 3",     ":set Speed 5000", ":wait 10",
    };
    // The trailing newline completes the last line. Closing the write channel then gives the tool
    // end of input, so it can finish and exit 0 within the 20 s wait.
    console.write(script.join(u'\n').toUtf8() + '\n');
    console.closeWriteChannel();
    QVERIFY(console.waitForFinished(20000));
    QCOMPARE(console.exitCode(), 0);
    // SkipEmptyParts drops the empty piece after the final newline, so the count compares with the
    // script's 15 lines.
    const QStringList lines = QString::fromUtf8(console.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), script.size());
    // value() yields an empty string for a missing column instead of indexing out of range.
    auto field = [&](int line, int column) { return lines[line].split(u'\t').value(column); };
    // Five tabs means six columns on every line. Column 1 holds the error code, 2 the message, 3
    // the mode and 4 the position.
    for (const QString& line : lines)
        QCOMPARE(line.count(u'\t'), 5);
    QCOMPARE(field(0, 1), QStringLiteral("0"));
    QCOMPARE(field(0, 3), QStringLiteral("stopped"));
    // With TimeFormat 0 the length is in frames (50). After ":set TimeFormat 1" it is in
    // milliseconds: 50 frames at 12.5 fps give 4000.
    QCOMPARE(field(1, 0), QStringLiteral("50"));
    QCOMPARE(field(3, 0), QStringLiteral("4000"));
    // ":set To 21" then ":command 14" leave the position at 21. The grab taken next must show that
    // frame's barcode.
    QCOMPARE(field(6, 4), QStringLiteral("21"));
    QCOMPARE(readBarcode(QImage(grab)), 21);
    // At speed 2000 the five frames from 40 to 45 take 200 ms instead of 400, so the ":wait 600"
    // line finds playback stopped at 45.
    QCOMPARE(field(9, 3), QStringLiteral("playing"));
    QCOMPARE(field(10, 3), QStringLiteral("stopped"));
    QCOMPARE(field(10, 4), QStringLiteral("45"));
    QCOMPARE(field(11, 1), QStringLiteral("10"));
    QCOMPARE(field(11, 2), QStringLiteral("The command is not recognized."));
    // A tool line reports its own outcome, not the failure of the command before it.
    QCOMPARE(field(12, 1), QStringLiteral("0"));
    QCOMPARE(field(12, 2), QString());
    // 5000 is above the highest speed the control takes, 2000.
    QCOMPARE(field(13, 1), QStringLiteral("15")); // the control refuses the speed
    QCOMPARE(field(14, 1), QStringLiteral("0"));
    // ":set Colour 3" names no setting. Its status line stays clean while the complaint goes to
    // standard error.
    QVERIFY(console.readAllStandardError().contains(":set knows"));
}

// Help (with what the : lines do) and the version exit 0 without reading a line; an unknown
// option or a second file exits 2, naming the problem, with the usage line.
void ConsoleToolTest::answersHelpVersionAndBadUsage()
{
    struct Case {
        QStringList arguments;
        int exitCode;
        QStringList outputIncludes;
        QStringList errorsInclude;
    };
    const Case cases[] = {
        {{"--help"},
         0,
         {"usage: movra-console [FILE]", ":command N", ":set NAME VALUE", ":wait MS", ":grab OUT.png"},
         {}},
        {{"-h"}, 0, {"usage: movra-console"}, {}},
        {{"--version"}, 0, {"movra-console 4.00\n"}, {}},
        {{"--loop", "clip.avi"}, 2, {}, {"'loop'", "usage: movra-console [FILE]"}},
        {{"-x"}, 2, {}, {"'x'", "usage:"}},
        {{"a.avi", "b.avi"}, 2, {}, {"one file", "usage:"}},
    };
    for (const Case& c : cases) {
        QProcess console;
        console.start(QStringLiteral(LUMORA_BIN_DIR "/movra-console"), c.arguments);
        QVERIFY(console.waitForStarted());
        // Closing input at once means a tool that did wait for lines would see end of input rather
        // than hang until the timeout.
        console.closeWriteChannel();
        QVERIFY(console.waitForFinished(20000));
        const QString output = QString::fromUtf8(console.readAllStandardOutput());
        const QString errors = QString::fromUtf8(console.readAllStandardError());
        // The failure message names the arguments of the case that went wrong.
        QVERIFY2(console.exitCode() == c.exitCode, qPrintable(c.arguments.join(' ')));
        for (const QString& part : c.outputIncludes)
            QVERIFY2(output.contains(part), qPrintable(output));
        for (const QString& part : c.errorsInclude)
            QVERIFY2(errors.contains(part), qPrintable(errors));
        // Standard error must be empty exactly for the cases that exit 0.
        QCOMPARE(errors.isEmpty(), c.exitCode == 0);
    }
}

QTEST_GUILESS_MAIN(ConsoleToolTest)
#include "ConsoleToolTest.moc"
