#pragma once
#include <QString>

// The text a user sees for a caption: a single "&" only marks the access key and is not shown, "&&" shows one
// "&". Panels paint plain text, so captions given in caption form go through this first.
QString shownCaption(const QString& caption);
