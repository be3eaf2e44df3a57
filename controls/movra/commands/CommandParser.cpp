/*
 * Parses a media command string in three stages. tokenize splits it into words, honouring double
 * quotes. The first word picks a VerbSyntax from the table, after which an optional file or device
 * name is taken. readClauses then loops over the remaining words, matching wait, notify or one of
 * the verb's clause keywords and letting that clause's reader consume its arguments into the
 * MediaCommand. Keywords match case-insensitively through Tokens::peek, while taken values such as
 * file names and aliases keep their case. The first error stops parsing and is returned in
 * ParsedCommand alongside whatever was already filled.
 */
#include "CommandParser.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace movra {
namespace {

// Quote marks toggle quoting and are dropped, and whitespace inside quotes stays in the token.
// E.g. open "my clip.avi" alias v gives open, my clip.avi, alias, v, and a"b c"d gives the single
// token ab cd. An odd number of quotes sets unbalancedQuote.
QStringList tokenize(const QString& text, bool& unbalancedQuote)
{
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
    // A cursor over the tokens. peek lowercases and returns an empty string past the end, so a
    // keyword comparison there simply fails.
    bool atEnd() const { return index_ >= tokens_.size(); }
    QString peek(int ahead = 0) const
    {
        return index_ + ahead < tokens_.size() ? tokens_[index_ + ahead].toLower() : QString();
    }
    // Unlike peek, take keeps the original case; file names and aliases rely on this.
    QString take() { return atEnd() ? QString() : tokens_[index_++]; }
    // Takes the words of a (possibly multi-word) keyword when they come next.
    bool accept(const QString& phrase)
    {
        // All or nothing: time format advances two words only when both match; time alone leaves
        // the cursor where it was.
        const QStringList words = phrase.split(u' ');
        for (int i = 0; i < words.size(); ++i)
            if (peek(i) != words[i])
                return false;
        index_ += int(words.size());
        return true;
    }

private:
    QStringList tokens_;
    int index_ = 0;
};

// The token is consumed even when it is not a number, which yields BadArgument; at the end it is
// MissingArgument.
MediaError readNumber(Tokens& tokens, qint64& value)
{
    if (tokens.atEnd())
        return MediaError::MissingArgument;
    bool ok = false;
    value = tokens.take().toLongLong(&ok);
    return ok ? MediaError::None : MediaError::BadArgument;
}

// Bounds are inclusive: speed 2000 passes, 2001 gives ValueOutOfRange.
template <qint64 Min, qint64 Max> MediaError readNumberIn(Tokens& tokens, qint64& value)
{
    if (MediaError e = readNumber(tokens, value); e != MediaError::None)
        return e;
    return value < Min || value > Max ? MediaError::ValueOutOfRange : MediaError::None;
}

// One of a few words, each standing for a value.
template <typename T> struct Choice {
    const char* word;
    T value;
};

// The first choice in array order that matches wins. A wrong word is not consumed, and the error
// tells the end of input apart from an unknown word.
template <typename T, std::size_t N>
MediaError readChoice(Tokens& tokens, const Choice<T> (&choices)[N], std::optional<T>& into)
{
    for (const Choice<T>& choice : choices) {
        if (tokens.accept(QString::fromLatin1(choice.word))) {
            into = choice.value;
            return MediaError::None;
        }
    }
    return tokens.atEnd() ? MediaError::MissingArgument : MediaError::BadArgument;
}

using Command = MediaCommand;
using V = Command::Verb;

// A clause of a verb: its keyword (one or more words) and how the words after it are read.
// A reader is called once the keyword has been taken.
struct Clause {
    const char* keyword;
    MediaError (*read)(Tokens&, Command&);
};

// An item named by its keyword alone; a command names one item.
template <auto Member, auto Item> MediaError item(Tokens&, Command& c)
{
    if ((c.*Member).has_value())
        return MediaError::BadArgument;
    c.*Member = Item;
    return MediaError::None;
}

// No duplicate or range check: play from 5 from 9 leaves from at 9, and negative numbers are
// accepted.
template <auto Member> MediaError position(Tokens& t, Command& c)
{
    qint64 value = 0;
    if (MediaError e = readNumber(t, value); e != MediaError::None)
        return e;
    c.*Member = value;
    return MediaError::None;
}

// start and end set the target and leave to unset; any other word must be a number stored in to.
MediaError seekTo(Tokens& t, Command& c)
{
    if (t.accept("start")) {
        c.seekTarget = Command::SeekTarget::Start;
        return MediaError::None;
    }
    if (t.accept("end")) {
        c.seekTarget = Command::SeekTarget::End;
        return MediaError::None;
    }
    return position<&Command::to>(t, c);
}

// Lets a keyword stand with no arguments; it is accepted and changes nothing.
MediaError nothingMore(Tokens&, Command&) { return MediaError::None; }

MediaError timeFormat(Tokens& t, Command& c)
{
    static const Choice<TimeFormat> units[] = {
        {"frames", TimeFormat::Frames}, {"milliseconds", TimeFormat::Milliseconds}, {"ms", TimeFormat::Milliseconds}};
    return readChoice(t, units, c.timeFormat);
}

MediaError audioAll(Tokens& t, Command& c)
{
    static const Choice<bool> states[] = {{"on", true}, {"off", false}};
    return readChoice(t, states, c.audioOn);
}

MediaError speed(Tokens& t, Command& c)
{
    qint64 value = 0;
    if (MediaError e = readNumberIn<1, 2000>(t, value); e != MediaError::None)
        return e;
    c.speed = int(value);
    return MediaError::None;
}

// The literal word to is required after volume, as in setaudio volume to 500; the value must be
// 0..1000.
MediaError volumeTo(Tokens& t, Command& c)
{
    if (!t.accept("to"))
        return t.atEnd() ? MediaError::MissingArgument : MediaError::BadArgument;
    qint64 value = 0;
    if (MediaError e = readNumberIn<0, 1000>(t, value); e != MediaError::None)
        return e;
    c.volume = int(value);
    return MediaError::None;
}

// Reads x, y, width and height, and rejects a second at. E.g. 100 50 640 480 passes; negative x or
// y, zero width or height, or a right or bottom edge past 32767 gives ValueOutOfRange.
MediaError rectangleAt(Tokens& t, Command& c)
{
    if (c.rect)
        return MediaError::BadArgument;
    qint64 r[4] = {};
    for (qint64& v : r)
        if (MediaError e = readNumber(t, v); e != MediaError::None)
            return e;
    if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > 32767 || r[1] + r[3] > 32767)
        return MediaError::ValueOutOfRange;
    c.rect = QRect(int(r[0]), int(r[1]), int(r[2]), int(r[3]));
    return MediaError::None;
}

