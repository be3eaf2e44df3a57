#include "CommandParser.h"

#include <QHash>
#include <initializer_list>

namespace movra {
namespace {

QStringList tokenize(const QString& text, bool& unbalancedQuote) {
    QStringList tokens;
    QString current;
    bool inQuotes = false;
    bool haveToken = false;
    for (QChar c : text) {
        if (c == u'"') {
            inQuotes = !inQuotes;
            haveToken = true;
        } else if (!inQuotes && c.isSpace()) {
            if (haveToken)
                tokens << current;
            current.clear();
            haveToken = false;
        } else {
            current += c;
            haveToken = true;
        }
    }
    if (haveToken)
        tokens << current;
    unbalancedQuote = inQuotes;
    return tokens;
}

class Tokens {
public:
    explicit Tokens(QStringList tokens) : tokens_(std::move(tokens)) {}
    bool atEnd() const { return index_ >= tokens_.size(); }
    QString peek(int ahead = 0) const {
        return index_ + ahead < tokens_.size() ? tokens_[index_ + ahead].toLower() : QString();
    }
    QString take() { return atEnd() ? QString() : tokens_[index_++]; }
    // Takes the words of a (possibly multi-word) keyword when they come next.
    bool accept(const QString& phrase) {
        const QStringList words = phrase.split(u' ');
        for (int i = 0; i < words.size(); ++i)
            if (peek(i) != words[i])
                return false;
        index_ += int(words.size());
        return true;
    }
    // Takes the first of the phrases that comes next; returns it, or an empty text.
    QString acceptOneOf(std::initializer_list<const char*> phrases) {
        for (const char* phrase : phrases)
            if (accept(QString::fromLatin1(phrase)))
                return QString::fromLatin1(phrase);
        return {};
    }

private:
    QStringList tokens_;
    int index_ = 0;
};

MediaError readNumber(Tokens& tokens, qint64& value) {
    if (tokens.atEnd())
        return MediaError::MissingArgument;
    bool ok = false;
    value = tokens.take().toLongLong(&ok);
    return ok ? MediaError::None : MediaError::BadArgument;
}

// Words that follow the verb directly; one of them is never taken for a device name.
const QHash<MediaCommand::Verb, QStringList>& leadingKeywords() {
    using V = MediaCommand::Verb;
    static const QHash<V, QStringList> words{
        {V::Close, {}}, {V::Pause, {}}, {V::Resume, {}}, {V::Stop, {}},
        {V::Play, {"from", "to"}},
        {V::Seek, {"to"}},
        {V::Cue, {"output"}},
        {V::Status, {"mode", "position", "length", "start", "ready", "time", "frame", "speed", "volume",
                     "media", "number"}},
        {V::Set, {"time", "audio", "speed"}},
        {V::SetAudio, {"volume"}},
        {V::Where, {"source", "destination"}},
        {V::Put, {"source", "destination"}},
        {V::Window, {"state"}},
        {V::Capability, {"can", "has"}},
        {V::Info, {"file"}},
    };
    return words;
}

MediaError parseOpen(Tokens& tokens, MediaCommand& command) {
    const QString first = tokens.peek();
    if (!tokens.atEnd() && first != "type" && first != "alias" && first != "wait" && first != "notify")
        command.file = tokens.take();
    while (!tokens.atEnd()) {
        if (tokens.accept("type")) {
            if (tokens.atEnd())
                return MediaError::MissingArgument;
            const QString type = tokens.take().toLower();
            if (type == "avivideo")
                command.deviceType = 0;
            else if (type == "quicktime" || type == "qtmovie")
                command.deviceType = 1;
            else if (type != "digitalvideo" && type != "mpegvideo")
                return MediaError::BadArgument;
        } else if (tokens.accept("alias")) {
            if (tokens.atEnd())
                return MediaError::MissingArgument;
            command.alias = tokens.take();
        } else if (tokens.accept("wait")) {
            command.wait = true;
        } else if (tokens.accept("notify")) {
            command.notify = true;
        } else if (!tokens.accept("shareable")) {
            return MediaError::BadArgument;
        }
    }
    return MediaError::None;
}

MediaError parseArguments(Tokens& tokens, MediaCommand& command) {
    using V = MediaCommand::Verb;
    while (!tokens.atEnd()) {
        if (tokens.accept("wait")) {
            command.wait = true;
            continue;
        }
        if (tokens.accept("notify")) {
            command.notify = true;
            continue;
        }
        switch (command.verb) {
        case V::Play: {
            const bool isFrom = tokens.accept("from");
            if (!isFrom && !tokens.accept("to"))
                return MediaError::BadArgument;
            qint64 value = 0;
            if (MediaError e = readNumber(tokens, value); e != MediaError::None)
                return e;
            (isFrom ? command.from : command.to) = value;
            break;
        }
        case V::Seek: {
            if (!tokens.accept("to"))
                return MediaError::BadArgument;
            if (tokens.accept("start")) {
                command.seekTarget = MediaCommand::SeekTarget::Start;
            } else if (tokens.accept("end")) {
                command.seekTarget = MediaCommand::SeekTarget::End;
            } else {
                qint64 value = 0;
                if (MediaError e = readNumber(tokens, value); e != MediaError::None)
                    return e;
                command.to = value;
            }
            break;
        }
        case V::Cue:
            if (!tokens.accept("output"))
                return MediaError::BadArgument;
            break;
        case V::Status: {
            if (!command.item.isEmpty())
                return MediaError::BadArgument;
            command.item = tokens.acceptOneOf({"mode", "position", "length", "start position", "ready",
                                               "time format", "frame rate", "speed", "volume",
                                               "media present", "number of tracks"});
            if (command.item.isEmpty())
                return MediaError::BadArgument;
            break;
        }
        case V::Set:
            if (tokens.accept("time format")) {
                const QString unit = tokens.acceptOneOf({"frames", "milliseconds", "ms"});
                if (unit.isEmpty())
                    return tokens.atEnd() ? MediaError::MissingArgument : MediaError::BadArgument;
                command.timeFormat = unit == "frames" ? 0 : 1;
            } else if (tokens.accept("audio all")) {
                const QString state = tokens.acceptOneOf({"on", "off"});
                if (state.isEmpty())
                    return tokens.atEnd() ? MediaError::MissingArgument : MediaError::BadArgument;
                command.audioOn = state == "on";
            } else if (tokens.accept("speed")) {
                qint64 value = 0;
                if (MediaError e = readNumber(tokens, value); e != MediaError::None)
                    return e;
                if (value < 1 || value > 2000)
                    return MediaError::ValueOutOfRange;
                command.speed = int(value);
            } else {
                return MediaError::BadArgument;
            }
            break;
        case V::SetAudio: {
            if (!tokens.accept("volume"))
                return MediaError::BadArgument;
            if (!tokens.accept("to"))
                return tokens.atEnd() ? MediaError::MissingArgument : MediaError::BadArgument;
            qint64 value = 0;
            if (MediaError e = readNumber(tokens, value); e != MediaError::None)
                return e;
            if (value < 0 || value > 1000)
                return MediaError::ValueOutOfRange;
            command.volume = int(value);
            break;
        }
        case V::Where:
        case V::Put: {
            if (!command.item.isEmpty())
                return MediaError::BadArgument;
            command.item = tokens.acceptOneOf({"source", "destination"});
            if (command.item.isEmpty())
                return MediaError::BadArgument;
            command.region = command.item == "source" ? MediaCommand::Region::Source
                                                      : MediaCommand::Region::Destination;
            if (command.verb == V::Put && tokens.accept("at")) {
                qint64 r[4] = {};
                for (qint64& v : r)
                    if (MediaError e = readNumber(tokens, v); e != MediaError::None)
                        return e;
                if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > 32767 || r[1] + r[3] > 32767)
                    return MediaError::ValueOutOfRange;
                command.rect = QRect(int(r[0]), int(r[1]), int(r[2]), int(r[3]));
            }
            break;
        }
        case V::Window: {
            if (!command.item.isEmpty() || !tokens.accept("state"))
                return MediaError::BadArgument;
            const QString state = tokens.acceptOneOf({"show", "hide"});
            if (state.isEmpty())
                return tokens.atEnd() ? MediaError::MissingArgument : MediaError::BadArgument;
            command.item = state;
            command.show = state == "show";
            break;
        }
        case V::Capability:
            if (!command.item.isEmpty())
                return MediaError::BadArgument;
            command.item = tokens.acceptOneOf({"can play", "can seek", "has audio", "has video"});
            if (command.item.isEmpty())
                return MediaError::BadArgument;
            break;
        case V::Info:
            if (!command.item.isEmpty() || !tokens.accept("file"))
                return MediaError::BadArgument;
            command.item = "file";
            break;
        default:
            return MediaError::BadArgument;
        }
    }
    const bool needsItem = command.verb == V::Status || command.verb == V::Where || command.verb == V::Put ||
                           command.verb == V::Window || command.verb == V::Capability || command.verb == V::Info;
    if (needsItem && command.item.isEmpty())
        return MediaError::MissingArgument;
    if (command.verb == V::Seek && command.seekTarget == MediaCommand::SeekTarget::Position && !command.to)
        return MediaError::MissingArgument;
    if (command.verb == V::Set && !command.timeFormat && !command.audioOn && !command.speed)
        return MediaError::MissingArgument;
    if (command.verb == V::SetAudio && !command.volume)
        return MediaError::MissingArgument;
    return MediaError::None;
}

} // namespace

