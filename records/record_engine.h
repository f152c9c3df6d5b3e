#pragma once
// Open record databases by alias, with one current database, as the screens
// address them ("超声库" for the examination records, a file name for a
// working copy).

#include <QString>

#include <map>
#include <memory>

#include "records/record_file.h"

namespace records {

class RecordEngine {
public:
    // Opens the pair under the alias and makes it current; an alias already
    // in use is closed first. Null on failure (nothing else changes then).
    RecordFile* open(const QString& file, const QString& alias, RecordFile::Sharing sharing);
    // Opens under its file name as alias, without exclusive sharing.
    RecordFile* open(const QString& file);

    // By alias or by file path.
    RecordFile* get(const QString& aliasOrFile) const;
    void close(const QString& aliasOrFile);
    void closeAll();

    bool setCurrent(const QString& aliasOrFile);
    RecordFile* current() const { return m_current; }

private:
    QString aliasOf(const QString& aliasOrFile) const;

    std::map<QString, std::unique_ptr<RecordFile>> m_open;
    RecordFile* m_current = nullptr;
};

} // namespace records
