/*
 * Writes a tool's messages as UTF-8 to standard output or standard error, flushing each write, and
 * builds the usage text and the fault lines from the tool's name and usage. badArguments and
 * failed both print their faults through printFaults and return the matching exit status, so main
 * can return their result directly. Constructing the tool installs the filter for Qt's own
 * messages unless the environment asks to keep them.
 */
#include "app/command_line_tool.h"

#include <QtGlobal>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace app {

namespace {

void write(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    // Flushed at once, so that text on standard output and standard error appears in the order it
    // was written even when the two are mixed.
    std::fflush(stream);
}

// Qt's diagnostics are for the developer of the tool, not for its user: a
// fatal one still ends the process (Qt aborts after the handler returns).
void dropQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        write(stderr, message + u'\n');
}

} // namespace

CommandLineTool::CommandLineTool(QString name, QString usage)
    : m_name(std::move(name))
    , m_usage(std::move(usage))
{
    // Any non-zero number keeps Qt's own handler; an unset or non-numeric value reads as 0, so the
    // filter is installed.
    if (qEnvironmentVariableIntValue("UW_TOOL_QT_MESSAGES") == 0)
        qInstallMessageHandler(dropQtMessage);
}

bool CommandLineTool::asksForHelp(const QStringList& arguments)
{
    return arguments.contains(u"--help"_s) || arguments.contains(u"-h"_s);
}

QString CommandLineTool::usageText() const
{
    return u"用法："_s + m_usage + u'\n';
}

int CommandLineTool::help() const
{
    writeOut(usageText());
    return Succeeded;
}

void CommandLineTool::printFaults(const QStringList& faults) const
{
    QString text;
    for (const QString& f : faults)
        text += m_name + u"："_s + f + u'\n';
    writeErr(text);
}

int CommandLineTool::badArguments(const QStringList& faults) const
{
    printFaults(faults);
    writeErr(usageText());
    return BadArguments;
}

int CommandLineTool::failed(const QStringList& faults) const
{
    printFaults(faults);
    return Failed;
}

void CommandLineTool::writeOut(const QString& text)
{
    write(stdout, text);
}

void CommandLineTool::writeErr(const QString& text)
{
    write(stderr, text);
}

void CommandLineTool::tell(const QString& text) const
{
    writeErr(text + u'\n');
}

} // namespace app
