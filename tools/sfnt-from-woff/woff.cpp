/*
 * Rebuilds a plain font in memory from a WOFF container. The header and the whole table directory
 * are checked before any table data is touched. A second pass then writes each record to one
 * buffer and its padded data to another, and the two are joined at the end. A failure at either
 * stage returns an empty array.
 */
#include "woff.h"

#include <QtEndian>

#include <vector>

namespace {

constexpr quint32 kSignature = 0x774F4646; // "wOFF"
constexpr int kHeaderSize = 44;
constexpr int kEntrySize = 20;

struct Table {
    quint32 tag, offset, compLength, origLength, checksum;
};

// Does no bounds check, so callers must first establish that four bytes exist at `at`.
quint32 read32(const QByteArray& data, qsizetype at)
{
    return qFromBigEndian<quint32>(data.constData() + at);
}

quint16 read16(const QByteArray& data, qsizetype at)
{
    return qFromBigEndian<quint16>(data.constData() + at);
}

void append32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void append16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

QByteArray fail(QString* error, const char* why)
{
    if (error)
        *error = QString::fromLatin1(why);
    return {};
}

} // namespace

QByteArray sfntFromWoff(const QByteArray& woff, QString* error)
{
    if (woff.size() < kHeaderSize || read32(woff, 0) != kSignature)
        return fail(error, "not a WOFF file");
    const quint32 flavor = read32(woff, 4);
    const quint16 count = read16(woff, 12);
    if (count == 0 || woff.size() < kHeaderSize + qsizetype(count) * kEntrySize)
        return fail(error, "table directory cut short");

    std::vector<Table> tables(count);
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype at = kHeaderSize + qsizetype(i) * kEntrySize;
        tables[i] = { read32(woff, at), read32(woff, at + 4), read32(woff, at + 8), read32(woff, at + 12),
            read32(woff, at + 16) };
        const Table& t = tables[i];
        // Equal lengths mean the table is stored uncompressed. The sum is taken in qsizetype
        // because two quint32 values could wrap and pass.
        if (t.compLength > t.origLength || qsizetype(t.offset) + t.compLength > woff.size())
            return fail(error, "table outside the file");
    }

    // Ends with the largest power of two not above count: 10 tables give power 8 and log2 3, so
    // the fields written are 128, 3 and 32.
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    append32(out, flavor);
    append16(out, count);
    append16(out, power * 16);
    append16(out, log2);
    append16(out, count * 16 - power * 16);

    // Each table's data starts on a four-byte boundary after the records.
    quint32 offset = 12 + quint32(count) * 16;
    QByteArray body;
    for (const Table& t : tables) {
        QByteArray data = woff.mid(t.offset, t.compLength);
        if (t.compLength < t.origLength) {
            // A zlib stream; qUncompress wants the inflated size before it.
            QByteArray framed;
            append32(framed, t.origLength);
            data = qUncompress(framed + data);
            // Also catches a corrupt stream, for which qUncompress returns an empty array.
            if (quint32(data.size()) != t.origLength)
                return fail(error, "a table does not inflate to its size");
        }
        append32(out, t.tag);
        append32(out, t.checksum);
        append32(out, offset);
        append32(out, t.origLength);
        body += data;
        // The outer % 4 keeps aligned data unpadded: 5 bytes gain 3, 8 gain none. The record keeps
        // the unpadded length.
        body.append((4 - data.size() % 4) % 4, '\0');
        offset += quint32(data.size() + (4 - data.size() % 4) % 4);
    }
    return out + body;
}
