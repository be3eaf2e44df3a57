#pragma once

class QWidget;

namespace platform {

// For a window designed without a close control. Window managers that honour the window's hints draw none; those
// that always offer one (openbox does, whatever the hints say) find their close request refused here. Closing
// from the program itself (OK, accept, close()) still works.
void refuseTitleBarClose(QWidget* window);

// For a window designed without a minimize button: a window manager that offers one all the same (openbox does for
// every titled window) finds the window back at once, as it finds a maximize button it cannot use.
void refuseMinimize(QWidget* window);

} // namespace platform
