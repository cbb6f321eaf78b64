// Find: selecting the rows whose run text holds a text, ignoring case.
#pragma once

#include "platform/core/list_ctrl.h"

// Upper-cases strFind in place (MakeFindMatcher), then selects (adds to the selection) every
// row whose column 1 contains it by Find's rule (text_match.h), the rows
// searched side by side on the processor's cores. Answers whether any row
// matched. Rows that do not match, and the focus, are left as they are.
BOOL SelectRowsContaining(CListCtrl& list, CString& strFind);
