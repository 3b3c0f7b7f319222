#pragma once
// Work that waits for the layout's fonts. A label made before they are
// loaded puts off sizing itself until then, and may have its caption drawn
// ahead meanwhile on a thread of its own (the font thread), beside the main
// thread that makes and shows the window.
//
// The start-up's order: whenLoaded() as the window is made;
// prepareInBackground() once it is made; finish() once it is shown, before
// the event loop paints it.
#include <QObject>
#include <functional>

namespace FontLoading {
// Drawing done ahead on the font thread for something that waits for the
// fonts. It runs beside the main thread, so it touches nothing but what it
// holds itself: no widget, and no face resolved on another thread.
using Preparation = std::function<void()>;
// Runs `action` once the fonts are loaded: at once if they are, otherwise in
// finish(), provided `owner` still exists then. While it waits,
// prepareInBackground() calls `prepare`, if given, on the calling thread; the
// drawing it returns, if any, runs on the font thread before `action`.
void whenLoaded(QObject *owner, std::function<void()> action, std::function<Preparation()> prepare = {});
// Starts the drawing ahead of everything waiting, on the font thread. Only
// while every bundled face file is there: a stand-in face is found through
// the system's font configuration, on the main thread only. Needs the
// program's own font configuration current.
void prepareInBackground();
// Waits for the drawing ahead, then runs what waits for the fonts.
void finish();
// Whether finish() has run.
bool loaded();
} // namespace FontLoading
