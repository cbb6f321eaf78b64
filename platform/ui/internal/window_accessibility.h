// How screen readers see the windows made from templates (inside
// platform/ui only): the main window as a frame, an owned one as a dialog,
// each named by its caption, and a caption change announced.
#pragma once

class QWidget;

// Makes Qt ask this file for the interfaces of top-level windows; called
// once the application exists (Qt asks the factory installed last first),
// before a window is built.
void InstallWindowAccessibility();
// Tells screen readers that pWindow's name, its caption, changed: the
// status a caption shows is then read out.
void AnnounceNameChange(QWidget* pWindow);
