#pragma once
// One examination, as every part of the workstation exchanges it: the form
// fills it, filing stores it, the viewer shows it, printing and the exports
// read it, and the department server and DICOM map it. The age unit and the
// address title are enumerations; their stored codes and their captions come
// from the one table in examination.cpp, never from a control's caption.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace app {

enum class Sex { Unknown, Male, Female };
enum class AgeUnit { Years, Months, Days };
enum class AddressTitle { Address, InpatientNumber, OutpatientNumber, BedNumber, BodyPart };

// Identifiers another system gave the examination (a worklist entry); empty
// when the patient's particulars were typed in.
struct ExternalIdentity {
    QString patientId;
    QString accessionNumber;
    QString studyInstanceUid;
};

struct Examination {
    QString name;
    Sex sex = Sex::Unknown;
    QString age;                  // the digits as typed; may be empty
    AgeUnit ageUnit = AgeUnit::Years;
    AddressTitle addressTitle = AddressTitle::Address;
    QString address;
    QString department;           // the referring department
    QDateTime time;               // the examination date (and, once filed, its time)
    QString referringDoctor;
    QString examiningDoctor;
    // Report texts with CR LF line breaks, as they are stored and printed.
    QString findings;
    QString impression;
    QString remark;
    QByteArray picture;           // the report picture as the bytes of a JPEG file; empty: none
    ExternalIdentity external;

    // "45岁": the age with its unit's caption; empty when no age was given.
    QString ageText() const;
};

// The examination with every blank (half- and full-width) taken out of the
// name, the age, the address, the department and the doctors: the one rule
// for those fields, as filing stores them and the report prints them. The
// report texts keep theirs.
Examination withoutBlanks(Examination exam);
// The one blank rule for any name or word typed by users (names in the
// staff lists and templates, search words, file names).
QString withoutBlanks(const QString& text);

// Every field equal (tests and round trips).
bool operator==(const ExternalIdentity& a, const ExternalIdentity& b);
bool operator==(const Examination& a, const Examination& b);
inline bool operator!=(const Examination& a, const Examination& b) { return !(a == b); }

// Stored codes, as the record database and the settings file keep them:
// sex 1 male, 2 female (0 unknown; filing keeps its rule of storing an
// unknown sex as 2); age unit 0 岁, 1 月, 2 天; address title
// 0 地址, 1 住院号, 2 门诊号, 3 床号, 4 部位.
int sexCode(Sex sex);
Sex sexFromCode(int code);
int ageUnitCode(AgeUnit unit);
std::optional<AgeUnit> ageUnitFromCode(int code);
int addressTitleCode(AddressTitle title);
std::optional<AddressTitle> addressTitleFromCode(int code);

// Captions as the form, the viewer, the printed report and the exports show
// them: "男"/"女" (empty for unknown), "岁"/"月"/"天", "地址"/"住院号"/...
QString sexCaption(Sex sex);
QString ageUnitCaption(AgeUnit unit);
QString addressTitleCaption(AddressTitle title);

// The reverse, for text typed or read from elsewhere; none when the caption
// is not one of them. Sex: "男" male, "女" female (surrounding blanks ignored).
std::optional<Sex> sexFromCaption(const QString& caption);
std::optional<AgeUnit> ageUnitFromCaption(const QString& caption);
std::optional<AddressTitle> addressTitleFromCaption(const QString& caption);

} // namespace app
