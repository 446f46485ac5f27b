// A build step: turns the program's PNG pictures into ready-to-draw pixels that the
// program carries in its read-only data, so that start-up decodes nothing.
//
//   stridon-pack-pictures <out.cpp> <pixel folder> <name>=<picture.png>...
//
// Each picture becomes <pixel folder>/<name with '/' as '_'>.px, rows of 32-bit pixels
// in the layout of QImage::Format_RGB32 (opaque pictures) or
// QImage::Format_ARGB32_Premultiplied, and out.cpp includes those files with the
// assembler's .incbin and lists them as a table of PackedPicture.
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace
{

bool IsOpaque(const QImage &image)
{
    // An image without an alpha channel is opaque at once. Any other is converted to
    // non-premultiplied ARGB32 so qAlpha reads each pixel's true alpha. One pixel below 255 is
    // enough to return false, and an empty image counts as opaque.
    if (!image.hasAlphaChannel())
        return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return false;
        }
    }
    return true;
}

bool WritePixels(const QImage &image, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Each row writes exactly width * 4 bytes with no padding between rows, so the .px file is
    // width * height * 4 bytes. The pixels stay in the machine's own byte order.
    const qsizetype rowBytes = qsizetype(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        if (file.write(reinterpret_cast<const char *>(image.constScanLine(y)), rowBytes) !=
            rowBytes)
            return false;
    }
    // The result of flush is the result of the write; the file is closed when it goes out of
    // scope.
    return file.flush();
}

QString Symbol(const QString &name)
{
    QString symbol = QStringLiteral("stridon_picture_");
    // Every character that is not a letter or digit becomes '_', so "a/b.c" gives
    // stridon_picture_a_b_c, and "a/b" and "a_b" give the same symbol.
    for (QChar c : name)
        symbol += c.isLetterOrNumber() ? c : QLatin1Char('_');
    return symbol;
}

} // namespace

int main(int argc, char **argv)
{
    // The output file and the pixel folder are both required; the pictures come after them.
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <out.cpp> <pixel folder> <name>=<picture.png>...\n",
                     argv[0]);
        return 2;
    }
    const QString outPath = QString::fromLocal8Bit(argv[1]);
    const QString pixelFolder = QString::fromLocal8Bit(argv[2]);

    QString assembly;
    QString declarations;
    QString table;
    for (int i = 3; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // indexOf returns -1 when there is no '=' and 0 when the name is empty, and both are
        // refused.
        if (equals <= 0) {
            std::fprintf(stderr, "not <name>=<picture.png>: %s\n", argv[i]);
            return 2;
        }
        const QString name = argument.left(equals);
        const QString source = argument.mid(equals + 1);
        const QImage picture(source);
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(source));
            return 1;
        }
        const bool opaque = IsOpaque(picture);
        // Opaque pictures are kept as RGB32, and all others are premultiplied as the painter wants
        // them, so drawing needs no conversion.
        const QImage pixels = picture.convertToFormat(opaque ? QImage::Format_RGB32
                                                             : QImage::Format_ARGB32_Premultiplied);
        const QString symbol = Symbol(name);
        // The .px file is named after the symbol rather than the raw name, so a '/' in a name
        // never creates subfolders.
        const QString pixelPath = pixelFolder + QLatin1Char('/') + symbol + QStringLiteral(".px");
        // The path goes into an assembler string.
        if (pixelPath.contains(QLatin1Char('"')) || pixelPath.contains(QLatin1Char('\\')) ||
            pixelPath.contains(QLatin1Char('\n'))) {
            std::fprintf(
                stderr,
                "the build folder's path cannot hold quotes, backslashes or line breaks: %s\n",
                qPrintable(pixelPath));
            return 1;
        }
        // The tool stops at the first failure, leaving the .px files written so far and no
        // out.cpp.
        if (!WritePixels(pixels, pixelPath)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(pixelPath));
            return 1;
        }
        // 64-byte alignment: whole cache lines, and more than QImage's 4-byte need.
        assembly += QStringLiteral("    .balign 64\n"
                                   "    .global %1\n"
                                   "    .hidden %1\n"
                                   "    .type %1, @object\n"
                                   "%1:\n"
                                   "    .incbin \"%2\"\n"
                                   "    .size %1, . - %1\n")
                        .arg(symbol, pixelPath);
        // Because the declarations are extern "C", they match the unmangled labels in the
        // assembly. .hidden keeps those labels out of the dynamic symbol table.
        declarations += QStringLiteral("extern \"C\" const unsigned char %1[];\n").arg(symbol);
        // Each row holds the name as given (with its '/'), the width, the height, whether the
        // picture is opaque, and the pixel symbol.
        table += QStringLiteral("    {\"%1\", %2, %3, %4, %5},\n")
                     .arg(name)
                     .arg(pixels.width())
                     .arg(pixels.height())
                     .arg(opaque ? QStringLiteral("true") : QStringLiteral("false"), symbol);
    }

    // out.cpp is only opened after every .px file has been written, so an out.cpp that exists
    // refers only to files that exist.
    QFile out(outPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
        return 1;
    }
    QTextStream stream(&out);
    // The section's "a" flag makes it allocated but not writable, so the pixels end up in
    // read-only data.
    stream << "// Written by stridon-pack-pictures at build time.\n"
              "#include \"ui/PackedPictures.h\"\n\n"
              "asm(R\"(\n"
              "    .pushsection .rodata.stridon_pictures, \"a\"\n"
           << assembly
           << "    .popsection\n"
              ")\");\n\n"
           << declarations << "\nconst PackedPicture PackedPictureTable[] = {\n"
           << table
           << "};\n"
              "const std::size_t PackedPictureCount = std::size(PackedPictureTable);\n";
    stream.flush();
    // QTextStream reports no write errors by itself; after the flush, the file's error state shows
    // whether the whole text reached the disk.
    return out.error() == QFileDevice::NoError ? 0 : 1;
}
