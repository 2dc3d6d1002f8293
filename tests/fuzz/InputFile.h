#pragma once
// The fuzzer's input as a file that a document can open: one file per target in a temporary
// folder, rewritten for every input. The folder is in memory (/dev/shm) where the system has
// one: ext4 writes a file that was truncated and rewritten back to the disk at its close,
// which would cost every input a millisecond.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline QString WriteInputFile(const QString& name, const std::uint8_t* data, std::size_t size)
{
    static const QString parent =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(parent + QStringLiteral("/hl-fuzz-XXXXXX"));
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    return path;
}
