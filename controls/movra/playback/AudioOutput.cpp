/*
 * Keeps one process-wide output factory, starting as the PulseAudio one, which players copy and
 * tests replace; one mutex guards both the copy and the replacement.
 */
#include "AudioOutput.h"

#include "PulseAudioOutput.h"

#include <mutex>

namespace movra {
namespace {
std::mutex factoryMutex;

AudioOutputFactory& currentFactory()
{
    static AudioOutputFactory factory = PulseAudioOutput::factory();
    return factory;
}
} // namespace

AudioOutputFactory defaultAudioOutputFactory()
{
    std::lock_guard lock(factoryMutex);
    return currentFactory();
}

void setDefaultAudioOutputFactory(AudioOutputFactory factory)
{
    std::lock_guard lock(factoryMutex);
    currentFactory() = std::move(factory);
}

} // namespace movra
