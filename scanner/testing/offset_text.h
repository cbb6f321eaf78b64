// A row's offset text as a string, for tests to compare with.
#pragma once

#include "platform/core/cstring.h"

// What WriteOffsetText writes for a row at nPosition.
CString OffsetText(ULONGLONG nPosition, bool bFullWindow);
