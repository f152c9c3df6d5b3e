/*
 * Looks up entry points in modules and system libraries that are loaded on first use. resolve
 * builds one candidate path per search folder. loaded tries the candidates in order and caches the
 * first library that loads, under a key made of the file list and the major version. resolveIn
 * then fetches the symbol. The cache is guarded by a mutex and never emptied, and libraries load
 * with the prevent-unload hint, so returned function pointers stay valid.
 */
#include "app/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <memory>

using namespace Qt::StringLiterals;

namespace app {

namespace modules {

namespace {

// Where a module is looked for: beside the executable, then in the build
// tree's module folder (for tests and tools built elsewhere in the tree).
QStringList folders()
{
    QStringList out{QCoreApplication::applicationDirPath()};
#ifdef UW_BUILD_MODULE_DIR
    const QString built = QString::fromUtf8(UW_BUILD_MODULE_DIR);
    // Compared as QDir so the build folder is not tried twice when it is the executable's own
    // folder.
    if (QDir(built) != QDir(out.first()))
        out << built;
#endif
    return out;
}

// The first of the files that loads (a negative major version: none),
// loaded once for the whole process.
QLibrary* loaded(const QStringList& files, int majorVersion, QLibrary::LoadHints hints, QString* why)
{
    static QMutex guard;
    const QMutexLocker lock(&guard);
    static QHash<QString, std::shared_ptr<QLibrary>> libraries;
    // For example, files {"/a/m", "/b/m"} with version -1 give the key "/a/m|/b/m#-1".
    const QString key = files.join(u'|') + u'#' + QString::number(majorVersion);
    if (const auto found = libraries.constFind(key); found != libraries.cend())
        return found->get();
    QStringList reasons;
    for (const QString& file : files) {
        auto library = std::make_shared<QLibrary>(file, majorVersion);
        library->setLoadHints(hints);
        if (library->load()) {
            libraries.insert(key, library);
            return library.get();
        }
        reasons << library->errorString();
    }
    if (why)
        *why = reasons.join(u"; "_s);
    // A failure is not cached, so a later call tries loading again.
    return nullptr;
}

QFunctionPointer resolveIn(QLibrary* library, const char* entry, QString* why)
{
    if (!library)
        return nullptr;
    const QFunctionPointer f = library->resolve(entry);
    if (!f && why)
        *why = library->errorString();
    return f;
}

} // namespace

QString media()
{
    return u"ultrasound-media"_s;
}

QString dicom()
{
    return u"ultrasound-dicom-module"_s;
}

QFunctionPointer resolve(const QString& module, const char* entry, QString* why)
{
    QStringList files;
    for (const QString& folder : folders())
        files << QDir(folder).filePath(module);
    return resolveIn(loaded(files, -1, QLibrary::PreventUnloadHint, why), entry, why);
}

QFunctionPointer resolveSystem(const QString& library, int majorVersion, const char* entry, QString* why)
{
    return resolveIn(loaded({library}, majorVersion, QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint, why),
                     entry, why);
}

bool playSound(const QString& file, float volume, QObject* owner)
{
    using Play = void (*)(const QString*, float, QObject*);
    const auto play = reinterpret_cast<Play>(resolve(media(), "uwPlaySound"));
    if (!play)
        return false;
    // True once the call is made; whether the sound actually plays is left to the module.
    play(&file, volume, owner);
    return true;
}

} // namespace modules

} // namespace app
