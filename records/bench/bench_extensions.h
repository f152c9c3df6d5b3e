#pragma once
// Parts of ultrasound-bench kept beside the subsystems they measure: their
// source files fill this in as the program starts, so this folder does not
// know them.

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <functional>

#include "records/record_database.h"

namespace bench {

struct Extensions {
    // Writes the findings, impression and remark of a sample examination
    // (its sex and age already chosen); unset: the bench's own fixed texts.
    std::function<void(app::Examination& exam, QRandomGenerator& rng)> sampleTexts;
    // Further subcommands: the exit status, or -1 when the arguments are
    // none of theirs.
    std::function<int(const QStringList& args)> command;
    QString usage; // their part of the usage line
};

inline Extensions& extensions()
{
    static Extensions e;
    return e;
}

} // namespace bench
