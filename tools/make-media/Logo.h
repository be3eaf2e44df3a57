#pragma once
#include <QImage>

// The suite's logo: the name on a bevelled blue plate with a prism mark.
QImage drawLogo();
