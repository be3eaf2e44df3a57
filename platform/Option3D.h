#pragma once
#include <QRadioButton>

// A 3-D option button; buttons sharing a parent form one exclusive group, and none need be selected at first.
class Option3D : public QRadioButton {
    Q_OBJECT
    Q_PROPERTY(bool Value READ Value WRITE setValue)
public:
    explicit Option3D(const QString& caption, QWidget* parent = nullptr) : QRadioButton(caption, parent) {}
    bool Value() const { return isChecked(); }
    void setValue(bool on) { setChecked(on); }
};
