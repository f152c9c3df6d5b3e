#pragma once
// The help file: every knowledge and help page compiled into one resource
// file (Qt's binary resource format) in the working folder. Each layout
// carries its own version of the file in the program, with the digest of
// that version; the file is checked on every entry to a help page and
// written again when it is missing or differs.

#include <QByteArray>
#include <QString>

#include "app/layout_kind.h"

namespace app {
struct WorkingFolders;
}

namespace help {

// "澄衡超声工作站使用帮助.rcc" in the executable's folder, or in the
// working files folder when the workstation moved that folder away because
// the executable's folder cannot be written.
QString helpFilePath(const app::WorkingFolders& folders);

// The MD5 digest of the layout's help file as 32 lowercase hexadecimal
// digits, computed when the program was built.
QByteArray expectedHelpFileDigest(app::Layout layout);

// The layout's help file as the program carries it.
QByteArray embeddedHelpFile(app::Layout layout);

// Where the pages appear once the help file is registered: ":/帮助页/参考值.htm".
QString helpResourceRoot();

class HelpFile {
public:
    enum class Check {
        Unchanged, // the file on disk is the layout's own version
        Written,   // it was missing or different and has been written
        Unwritable // it was missing or different and could not be written
    };

    HelpFile(QString path, app::Layout layout);
    ~HelpFile();
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;

    const QString& path() const { return m_path; }

    // On entry to a help page: the file is checked and written again when
    // needed (ensure); the pages are registered (registerPages) on the first
    // entry only, as they are the layout's own version either way.
    Check prepare();

    // Compares the file with the layout's version and writes that version
    // (through a temporary file and a rename) when it is missing or differs.
    Check ensure() const;

    // Makes the layout's pages readable under helpResourceRoot(), dropping
    // an earlier registration first. The program's own copy is registered:
    // it is what the checked file holds, and it still serves when the file
    // cannot be written.
    bool registerPages();

    // Whether pages have been registered since the program started.
    bool isRegistered() const { return !m_pages.isEmpty(); }

private:
    void unregisterPages();

    QString m_path;
    app::Layout m_layout;
    QByteArray m_pages; // the registered bytes, alive while registered
};

} // namespace help
