#pragma once
// The examination store of the department server: the tree, counts and
// search are queries on the server (by day, and the trigram index for
// keywords), deleted examinations are left out, and a deletion is a soft
// delete conditional on the revision read. Each call runs on the calling
// thread with this store's own connection (a page calls it from its worker,
// never from the window thread); a connection lost since the last call is
// made again once.

#include "department/server_connection.h"
#include "department/server_settings.h"
#include "records/examination_store.h"

namespace department {

class ServerExaminationStore : public records::ExaminationStore {
public:
    explicit ServerExaminationStore(ServerSettings settings, int timeoutSeconds = 5);

    QString file(const app::Examination& exam) override;
    QList<int> years() override;
    QList<int> months(int year) override;
    QList<records::ExaminationSummary> examinations(int year, int month) override;
    std::optional<app::Examination> load(const QString& key) override;
    std::optional<app::Examination> loadWithoutPicture(const QString& key) override;
    int count(const QDate& from, const QDate& to) override;
    QList<records::ExaminationSummary> search(const QString& keyword, int limit) override;
    Removal remove(const records::ExaminationSummary& which, const QString& who) override;
    QList<records::ExaminationSummary> between(const QDate& from, const QDate& to) override;
    QString lastError() const override { return m_error; }
    void clearLastError() override { m_error.clear(); }

private:
    // Runs the statement, connecting (again) first when needed.
    bool query(const QByteArray& sql, const QVariantList& values, QueryResult* result);
    QList<records::ExaminationSummary> summaries(const QueryResult& r) const;
    bool failed(const ServerError& e);
    std::optional<app::Examination> loadExam(const QString& key, bool withPicture);

    ServerSettings m_settings;
    int m_timeout;
    ServerConnection m_connection;
    QString m_error;
};

} // namespace department
