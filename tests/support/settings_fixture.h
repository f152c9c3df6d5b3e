#pragma once
// A settings file of its own for each test: written as the user's file would
// be (GBK text) and read back key by key.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/gbk_text.h"
#include "app/settings_file.h"

struct SettingsFileFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("set.dll"));

    void writeSettings(const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(app::gbk::encode(text));
    }
    // A key of the section "set" as stored, "<missing>" when absent.
    QString stored(const char* key)
    {
        return app::SettingsFile(path).readValue(QStringLiteral("set"), QString::fromUtf8(key), QStringLiteral("<missing>"));
    }
};
