// movra-console [--help] [--version] [FILE]: drives the video control from standard input, without a screen.
// A plain line is a media command string; a line starting with ':' is a tool command. After
// every line one tab-separated status line is printed:
// ReturnString, ErrorCode, ErrorMessage, Mode, Position, Length.
// For a tool line, ErrorCode and ErrorMessage tell how that line went: the control's error when the
// line ran a command, had a setting refused or saw playback fail; 0 and nothing otherwise.
#include "CommandLine.h"
#include "Movra.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QMetaProperty>
#include <QTimer>
#include <QVariant>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr const char* kName = "movra-console";
constexpr const char* kUsage = "usage: movra-console [FILE]\n";

const QStringList kSettableProperties{"FileName",   "DeviceType", "From",   "To",       "TimeFormat", "Speed",
                                      "WaveVolume", "Mute",       "Repeat", "AutoPlay", "Notify"};

void setDeviceTypeFromName(Movra& movra, const QString& path)
{
    const QString ending = path.right(4).toUpper();
    if (ending == ".AVI")
        movra.setDeviceType(Movra::kDeviceAvi);
    else if (ending == ".MOV")
        movra.setDeviceType(Movra::kDeviceMov);
}

void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

struct ControlError {
    int code = 0;
    QString message;
    bool operator==(const ControlError&) const = default;
};

ControlError controlErrorOf(const Movra& movra) { return {movra.ErrorCode(), movra.ErrorMessage()}; }

// Returns an error text for the tool's own mistakes, or an empty text. Sets controlErrorIsOurs when
// the control's error status belongs to this line: a line that runs no command leaves ErrorCode as
// the last command set it, and printing that would blame the line for an older failure.
QString runToolCommand(Movra& movra, const QString& line, bool& controlErrorIsOurs)
{
    const QString rest = line.mid(1).trimmed();
    const QString verb = rest.section(u' ', 0, 0, QString::SectionSkipEmpty);
    const QString argument = rest.section(u' ', 1, -1, QString::SectionSkipEmpty);
    bool ok = false;
    if (verb == "command") {
        const int code = argument.toInt(&ok);
        if (!ok)
            return QStringLiteral(":command needs a number");
        movra.setCommand(code);
        controlErrorIsOurs = true;
    } else if (verb == "set") {
        const QString name = argument.section(u' ', 0, 0, QString::SectionSkipEmpty);
        const QString value = argument.section(u' ', 1, -1, QString::SectionSkipEmpty);
        if (!kSettableProperties.contains(name))
            return QStringLiteral(":set knows ") + kSettableProperties.join(u' ');
        if (name == "FileName") {
            // With AutoPlay on, naming a file opens and plays it: a command.
            movra.setFileName(value);
            setDeviceTypeFromName(movra, value);
            controlErrorIsOurs = true;
        } else {
            const QMetaProperty property =
                movra.metaObject()->property(movra.metaObject()->indexOfProperty(name.toLatin1()));
            QVariant converted;
            if (property.typeId() == QMetaType::Bool) {
                const QString v = value.toLower();
                if (v != "true" && v != "false" && v != "1" && v != "0" && v != "-1")
                    return QStringLiteral(":set %1 needs true or false").arg(name);
                converted = v == "true" || v == "1" || v == "-1";
            } else {
                converted = value.toInt(&ok);
                if (!ok)
                    return QStringLiteral(":set %1 needs a number").arg(name);
            }
            property.write(&movra, converted);
            // The control refuses a value by keeping the old one and reporting why.
            controlErrorIsOurs = property.read(&movra) != converted;
        }
    } else if (verb == "wait") {
        const int ms = argument.toInt(&ok);
        if (!ok || ms < 0)
            return QStringLiteral(":wait needs milliseconds");
        // Playback that ends in a decoding error reports it while we wait.
        const ControlError before = controlErrorOf(movra);
        runEventsFor(ms);
        controlErrorIsOurs = !(controlErrorOf(movra) == before);
    } else if (verb == "grab") {
        // The picture of the last seek may still be decoding: scripts want exactly that frame.
        constexpr int kPictureWaitMs = 30000;
        if (!movra.waitForPicture(kPictureWaitMs))
            return QStringLiteral(":grab: the picture did not come");
        const QImage frame = movra.shownFrame();
        if (frame.isNull())
            return QStringLiteral(":grab: no picture is shown");
        if (!frame.save(argument))
            return QStringLiteral(":grab: cannot write ") + argument;
    } else {
        return QStringLiteral("unknown tool command; use :command, :set, :wait or :grab");
    }
    return {};
}

