#pragma once

#include <QIcon>
#include <QPixmap>

// A picture of an icon in the look of a mode: the style greys it out for Disabled and
// marks it for Active or Selected; Normal is the picture itself.
QPixmap IconModePixmap(const QPixmap &normal, QIcon::Mode mode);
