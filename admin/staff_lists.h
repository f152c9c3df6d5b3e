#pragma once
// The names the examination form offers in its drop-down lists: the examining
// doctors, the referring departments and each department's referring doctors.
// One object for the run, owned by the workstation shell: it reads its keys
// at creation, writes every change at once and then says so through
// changed(), so every combo box showing a list refills.
//
// Stored form: jcys/jcysxm holds the examining doctors, each followed by "§";
// section sjks has one key per department (in the order added) whose value is
// that department's referring doctors, each followed by "§".

#include <QObject>
#include <QString>
#include <QStringList>

#include "app/settings_values.h" // unstorableNameMessage

namespace app {
class SettingsFile;
}

namespace admin {

class StaffLists : public QObject {
    Q_OBJECT
public:
    // Reads the lists from the settings file; departments are read whole,
    // however long the list grows.
    explicit StaffLists(app::SettingsFile& settings, QObject* parent = nullptr);

    const QStringList& examiningDoctors() const;
    const QStringList& departments() const;
    // The department filter of the spreadsheet export: "所有科" first, then
    // the departments in list order (entry i there is department i - 1).
    QStringList exportDepartmentItems() const;

    // The referring doctors of a department, read from the settings file in
    // stored order (empty names skipped).
    QStringList departmentDoctors(const QString& department) const;

    // Position of a name in its list, -1 when absent. Comparison is exact.
    int examiningDoctorIndex(const QString& name) const;
    int departmentIndex(const QString& name) const;

    // The listed department that a new name would collide with in the
    // settings file, whose key names ignore letter case: the exact match, or
    // one that differs only in case; -1 when the name is free.
    int departmentKeyIndex(const QString& name) const;

    // The list operations. Indices are 0-based; an index out of range does
    // nothing. Callers check names first (present, absent, storable). Each
    // change is followed by changed().
    // Each change is stored first and taken up only when the settings file
    // kept it (then changed()); false, the lists as they were, when it did
    // not (told where every settings write is told) or there was nothing to
    // change.
    [[nodiscard]] bool addExaminingDoctor(const QString& name);
    [[nodiscard]] bool deleteExaminingDoctor(int index);
    [[nodiscard]] bool addDepartment(const QString& name, const QString& firstDoctor = {});
    [[nodiscard]] bool deleteDepartment(int index);
    [[nodiscard]] bool addDepartmentDoctor(const QString& department, const QString& name);
    [[nodiscard]] bool deleteDepartmentDoctor(const QString& department, int index);

    // Filing a record learns the names typed into the form that are not
    // listed yet: the department (with the referring doctor as its first
    // doctor), a new referring doctor of a listed department, the examining
    // doctor. Names are taken without blanks; a name that cannot be stored is
    // left unlearnt. True when any list changed (changed() was then emitted
    // once).
    bool learnFromFiling(const QString& department, const QString& referringDoctor,
                         const QString& examiningDoctor);

Q_SIGNALS:
    // A list changed: combo boxes showing it refill.
    void changed();

private:
    bool appendExaminingDoctor(const QString& name);
    bool appendDepartment(const QString& name, const QString& firstDoctor);
    bool appendDepartmentDoctor(const QString& department, const QString& name);
    bool storeExaminingDoctors(const QStringList& doctors);

    app::SettingsFile& m_settings;
    QStringList m_departments;
    QStringList m_examiningDoctors;
};

} // namespace admin
