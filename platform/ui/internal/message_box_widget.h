// The message box widget with a given owner (inside platform/ui only).
#pragma once

#include "platform/core/win_types.h"

class QWidget;

// A modal message box over pOwner (null: none): nType's buttons and icon
// (MB_*), caption pszCaption. Answers IDOK, IDYES or IDNO.
int ShowMessageBox(QWidget* pOwner, LPCTSTR pszText, LPCTSTR pszCaption, UINT nType);
