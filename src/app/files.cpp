#include "app/files.h"

#include "app/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kivelle {

QByteArray readWholeFile(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("не удалось открыть %1: %2").arg(path, in.errorString()));
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw IoError(QStringLiteral("не удалось прочитать %1: %2").arg(path, in.errorString()));
    return bytes;
}

void syncToDisk(QFile& file)
{
    if (!file.flush())
        throw IoError(QStringLiteral("не удалось записать %1: %2").arg(file.fileName(), file.errorString()));
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE || !::FlushFileBuffers(handle))
        throw IoError(QStringLiteral("%1: данные не сброшены на диск").arg(file.fileName()));
#else
    if (::fsync(file.handle()) != 0)
        throw IoError(QStringLiteral("%1: данные не сброшены на диск").arg(file.fileName()));
#endif
}

namespace {

void rename(const QString& from, const QString& to, Durability durability)
{
#ifdef Q_OS_WIN
    const QString src = QDir::toNativeSeparators(from);
    const QString dst = QDir::toNativeSeparators(to);
    const DWORD flags
        = MOVEFILE_REPLACE_EXISTING | (durability == Durability::synced ? MOVEFILE_WRITE_THROUGH : 0);
    const bool ok
        = ::MoveFileExW(reinterpret_cast<LPCWSTR>(src.utf16()), reinterpret_cast<LPCWSTR>(dst.utf16()), flags);
#else
    const bool ok = ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
    if (!ok)
        throw IoError(QStringLiteral("%1 не переименован в %2").arg(from, to));
#ifndef Q_OS_WIN
    if (durability == Durability::synced) {
        // Make the rename itself durable.
        const int dir = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
#endif
}

} // namespace

void renameReplacing(const QString& from, const QString& to)
{
    rename(from, to, Durability::synced);
}

void writeReplacing(const QString& path, const QByteArray& bytes, Durability durability, const QString& tempSuffix)
{
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        throw IoError(QStringLiteral("папка %1 не создаётся").arg(dir));
    const QString tmp = path + tempSuffix;
    QFile out(tmp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw IoError(QStringLiteral("не удалось открыть %1: %2").arg(tmp, out.errorString()));
    try {
        if (out.write(bytes) != bytes.size())
            throw IoError(QStringLiteral("не удалось записать %1: %2").arg(tmp, out.errorString()));
        if (durability == Durability::synced)
            syncToDisk(out);
        else if (!out.flush())
            throw IoError(QStringLiteral("не удалось записать %1: %2").arg(tmp, out.errorString()));
        out.close();
        rename(tmp, path, durability);
    } catch (...) {
        out.close();
        QFile::remove(tmp);
        throw;
    }
}

} // namespace kivelle
