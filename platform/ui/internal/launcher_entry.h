// The program's entry on the desktop's taskbar or dock (inside platform/ui
// only): the progress of long work, as the launcher entry's progress on the
// session bus (com.canonical.Unity.LauncherEntry), which taskbars and docks
// show on the program's button. Nothing without a session bus.
#pragma once

// dProgress 0..1 shows the bar at that point.
void ShowLauncherProgress(double dProgress);
// Shows the bar full, then hides it; nothing when it was not shown.
void EndLauncherProgress();
