#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace kivelle::art {

// What a catalog image shows, and so its size.
enum class ImageKind { Cover, AchievementIcon, Portrait, CardFace };

QSize imageSize(ImageKind kind);

// Draws the image of `kind` for the catalog image `name`. The same name always
// gives the same picture: every random choice is seeded by the name.
QImage drawImage(ImageKind kind, const QString& name);

} // namespace kivelle::art
