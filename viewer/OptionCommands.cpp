/*
 * Menu handlers that change the image control's properties or open its dialogs, plus the pixel
 * read-out under the pointer. Flip, Reverse, Fit, Rotate, Crop and Palette all end with
 * mnuReload_Click so the control loads the file again with the new settings. Border instead copies
 * the frame properties into the shared BevelSettings record, lets frmBevel edit it and writes it
 * back, then places the picture again.
 */
#include "frmPixoDemo.h"

#include "BevelSettings.h"
#include "Desktop.h"
#include "EffectSettingsExchange.h"
#include "NumberText.h"
#include "Pixora.h"
#include "frmAbout.h"
#include "frmBevel.h"
#include "frmCancel.h"
#include "frmCrop.h"
#include "frmInfo.h"
#include "frmPalette.h"
#include "frmRotate.h"
#include "frmSelectEffect.h"

#include <QAction>
#include <QLabel>
#include <cmath>

// The Options menu, Effects, About and Info, and the read-out of the pixel under the pointer.

void frmPixoDemo::mnuFlip_Click()
{
    Pixo->setFlip(mnuFlip->isChecked());
    mnuReload_Click();
}

void frmPixoDemo::mnuReverse_Click()
{
    Pixo->setReverse(mnuReverse->isChecked());
    mnuReload_Click();
}

void frmPixoDemo::mnuFit_Click() { mnuReload_Click(); }

void frmPixoDemo::mnuRotate_Click()
{
    frmRotate(Pixo, this).exec();
    mnuReload_Click();
}

void frmPixoDemo::mnuCrop_Click()
{
    frmCrop(Pixo, this).exec();
    mnuReload_Click();
}

void frmPixoDemo::mnuPalette_Click()
{
    frmPalette(Pixo, this).exec();
    mnuReload_Click();
}

void frmPixoDemo::mnuCancel_Click() { frmCancel(Pixo, this).exec(); }

void frmPixoDemo::mnuBorder_Click()
{
    // The record is refreshed from the control before the dialog opens, so the dialog starts from
    // the current frame.
    BevelSettings = fromPixora(*Pixo);
    frmBevel(this).exec();
    writeTo(BevelSettings, *Pixo);
    // The frame changes the picture's size, so place it again without reloading.
    if (mnuFit->isChecked()) {
        stretchOverClient();
    } else {
        placeTopLeftOrCentred();
        Pixo->setSizeMode(Pixora::kSizeNatural);
    }
}

void frmPixoDemo::mnuEffects_Click()
{
    platform::setBusyPointer(true);
    EffectSettings = readEffectSettings(*Pixo);
    frmSelectEffect::showModal(this);
    writeEffectSettings(EffectSettings, *Pixo);
}

void frmPixoDemo::showModalHidingImage(QDialog& window)
{
    // The picture is shown again only if it was visible before, so a window with no picture stays
    // empty.
    const bool wasVisible = Pixo->isVisible();
    Pixo->hide();
    repaint();
    window.exec();
    if (wasVisible)
        Pixo->show();
}

void frmPixoDemo::mnuAbout_Click()
{
    frmAbout about(this);
    showModalHidingImage(about);
}

void frmPixoDemo::mnuInfo_Click()
{
    frmInfo info(this);
    showModalHidingImage(info);
}

void frmPixoDemo::Pixo_MouseMove()
{
    const short x = Pixo->PixelX();
    // -1 means the pointer is not over the picture, which blanks the label.
    lblXPos->setText(x == -1 ? QString() : platform::displayNumber(x));
    const short y = Pixo->PixelY();
    lblYPos->setText(y == -1 ? QString() : platform::displayNumber(y));
    const qint32 c = Pixo->PixelColor();
    if (c == -1) {
        lblRedVal->clear();
        lblGreenVal->clear();
        lblBlueVal->clear();
        return;
    }
    // The colour packs red + 256 × green + 65536 × blue: 1971210 gives red 10, green 7700 & 255 =
    // 20, blue 30.
    lblRedVal->setText(platform::threeDigits(c & 255));
    lblGreenVal->setText(platform::threeDigits(qint64(std::trunc(c / 256.0)) & 255));
    lblBlueVal->setText(platform::threeDigits(qint64(std::trunc(c / 65536.0)) & 255));
}