ParsedCommand parseCommandString(const QString& text, const QStringList& deviceNames) {
    using V = MediaCommand::Verb;
    static const QHash<QString, V> verbs{
        {"open", V::Open}, {"close", V::Close}, {"play", V::Play}, {"pause", V::Pause},
        {"resume", V::Resume}, {"stop", V::Stop}, {"seek", V::Seek}, {"cue", V::Cue},
        {"status", V::Status}, {"set", V::Set}, {"setaudio", V::SetAudio}, {"where", V::Where},
        {"put", V::Put}, {"window", V::Window}, {"capability", V::Capability}, {"info", V::Info},
    };
    ParsedCommand result;
    bool unbalanced = false;
    Tokens tokens(tokenize(text, unbalanced));
    if (unbalanced) {
        result.error = MediaError::BadArgument;
        return result;
    }
    if (tokens.atEnd()) {
        result.error = MediaError::EmptyCommand;
        return result;
    }
    const auto verb = verbs.find(tokens.take().toLower());
    if (verb == verbs.end()) {
        result.error = MediaError::UnknownCommand;
        return result;
    }
    result.command.verb = *verb;
    if (*verb == V::Open) {
        result.error = parseOpen(tokens, result.command);
        return result;
    }
    const QString next = tokens.peek();
    const bool keyword = next == "wait" || next == "notify" || leadingKeywords().value(*verb).contains(next);
    if (!tokens.atEnd() && !keyword) {
        bool known = next == "all";
        for (const QString& name : deviceNames)
            known = known || (!name.isEmpty() && name.compare(next, Qt::CaseInsensitive) == 0);
        // An unknown word followed by more is taken for a device name; alone it is a bad argument.
        if (known) {
            tokens.take();
        } else if (!tokens.peek(1).isEmpty()) {
            result.error = MediaError::UnknownDevice;
            return result;
        }
    }
    result.error = parseArguments(tokens, result.command);
    return result;
}

} // namespace movra
