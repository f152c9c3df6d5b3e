#include "admin/staff_lists.h"

#include "app/settings_file.h"
#include "app/settings_keys.h"
#include "app/settings_values.h"

using namespace Qt::StringLiterals;

namespace admin {

StaffLists::StaffLists(SettingsFile& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_departments(settings.keyNames(departmentSection()))
    , m_examiningDoctors(splitNameList(settings.read(SettingKey::ExaminingDoctors)))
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
    return splitNameList(m_settings.readValue(departmentSection(), department));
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
    const int exact = departmentIndex(name);
    if (exact >= 0)
        return exact;
    for (int i = 0; i < m_departments.size(); ++i) {
        if (m_departments.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void StaffLists::storeExaminingDoctors()
{
    // The stored text is rebuilt from the list, so it always holds exactly
    // the listed names, each followed by the separator.
    m_settings.write(SettingKey::ExaminingDoctors, joinNameList(m_examiningDoctors));
}

bool StaffLists::appendExaminingDoctor(const QString& name)
{
    if (name.isEmpty())
        return false;
    m_examiningDoctors << name;
    storeExaminingDoctors();
    return true;
}

void StaffLists::addExaminingDoctor(const QString& name)
{
    if (appendExaminingDoctor(name))
        Q_EMIT changed();
}

void StaffLists::deleteExaminingDoctor(int index)
{
    if (index < 0 || index >= m_examiningDoctors.size())
        return;
    m_examiningDoctors.removeAt(index);
    storeExaminingDoctors();
    Q_EMIT changed();
}

bool StaffLists::appendDepartment(const QString& name, const QString& firstDoctor)
{
    if (name.isEmpty())
        return false;
    m_departments << name;
    m_settings.writeValue(departmentSection(), name,
                          firstDoctor.isEmpty() ? QString() : firstDoctor + listSeparator());
    return true;
}

void StaffLists::addDepartment(const QString& name, const QString& firstDoctor)
{
    if (appendDepartment(name, firstDoctor))
        Q_EMIT changed();
}

void StaffLists::deleteDepartment(int index)
{
    if (index < 0 || index >= m_departments.size())
        return;
    const QString name = m_departments.takeAt(index);
    m_settings.deleteKey(departmentSection(), name);
    Q_EMIT changed();
}

bool StaffLists::appendDepartmentDoctor(const QString& department, const QString& name)
{
    if (department.isEmpty() || name.isEmpty())
        return false;
    QStringList doctors = departmentDoctors(department);
    doctors << name;
    m_settings.writeValue(departmentSection(), department, joinNameList(doctors));
    return true;
}

void StaffLists::addDepartmentDoctor(const QString& department, const QString& name)
{
    if (appendDepartmentDoctor(department, name))
        Q_EMIT changed();
}

void StaffLists::deleteDepartmentDoctor(const QString& department, int index)
{
    QStringList doctors = departmentDoctors(department);
    if (index < 0 || index >= doctors.size())
        return;
    doctors.removeAt(index);
    m_settings.writeValue(departmentSection(), department, joinNameList(doctors));
    Q_EMIT changed();
}

bool StaffLists::learnFromFiling(const QString& department, const QString& referringDoctor,
                                 const QString& examiningDoctor)
{
    const QString d = withoutSpaces(department);
    QString r = withoutSpaces(referringDoctor);
    const QString e = withoutSpaces(examiningDoctor);
    if (!isStorableName(r))
        r.clear();
    bool learnt = false;

    if (!d.isEmpty() && isStorableName(d)) {
        const int listed = departmentKeyIndex(d);
        if (listed < 0) {
            learnt = appendDepartment(d, r);
        } else if (!r.isEmpty()) {
            // A department typed in other letter case is the listed one.
            const QString key = m_departments.at(listed);
            if (!departmentDoctors(key).contains(r)) {
                learnt = appendDepartmentDoctor(key, r) || learnt;
            }
        }
    }
    if (!e.isEmpty() && isStorableName(e) && examiningDoctorIndex(e) < 0) {
        learnt = appendExaminingDoctor(e) || learnt;
    }
    if (learnt)
        Q_EMIT changed();
    return learnt;
}

} // namespace admin
