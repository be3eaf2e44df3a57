#pragma once
#include "EffectSettingsOf.h"
#include "Frame.h"
#include "PicturePipeline.h"

#include <QImage>
#include <QWidget>

class EffectReveal;
class FirstRowsView;
class QPainter;
namespace pixora {
class LoadBesideWindow;
}

// The image control: loads a file synchronously when FileName is set (the window's events run meanwhile, the first
// rows of a large picture are shown as they come, and quitting, closing the window or freeing the control ends the
// wait with nothing loaded), shows it at its natural size, stretched or
// repeated, framed by an outer bevel, a border and an inner bevel, reports the pixel under the pointer, and prints.
// Colours are red + 256 × green + 65536 × blue; switches are plain booleans.
class Pixora : public QWidget {
    Q_OBJECT
    // Loading
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(short ErrorCode READ ErrorCode)
    // Placement
    Q_PROPERTY(int SizeMode READ SizeMode WRITE setSizeMode)
    Q_PROPERTY(bool ShowImage READ ShowImage WRITE setShowImage)
    Q_PROPERTY(qint32 ImageWidthTwips READ ImageWidthTwips)
    Q_PROPERTY(qint32 ImageHeightTwips READ ImageHeightTwips)
    // Geometry
    Q_PROPERTY(short ImageWidth READ ImageWidth)
    Q_PROPERTY(short ImageHeight READ ImageHeight)
    Q_PROPERTY(QString CropX READ CropXText WRITE setCropX)
    Q_PROPERTY(QString CropY READ CropYText WRITE setCropY)
    Q_PROPERTY(int Rotation READ Rotation WRITE setRotation)
    Q_PROPERTY(bool Flip READ Flip WRITE setFlip)
    Q_PROPERTY(bool Reverse READ Reverse WRITE setReverse)
    // Colour reduction and effect cancelling
    Q_PROPERTY(int PaletteType READ PaletteType WRITE setPaletteType)
    Q_PROPERTY(int DitherType READ DitherType WRITE setDitherType)
    Q_PROPERTY(int CancelMode READ CancelMode WRITE setCancelMode)
    // Frame
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)
    Q_PROPERTY(qint32 BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(int OuterBevelStyle READ OuterBevelStyle WRITE setOuterBevelStyle)
    Q_PROPERTY(int OuterBevelWidth READ OuterBevelWidth WRITE setOuterBevelWidth)
    Q_PROPERTY(qint32 OuterBevelColor1 READ OuterBevelColor1 WRITE setOuterBevelColor1)
    Q_PROPERTY(qint32 OuterBevelColor2 READ OuterBevelColor2 WRITE setOuterBevelColor2)
    Q_PROPERTY(int InnerBevelStyle READ InnerBevelStyle WRITE setInnerBevelStyle)
    Q_PROPERTY(int InnerBevelWidth READ InnerBevelWidth WRITE setInnerBevelWidth)
    Q_PROPERTY(qint32 InnerBevelColor1 READ InnerBevelColor1 WRITE setInnerBevelColor1)
    Q_PROPERTY(qint32 InnerBevelColor2 READ InnerBevelColor2 WRITE setInnerBevelColor2)
    // Effects
    Q_PROPERTY(int MainEffect READ MainEffect WRITE setMainEffect)
    Q_PROPERTY(int MainGrain READ MainGrain WRITE setMainGrain)
    Q_PROPERTY(int MainDelay READ MainDelay WRITE setMainDelay)
    Q_PROPERTY(bool TransitionEnabled READ TransitionEnabled WRITE setTransitionEnabled)
    Q_PROPERTY(int TransitionEffect READ TransitionEffect WRITE setTransitionEffect)
    Q_PROPERTY(int TransitionGrain READ TransitionGrain WRITE setTransitionGrain)
    Q_PROPERTY(int TransitionDelay READ TransitionDelay WRITE setTransitionDelay)
    Q_PROPERTY(int TransitionStyle READ TransitionStyle WRITE setTransitionStyle)
    Q_PROPERTY(qint32 TransitionBackColor READ TransitionBackColor WRITE setTransitionBackColor)
    Q_PROPERTY(qint32 TransitionForeColor READ TransitionForeColor WRITE setTransitionForeColor)
    Q_PROPERTY(int DissolveMode READ DissolveMode WRITE setDissolveMode)
    Q_PROPERTY(int DissolveEffect1 READ DissolveEffect1 WRITE setDissolveEffect1)
    Q_PROPERTY(int DissolveEffect2 READ DissolveEffect2 WRITE setDissolveEffect2)
    Q_PROPERTY(int DissolveEffect3 READ DissolveEffect3 WRITE setDissolveEffect3)
    Q_PROPERTY(bool WandEnabled READ WandEnabled WRITE setWandEnabled)
    Q_PROPERTY(int WandWidth READ WandWidth WRITE setWandWidth)
    Q_PROPERTY(qint32 WandColor READ WandColor WRITE setWandColor)
    Q_PROPERTY(bool EffectsEnabled READ EffectsEnabled WRITE setEffectsEnabled)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(qint32 TransparentColor READ TransparentColor WRITE setTransparentColor)
    // Read-out
    Q_PROPERTY(short PixelX READ PixelX)
    Q_PROPERTY(short PixelY READ PixelY)
    Q_PROPERTY(qint32 PixelColor READ PixelColor)
    // Printing, in twips on the page
    Q_PROPERTY(qint32 PrintLeft READ PrintLeft WRITE setPrintLeft)
    Q_PROPERTY(qint32 PrintTop READ PrintTop WRITE setPrintTop)
    Q_PROPERTY(qint32 PrintWidth READ PrintWidth WRITE setPrintWidth)
    Q_PROPERTY(qint32 PrintHeight READ PrintHeight WRITE setPrintHeight)

public:
    enum SizeModes { kSizeTile = 0, kSizeNatural = 1, kSizeStretch = 2 };

    explicit Pixora(QWidget* parent = nullptr);
    ~Pixora() override;

    QString FileName() const { return fileName_; }
    void setFileName(const QString& fileName);
    short ErrorCode() const { return errorCode_; }

    int SizeMode() const { return sizeMode_; }
    void setSizeMode(int mode);
    bool ShowImage() const { return showImage_; }
    void setShowImage(bool show);
    qint32 ImageWidthTwips() const;
    qint32 ImageHeightTwips() const;

    short ImageWidth() const { return short(picture_.width()); }
    short ImageHeight() const { return short(picture_.height()); }
    QString CropXText() const { return QString::number(load_.cropX); }
    QString CropYText() const { return QString::number(load_.cropY); }
    int CropX() const { return load_.cropX; }
    int CropY() const { return load_.cropY; }
    void setCropX(const QString& text);
    void setCropY(const QString& text);
    int Rotation() const { return load_.rotation; }
    void setRotation(int rotation) { load_.rotation = rotation; }
    bool Flip() const { return load_.flip; }
    void setFlip(bool on) { load_.flip = on; }
    bool Reverse() const { return load_.reverse; }
    void setReverse(bool on) { load_.reverse = on; }

    int PaletteType() const { return load_.paletteType; }
    void setPaletteType(int type) { load_.paletteType = type; }
    int DitherType() const { return load_.ditherType; }
    void setDitherType(int type) { load_.ditherType = type; }
    int CancelMode() const;
    void setCancelMode(int mode);
    bool effectRunning() const;

    int BorderWidth() const { return frame_.borderWidth; }
    void setBorderWidth(int width);
    qint32 BorderColor() const { return frame_.borderColor; }
    void setBorderColor(qint32 colour);
    int OuterBevelStyle() const { return frame_.outerStyle; }
    void setOuterBevelStyle(int style);
    int OuterBevelWidth() const { return frame_.outerWidth; }
    void setOuterBevelWidth(int width);
    qint32 OuterBevelColor1() const { return frame_.outerLight; }
    void setOuterBevelColor1(qint32 colour);
    qint32 OuterBevelColor2() const { return frame_.outerShadow; }
    void setOuterBevelColor2(qint32 colour);
    int InnerBevelStyle() const { return frame_.innerStyle; }
    void setInnerBevelStyle(int style);
    int InnerBevelWidth() const { return frame_.innerWidth; }
    void setInnerBevelWidth(int width);
    qint32 InnerBevelColor1() const { return frame_.innerLight; }
    void setInnerBevelColor1(qint32 colour);
    qint32 InnerBevelColor2() const { return frame_.innerShadow; }
    void setInnerBevelColor2(qint32 colour);

    int MainEffect() const { return effects_.MainEffect; }
    void setMainEffect(int v) { effects_.MainEffect = v; }
    int MainGrain() const { return effects_.MainGrain; }
    void setMainGrain(int v) { effects_.MainGrain = v; }
    int MainDelay() const { return effects_.MainDelay; }
    void setMainDelay(int v) { effects_.MainDelay = v; }
    bool TransitionEnabled() const { return effects_.TransitionEnabled; }
    void setTransitionEnabled(bool v) { effects_.TransitionEnabled = v; }
    int TransitionEffect() const { return effects_.TransitionEffect; }
    void setTransitionEffect(int v) { effects_.TransitionEffect = v; }
    int TransitionGrain() const { return effects_.TransitionGrain; }
    void setTransitionGrain(int v) { effects_.TransitionGrain = v; }
    int TransitionDelay() const { return effects_.TransitionDelay; }
    void setTransitionDelay(int v) { effects_.TransitionDelay = v; }
    int TransitionStyle() const { return effects_.TransitionStyle; }
    void setTransitionStyle(int v) { effects_.TransitionStyle = v; }
    qint32 TransitionBackColor() const { return effects_.TransitionBackColor; }
    void setTransitionBackColor(qint32 v) { effects_.TransitionBackColor = v; }
    qint32 TransitionForeColor() const { return effects_.TransitionForeColor; }
    void setTransitionForeColor(qint32 v) { effects_.TransitionForeColor = v; }
    int DissolveMode() const { return effects_.DissolveMode; }
    void setDissolveMode(int v) { effects_.DissolveMode = v; }
    int DissolveEffect1() const { return effects_.DissolveEffect1; }
    void setDissolveEffect1(int v) { effects_.DissolveEffect1 = v; }
    int DissolveEffect2() const { return effects_.DissolveEffect2; }
    void setDissolveEffect2(int v) { effects_.DissolveEffect2 = v; }
    int DissolveEffect3() const { return effects_.DissolveEffect3; }
    void setDissolveEffect3(int v) { effects_.DissolveEffect3 = v; }
    bool WandEnabled() const { return effects_.WandEnabled; }
    void setWandEnabled(bool v) { effects_.WandEnabled = v; }
    int WandWidth() const { return effects_.WandWidth; }
    void setWandWidth(int v) { effects_.WandWidth = v; }
    qint32 WandColor() const { return effects_.WandColor; }
    void setWandColor(qint32 v) { effects_.WandColor = v; }
    bool EffectsEnabled() const { return effects_.EffectsEnabled; }
    void setEffectsEnabled(bool v) { effects_.EffectsEnabled = v; }
    bool Transparent() const { return effects_.Transparent; }
    void setTransparent(bool v);
    qint32 TransparentColor() const { return effects_.TransparentColor; }
    void setTransparentColor(qint32 v);

    short PixelX() const { return pixelX_; }
    short PixelY() const { return pixelY_; }
    qint32 PixelColor() const { return pixelColor_; }

    qint32 PrintLeft() const { return print_.left; }
    void setPrintLeft(qint32 twips) { print_.left = twips; }
    qint32 PrintTop() const { return print_.top; }
    void setPrintTop(qint32 twips) { print_.top = twips; }
    qint32 PrintWidth() const { return print_.width; }
    void setPrintWidth(qint32 twips) { print_.width = twips; }
    qint32 PrintHeight() const { return print_.height; }
    void setPrintHeight(qint32 twips) { print_.height = twips; }
    // Draws the framed picture onto the painter's device in the Print rectangle (twips on that device).
    void setPrintDC(QPainter* painter);

    // Standard repaint, and a full redraw of the picture.
    void Refresh();
    void Redraw();

    // The picture as loaded (after the load settings), without frame.
    const QImage& picture() const { return picture_; }

signals:
    // Raised on pointer moves over the control; the read-out properties describe the pixel under the pointer.
    void MouseMove(int button, int shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void setVisible(bool visible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct FrameSettings {
        int borderWidth = 0;
        qint32 borderColor = 0;
        int outerStyle = 0, outerWidth = 1;
        qint32 outerLight = 0xFFFFFF, outerShadow = 0x808080;
        int innerStyle = 0, innerWidth = 1;
        qint32 innerLight = 0xFFFFFF, innerShadow = 0x808080;
    };
    struct PrintRect {
        qint32 left = 0, top = 0, width = 0, height = 0;
    };

    pixora::FrameSettings frameSettings() const;
    int frameWidth() const;
    QRect pictureRect() const; // where the picture is drawn inside the control
    QSize naturalSize() const; // picture plus frame, in pixels
    void applyNaturalSize();
    void paintFramed(QPainter& painter, const QRect& target) const;
    void rebuildShownPicture();
    void clearReadout();
    QImage framedPicture(QSize size) const;          // the framed picture painted on a clear canvas of `size`
    QImage renderedPicture(const QRect& area) const; // `area` of the control as it paints the framed picture
    void revealWithEffects(const QImage& from);
    // The view of the first rows while loading shows them, or null when they are not shown as decoded.
    FirstRowsView* startFirstRows(pixora::LoadBesideWindow& loading);

    QString fileName_;
    quint64 loadsStarted_ = 0; // tells a load that a newer one took over while it ran
    pixora::LoadBesideWindow* runningLoad_ = nullptr; // the load the setter waits for, if any
    short errorCode_ = 0;
    pixora::LoadSettings load_;
    QImage picture_; // as loaded
    QImage shown_;   // picture_ as painted (transparent colour cut out)
    int sizeMode_ = kSizeTile;
    bool showImage_ = true;
    FrameSettings frame_;
    effects::EffectParams effects_;
    short pixelX_ = -1, pixelY_ = -1;
    qint32 pixelColor_ = -1;
    PrintRect print_;
    EffectReveal* reveal_;
    bool revealPending_ = false; // a picture loaded while hidden is revealed when the control is shown
};
