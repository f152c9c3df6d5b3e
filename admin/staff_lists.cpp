#include "admin/staff_lists.h"

#include "app/settings_file.h"
#include "app/workstation_state.h"

QString withoutSpaces(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QChar(0x3000))
            out += c;
    }
    return out;
}

QString unstorableNameMessage(const QString& name)
{
    static const QString kBreaking = QStringLiteral("§=[];\r\n");
    for (const QChar c : name) {
        if (kBreaking.contains(c))
            return QStringLiteral("名称中不能含有“§”、“=”、“[”、“]”、“;”或换行符，请修改后再操作。");
    }
    return {};
}

StaffLists::StaffLists(SettingsFile& settings, WorkstationState& state)
    : m_settings(settings)
    , m_state(state)
{
}

const QStringList& StaffLists::examiningDoctors() const
{
    return m_state.examiningDoctorList;
}

const QStringList& StaffLists::departments() const
{
    return m_state.departmentList;
}

QStringList StaffLists::exportDepartmentItems() const
{
    return QStringList{QStringLiteral("所有科")} + departments();
}

QStringList StaffLists::departmentDoctors(const QString& department) const
{
    if (department.isEmpty())
        return {};
    return splitNameList(m_settings.readValue(departmentSection(), department));
}

int StaffLists::examiningDoctorIndex(const QString& name) const
{
    return int(m_state.examiningDoctorList.indexOf(name));
}

int StaffLists::departmentIndex(const QString& name) const
{
    return int(m_state.departmentList.indexOf(name));
}

int StaffLists::departmentKeyIndex(const QString& name) const
{
    const int exact = departmentIndex(name);
    if (exact >= 0)
        return exact;
    for (int i = 0; i < m_state.departmentList.size(); ++i) {
        if (m_state.departmentList.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void StaffLists::storeExaminingDoctors()
{
    // The stored text is rebuilt from the list, so it always holds exactly
    // the listed names, each followed by the separator.
    m_state.examiningDoctorNames = joinNameList(m_state.examiningDoctorList);
    m_settings.write(SettingKey::ExaminingDoctors, m_state.examiningDoctorNames);
}

void StaffLists::addExaminingDoctor(const QString& name)
{
    if (name.isEmpty())
        return;
    m_state.examiningDoctorList << name;
    storeExaminingDoctors();
}

void StaffLists::deleteExaminingDoctor(int index)
{
    if (index < 0 || index >= m_state.examiningDoctorList.size())
        return;
    m_state.examiningDoctorList.removeAt(index);
    storeExaminingDoctors();
}

void StaffLists::addDepartment(const QString& name, const QString& firstDoctor)
{
    if (name.isEmpty())
        return;
    m_state.departmentList << name;
    m_settings.writeValue(departmentSection(), name,
                          firstDoctor.isEmpty() ? QString() : firstDoctor + listSeparator());
}

void StaffLists::deleteDepartment(int index)
{
    if (index < 0 || index >= m_state.departmentList.size())
        return;
    const QString name = m_state.departmentList.takeAt(index);
    m_settings.deleteKey(departmentSection(), name);
}

void StaffLists::addDepartmentDoctor(const QString& department, const QString& name)
{
    if (department.isEmpty() || name.isEmpty())
        return;
    QStringList doctors = departmentDoctors(department);
    doctors << name;
    m_settings.writeValue(departmentSection(), department, joinNameList(doctors));
}

void StaffLists::deleteDepartmentDoctor(const QString& department, int index)
{
    QStringList doctors = departmentDoctors(department);
    if (index < 0 || index >= doctors.size())
        return;
    doctors.removeAt(index);
    m_settings.writeValue(departmentSection(), department, joinNameList(doctors));
}

bool StaffLists::learnFromFiling(const QString& department, const QString& referringDoctor,
                                 const QString& examiningDoctor)
{
    const QString d = withoutSpaces(department);
    QString r = withoutSpaces(referringDoctor);
    const QString e = withoutSpaces(examiningDoctor);
    if (!isStorableName(r))
        r.clear();
    bool changed = false;

    if (!d.isEmpty() && isStorableName(d)) {
        const int listed = departmentKeyIndex(d);
        if (listed < 0) {
            addDepartment(d, r);
            changed = true;
        } else if (!r.isEmpty()) {
            // A department typed in other letter case is the listed one.
            const QString key = m_state.departmentList.at(listed);
            if (!departmentDoctors(key).contains(r)) {
                addDepartmentDoctor(key, r);
                changed = true;
            }
        }
    }
    if (!e.isEmpty() && isStorableName(e) && examiningDoctorIndex(e) < 0) {
        addExaminingDoctor(e);
        changed = true;
    }
    return changed;
}
