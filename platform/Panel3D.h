/*
 * Declares Panel3D, whose Caption, BevelOuter, BevelInner, BevelWidth and BorderWidth are Qt
 * properties backed by private fields; the caption alignment has a setter only. By default a panel
 * has a one-pixel raised outer bevel, no inner bevel, no border and a centred caption.
 */
#pragma once
#include <QWidget>

// A bevelled 3-D panel: an outer and an inner bevel around an optional caption, with children placed inside.
class Panel3D : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int BevelOuter READ BevelOuter WRITE setBevelOuter)
    Q_PROPERTY(int BevelInner READ BevelInner WRITE setBevelInner)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)
public:
    // The numbering matches platform::BevelStyle, because paintEvent casts the stored ints
    // directly.
    enum Bevel { None = 0, Inset = 1, Raised = 2 };

    explicit Panel3D(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    int BevelOuter() const { return bevelOuter_; }
    void setBevelOuter(int bevel);
    int BevelInner() const { return bevelInner_; }
    void setBevelInner(int bevel);
    int BevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int width);
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);
    void setCaptionAlignment(Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    // Bevel fields hold plain ints, so a value outside 0 to 2 is passed through to drawBevel
    // unchecked.
    int bevelOuter_ = Raised;
    int bevelInner_ = None;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    Qt::Alignment captionAlignment_ = Qt::AlignCenter;
};
