#pragma once
#include <QCheckBox>

// A 3-D check box whose state is read and written as Value; its click notification is clicked().
class Check3D : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(bool Value READ Value WRITE setValue)
public:
    explicit Check3D(const QString& caption, QWidget* parent = nullptr) : QCheckBox(caption, parent) {}
    bool Value() const { return isChecked(); }
    void setValue(bool on) { setChecked(on); }
};
