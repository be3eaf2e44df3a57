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
    readEffectSettings(*Movra1, kPlayerEffectOrder, EffectSettings);
    // Writing the settings back may switch the effect generator; it is restored as it was.
    const bool effectsEnabled = Movra1->EffectsEnabled();
    // The pause leaves the panels to the poll; playback is not resumed afterwards.
    if (Movra1->Mode() == QLatin1String("playing"))
        Movra1->setCommand(Movra::kPause);

    frmSelectEffect::showModal(this, EffectSettings, EffectDialogVariant::Player, &SizeAndCentreForm);

    writeEffectSettings(EffectSettings, kPlayerEffectOrder, *Movra1);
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
