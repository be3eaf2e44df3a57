#include "Movra.h"

#include <QPainter>

struct Movra::State {
    int command = 0;
    QString commandString;
    QString fileName;
    int deviceType = kDeviceAvi;
    QString mode = QStringLiteral("not ready");
    QString returnString;
    int errorCode = 0;
    QString errorMessage;
    int notifyValue = 0;
    int from = 0;
    int to = 0;
    int timeFormat = kTimeFormatFrames;
    bool notify = false;
    bool autoPlay = false;
    bool repeat = false;
    bool mute = false;
    bool effectsEnabled = false;
    int speed = 1000;
    int waveVolume = 65535;
    int mainEffect = 0, mainGrain = 1, mainDelay = 0;
    bool transitionEnabled = false;
    int transitionEffect = 0, transitionGrain = 1, transitionDelay = 0, transitionStyle = 0;
    quint32 transitionBackColor = 0, transitionForeColor = 0xffffff;
    int dissolveMode = 0, dissolveEffect1 = 0, dissolveEffect2 = 0, dissolveEffect3 = 0;
    bool wandEnabled = false;
    int wandWidth = 1;
    quint32 wandColor = 0xffffff;
    QImage frame;
};

Movra::Movra(QWidget* parent) : QWidget(parent), d(std::make_unique<State>()) {}
Movra::~Movra() = default;

int Movra::Command() const { return d->command; }
void Movra::setCommand(int code) { d->command = code; }
QString Movra::CommandString() const { return d->commandString; }
void Movra::setCommandString(const QString& command) { d->commandString = command; }
QString Movra::FileName() const { return d->fileName; }
void Movra::setFileName(const QString& path) { d->fileName = path; }
int Movra::DeviceType() const { return d->deviceType; }
void Movra::setDeviceType(int type) { d->deviceType = type; }
QString Movra::Mode() const { return d->mode; }
int Movra::Position() const { return 0; }
int Movra::StartPosition() const { return 0; }
int Movra::Length() const { return 0; }
QString Movra::ReturnString() const { return d->returnString; }
int Movra::ErrorCode() const { return d->errorCode; }
QString Movra::ErrorMessage() const { return d->errorMessage; }
int Movra::NotifyValue() const { return d->notifyValue; }
int Movra::From() const { return d->from; }
void Movra::setFrom(int position) { d->from = position; }
int Movra::To() const { return d->to; }
void Movra::setTo(int position) { d->to = position; }
int Movra::TimeFormat() const { return d->timeFormat; }
void Movra::setTimeFormat(int format) { d->timeFormat = format; }
bool Movra::Notify() const { return d->notify; }
void Movra::setNotify(bool on) { d->notify = on; }
bool Movra::AutoPlay() const { return d->autoPlay; }
void Movra::setAutoPlay(bool on) { d->autoPlay = on; }
bool Movra::Repeat() const { return d->repeat; }
void Movra::setRepeat(bool on) { d->repeat = on; }
bool Movra::Mute() const { return d->mute; }
void Movra::setMute(bool on) { d->mute = on; }
bool Movra::EffectsEnabled() const { return d->effectsEnabled; }
void Movra::setEffectsEnabled(bool on) { d->effectsEnabled = on; }
int Movra::Speed() const { return d->speed; }
void Movra::setSpeed(int speed) { d->speed = speed; }
int Movra::WaveVolume() const { return d->waveVolume; }
void Movra::setWaveVolume(int volume) { d->waveVolume = volume; }

int Movra::MainEffect() const { return d->mainEffect; }
void Movra::setMainEffect(int effect) { d->mainEffect = effect; }
int Movra::MainGrain() const { return d->mainGrain; }
void Movra::setMainGrain(int grain) { d->mainGrain = grain; }
int Movra::MainDelay() const { return d->mainDelay; }
void Movra::setMainDelay(int delay) { d->mainDelay = delay; }
bool Movra::TransitionEnabled() const { return d->transitionEnabled; }
void Movra::setTransitionEnabled(bool on) { d->transitionEnabled = on; }
int Movra::TransitionEffect() const { return d->transitionEffect; }
void Movra::setTransitionEffect(int effect) { d->transitionEffect = effect; }
int Movra::TransitionGrain() const { return d->transitionGrain; }
void Movra::setTransitionGrain(int grain) { d->transitionGrain = grain; }
int Movra::TransitionDelay() const { return d->transitionDelay; }
void Movra::setTransitionDelay(int delay) { d->transitionDelay = delay; }
int Movra::TransitionStyle() const { return d->transitionStyle; }
void Movra::setTransitionStyle(int style) { d->transitionStyle = style; }
quint32 Movra::TransitionBackColor() const { return d->transitionBackColor; }
void Movra::setTransitionBackColor(quint32 colour) { d->transitionBackColor = colour; }
quint32 Movra::TransitionForeColor() const { return d->transitionForeColor; }
void Movra::setTransitionForeColor(quint32 colour) { d->transitionForeColor = colour; }
int Movra::DissolveMode() const { return d->dissolveMode; }
void Movra::setDissolveMode(int mode) { d->dissolveMode = mode; }
int Movra::DissolveEffect1() const { return d->dissolveEffect1; }
void Movra::setDissolveEffect1(int effect) { d->dissolveEffect1 = effect; }
int Movra::DissolveEffect2() const { return d->dissolveEffect2; }
void Movra::setDissolveEffect2(int effect) { d->dissolveEffect2 = effect; }
int Movra::DissolveEffect3() const { return d->dissolveEffect3; }
void Movra::setDissolveEffect3(int effect) { d->dissolveEffect3 = effect; }
bool Movra::WandEnabled() const { return d->wandEnabled; }
void Movra::setWandEnabled(bool on) { d->wandEnabled = on; }
int Movra::WandWidth() const { return d->wandWidth; }
void Movra::setWandWidth(int width) { d->wandWidth = width; }
quint32 Movra::WandColor() const { return d->wandColor; }
void Movra::setWandColor(quint32 colour) { d->wandColor = colour; }

QImage Movra::shownFrame() const { return d->frame; }

void Movra::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}
