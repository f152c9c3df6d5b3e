#pragma once
// Temporary folders standing in for the executable's folder, the desktop and
// the temporary folder, so no test touches the real ones.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/startup.h"

// Test code only: the folders below are named with the project's literal style.
using namespace Qt::StringLiterals;

struct TestFolders {
    QTemporaryDir root;
    QString data() const { return root.filePath(u"程序"_s); }
    QString desktop() const { return root.filePath(u"desktop"_s); }
    QString temp() const { return root.filePath(u"tmp"_s); }
    QString userData() const { return root.filePath(u"userdata"_s); }
    QString executable() const { return QDir(data()).filePath(u"workstation"_s); }
    QString accessory(const QString& name = {}) const
    {
        const QString folder = QDir(data()).filePath(u"工作站附属文件"_s);
        return name.isEmpty() ? folder : QDir(folder).filePath(name);
    }

    TestFolders()
    {
        for (const QString& d : {data(), desktop(), temp()})
            QDir().mkpath(d);
        writeFile(executable(), "#!/bin/sh\n");
    }

    // The working folders a workstation run over these folders uses, with the
    // accessory folder in place.
    app::WorkingFolders workingFolders() const
    {
        app::WorkingFolders w;
        w.executablePath = executable();
        w.dataFolder = data();
        w.accessoryFolder = accessory();
        w.desktopFolder = desktop();
        w.tempFolder = temp();
        QDir().mkpath(w.accessoryFolder);
        return w;
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
