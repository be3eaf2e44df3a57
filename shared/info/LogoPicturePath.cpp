/*
 * Defines the shared logo path, which stays empty until a main window assigns it.
 */
#include "LogoPicturePath.h"

QString LogoPicturePath;
