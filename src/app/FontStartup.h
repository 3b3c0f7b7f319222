#pragma once
// The fonts' part of the start-up, step by step in the order the start-up
// takes them. The layout's text is drawn from the bundled face files. The
// toolkit's own text (hints, message boxes) is drawn in the desktop's faces
// through the system's font configuration, which the start-up does not
// read: the toolkit reads it when it first draws text of its own, after the
// hint's delay or on a click (FontConfiguration).
namespace FontStartup {
// Before the application object: the program's own font configuration made
// current. Where a bundled face file is missing, the system's configuration
// is read meanwhile on a thread of its own: the launcher needs a stand-in.
void beforeApplication();
// Once the main window is made: the captions waiting for the fonts drawn
// ahead on the font thread while the window is shown.
void whileShowing();
// Once the window is shown: the fonts loaded and the labels sized, before
// the event loop first paints the window.
void afterShowing();} // namespace FontStartup
