#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// Pictures of the program, by their resource number (picture button 165, dialog pictures
// 178, 179, 212, language pictures 200-205, factory 186).
// A number without a picture gives a null pixmap. On a scaled screen the pictures
// made at twice the size ("@2x") are taken where they exist, with their pixel ratio set.
QPixmap LoadBitmapResource(int id);
// The same picture as an image that draws straight from the pixels the program carries,
// without decoding or copying them (a pixmap is a copy): on a scaled screen the one
// made at twice the size, where there is one.
QImage LoadBitmapImage(int id);
// The picture made at its own size as such an image, on any screen.
QImage BitmapResourceImage(int id);

// The program icon (resource 128) in every size it is made in.
QIcon LoadProgramIcon();
