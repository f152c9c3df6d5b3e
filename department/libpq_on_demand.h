#pragma once
// The department server's client library is loaded the first time a room
// talks to the server, not when the workstation starts: it brings some twenty
// libraries of its own (Kerberos, LDAP, TLS, …) that a room working without
// the server never needs, and loading them cost the start-up a noticeable
// part of its time. The library's functions used here are stand-ins that load
// it and pass each call on.

#include <QString>

namespace department {

// Empty once the library is loaded (loading it now if needed); else why it
// could not be, in Chinese with the loader's reason. Safe from any thread.
QString serverLibraryProblem();

} // namespace department
