// kivelle_sfnt_from_woff IN.woff OUT.otf: writes the font a WOFF file wraps,
// so that the program maps it as it is instead of every thread that draws
// text inflating its own copy.
#include "woff.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kivelle_sfnt_from_woff IN.woff OUT.otf\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(in.errorString()));
        return 1;
    }
    QString error;
    const QByteArray sfnt = sfntFromWoff(in.readAll(), &error);
    if (sfnt.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(sfnt) != sfnt.size() || !out.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
