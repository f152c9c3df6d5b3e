#pragma once
// The one record database session of the window, shared by the pages that
// show or change records (login, record page, filing).

#include "records/record_session.h"

class AppContext;

records::RecordSession& recordSession(AppContext& context);
