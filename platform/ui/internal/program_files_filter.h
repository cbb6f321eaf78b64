// The open dialog's program filter on this system (inside platform/ui only).
#pragma once

class QFileDialog;

// While a name filter that names the platform's program files (*.exe, *.com
// or *.dll among its patterns) is selected in pDialog, the dialog also lists
// this system's programs and libraries, which have no such extension: ELF
// executables and shared objects, by their first bytes, and files with an
// executable bit. Other filters list what their patterns match. Call once,
// after the dialog's filters are set.
void ShowProgramFilesToo(QFileDialog* pDialog);