MediaError windowState(Tokens& t, Command& c)
{
    if (c.show)
        return MediaError::BadArgument;
    static const Choice<bool> states[] = {{"show", true}, {"hide", false}};
    return readChoice(t, states, c.show);
}

MediaError deviceType(Tokens& t, Command& c)
{
    if (t.atEnd())
        return MediaError::MissingArgument;
    const QString type = t.take().toLower();
    // digitalvideo and mpegvideo are accepted but leave deviceType as it was.
    if (type == "avivideo")
        c.deviceType = DeviceType::Avi;
    else if (type == "quicktime" || type == "qtmovie")
        c.deviceType = DeviceType::Mov;
    else if (type != "digitalvideo" && type != "mpegvideo")
        return MediaError::BadArgument;
    return MediaError::None;
}

MediaError alias(Tokens& t, Command& c)
{
    if (t.atEnd())
        return MediaError::MissingArgument;
    // The alias keeps its case, since take does not lowercase.
    c.alias = t.take();
    return MediaError::None;
}

using Status = Command::StatusItem;
using Capability = Command::CapabilityItem;
using Region = Command::Region;

// A verb of the language: its word, its clauses (wait and notify go with every verb), and
// whether what it needs is there once every word has been read.
struct VerbSyntax {
    const char* word;
    V verb;
    std::vector<Clause> clauses;
    bool (*complete)(const Command&) = nullptr; // none: nothing is required
    bool fileNameFirst = false;                 // open: a first word that is no keyword is the file
};

