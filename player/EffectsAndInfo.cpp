// frmMovraTest: the Setup Effects button and the Info and About commands, which open shared modal windows.
#include "frmMovraTest.h"

#include "Check3D.h"
#include "Desktop.h"
#include "EffectSettings.h"
#include "Movra.h"
#include "WindowHelpers.h"
#include "frmAbout.h"
#include "frmInfo.h"
#include "frmSelectEffect.h"

void frmMovraTest::cmdEffectsClick()
{
    platform::setBusyPointer(true);
    EffectSettingsRecord& s = EffectSettings;
    s.MainEffect = qint16(Movra1->MainEffect());
    s.MainGrain = qint16(Movra1->MainGrain());
    s.MainDelay = qint16(Movra1->MainDelay());
    s.DissolveMode = qint16(Movra1->DissolveMode());
    s.DissolveEffect1 = qint16(Movra1->DissolveEffect1());
    s.DissolveEffect2 = qint16(Movra1->DissolveEffect2());
    s.DissolveEffect3 = qint16(Movra1->DissolveEffect3());
    s.TransitionEnabled = Movra1->TransitionEnabled();
    s.TransitionEffect = qint16(Movra1->TransitionEffect());
    s.TransitionGrain = qint16(Movra1->TransitionGrain());
    s.TransitionDelay = qint16(Movra1->TransitionDelay());
    s.TransitionStyle = qint16(Movra1->TransitionStyle());
    s.WandEnabled = Movra1->WandEnabled();
    s.WandWidth = qint16(Movra1->WandWidth());
    s.TransitionBackColor = qint32(Movra1->TransitionBackColor());
    s.TransitionForeColor = qint32(Movra1->TransitionForeColor());
    s.WandColor = qint32(Movra1->WandColor());
    // Writing the settings back may switch the effect generator; it is restored as it was.
    const bool effectsEnabled = Movra1->EffectsEnabled();
    // The pause leaves the panels to the poll; playback is not resumed afterwards.
    if (Movra1->Mode() == QLatin1String("playing"))
        Movra1->setCommand(Movra::kPause);

    frmSelectEffect::showModal(this, EffectSettings, EffectDialogVariant::Player, &SizeAndCentreForm);

    Movra1->setMainEffect(s.MainEffect);
    Movra1->setMainGrain(s.MainGrain);
    Movra1->setMainDelay(s.MainDelay);
    Movra1->setDissolveMode(s.DissolveMode);
    Movra1->setDissolveEffect1(s.DissolveEffect1);
    Movra1->setDissolveEffect2(s.DissolveEffect2);
    Movra1->setDissolveEffect3(s.DissolveEffect3);
    Movra1->setTransitionEnabled(s.TransitionEnabled);
    Movra1->setTransitionEffect(s.TransitionEffect);
    Movra1->setTransitionGrain(s.TransitionGrain);
    Movra1->setTransitionDelay(s.TransitionDelay);
    Movra1->setTransitionStyle(s.TransitionStyle);
    Movra1->setWandEnabled(s.WandEnabled);
    Movra1->setWandWidth(s.WandWidth);
    Movra1->setTransitionBackColor(quint32(s.TransitionBackColor));
    Movra1->setTransitionForeColor(quint32(s.TransitionForeColor));
    Movra1->setWandColor(quint32(s.WandColor));
    Movra1->setEffectsEnabled(effectsEnabled);
    chkQzEnabled->setValue(effectsEnabled);
}

void frmMovraTest::mnuInfoClick()
{
    frmInfo info(this);
    info.exec();
}

void frmMovraTest::mnuAboutClick()
{
    frmAbout about(this);
    about.exec();
}
