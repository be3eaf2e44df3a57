#pragma once
#include <QImage>

// A seamlessly tileable granite texture: grey mottled ground with dark mica and pale feldspar flecks.
QImage drawGranite(int size, quint32 seed);