const std::vector<VerbSyntax>& syntax()
{
    // Verb words are compared after lowercasing. Within a verb, clause keywords are tried in
    // listed order and the first whose words all match is used.
    static const std::vector<VerbSyntax> verbs{
        {"open", V::Open, {{"type", deviceType}, {"alias", alias}, {"shareable", nothingMore}}, nullptr, true},
        {"close", V::Close, {}},
        {"play", V::Play, {{"from", position<&Command::from>}, {"to", position<&Command::to>}}},
        {"pause", V::Pause, {}},
        {"resume", V::Resume, {}},
        {"stop", V::Stop, {}},
        {"seek",
         V::Seek,
         {{"to", seekTo}},
         [](const Command& c) { return c.seekTarget != Command::SeekTarget::Position || c.to.has_value(); }},
        {"cue", V::Cue, {{"output", nothingMore}}},
        {"status",
         V::Status,
         {{"mode", item<&Command::status, Status::Mode>},
          {"position", item<&Command::status, Status::Position>},
          {"length", item<&Command::status, Status::Length>},
          {"start position", item<&Command::status, Status::StartPosition>},
          {"ready", item<&Command::status, Status::Ready>},
          {"time format", item<&Command::status, Status::TimeFormat>},
          {"frame rate", item<&Command::status, Status::FrameRate>},
          {"speed", item<&Command::status, Status::Speed>},
          {"volume", item<&Command::status, Status::Volume>},
          {"media present", item<&Command::status, Status::MediaPresent>},
          {"number of tracks", item<&Command::status, Status::NumberOfTracks>}},
         [](const Command& c) { return c.status.has_value(); }},
        {"set",
         V::Set,
         {{"time format", timeFormat}, {"audio all", audioAll}, {"speed", speed}},
         [](const Command& c) { return c.timeFormat || c.audioOn || c.speed; }},
        {"setaudio", V::SetAudio, {{"volume", volumeTo}}, [](const Command& c) { return c.volume.has_value(); }},
        {"where",
         V::Where,
         {{"source", item<&Command::region, Region::Source>},
          {"destination", item<&Command::region, Region::Destination>}},
         [](const Command& c) { return c.region.has_value(); }},
        {"put",
         V::Put,
         {{"source", item<&Command::region, Region::Source>},
          {"destination", item<&Command::region, Region::Destination>},
          {"at", rectangleAt}},
         [](const Command& c) { return c.region.has_value(); }},
        {"window", V::Window, {{"state", windowState}}, [](const Command& c) { return c.show.has_value(); }},
        {"capability",
         V::Capability,
         {{"can play", item<&Command::capability, Capability::CanPlay>},
          {"can seek", item<&Command::capability, Capability::CanSeek>},
          {"has audio", item<&Command::capability, Capability::HasAudio>},
          {"has video", item<&Command::capability, Capability::HasVideo>}},
         [](const Command& c) { return c.capability.has_value(); }},
        {"info",
         V::Info,
         {{"file", item<&Command::info, Command::InfoItem::File>}},
         [](const Command& c) { return c.info.has_value(); }},
    };
    return verbs;
}

// Whether the next word begins wait, notify or one of the verb's clauses: such a word is
// never taken for a device or file name.
bool keywordNext(const Tokens& tokens, const VerbSyntax& verb)
{
    const QString next = tokens.peek();
    if (next == "wait" || next == "notify")
        return true;
    for (const Clause& clause : verb.clauses)
        if (QString::fromLatin1(clause.keyword).section(u' ', 0, 0) == next)
            return true;
    return false;
}

// wait and notify may appear anywhere and repeat. A word that is no clause keyword gives
// BadArgument. After the last word the verb's completeness check runs, so a bare status or seek
// gives MissingArgument.
MediaError readClauses(Tokens& tokens, const VerbSyntax& verb, Command& command)
{
    while (!tokens.atEnd()) {
        if (tokens.accept("wait")) {
            command.wait = true;
            continue;
        }
        if (tokens.accept("notify")) {
            command.notify = true;
            continue;
        }
        const auto clause = std::find_if(verb.clauses.begin(), verb.clauses.end(), [&](const Clause& c) {
            return tokens.accept(QString::fromLatin1(c.keyword));
        });
        if (clause == verb.clauses.end())
            return MediaError::BadArgument;
        if (MediaError e = clause->read(tokens, command); e != MediaError::None)
            return e;
    }
    return !verb.complete || verb.complete(command) ? MediaError::None : MediaError::MissingArgument;
}

} // namespace

ParsedCommand parseCommandString(const QString& text, const QStringList& deviceNames)
{
    ParsedCommand result;
    bool unbalanced = false;
    Tokens tokens(tokenize(text, unbalanced));
    // Unbalanced quotes are rejected before the verb is looked at.
    if (unbalanced) {
        result.error = MediaError::BadArgument;
        return result;
    }
    if (tokens.atEnd()) {
        result.error = MediaError::EmptyCommand;
        return result;
    }
    const QString word = tokens.take().toLower();
    const auto verb = std::find_if(syntax().begin(), syntax().end(),
                                   [&](const VerbSyntax& v) { return word == QLatin1String(v.word); });
    if (verb == syntax().end()) {
        result.error = MediaError::UnknownCommand;
        return result;
    }
    result.command.verb = verb->verb;
    // A name is considered only when the next word is not wait, notify or a clause keyword of this
    // verb.
    if (!tokens.atEnd() && !keywordNext(tokens, *verb)) {
        if (verb->fileNameFirst) {
            // For open the first such word is the file, taken with its case.
            result.command.file = tokens.take();
        } else {
            const QString next = tokens.peek();
            // all or a device name matches case-insensitively; empty names in the list never
            // match.
            bool known = next == "all";
            for (const QString& name : deviceNames)
                known = known || (!name.isEmpty() && name.compare(next, Qt::CaseInsensitive) == 0);
            // An unknown word followed by more is taken for a device name; alone it is a bad argument.
            if (known) {
                // A known name is consumed and otherwise ignored; the result does not record which
                // device it named.
                tokens.take();
            } else if (!tokens.peek(1).isEmpty()) {
                result.error = MediaError::UnknownDevice;
                return result;
            }
        }
    }
    result.error = readClauses(tokens, *verb, result.command);
    return result;
}

} // namespace movra
