#pragma once
// The login password is kept only as a salted one-way hash (Argon2id at the
// interactive limits). The settings file holds the hash string; an empty
// value means that no password is set.

#include <QString>

namespace app {

// What the user typed, as the password is compared: full-width characters
// folded to their half-width forms and every space removed.
QString normalisePassword(const QString& typed);

// Hash string for a new password; empty for an empty password (no password)
// or when hashing fails.
QString hashPassword(const QString& password);

// True when `typed` is the password whose hash is `stored`. An empty stored
// value accepts nothing here: callers check "no password set" first.
bool verifyPassword(const QString& stored, const QString& typed);

} // namespace app
