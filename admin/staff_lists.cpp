/*
 * Holds the examining doctors and the departments in memory and mirrors every change into the
 * settings file. Department doctors are not cached: each call to departmentDoctors reads the
 * settings file, so it always sees the last write. The public add and delete methods wrap private
 * append and store steps. These write first and update memory only after the write succeeds; the
 * public method then emits changed(). learnFromFiling reuses the private steps, so several
 * additions together give only one changed().
 */
#include "admin/staff_lists.h"

#include "app/examination.h"
#include "app/settings_file.h"
#include "app/settings_keys.h"
#include "app/settings_values.h"

using namespace Qt::StringLiterals;

namespace admin {

StaffLists::StaffLists(app::SettingsFile& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_departments(settings.keyNames(app::departmentSection()))
    , m_examiningDoctors(app::splitNameList(settings.read(app::SettingKey::ExaminingDoctors)))
{
}

const QStringList& StaffLists::examiningDoctors() const
{
    return m_examiningDoctors;
}

const QStringList& StaffLists::departments() const
{
    return m_departments;
}

QStringList StaffLists::exportDepartmentItems() const
{
    return QStringList{u"所有科"_s} + departments();
}

QStringList StaffLists::departmentDoctors(const QString& department) const
{
    if (department.isEmpty())
        return {};
    // An empty department returns an empty list without reading the file.
    return app::splitNameList(m_settings.readValue(app::departmentSection(), department));
}

int StaffLists::examiningDoctorIndex(const QString& name) const
{
    return int(m_examiningDoctors.indexOf(name));
}

int StaffLists::departmentIndex(const QString& name) const
{
    return int(m_departments.indexOf(name));
}

int StaffLists::departmentKeyIndex(const QString& name) const
{
    // An exact match is tried first, so a name listed in two letter cases maps to its own entry.
    // Otherwise the first case-insensitive match wins, for example "ct室" finds a listed "CT室".
    const int exact = departmentIndex(name);
    if (exact >= 0)
        return exact;
    for (int i = 0; i < m_departments.size(); ++i) {
        if (m_departments.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool StaffLists::storeExaminingDoctors(const QStringList& doctors)
{
    // The stored text is rebuilt from the list, so it always holds exactly
    // the listed names, each followed by the separator.
    if (!m_settings.write(app::SettingKey::ExaminingDoctors, app::joinNameList(doctors)))
        return false;
    // The member is replaced only after the write succeeded, so a failed write leaves the
    // in-memory list as it was.
    m_examiningDoctors = doctors;
    return true;
}

bool StaffLists::appendExaminingDoctor(const QString& name)
{
    // An empty name returns false before any write, so an empty entry is never stored.
    return !name.isEmpty() && storeExaminingDoctors(m_examiningDoctors + QStringList{name});
}

bool StaffLists::addExaminingDoctor(const QString& name)
{
    if (!appendExaminingDoctor(name))
        return false;
    Q_EMIT changed();
    return true;
}

bool StaffLists::deleteExaminingDoctor(int index)
{
    if (index < 0 || index >= m_examiningDoctors.size())
        return false;
    QStringList doctors = m_examiningDoctors;
    doctors.removeAt(index);
    if (!storeExaminingDoctors(doctors))
        return false;
    Q_EMIT changed();
    return true;
}

bool StaffLists::appendDepartment(const QString& name, const QString& firstDoctor)
{
    if (name.isEmpty()
        || !m_settings.writeValue(app::departmentSection(), name, firstDoctor.isEmpty() ? QString() : firstDoctor + app::listSeparator()))
        return false;
    m_departments << name;
    return true;
}

bool StaffLists::addDepartment(const QString& name, const QString& firstDoctor)
{
    if (!appendDepartment(name, firstDoctor))
        return false;
    Q_EMIT changed();
    return true;
}

bool StaffLists::deleteDepartment(int index)
{
    // The key is deleted from the file before the entry leaves the list, so a failed delete leaves
    // both unchanged.
    if (index < 0 || index >= m_departments.size() || !m_settings.deleteKey(app::departmentSection(), m_departments.at(index)))
        return false;
    m_departments.removeAt(index);
    Q_EMIT changed();
    return true;
}

bool StaffLists::appendDepartmentDoctor(const QString& department, const QString& name)
{
    if (department.isEmpty() || name.isEmpty())
        return false;
    // Duplicates are not checked here; learnFromFiling and the settings page both check that the
    // name is absent first.
    QStringList doctors = departmentDoctors(department);
    doctors << name;
    return m_settings.writeValue(app::departmentSection(), department, app::joinNameList(doctors));
}

bool StaffLists::addDepartmentDoctor(const QString& department, const QString& name)
{
    if (!appendDepartmentDoctor(department, name))
        return false;
    Q_EMIT changed();
    return true;
}

bool StaffLists::deleteDepartmentDoctor(const QString& department, int index)
{
    // The index refers to the list as read now, so callers must take it from departmentDoctors of
    // the same department.
    QStringList doctors = departmentDoctors(department);
    if (index < 0 || index >= doctors.size())
        return false;
    doctors.removeAt(index);
    if (!m_settings.writeValue(app::departmentSection(), department, app::joinNameList(doctors)))
        return false;
    Q_EMIT changed();
    return true;
}

bool StaffLists::learnFromFiling(const QString& department, const QString& referringDoctor,
                                 const QString& examiningDoctor)
{
    const QString d = app::withoutBlanks(department);
    QString r = app::withoutBlanks(referringDoctor);
    const QString e = app::withoutBlanks(examiningDoctor);
    // An unstorable referring doctor is dropped rather than stopping the learning, so the
    // department and the examining doctor can still be learnt.
    if (!app::isStorableName(r))
        r.clear();
    bool learnt = false;

    if (!d.isEmpty() && app::isStorableName(d)) {
        const int listed = departmentKeyIndex(d);
        if (listed < 0) {
            // A new department is stored with r as its first doctor, so no separate doctor append
            // follows.
            learnt = appendDepartment(d, r);
        } else if (!r.isEmpty()) {
            // A department typed in other letter case is the listed one.
            const QString key = m_departments.at(listed);
            if (!departmentDoctors(key).contains(r)) {
                // The append comes before "|| learnt", so it always runs, even when something was
                // already learnt.
                learnt = appendDepartmentDoctor(key, r) || learnt;
            }
        }
    }
    if (!e.isEmpty() && app::isStorableName(e) && examiningDoctorIndex(e) < 0) {
        learnt = appendExaminingDoctor(e) || learnt;
    }
    // changed() is emitted once however many lists changed, for example when both a new department
    // and a new examining doctor were learnt.
    if (learnt)
        Q_EMIT changed();
    return learnt;
}

} // namespace admin
