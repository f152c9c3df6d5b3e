#pragma once
// Runs one of the command-line tools as a user's script would, and keeps
// what a test looks at: the exit code (-1 when it crashed or did not end in
// time), what it printed and what it said on stderr.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

inline ToolRun runTool(const char* tool, const QStringList& args, int timeoutMilliseconds = 120000)
{
    QProcess p;
    p.start(QString::fromUtf8(tool), args);
    ToolRun r;
    if (!p.waitForFinished(timeoutMilliseconds))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