QString helpText()
{
    return QStringLiteral(
               "usage: movra-console [FILE]\n"
               "Hosts the video control without a screen and reads lines from standard input. After every line\n"
               "it prints ReturnString, ErrorCode, ErrorMessage, Mode, Position and Length, tab-separated.\n"
               "  FILE              the control's FileName before the first line\n"
               "  a plain line      a media command string: open, play from 10 to 20, status mode, ...\n"
               "  :command N        writes command code N to Command\n"
               "  :set NAME VALUE   sets a property, one of: %1\n"
               "  :wait MS          lets playback run for MS milliseconds\n"
               "  :grab OUT.png     saves the frame shown, first waiting for the picture the last command\n"
               "                    asked for (a seek's picture follows its status)\n"
               "For a : line the error columns tell how that line went: 0 unless it ran a command, had a\n"
               "setting refused or saw playback fail; a mistake in the line itself is named on standard error.\n"
               "It exits 0 at the end of the input.\n"
               "  --help            show this text\n"
               "  --version         show the version\n")
        .arg(kSettableProperties.join(u' '));
}

QString oneLine(QString text) { return text.replace(u'\t', u' ').replace(u'\n', u' '); }

} // namespace

int main(int argc, char* argv[])
{
    // Read before Qt's application object exists, which would take options such as -reverse.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    const QCommandLineOption helpOption(QStringList{"h", "help"});
    const QCommandLineOption versionOption("version");
    parser.addOptions({helpOption, versionOption});
    if (!parser.parse(arguments))
        return tool::badUsage(kName, parser.errorText(), kUsage);
    if (parser.isSet(helpOption))
        return tool::showHelp(qPrintable(helpText()));
    if (parser.isSet(versionOption))
        return tool::showVersion(kName);
    if (parser.positionalArguments().size() > 1)
        return tool::badUsage(kName, QStringLiteral("one file at most"), kUsage);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt would take a file named like one of its options (-reverse, -style) for itself.
    int qtArgumentCount = 1;
    QApplication app(qtArgumentCount, argv);
    Movra movra;
    movra.resize(320, 240);
    movra.show();
    if (!parser.positionalArguments().isEmpty()) {
        const QString fileName = parser.positionalArguments().constFirst();
        movra.setFileName(fileName);
        setDeviceTypeFromName(movra, fileName);
    }
    std::string raw;
    while (std::getline(std::cin, raw)) {
        const QString line = QString::fromStdString(raw).trimmed();
        QString toolError;
        bool controlErrorIsOurs = true;
        if (line.startsWith(u':')) {
            controlErrorIsOurs = false;
            toolError = runToolCommand(movra, line, controlErrorIsOurs);
        } else {
            movra.setCommandString(line);
        }
        QCoreApplication::processEvents();
        if (!toolError.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(toolError));
        const ControlError error = controlErrorIsOurs ? controlErrorOf(movra) : ControlError{};
        const QString status =
            QStringList{
                oneLine(movra.ReturnString()),     QString::number(error.code),    oneLine(error.message), movra.Mode(),
                QString::number(movra.Position()), QString::number(movra.Length())}
                .join(u'\t');
        std::printf("%s\n", qPrintable(status));
        std::fflush(stdout);
    }
    return 0;
}
