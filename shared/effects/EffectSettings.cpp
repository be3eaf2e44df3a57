/*
 * Defines the program-wide effects record and copies its fields to and from a control's Qt
 * properties of the same names. The order of the copying follows an EffectField table. std::visit
 * chooses the conversion from the type of the member pointer that each entry holds.
 */
#include "EffectSettings.h"

#include <QObject>
#include <QVariant>

EffectSettingsRecord EffectSettings;

namespace {

// Merges the lambdas into one visitor, so std::visit calls the lambda whose parameter matches the
// member-pointer type held.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};

using Record = EffectSettingsRecord;

// Writes the property value into the field with that field's type. The two number types are
// narrowed by casting from int.
void store(Record& settings, const EffectField& f, const QVariant& value)
{
    std::visit(Overloaded{
                   [&](qint16 Record::*number) { settings.*number = qint16(value.toInt()); },
                   [&](bool Record::*on) { settings.*on = value.toBool(); },
                   [&](qint32 Record::*colour) { settings.*colour = qint32(value.toInt()); },
               },
               f.field);
}

// A qint16 field is widened to int, because QVariant has no 16-bit constructor.
QVariant valueOf(const Record& settings, const EffectField& f)
{
    return std::visit(Overloaded{
                          [&](qint16 Record::*number) { return QVariant(int(settings.*number)); },
                          [&](bool Record::*on) { return QVariant(settings.*on); },
                          [&](qint32 Record::*colour) { return QVariant(settings.*colour); },
                      },
                      f.field);
}

} // namespace

void readEffectSettings(const QObject& control, std::span<const EffectField> order, EffectSettingsRecord& settings)
{
    for (const EffectField& f : order) {
        const QVariant value = control.property(f.property);
        // The assertion is active only in debug builds. Otherwise a missing property gives an
        // invalid QVariant, which converts to 0 or false.
        Q_ASSERT_X(value.isValid(), f.property, "the control has no such property");
        store(settings, f, value);
    }
}

void writeEffectSettings(const EffectSettingsRecord& settings, std::span<const EffectField> order, QObject& control)
{
    for (const EffectField& f : order) {
        const bool written = control.setProperty(f.property, valueOf(settings, f));
        Q_ASSERT_X(written, f.property, "the control has no such property");
        // Keeps release builds, where the assertion compiles to nothing, free of an
        // unused-variable warning.
        Q_UNUSED(written);
    }
}
