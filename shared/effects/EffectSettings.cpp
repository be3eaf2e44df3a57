#include "EffectSettings.h"

#include <QObject>
#include <QVariant>

EffectSettingsRecord EffectSettings;

namespace {

template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};

} // namespace

void readEffectSettings(const QObject& control, std::span<const EffectField> order, EffectSettingsRecord& settings)
{
    for (const EffectField& f : order) {
        const QVariant value = control.property(f.property);
        Q_ASSERT_X(value.isValid(), f.property, "the control has no such property");
        std::visit(Overloaded{
                       [&](qint16 EffectSettingsRecord::*number) { settings.*number = qint16(value.toInt()); },
                       [&](bool EffectSettingsRecord::*on) { settings.*on = value.toBool(); },
                       [&](qint32 EffectSettingsRecord::*colour) { settings.*colour = qint32(value.toInt()); },
                   },
                   f.field);
    }
}

void writeEffectSettings(const EffectSettingsRecord& settings, std::span<const EffectField> order, QObject& control)
{
    for (const EffectField& f : order) {
        const QVariant value = std::visit(Overloaded{
                                              [&](qint16 EffectSettingsRecord::*number) { return QVariant(int(settings.*number)); },
                                              [&](bool EffectSettingsRecord::*on) { return QVariant(settings.*on); },
                                              [&](qint32 EffectSettingsRecord::*colour) { return QVariant(settings.*colour); },
                                          },
                                          f.field);
        const bool written = control.setProperty(f.property, value);
        Q_ASSERT_X(written, f.property, "the control has no such property");
        Q_UNUSED(written);
    }
}
