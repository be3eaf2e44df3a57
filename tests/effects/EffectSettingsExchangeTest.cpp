/*
 * Checks that readEffectSettings and writeEffectSettings copy effect properties between a Qt
 * object and an EffectSettingsRecord in the fixed order given by a span of EffectField.
 * RecordingControl logs the name of every getter and setter call, so the test can compare the
 * logged sequence with kViewerOrder or kPlayerOrder. fillDistinct seeds the control, a read fills
 * the record, and two write passes check that every listed field is written back, changed or not.
 */
#include "EffectSettings.h"

#include <QObject>
#include <QStringList>
#include <QTest>

namespace {

// A control that notes every property read and write, to show the order the programs copy the settings in.
class RecordingControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(int MainEffect READ MainEffect WRITE setMainEffect)
    Q_PROPERTY(int MainGrain READ MainGrain WRITE setMainGrain)
    Q_PROPERTY(int MainDelay READ MainDelay WRITE setMainDelay)
    Q_PROPERTY(int DissolveMode READ DissolveMode WRITE setDissolveMode)
    Q_PROPERTY(int DissolveEffect1 READ DissolveEffect1 WRITE setDissolveEffect1)
    Q_PROPERTY(int DissolveEffect2 READ DissolveEffect2 WRITE setDissolveEffect2)
    Q_PROPERTY(int DissolveEffect3 READ DissolveEffect3 WRITE setDissolveEffect3)
    Q_PROPERTY(bool TransitionEnabled READ TransitionEnabled WRITE setTransitionEnabled)
    Q_PROPERTY(int TransitionEffect READ TransitionEffect WRITE setTransitionEffect)
    Q_PROPERTY(int TransitionGrain READ TransitionGrain WRITE setTransitionGrain)
    Q_PROPERTY(int TransitionDelay READ TransitionDelay WRITE setTransitionDelay)
    Q_PROPERTY(int TransitionStyle READ TransitionStyle WRITE setTransitionStyle)
    Q_PROPERTY(bool WandEnabled READ WandEnabled WRITE setWandEnabled)
    Q_PROPERTY(int WandWidth READ WandWidth WRITE setWandWidth)
    Q_PROPERTY(qint32 TransitionBackColor READ TransitionBackColor WRITE setTransitionBackColor)
    Q_PROPERTY(qint32 TransitionForeColor READ TransitionForeColor WRITE setTransitionForeColor)
    Q_PROPERTY(qint32 WandColor READ WandColor WRITE setWandColor)
    Q_PROPERTY(bool EffectsEnabled READ EffectsEnabled WRITE setEffectsEnabled)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(qint32 TransparentColor READ TransparentColor WRITE setTransparentColor)

public:
    // Mutable because the getters are const and must still append to this log.
    mutable QStringList reads;
    // Setter log; the test clears it between write passes so each pass is compared on its own.
    QStringList writes;

// For each name this expands to a const getter that logs and returns Name_, a setter that logs and
// stores, and a value-initialised backing field Name_ (0 or false). The backing fields are public,
// so fillDistinct and the checks can set and read them without adding to either log.
#define RECORDED(Type, Name)                                                                                           \
    Type Name() const                                                                                                  \
    {                                                                                                                  \
        reads.append(QStringLiteral(#Name));                                                                           \
        return Name##_;                                                                                                \
    }                                                                                                                  \
    void set##Name(Type value)                                                                                         \
    {                                                                                                                  \
        writes.append(QStringLiteral(#Name));                                                                          \
        Name##_ = value;                                                                                               \
    }                                                                                                                  \
    Type Name##_ {}
    RECORDED(int, MainEffect);
    RECORDED(int, MainGrain);
    RECORDED(int, MainDelay);
    RECORDED(int, DissolveMode);
    RECORDED(int, DissolveEffect1);
    RECORDED(int, DissolveEffect2);
    RECORDED(int, DissolveEffect3);
    // The three bool properties use the same macro; only the stored type differs.
    RECORDED(bool, TransitionEnabled);
    RECORDED(int, TransitionEffect);
    RECORDED(int, TransitionGrain);
    RECORDED(int, TransitionDelay);
    RECORDED(int, TransitionStyle);
    RECORDED(bool, WandEnabled);
    RECORDED(int, WandWidth);
    RECORDED(qint32, TransitionBackColor);
    RECORDED(qint32, TransitionForeColor);
    RECORDED(qint32, WandColor);
    RECORDED(bool, EffectsEnabled);
    RECORDED(bool, Transparent);
    RECORDED(qint32, TransparentColor);
#undef RECORDED
};

// All twenty properties, with the two colours before EffectsEnabled and the wand fields last.
const QStringList kViewerOrder{"MainEffect",          "MainGrain",           "MainDelay",       "DissolveMode",
                               "DissolveEffect1",     "DissolveEffect2",     "DissolveEffect3", "TransitionEnabled",
                               "TransitionEffect",    "TransitionGrain",     "TransitionDelay", "TransitionStyle",
                               "TransitionBackColor", "TransitionForeColor", "EffectsEnabled",  "Transparent",
                               "TransparentColor",    "WandEnabled",         "WandColor",       "WandWidth"};
// Seventeen properties: EffectsEnabled, Transparent and TransparentColor are absent, and
// WandEnabled and WandWidth come straight after TransitionStyle, ahead of the three colours.
const QStringList kPlayerOrder{"MainEffect",       "MainGrain",       "MainDelay",           "DissolveMode",
                               "DissolveEffect1",  "DissolveEffect2", "DissolveEffect3",     "TransitionEnabled",
                               "TransitionEffect", "TransitionGrain", "TransitionDelay",     "TransitionStyle",
                               "WandEnabled",      "WandWidth",       "TransitionBackColor", "TransitionForeColor",
                               "WandColor"};

// Writes the backing fields directly, so seeding leaves both logs empty. Most values are non-zero
// and differ from one another, so a field copied into the wrong slot usually shows up.
void fillDistinct(RecordingControl& c)
{
    c.MainEffect_ = 37, c.MainGrain_ = 12, c.MainDelay_ = 40, c.DissolveMode_ = 2, c.DissolveEffect1_ = 11;
    c.DissolveEffect2_ = 64, c.DissolveEffect3_ = 101, c.TransitionEnabled_ = true, c.TransitionEffect_ = 18;
    c.TransitionGrain_ = 256, c.TransitionDelay_ = 255, c.TransitionStyle_ = 6, c.WandEnabled_ = true;
    c.WandWidth_ = 40, c.TransitionBackColor_ = 0x0000FF, c.TransitionForeColor_ = 0x00FF00, c.WandColor_ = 0xFF0000;
    c.EffectsEnabled_ = true, c.Transparent_ = true, c.TransparentColor_ = 0x808080;
}

} // namespace

class EffectSettingsExchangeTest : public QObject {
    Q_OBJECT
private slots:
    // One row per program: the flag picks the field span and the string list is the expected call
    // log.
    void eachProgramCopiesInItsOwnFixedOrderAndWritesEveryFieldBack_data()
    {
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("image viewer") << true << kViewerOrder;
        QTest::newRow("video player") << false << kPlayerOrder;
    }
    void eachProgramCopiesInItsOwnFixedOrderAndWritesEveryFieldBack()
    {
        QFETCH(bool, viewer);
        QFETCH(QStringList, order);
        // The flag chooses between kViewerEffectOrder and kPlayerEffectOrder; the same span is
        // used for the read and both writes.
        const std::span<const EffectField> fields = viewer ? std::span<const EffectField>(kViewerEffectOrder)
                                                           : std::span<const EffectField>(kPlayerEffectOrder);
        RecordingControl control;
        fillDistinct(control);
        EffectSettingsRecord settings;
        readEffectSettings(control, fields, settings);
        // Exact list equality, so a missing, extra, repeated or reordered field fails.
        QCOMPARE(control.reads, order);
        QCOMPARE(settings.MainEffect, qint16(37));
        QCOMPARE(settings.DissolveEffect3, qint16(101));
        QCOMPARE(settings.TransitionGrain, qint16(256));
        QCOMPARE(settings.WandEnabled, true);
        QCOMPARE(settings.WandWidth, qint16(40));
        QCOMPARE(settings.TransitionBackColor, 0x0000FF);
        QCOMPARE(settings.WandColor, 0xFF0000);
        // Transparent and TransparentColor appear only in the viewer order. For the player row the
        // record keeps its initial value, which the test expects to be false and 0.
        QCOMPARE(settings.Transparent, viewer);
        QCOMPARE(settings.TransparentColor, viewer ? 0x808080 : 0);

        // Unchanged fields are written too, in the same order.
        writeEffectSettings(settings, fields, control);
        // The write log equals the order even though nothing changed since the read, so writes are
        // not skipped when values are equal.
        QCOMPARE(control.writes, order);
        // Change three fields and clear the log. The second pass must log the same order again and
        // leave the new values in the backing fields.
        settings.MainGrain = 3;
        settings.TransitionForeColor = 0x123456;
        settings.TransitionEnabled = false;
        control.writes.clear();
        writeEffectSettings(settings, fields, control);
        QCOMPARE(control.writes, order);
        QCOMPARE(control.MainGrain_, 3);
        QCOMPARE(control.TransitionForeColor_, 0x123456);
        QCOMPARE(control.TransitionEnabled_, false);
    }
};

QTEST_GUILESS_MAIN(EffectSettingsExchangeTest)
#include "EffectSettingsExchangeTest.moc"
