/*
 * Maps a numeric command code to the same ParsedCommand the string parser produces. It sets the
 * verb, a follow-up action for the open variants, seek targets, and the control's From and To only
 * for the codes that use them. Code 9 and anything outside 1..17 yields InvalidCommandCode.
 */
#include "CommandCodes.h"

namespace movra {

ParsedCommand commandForCode(int code, qint64 from, qint64 to)
{
    using V = MediaCommand::Verb;
    ParsedCommand result;
    MediaCommand& c = result.command;
    switch (code) {
    case 1: c.verb = V::Close; break;
    case 2: c.verb = V::Cue; break;
    case 3: c.verb = V::Open; break;
    case 4:
        c.verb = V::Open;
        c.then = MediaCommand::Then::Cue;
        break;
    case 5:
        c.verb = V::Open;
        c.then = MediaCommand::Then::Play;
        break;
    case 6: c.verb = V::Pause; break;
    case 7: c.verb = V::Play; break;
    case 8:
        c.verb = V::Play;
        // Code 8 always plays from position 0, whatever From holds.
        c.from = 0;
        break;
    case 10: c.verb = V::Resume; break;
    case 11: c.verb = V::Stop; break;
    case 12:
        c.verb = V::Seek;
        c.seekTarget = MediaCommand::SeekTarget::End;
        break;
    case 13:
        c.verb = V::Seek;
        c.seekTarget = MediaCommand::SeekTarget::Start;
        break;
    case 14:
        c.verb = V::Seek;
        // Code 14 seeks to To alone; From is ignored.
        c.to = to;
        break;
    case 15:
        c.verb = V::Play;
        c.from = from;
        c.to = to;
        break;
    case 16:
        c.verb = V::Play;
        c.from = from;
        break;
    case 17:
        c.verb = V::Play;
        c.to = to;
        break;
    // No verb is set here; the error alone marks the result.
    default: result.error = MediaError::InvalidCommandCode; break;
    }
    return result;
}

} // namespace movra
