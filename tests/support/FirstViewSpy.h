#pragma once
// Counts the first views shown while a picture loads: the widget that shows a load's first rows.
#include <QEvent>
#include <QObject>

class FirstViewSpy : public QObject {
public:
    explicit FirstViewSpy(int* shown) : shown_(shown) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("FirstRowsView"))
            ++*shown_;
        return false;
    }

private:
    int* shown_;
};
