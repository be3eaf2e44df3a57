#pragma once
#include <QString>

// Full path of the About window's logo bitmap. Each program's main window sets it at start-up; empty until then.
extern QString LogoPicturePath;
