#include "records/export/xls_writer.h"

#include "app/atomic_file.h"

#include <QHash>

#include <algorithm>

#include "records/export/sheet_layout.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

// ---------------------------------------------------------------------------
// Little-endian output

void put8(QByteArray& out, quint8 v) { out.append(char(v)); }
void put16(QByteArray& out, quint16 v)
{
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    out.append(b, 2);
}
void put32(QByteArray& out, quint32 v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    out.append(b, 4);
}
void putUtf16(QByteArray& out, const QChar* s, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        put16(out, s[i].unicode());
}
void patch32(QByteArray& out, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

// ---------------------------------------------------------------------------
// BIFF8 records

enum RecordType : quint16 {
    BofRecord = 0x0809,
    EofRecord = 0x000A,
    CodepageRecord = 0x0042,
    Window1Record = 0x003D,
    DatemodeRecord = 0x0022,
    FontRecord = 0x0031,
    XfRecord = 0x00E0,
    StyleRecord = 0x0293,
    BoundsheetRecord = 0x0085,
    SstRecord = 0x00FC,
    ContinueRecord = 0x003C,
    ExtSstRecord = 0x00FF,
    ColinfoRecord = 0x007D,
    DimensionsRecord = 0x0200,
    RowRecord = 0x0208,
    LabelSstRecord = 0x00FD,
    BlankRecord = 0x0201,
    Window2Record = 0x023E,
};

constexpr qsizetype MaxRecordData = 8224;
constexpr quint16 CellXf = 16;          // the wrapping cell format
constexpr quint16 DefaultCellXf = 15;
constexpr int Columns = 13;
constexpr quint8 Utf16Flag = 0x01;

void putRecord(QByteArray& out, quint16 type, const QByteArray& data)
{
    put16(out, type);
    put16(out, quint16(data.size()));
    out.append(data);
}

QByteArray bof(quint16 substream)
{
    QByteArray d;
    put16(d, 0x0600);   // BIFF8
    put16(d, substream);
    put16(d, 0x0DBB);   // build
    put16(d, 0x07CC);   // build year
    put32(d, 0);        // file history
    put32(d, 0x0006);   // lowest version that can read it
    return d;
}

QByteArray font()
{
    const QString face = u"宋体"_s;
    QByteArray d;
    put16(d, 200);      // 10 points, in twentieths
    put16(d, 0);        // not italic, not struck out
    put16(d, 0x7FFF);   // automatic colour
    put16(d, 400);      // normal weight
    put16(d, 0);        // no super-/subscript
    put8(d, 0);         // not underlined
    put8(d, 0);         // family
    put8(d, 0x86);      // GB 2312 character set
    put8(d, 0);
    put8(d, quint8(face.size()));
    put8(d, Utf16Flag);
    putUtf16(d, face.constData(), face.size());
    return d;
}

// One XF: font, number format, the protection/parent word, the alignment
// byte and the used-attribute byte; borders none, pattern colours automatic.
QByteArray xf(quint16 fontIndex, quint16 typeAndParent, quint8 alignment, quint8 usedAttributes)
{
    QByteArray d;
    put16(d, fontIndex);
    put16(d, 0);            // General
    put16(d, typeAndParent);
    put8(d, alignment);
    put8(d, 0);             // no rotation
    put8(d, 0);             // no indent
    put8(d, usedAttributes);
    put32(d, 0);            // no borders
    put32(d, 0);
    put16(d, 0x20C0);       // pattern colours: automatic
    return d;
}

void putGlobals(QByteArray& out, qsizetype& boundsheetOffsetAt)
{
    putRecord(out, BofRecord, bof(0x0005));

    QByteArray codepage;
    put16(codepage, 1200); // texts are UTF-16
    putRecord(out, CodepageRecord, codepage);

    QByteArray window1;
    for (quint16 v : {quint16(0), quint16(0), quint16(0x3000), quint16(0x1E00), quint16(0x0038),
                      quint16(0), quint16(0), quint16(1), quint16(0x0258)})
        put16(window1, v);
    putRecord(out, Window1Record, window1);

    QByteArray datemode;
    put16(datemode, 0);
    putRecord(out, DatemodeRecord, datemode);

    // Font 0 is the workbook's default font; fonts 1 to 3 serve the built-in
    // styles. Index 4 is never used by readers, so four records suffice.
    for (int i = 0; i < 4; ++i)
        putRecord(out, FontRecord, font());

    // Style XFs 0 to 14, the default cell XF 15, then the wrapping cell XF.
    constexpr quint16 StyleXf = 0xFFF5;      // locked, style, no parent
    constexpr quint8 BottomAligned = 0x20;
    putRecord(out, XfRecord, xf(0, StyleXf, BottomAligned, 0));
    for (int i = 1; i < 15; ++i)
        putRecord(out, XfRecord, xf(i < 3 ? 1 : (i < 5 ? 2 : 0), StyleXf, BottomAligned, 0xF4));
    putRecord(out, XfRecord, xf(0, 0x0001, BottomAligned, 0));
    constexpr quint8 WrapBottom = 0x28;
    constexpr quint8 AlignmentUsed = 0x10;
    putRecord(out, XfRecord, xf(0, 0x0001, WrapBottom, AlignmentUsed));

    QByteArray style;
    put16(style, 0x8000); // built-in style of XF 0
    put8(style, 0);       // Normal
    put8(style, 0xFF);
    putRecord(out, StyleRecord, style);

    const QByteArray sheetName = "sheet1";
    QByteArray boundsheet;
    put32(boundsheet, 0); // the sheet's BOF offset, patched once known
    put8(boundsheet, 0);  // visible
    put8(boundsheet, 0);  // worksheet
    put8(boundsheet, quint8(sheetName.size()));
    put8(boundsheet, 0);  // 8-bit characters
    boundsheet.append(sheetName);
    boundsheetOffsetAt = out.size() + 4;
    putRecord(out, BoundsheetRecord, boundsheet);
}

// The shared string table. A record holds at most 8,224 bytes; the rest goes
// to CONTINUE records. A string's 3-byte header is never split; a string
// that goes on in a CONTINUE record starts it with its flag byte again; the
// two halves of a surrogate pair stay together. EXTSST follows, locating
// every few strings for readers that seek.
void putSst(QByteArray& out, const QList<QString>& strings, quint32 totalCells)
{
    const quint32 unique = quint32(strings.size());
    const quint32 bucket = std::max<quint32>(8, (unique + 127) / 128);
    QByteArray extSst;
    put16(extSst, quint16(bucket));

    QByteArray data;
    data.reserve(MaxRecordData);
    quint16 type = SstRecord;
    auto flush = [&] {
        putRecord(out, type, data);
        data.clear();
        type = ContinueRecord;
    };
    put32(data, totalCells);
    put32(data, unique);

    for (quint32 k = 0; k < unique; ++k) {
        const QString& s = strings.at(k);
        const QChar* u = s.constData();
        const qsizetype n = s.size();
        const qsizetype first = n == 0 ? 0 : (n > 1 && u[0].isHighSurrogate() ? 4 : 2);
        if (data.size() + 3 + first > MaxRecordData)
            flush();
        if (k % bucket == 0) {
            put32(extSst, quint32(out.size() + 4 + data.size()));
            put16(extSst, quint16(4 + data.size()));
            put16(extSst, 0);
        }
        put16(data, quint16(n));
        put8(data, Utf16Flag);
        qsizetype i = 0;
        while (i < n) {
            qsizetype take = std::min((MaxRecordData - data.size()) / 2, n - i);
            if (take > 0 && i + take < n && u[i + take - 1].isHighSurrogate())
                --take;
            if (take == 0) {
                flush();
                put8(data, Utf16Flag);
                continue;
            }
            putUtf16(data, u + i, take);
            i += take;
        }
    }
    flush();
    putRecord(out, ExtSstRecord, extSst);
}

void putSheet(QByteArray& out, const QList<QStringList>& rows, const QList<QList<qint32>>& cellStrings)
{
    putRecord(out, BofRecord, bof(0x0010));

    // One COLINFO per run of columns of the same width (in 1/256 of a character).
    for (int first = 0; first < Columns;) {
        const double width = sheet::columnWidthCharacters(first);
        int last = first;
        while (last + 1 < Columns && sheet::columnWidthCharacters(last + 1) == width)
            ++last;
        QByteArray colinfo;
        put16(colinfo, quint16(first));
        put16(colinfo, quint16(last));
        put16(colinfo, quint16(qRound(width * 256)));
        put16(colinfo, DefaultCellXf);
        put16(colinfo, 0);
        put16(colinfo, 0);
        putRecord(out, ColinfoRecord, colinfo);
        first = last + 1;
    }

    QByteArray dimensions;
    put32(dimensions, 0);
    put32(dimensions, quint32(rows.size()));
    put16(dimensions, 0);
    put16(dimensions, Columns);
    put16(dimensions, 0);
    putRecord(out, DimensionsRecord, dimensions);

    // Rows go in blocks of 32: the block's ROW records, then its cells.
    const qsizetype count = rows.size();
    for (qsizetype block = 0; block < count; block += 32) {
        const qsizetype end = std::min(count, block + 32);
        for (qsizetype r = block; r < end; ++r) {
            put16(out, RowRecord);
            put16(out, 16);
            put16(out, quint16(r));
            put16(out, 0);
            put16(out, quint16(std::min<qsizetype>(Columns, rows.at(r).size())));
            // An explicit height flagged as custom: readers that do not
            // measure wrapped text would otherwise show one line only.
            put16(out, quint16(sheet::rowHeightTwips(rows.at(r))));
            put16(out, 0);
            put16(out, 0);
            put16(out, 0x0140);  // custom height; the reserved bit set
            put16(out, DefaultCellXf);
        }
        for (qsizetype r = block; r < end; ++r) {
            const QList<qint32>& strings = cellStrings.at(r);
            for (qsizetype c = 0; c < strings.size(); ++c) {
                if (strings.at(c) < 0) {
                    put16(out, BlankRecord);
                    put16(out, 6);
                    put16(out, quint16(r));
                    put16(out, quint16(c));
                    put16(out, CellXf);
                } else {
                    put16(out, LabelSstRecord);
                    put16(out, 10);
                    put16(out, quint16(r));
                    put16(out, quint16(c));
                    put16(out, CellXf);
                    put32(out, quint32(strings.at(c)));
                }
            }
        }
    }

    QByteArray window2;
    put16(window2, 0x06B6);  // grid lines, headings, zeros, selected, active
    put16(window2, 0);
    put16(window2, 0);
    put32(window2, 0x40);    // automatic grid colour
    put16(window2, 0);
    put16(window2, 0);
    put32(window2, 0);
    putRecord(out, Window2Record, window2);
    putRecord(out, EofRecord, {});
}

// ---------------------------------------------------------------------------
// OLE2 compound file, version 3, 512-byte sectors: the "Workbook" stream
// from sector 0, one directory sector, the FAT sectors, then DIFAT sectors
// for the FAT sectors beyond the 109 the header locates.

constexpr quint32 SectorSize = 512;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr quint32 HeaderDifat = 109;
constexpr quint32 EntriesPerSector = SectorSize / 4;
constexpr quint32 MiniStreamCutoff = 4096;

void putDirectoryEntry(QByteArray& out, const QString& name, quint8 type, quint32 child,
                       quint32 start, quint32 size)
{
    const qsizetype at = out.size();
    if (!name.isEmpty()) {
        putUtf16(out, name.constData(), name.size());
        put16(out, 0);
    }
    out.append(QByteArray(64 - (out.size() - at), '\0'));
    put16(out, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    put8(out, type);
    put8(out, name.isEmpty() ? 0 : 1); // black
    put32(out, NoStream);              // left sibling
    put32(out, NoStream);              // right sibling
    put32(out, child);
    out.append(QByteArray(16 + 4 + 8 + 8, '\0')); // class, state, times
    put32(out, start);
    put32(out, size);
    put32(out, 0);
}

QByteArray compoundFile(QByteArray stream)
{
    // Smaller streams would belong in the mini stream; padding keeps one layout.
    if (stream.size() < qsizetype(MiniStreamCutoff))
        stream.append(QByteArray(MiniStreamCutoff - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    if (stream.size() % SectorSize)
        stream.append(QByteArray(SectorSize - stream.size() % SectorSize, '\0'));
    const quint32 streamSectors = quint32(stream.size() / SectorSize);

    quint32 fat = 0;
    quint32 difat = 0;
    for (;;) {
        const quint32 sectors = streamSectors + 1 + fat + difat;
        const quint32 needFat = (sectors + EntriesPerSector - 1) / EntriesPerSector;
        const quint32 needDifat = needFat > HeaderDifat
            ? (needFat - HeaderDifat + EntriesPerSector - 2) / (EntriesPerSector - 1) : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    const quint32 directoryStart = streamSectors;
    const quint32 fatStart = directoryStart + 1;
    const quint32 difatStart = fatStart + fat;

    QByteArray file;
    file.reserve(SectorSize * (1 + streamSectors + 1 + fat + difat));
    file.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    file.append(QByteArray(16, '\0'));
    put16(file, 0x003E);
    put16(file, 0x0003);
    put16(file, 0xFFFE);
    put16(file, 9);          // 512-byte sectors
    put16(file, 6);          // 64-byte mini sectors
    file.append(QByteArray(6, '\0'));
    put32(file, 0);          // directory sectors (version 3: 0)
    put32(file, fat);
    put32(file, directoryStart);
    put32(file, 0);
    put32(file, MiniStreamCutoff);
    put32(file, EndOfChain); // no mini FAT
    put32(file, 0);
    put32(file, difat ? difatStart : EndOfChain);
    put32(file, difat);
    for (quint32 i = 0; i < HeaderDifat; ++i)
        put32(file, i < fat ? fatStart + i : FreeSector);

    file.append(stream);

    putDirectoryEntry(file, u"Root Entry"_s, 5, 1, EndOfChain, 0);
    putDirectoryEntry(file, u"Workbook"_s, 2, NoStream, 0, streamSize);
    putDirectoryEntry(file, {}, 0, NoStream, 0, 0);
    putDirectoryEntry(file, {}, 0, NoStream, 0, 0);

    for (quint32 s = 0; s < fat * EntriesPerSector; ++s) {
        quint32 next = FreeSector;
        if (s < streamSectors)
            next = s + 1 < streamSectors ? s + 1 : EndOfChain;
        else if (s == directoryStart)
            next = EndOfChain;
        else if (s < difatStart)
            next = FatSector;
        else if (s < difatStart + difat)
            next = DifatSector;
        put32(file, next);
    }
    for (quint32 k = 0; k < difat; ++k) {
        for (quint32 e = 0; e < EntriesPerSector - 1; ++e) {
            const quint32 j = HeaderDifat + k * (EntriesPerSector - 1) + e;
            put32(file, j < fat ? fatStart + j : FreeSector);
        }
        put32(file, k + 1 < difat ? difatStart + k + 1 : EndOfChain);
    }
    return file;
}

} // namespace

QByteArray xlsFile(const QList<QStringList>& rows, const ExportProgress& progress)
{
    // Every distinct text once in the shared string table; empty cells stay blank.
    QHash<QString, qint32> index;
    QList<QString> strings;
    QList<QList<qint32>> cellStrings;
    cellStrings.reserve(rows.size());
    quint32 totalCells = 0;
    const qsizetype total = rows.size();
    for (qsizetype r = 0; r < total; ++r) {
        const QStringList& row = rows.at(r);
        QList<qint32> cells;
        cells.reserve(std::min<qsizetype>(Columns, row.size()));
        for (qsizetype c = 0; c < row.size() && c < Columns; ++c) {
            const QString text = sheet::cellText(row.at(c));
            if (text.isEmpty()) {
                cells.append(-1);
                continue;
            }
            auto it = index.constFind(text);
            if (it == index.constEnd()) {
                it = index.insert(text, qint32(strings.size()));
                strings.append(text);
            }
            cells.append(it.value());
            ++totalCells;
        }
        cellStrings.append(cells);
        if (!sheet::keepGoing(progress, r + 1, total))
            return {};
    }

    QByteArray stream;
    stream.reserve(4096 + totalCells * 14 + rows.size() * 20);
    qsizetype boundsheetOffsetAt = 0;
    putGlobals(stream, boundsheetOffsetAt);
    putSst(stream, strings, totalCells);
    putRecord(stream, EofRecord, {});
    patch32(stream, boundsheetOffsetAt, quint32(stream.size()));
    putSheet(stream, rows, cellStrings);
    return compoundFile(std::move(stream));
}

SpreadsheetResult writeXls(const QString& path, const QList<QStringList>& rows, const ExportProgress& progress)
{
    const QByteArray file = xlsFile(rows, progress);
    if (file.isEmpty())
        return {SpreadsheetResult::Cancelled, {}};

    app::AtomicFile out(path);
    if (!out.open() || !out.write(file) || !out.commit(file.size()))
        return {SpreadsheetResult::Failed, sheet::atomicFailure(out)};
    return {SpreadsheetResult::Written, {}};
}

} // namespace records
