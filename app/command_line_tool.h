#pragma once
// The one convention of the workstation's command-line tools: messages in
// Chinese (UTF-8), "--help" or "-h" prints the usage on standard output and
// succeeds, a wrong argument prints what is wrong and the usage on standard
// error, and the exit status says which:
//
//   0  done
//   1  failed (a file that cannot be read or written, a database in use …)
//   2  bad arguments or bad input (nothing was done)
//
// Qt's own diagnostic lines ("QPainter::begin(): Returned false" and the
// like) are kept out of the tools' output: a tool reports a fault once, in
// its own words. Set UW_TOOL_QT_MESSAGES=1 to see them while debugging.
//
// Construct the tool first thing in main, before the Qt application object,
// so that messages printed while Qt starts are kept out too.

#include <QString>
#include <QStringList>

namespace app {

class CommandLineTool {
public:
    enum Exit : int { Succeeded = 0, Failed = 1, BadArguments = 2 };

    // name: the executable's name; usage: the lines after "用法：", without
    // the trailing line break.
    CommandLineTool(QString name, QString usage);

    const QString& name() const { return m_name; }

    // The arguments ask for the usage ("--help" or "-h" anywhere).
    static bool asksForHelp(const QStringList& arguments);
    // The usage on standard output; returns Succeeded.
    int help() const;
    // "<name>：<why>" (each fault on its own line) and the usage on standard
    // error; returns BadArguments. An empty list prints the usage alone.
    int badArguments(const QStringList& faults) const;
    int badArguments(const QString& fault) const { return badArguments(QStringList{fault}); }
    // "<name>：<why>" on standard error, one line per fault; returns Failed.
    int failed(const QStringList& faults) const;
    int failed(const QString& fault) const { return failed(QStringList{fault}); }

    // Text as it is, in UTF-8; nothing is added.
    static void writeOut(const QString& text);
    static void writeErr(const QString& text);
    // A line of information on standard error (not a fault).
    void tell(const QString& text) const;

private:
    void printFaults(const QStringList& faults) const;
    QString usageText() const;

    QString m_name;
    QString m_usage;
};

} // namespace app
