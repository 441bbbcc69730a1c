// Writes the large catalog and a full progress into a data directory, for
// running the program on it (KIVELLE_DATA_DIR) while the frame log measures.
#include "generated_data.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: kivelle_make_data_dir <data directory>\n";
        return 2;
    }
    if (!kivelle::bench::writeDataDirectory(args[1])) {
        QTextStream(stderr) << "could not write " << args[1] << "\n";
        return 1;
    }
    return 0;
}
